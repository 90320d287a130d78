#include "landscape/PCLandscape.h"

#include <algorithm>
#include <cstring>

#include "XBase/XTextStream.h"
#include "XCtr/IXActionDispatchTable.h"
#include "XMath/XBoundBox.h"
#include "XRender/IXRenderManager.h"
#include "XS/IXDrawAction.h"
#include "XS/XBlendModeGL.h"
#include "XS/XColor4ubSet.h"
#include "XS/XCoord3fSet.h"
#include "XS/XGroup.h"
#include "XS/XOglTextureMap.h"
#include "XS/XSimpleShader.h"
#include "XS/XTexCoord2fSet.h"
#include "XS/XTransform.h"
#include "XS/XZBufferWriteEnable.h"
#include "XSOGLES/XOglDrawAction.h"
#include "XSOGLES/XStateManager.h"
#include "base/PlobsVAZUnit.h"

PCLandscape* PCLandscape::c_pTheInstance = nullptr;

// The trusting pixel operations check their coordinates in debug builds.
#ifndef NDEBUG
#define LANDSCAPE_CHECK_PIXEL(x, y)                                                                     \
  ZYM_ASSERT((uint32_t)(x) < (uint32_t)GetImageWidth() && (uint32_t)(y) < (uint32_t)GetImageHeight() && \
             ((uint32_t)(y) / kTileSize) * GetTilesAcross() + (uint32_t)(x) / kTileSize < m_Images.size())
#define LANDSCAPE_CHECK_TILE(tile) ZYM_ASSERT((uint32_t)(tile) < m_Images.size())
#else
#define LANDSCAPE_CHECK_PIXEL(x, y) ((void)0)
#define LANDSCAPE_CHECK_TILE(tile) ((void)0)
#endif

namespace {

// The one-tile read cache: the tile last read, its image and its bytes.
int32_t s_nImageIndex = -1;
XImage* s_pImage = nullptr;
const uint8_t* s_pImageData = nullptr;

inline uint32_t PixelOffset(int32_t x, int32_t y) { return (((uint32_t)y & 127) * 128 + ((uint32_t)x & 127)) * 4; }

// The tile image of a level container's shader: texture stage 0 of a simple
// shader, holding a 128 x 128 four-byte image with all its bytes; null when
// the shader does not hold one.
XImage* TileImageOf(XShader* pShader) {
  if (!pShader || !pShader->GetClass()->IsA(&XSimpleShader::c_class)) return nullptr;
  XSimpleShader* pSimple = static_cast<XSimpleShader*>(pShader);
  if (pSimple->GetTextureStages().GetCount() == 0) return nullptr;
  XTextureStage* pStage = pSimple->GetTextureStages()[0];
  if (!pStage || !pStage->GetClass()->IsA(&XTextureMap::c_class)) return nullptr;
  XImage* pImage = static_cast<XTextureMap*>(pStage)->GetTexture();
  if (!pImage || pImage->GetWidth() != 128 || pImage->GetHeight() != 128 ||
      pImage->GetFormat() != kImageFormat_A8R8G8B8 || pImage->GetData().GetCount() < BaseLandscape::kTileBytes)
    return nullptr;
  return pImage;
}

// A column bound truncated toward zero, saturated to +/-2^30.
int32_t TruncateColumn(float v) {
  if (v <= (float)-BaseLandscape::kPixelLimit) return -BaseLandscape::kPixelLimit;
  if (v >= (float)BaseLandscape::kPixelLimit) return BaseLandscape::kPixelLimit;
  return (int32_t)v;
}

}  // namespace

PCLandscape::PCLandscape() { c_pTheInstance = this; }

PCLandscape::~PCLandscape() {
  DestroyLevel();
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
  m_pLandscapeShape = nullptr;
}

void PCLandscape::EmptyCache() {
  s_nImageIndex = -1;
  s_pImage = nullptr;
  s_pImageData = nullptr;
}

uint8_t* PCLandscape::EditTile(uint32_t tile) {
  ZymMF<uint8_t>& data = m_Images[tile]->GetData();
  uint8_t* p = data.Edit(data.GetCount());
  if (s_nImageIndex == (int32_t)tile) EmptyCache();
  return p;
}

const uint8_t* PCLandscape::PixelBytes(int32_t x, int32_t y) const {
  const uint32_t tile = ((uint32_t)y / kTileSize) * GetTilesAcross() + (uint32_t)x / kTileSize;
  return m_Images[tile]->GetData().GetData() + PixelOffset(x, y);
}

// ---- Levels

void PCLandscape::DestroyLevel() {
  for (uint32_t set = 0; set < kRegionSets; ++set) ClearStoredRegions(set);
  if (m_pLevelContainer) RemoveRenderingHook();
  m_Images.clear();
  EmptyCache();
  FreeLandscape();
}

void PCLandscape::ClearLevel() {
  for (uint32_t tile = 0; tile < m_Images.size(); ++tile) {
    std::memset(EditTile(tile), 0, kTileBytes);
    m_Images[tile]->MarkChanged();
  }
  EmptyCache();
  ClearCollisionMap();
}

void PCLandscape::ClearLevel(XColor4ub colour) {
  for (uint32_t tile = 0; tile < m_Images.size(); ++tile) {
    uint8_t* p = EditTile(tile);
    for (uint32_t i = 0; i < kTileBytes; i += 4) std::memcpy(p + i, &colour, 4);
    m_Images[tile]->MarkChanged();
  }
  EmptyCache();
  ClearCollisionMap();
}

bool PCLandscape::CreateBlankLandscape(uint32_t width, uint32_t height, bool bClear, XColor4ub colour) {
  if (width == 0 || height == 0 || width % kTileSize != 0 || height % kTileSize != 0 ||
      (uint64_t)(width / kTileSize) * (height / kTileSize) > kMaxTiles) {
    g_PlobsVAZ_LogContext.Warning().PrintF("PCLandscape: no blank landscape of %u x %u pixels\n", width, height);
    return false;
  }
  for (uint32_t set = 0; set < kRegionSets; ++set) ClearStoredRegions(set);
  if (m_pLevelContainer) {
    if (GetImageWidth() == (int32_t)width && GetImageHeight() == (int32_t)height) {
      if (bClear) ClearLevel(colour);
      return true;
    }
    DestroyLevel();
  }
  CreateResources("NewLandscape");

  m_pLevelContainer = ZymCreate<XPCBitmapLandscape>();
  m_pLevelContainer->SetWidth(width);
  m_pLevelContainer->SetHeight(height);
  SetupCommonLandscapeInfo();

  ZymPtr<XBlendModeGL> pBlend(ZymCreate<XBlendModeGL>());
  pBlend->SetSourceFactor(kBlendFactorSrcAlpha);
  pBlend->SetDestFactor(kBlendFactorOneMinusSrcAlpha);
  ZymPtr<XZBufferWriteEnable> pDepthWrite(ZymCreate<XZBufferWriteEnable>());
  pDepthWrite->SetEnable(false);
  for (uint32_t row = 0; row < GetTilesDown(); ++row)
    for (uint32_t column = 0; column < GetTilesAcross(); ++column) {
      ZymPtr<XSimpleShader> pShader(ZymCreate<XSimpleShader>());
      ZymPtr<XOglTextureMap> pMap(ZymCreate<XOglTextureMap>());
      ZymPtr<XImage> pImage(ZymCreate<XImage>());
      pImage->SetFormat(kImageFormat_A8R8G8B8);
      pImage->SetWidth(kTileSize);
      pImage->SetHeight(kTileSize);
      const ZRESULT r = pImage->Initialize();
      ZYM_ASSERT(r == ZYM_OK && pImage->GetData().GetCount() == kTileBytes);
      char name[48];
      std::snprintf(name, sizeof(name), "Landscape(%u,%u)", column, row);
      pImage->SetName(XString(name));
      std::memset(pImage->GetData().Edit(kTileBytes), 0, kTileBytes);
      pMap->SetEnable(true);
      pMap->SetTexture(pImage.Get());
      pMap->SetAddressModeS(kAddressModeClamp);
      pMap->SetAddressModeT(kAddressModeClamp);
      pShader->GetAttributes().Append(pBlend.Get());
      pShader->GetAttributes().Append(pDepthWrite.Get());
      pShader->SetTextureStage(pMap.Get());
      m_pLevelContainer->GetImageChunks().Append(pShader.Get());
    }

  SetupCommonLandscapeInfo();
  AddRenderingHook();
  if (m_pGroup) m_pGroup->GetChildren().Append(m_pLevelContainer.Get());
  const XBoundBox box = {-1e8f, -1e8f, -1e8f, 1e8f, 1e8f, 1e8f};
  XBoundSphere bounds;
  bounds.MakeFrom(box);
  m_pLevelContainer->SetBounds(bounds);
  m_pLevelContainer->SetBoundMode(kUpdateModeStatic);
  CreateGeometry();
  const bool bImages = CreateImagePointerList();
  ZYM_ASSERT(bImages);
  CreateCollisionMap();
  EmptyCache();
  return true;
}

void PCLandscape::CreateGeometry() {
  if (!m_pLevelContainer) return;
  const float tileWidth = GetTileWorldWidth();
  const float tileHeight = GetTileWorldHeight();
  float top = GetWorldHeight();
  for (uint32_t row = 0; row < GetTilesDown(); ++row) {
    const float bottom = top - tileHeight;
    float left = 0.0f;
    for (uint32_t column = 0; column < GetTilesAcross(); ++column) {
      const float right = left + tileWidth;
      ZymPtr<XTriangleStripSet> pStrip(ZymCreate<XTriangleStripSet>());
      ZymPtr<XCoord3fSet> pCoords(ZymCreate<XCoord3fSet>());
      ZymPtr<XColor4ubSet> pColours(ZymCreate<XColor4ubSet>());
      ZymPtr<XTexCoord2fSet> pTexCoords(ZymCreate<XTexCoord2fSet>());
      const XCoord3f coords[6] = {{left, bottom, 0.0f},  {left, bottom, 0.0f}, {left, top, 0.0f},
                                  {right, bottom, 0.0f}, {right, top, 0.0f},   {right, top, 0.0f}};
      const XCoord2f uvs[6] = {{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
      std::copy(coords, coords + 6, pCoords->GetCoord().Edit(6));
      std::copy(uvs, uvs + 6, pTexCoords->GetTexCoord().Edit(6));
      std::fill_n(pColours->GetColor().Edit(6), 6, XColor4ub{255, 255, 255, 255});
      pStrip->SetCoordSet(pCoords.Get());
      pStrip->SetColorSet(pColours.Get());
      pStrip->SetTexCoordSet(pTexCoords.Get());
      pStrip->SetPrimitiveCount(1);
      pStrip->GetStripLength().Edit(1)[0] = 5;
      m_pLevelContainer->GetGeometryChunks().Append(pStrip.Get());
      left = right;
    }
    top = bottom;
  }
  if (!m_pLandscapeShape) m_pLandscapeShape = ZymCreate<XShape>();
}

bool PCLandscape::CreateImagePointerList() {
  m_Images.clear();
  EmptyCache();
  if (!m_pLevelContainer) return false;
  const ZymMF<XShader*>& chunks = m_pLevelContainer->GetImageChunks();
  if (chunks.GetCount() < GetTileCount()) return false;
  std::vector<XImage*> images(GetTileCount());
  for (uint32_t tile = 0; tile < GetTileCount(); ++tile) {
    images[tile] = TileImageOf(chunks[tile]);
    if (!images[tile]) return false;
  }
  m_Images.swap(images);
  return true;
}

// ---- Stored regions

void PCLandscape::StoreImageChunk(uint32_t tile, uint32_t set) {
  if (set >= kRegionSets || tile >= GetTileCount() || tile >= m_Images.size() || tile >= kMaxTiles) return;
  std::unique_ptr<uint8_t[]>& slot = m_StoredRegions[set][tile];
  if (slot) return;
  slot = std::make_unique<uint8_t[]>(kTileBytes);
  std::memcpy(slot.get(), m_Images[tile]->GetData().GetData(), kTileBytes);
}

void PCLandscape::StoreRegion(int32_t x, int32_t y, uint32_t width, uint32_t height, uint32_t set) {
  if (set == kCurrentRegionSet) set = GetCurrentRegionSet();
  const int64_t x0 = std::max(x, 0);
  const int64_t y0 = std::max(y, 0);
  const int64_t columnEnd = std::min<int64_t>((x0 + width) / kTileSize + 1, GetTilesAcross());
  const int64_t rowEnd = std::min<int64_t>((y0 + height) / kTileSize + 1, GetTilesDown());
  for (int64_t row = y0 / kTileSize; row < rowEnd; ++row)
    for (int64_t column = x0 / kTileSize; column < columnEnd; ++column)
      StoreImageChunk((uint32_t)(row * GetTilesAcross() + column), set);
}

// ---- Pixels

void PCLandscape::GetImageIndex(int32_t x, int32_t y, int32_t& tile, int32_t& pixel) const {
  tile = (int32_t)(((uint32_t)y / kTileSize) * GetTilesAcross() + (uint32_t)x / kTileSize);
  pixel = (int32_t)(((uint32_t)y & 127) * 128 + ((uint32_t)x & 127));
}

XColor4ub PCLandscape::GetImagePixel(int32_t x, int32_t y) const {
  LANDSCAPE_CHECK_PIXEL(x, y);
  XColor4ub c;
  std::memcpy(&c, PixelBytes(x, y), 4);
  return c;
}

uint32_t PCLandscape::GetPixelColorAt(int32_t x, int32_t y) const {
  LANDSCAPE_CHECK_PIXEL(x, y);
  int32_t tile = 0;
  int32_t pixel = 0;
  GetImageIndex(x, y, tile, pixel);
  if (s_nImageIndex != tile) {
    s_nImageIndex = tile;
    s_pImage = m_Images[(size_t)tile];
    s_pImageData = s_pImage->GetData().GetData();
  }
  const uint8_t* p = s_pImageData + (size_t)pixel * 4;
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

uint8_t PCLandscape::GetPixelAlphaAt(int32_t x, int32_t y) {
  LANDSCAPE_CHECK_PIXEL(x, y);
  int32_t tile = 0;
  int32_t pixel = 0;
  GetImageIndex(x, y, tile, pixel);
  return OptimisedGetPixelAlphaAt(tile, x, y);
}

uint8_t PCLandscape::OptimisedGetPixelAlphaAt(int32_t tile, int32_t x, int32_t y) const {
  LANDSCAPE_CHECK_TILE(tile);
  if (s_nImageIndex != tile) {
    s_nImageIndex = tile;
    s_pImage = m_Images[(size_t)tile];
    s_pImageData = s_pImage->GetData().GetData();
  }
  return s_pImageData[PixelOffset(x, y) + 3];
}

void PCLandscape::SetImagePixel(int32_t x, int32_t y, XColor4ub colour) {
  LANDSCAPE_CHECK_PIXEL(x, y);
  int32_t tile = 0;
  int32_t pixel = 0;
  GetImageIndex(x, y, tile, pixel);
  std::memcpy(EditTile((uint32_t)tile) + (size_t)pixel * 4, &colour, 4);
  m_Images[(size_t)tile]->MarkChanged();
}

void PCLandscape::AddImagePixel(int32_t x, int32_t y) {
  LANDSCAPE_CHECK_PIXEL(x, y);
  int32_t tile = 0;
  int32_t pixel = 0;
  GetImageIndex(x, y, tile, pixel);
  EditTile((uint32_t)tile)[(size_t)pixel * 4 + 3] = 255;
  m_Images[(size_t)tile]->MarkChanged();
}

void PCLandscape::RemoveImagePixel(int32_t x, int32_t y) {
  LANDSCAPE_CHECK_PIXEL(x, y);
  int32_t tile = 0;
  int32_t pixel = 0;
  GetImageIndex(x, y, tile, pixel);
  EditTile((uint32_t)tile)[(size_t)pixel * 4 + 3] = 0;
  m_Images[(size_t)tile]->MarkChanged();
}

void PCLandscape::DarkenImagePixel(int32_t x, int32_t y) {
  LANDSCAPE_CHECK_PIXEL(x, y);
  int32_t tile = 0;
  int32_t pixel = 0;
  GetImageIndex(x, y, tile, pixel);
  uint8_t* p = EditTile((uint32_t)tile) + (size_t)pixel * 4;
  for (int i = 0; i < 3; ++i) p[i] = (uint8_t)((p[i] >> 2) + 32);
  m_Images[(size_t)tile]->MarkChanged();
}

void PCLandscape::SynchCollisionLine(int32_t x, int32_t y, uint32_t bits) {
  LANDSCAPE_CHECK_PIXEL(x, y);
  LANDSCAPE_CHECK_PIXEL(x + 31, y);
  int32_t tile = 0;
  int32_t pixel = 0;
  GetImageIndex(x, y, tile, pixel);
  uint8_t* p = EditTile((uint32_t)tile) + (size_t)pixel * 4;
  for (int k = 0; k < 32; ++k) {
    uint8_t& alpha = p[k * 4 + 3];
    if (!(bits & (1u << k)))
      alpha = 0;
    else if (alpha < 254)
      alpha = 255;
  }
  m_Images[(size_t)tile]->MarkChanged();
}

// ---- Drawing

void PCLandscape::AddRenderingHook() {
  IXRenderManager* pManager = ZymGetRenderManager();
  IXDrawAction* pAction = pManager ? pManager->GetRenderTargetDrawAction(0) : nullptr;
  if (!pAction || !pAction->GetDispatchTable()) return;
  pAction->GetDispatchTable()->BindMethod(XPCBitmapLandscape_GetRegistrationClass(), &DrawLandscape, 0);
}

void PCLandscape::RemoveRenderingHook() {
  IXRenderManager* pManager = ZymGetRenderManager();
  IXDrawAction* pAction = pManager ? pManager->GetRenderTargetDrawAction(0) : nullptr;
  if (!pAction || !pAction->GetDispatchTable()) return;
  pAction->GetDispatchTable()->UnbindMethod(XPCBitmapLandscape_GetRegistrationClass(), &DrawLandscape);
}

int32_t PCLandscape::DrawLandscape(XActionBase* pAction, XContainer*) {
  if (c_pTheInstance) c_pTheInstance->RenderLandscape(pAction);
  return 0;
}

void PCLandscape::RenderLandscape(XActionBase* pAction) {
  if (!pAction || !m_pLevelContainer || !m_pLandscapeShape) return;
  const XVector3& position = GetLandscapePosition();
  if (m_pTransform) {
    m_pTransform->SetScale(XVector3{1.0f, 1.0f, 1.0f});
    m_pTransform->SetTranslate(position);
  }
  XOglDrawAction* pDraw = XOglDrawAction::From(pAction);
  XStateManager* pStates = pDraw->GetStateManager();
  // A tile painted since the last frame must upload even when its stage is
  // still the one the state manager applied last.
  if (pStates) pStates->InvalidateTextureStage(0);
  pAction->Dispatch(m_pLandscapeShape.Get());
  const ZymMF<XShader*>& shaders = m_pLevelContainer->GetImageChunks();
  const ZymMF<XTriangleStripSet*>& strips = m_pLevelContainer->GetGeometryChunks();
  if (shaders.GetCount() == 0 || !shaders[0]) return;
  // The first tile's shader sets the render state for every tile.
  pAction->Dispatch(shaders[0]);

  // The tile columns in view: the landscape's left edge and the next tile
  // edge projected by the view-space depth.
  const XMatrix4& m = *pDraw->GetTransform();
  const float z = position.z;
  auto project = [&](float p) {
    return (p * m.m11 + 0.0f * m.m21 + z * m.m31 + m.m41) / (p * m.m13 + 0.0f * m.m23 + z * m.m33 + m.m43);
  };
  const float x0 = project(position.x);
  const float w = project(position.x + GetTileWorldWidth()) - x0;
  const float first = (1.0f - x0) / w;
  const float last = (-1.0f - x0) / w;
  if (!(first == first) || !(last == last)) return;
  // Columns outside the tile grid would name tiles of other rows: the
  // range is kept to the grid.
  const int32_t firstColumn = std::max(TruncateColumn(first), 0);
  const int32_t lastColumn = std::min(TruncateColumn(last), (int32_t)GetTilesAcross() - 1);
  const uint32_t count = std::min({GetTileCount(), shaders.GetCount(), strips.GetCount()});
  for (int32_t column = firstColumn; column <= lastColumn; ++column)
    for (uint32_t row = 0; row < GetTilesDown(); ++row) {
      const uint32_t k = row * GetTilesAcross() + (uint32_t)column;
      if (k >= count || !strips[k]) continue;
      XTextureStage* pStage = nullptr;
      XShader* pShader = shaders[k];
      if (pShader && pShader->GetClass()->IsA(&XSimpleShader::c_class)) {
        XSimpleShader* pSimple = static_cast<XSimpleShader*>(pShader);
        if (pSimple->GetTextureStages().GetCount() != 0) pStage = pSimple->GetTextureStages()[0];
      }
      if (pStates) pStates->ApplyTextureStage(0, pStage);
      pAction->Dispatch(strips[k]);
    }
}
