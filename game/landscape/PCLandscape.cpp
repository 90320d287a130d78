/*
 * Keeps the landscape's picture as a grid of 128 x 128 tiles, edits their pixels and draws the
 * tiles in view. CreateLevelB or CreateBlankLandscape fills the level container, then builds the
 * strips, the image pointers and the collision map; DestroyLevel takes this down. Pixel edits go
 * through EditTile, which drops the shared read cache, and mark the image changed, so that drawing
 * sends the texture and looks at its alpha again. Images, shaders, strips and vertices share one
 * numbering: row times tiles across plus column.
 */
#include "landscape/PCLandscape.h"

#include <GL/gl.h>
#include <algorithm>
#include <cstring>

#include "XBase/XBinaryObjectIn.h"
#include "XBase/XFile.h"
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
#include "XSOGLES/XOglCoverGrid.h"
#include "XSOGLES/XOglDrawAction.h"
#include "XSOGLES/XOglWindowCull.h"
#include "XSOGLES/XStateManager.h"
#include "XSOGLES/ZymOglDrawGeometry.h"
#include "base/PlobsVAZUnit.h"

PCLandscape* PCLandscape::c_pTheInstance = nullptr;

// The trusting pixel operations check their coordinates in debug builds.
#ifndef NDEBUG
#define LANDSCAPE_CHECK_PIXEL(x, y)                                                                     \
  ZYM_ASSERT((uint32_t)(x) < (uint32_t)GetImageWidth() && (uint32_t)(y) < (uint32_t)GetImageHeight() && \
             ((uint32_t)(y) / kTileSize) * GetTilesAcross() + (uint32_t)(x) / kTileSize < m_Images.size())
#define LANDSCAPE_CHECK_TILE(tile) ZYM_ASSERT((uint32_t)(tile) < m_Images.size())
#else
// Release builds check nothing, so callers of the pixel operations must keep their coordinates
// inside the image themselves.
#define LANDSCAPE_CHECK_PIXEL(x, y) ((void)0)
#define LANDSCAPE_CHECK_TILE(tile) ((void)0)
#endif

namespace {

// The one-tile read cache: the tile last read, its image and its bytes.
int32_t s_nImageIndex = -1;
XImage* s_pImage = nullptr;
const uint8_t* s_pImageData = nullptr;

// The masks take the remainder by 128 and the factor 4 is the bytes per pixel. Pixel (200, 130)
// lies at column 72 and row 2 of its tile, so its offset is (2 * 128 + 72) * 4 = 1312.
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
  // Requiring at least kTileBytes keeps every offset from PixelOffset inside the image data, which
  // is why the pixel operations need no length check of their own.
  if (!pImage || pImage->GetWidth() != 128 || pImage->GetHeight() != 128 ||
      pImage->GetFormat() != kImageFormat_A8R8G8B8 || pImage->GetData().GetCount() < BaseLandscape::kTileBytes)
    return nullptr;
  return pImage;
}

// A column bound truncated toward zero, saturated to +/-2^30.
int32_t TruncateColumn(float v) {
  // The saturation comes before the cast because converting a float outside the range of int32_t
  // is undefined. Infinities end here as well; a NaN passes both tests, so RenderLandscape turns
  // it away first.
  if (v <= (float)-BaseLandscape::kPixelLimit) return -BaseLandscape::kPixelLimit;
  if (v >= (float)BaseLandscape::kPixelLimit) return BaseLandscape::kPixelLimit;
  return (int32_t)v;
}

}  // namespace

// The newest instance becomes the one DrawLandscape draws.
PCLandscape::PCLandscape() { c_pTheInstance = this; }

// The level goes first, while the object is still whole, because the cover grid and the drawing
// hook lead back to it. The instance pointer is cleared only if a newer landscape has not taken it
// over.
PCLandscape::~PCLandscape() {
  DestroyLevel();
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
  m_pLandscapeShape = nullptr;
}

// No tile has the index -1, so the next cached read fetches its pointers again. The cache holds
// plain pointers and must be emptied before the images they belong to go away.
void PCLandscape::EmptyCache() {
  s_nImageIndex = -1;
  s_pImage = nullptr;
  s_pImageData = nullptr;
}

// Gives the tile's writable bytes. Cached reads of the same tile are dropped so that none uses a
// data pointer fetched before Edit. Marking the image changed is left to the caller, and the tile
// index must be valid.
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

namespace {

// Why a level container cannot be used, or null when it can.
const char* LevelFault(XPCBitmapLandscape* pLevel) {
  const uint32_t width = pLevel->GetWidth();
  const uint32_t height = pLevel->GetHeight();
  // Zero is tested by itself because 0 is a multiple of 128 and would pass the remainder test.
  if (width == 0 || height == 0 || width % BaseLandscape::kTileSize || height % BaseLandscape::kTileSize)
    return "its size is not a multiple of 128";
  // The product needs 64 bits: 65536 by 65536 tiles would come to 0 in 32 bits and pass the limit.
  const uint64_t tiles = (uint64_t)(width / BaseLandscape::kTileSize) * (height / BaseLandscape::kTileSize);
  if (tiles > BaseLandscape::kMaxTiles) return "it has too many tiles";
  const ZymMF<XShader*>& chunks = pLevel->GetImageChunks();
  if (chunks.GetCount() != tiles) return "it does not hold one shader per tile";
  for (uint32_t tile = 0; tile < tiles; ++tile) {
    XShader* pShader = chunks[tile];
    // Asks for the exact class, where TileImageOf also takes derived ones, so a level file cannot
    // bring in a subclass of the simple shader.
    if (!pShader || pShader->GetClass() != &XSimpleShader::c_class) return "a tile's shader is not a simple shader";
    XImage* pImage = TileImageOf(pShader);
    // Exactly kTileBytes is wanted here, more strictly than in TileImageOf, because stored regions
    // and ClearLevel copy or fill that fixed number of bytes.
    if (!pImage || pImage->GetData().GetCount() != BaseLandscape::kTileBytes)
      return "a tile does not hold a 128 x 128 four-byte image";
  }
  return nullptr;
}

}  // namespace

// Loads a level from the given stream, or from the level folder when pStream is null. The current
// level is destroyed first, so a failed load does not bring it back. The container is checked
// completely by LevelFault before it becomes a member, so the later steps can rely on one usable
// image per tile.
bool PCLandscape::CreateLevelB(const char* pName, const char* pResourceName, IXStream* pStream) {
  DestroyLevel();
  CreateResources(pResourceName);
  if (!pName) pName = "";
  // Built even when a stream is given, since the messages below name the level by this path.
  const XString path = GetLevelFolder() + "/" + pName + ".qap";
  XFile file;
  if (!pStream) {
    if (file.Open(path.c_str(), 1) < 0) {
      g_PlobsVAZ_LogContext.Error().PrintF("PCLandscape: cannot open the level file %s\n", path.c_str());
      return false;
    }
    pStream = &file;
  }
  ZymPtr<XPCBitmapLandscape> pLevel;
  ZymPtr<XBinaryObjectIn> pReader(ZymCreate<XBinaryObjectIn>());
  IXSerializable* pRoot = nullptr;
  if (pReader && pReader->AttachStream(pStream) >= 0 && pReader->ReadObject(&pRoot, nullptr) >= 0 && pRoot) {
    // A file may hold any serializable object as its root, so the class is tested before the cast.
    // pLevel takes the object before Release gives up the reference from ReadObject.
    if (pRoot->GetClass()->IsA(&XPCBitmapLandscape::c_class))
      pLevel = static_cast<XPCBitmapLandscape*>(static_cast<XContainer*>(pRoot));
    pRoot->Release();
  }
  pReader = nullptr;
  if (!pLevel) {
    g_PlobsVAZ_LogContext.Error().PrintF("PCLandscape: the level file %s holds no PC bitmap landscape\n", path.c_str());
    return false;
  }
  if (const char* pFault = LevelFault(pLevel.Get())) {
    g_PlobsVAZ_LogContext.Error().PrintF("PCLandscape: the level file %s is refused: %s\n", path.c_str(), pFault);
    return false;
  }

  m_pLevelContainer = pLevel;
  SetupCommonLandscapeInfo();
  AddRenderingHook();
  if (m_pGroup) m_pGroup->GetChildren().Append(m_pLevelContainer.Get());
  // Bounds this wide keep the level from being dropped as a whole by its bounding sphere;
  // RenderLandscape picks the visible tiles itself.
  const XBoundBox box = {-1e8f, -1e8f, -1e8f, 1e8f, 1e8f, 1e8f};
  XBoundSphere bounds;
  bounds.MakeFrom(box);
  m_pLevelContainer->SetBounds(bounds);
  m_pLevelContainer->SetBoundMode(kUpdateModeStatic);
  // The file's strip sets are not trusted: every tile gets its own quad.
  m_pLevelContainer->GetGeometryChunks().Edit(0, kZymEditMF_EmptyToShared);
  // Appends one strip per tile, so the strip list has to be empty at this point for strip k to
  // belong to tile k.
  CreateGeometry();
  const bool bImages = CreateImagePointerList();
  ZYM_ASSERT(bImages);
  CreateCollisionMap();
  UpdateCollisionMap();
  return true;
}

// Takes the level down from the outside in: first the cover grid, whose callback holds this
// object, then the stored regions and the drawing hook, then the plain image pointers and the
// cache, and last what FreeLandscape releases. Clearing the pointers first means none is left to
// an image that is gone. It may be called without a level.
void PCLandscape::DestroyLevel() {
  XOglCoverGrid::ClearSource(m_pLevelContainer.Get());
  for (uint32_t set = 0; set < kRegionSets; ++set) ClearStoredRegions(set);
  if (m_pLevelContainer) RemoveRenderingHook();
  m_Images.clear();
  m_TileShown.clear();
  EmptyCache();
  FreeLandscape();
}

// Sets colour and alpha of every pixel to zero and empties the collision map with them, so picture
// and mask agree.
void PCLandscape::ClearLevel() {
  for (uint32_t tile = 0; tile < m_Images.size(); ++tile) {
    std::memset(EditTile(tile), 0, kTileBytes);
    m_Images[tile]->MarkChanged();
  }
  EmptyCache();
  ClearCollisionMap();
}

// The collision map is emptied whatever the alpha of the colour.
void PCLandscape::ClearLevel(XColor4ub colour) {
  for (uint32_t tile = 0; tile < m_Images.size(); ++tile) {
    uint8_t* p = EditTile(tile);
    for (uint32_t i = 0; i < kTileBytes; i += 4) std::memcpy(p + i, &colour, 4);
    m_Images[tile]->MarkChanged();
  }
  EmptyCache();
  ClearCollisionMap();
}

// A bad size is refused before anything is touched, so the current level survives it. A level of
// the same size is reused: its stored regions go, and its pixels and mask stay as they are unless
// bClear is set. Any other size replaces the level with new tiles whose bytes are all zero.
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

  // One blend mode and one depth-write attribute are shared by all tile shaders. RenderLandscape
  // applies only the first tile's shader and then changes just the texture, so the tiles must not
  // differ in their attributes.
  ZymPtr<XBlendModeGL> pBlend(ZymCreate<XBlendModeGL>());
  pBlend->SetSourceFactor(kBlendFactorSrcAlpha);
  pBlend->SetDestFactor(kBlendFactorOneMinusSrcAlpha);
  ZymPtr<XZBufferWriteEnable> pDepthWrite(ZymCreate<XZBufferWriteEnable>());
  pDepthWrite->SetEnable(false);
  // The order of appending fixes the tile numbers: whole rows from the top, each from left to
  // right, as GetImageIndex expects.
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
      // Clamping keeps filtering at a tile's edge from mixing in the opposite edge, which would
      // show as seams between tiles.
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

// Builds for each tile a strip set in the container and the same vertices in m_TileVertices, which
// is what RenderLandscape draws from. Both follow the tile numbering, so the vertices of tile k
// begin at k * kTileVertices. The coordinates leave out the landscape's position, which the
// transform adds.
void PCLandscape::CreateGeometry() {
  if (!m_pLevelContainer) return;
  const float tileWidth = GetTileWorldWidth();
  const float tileHeight = GetTileWorldHeight();
  std::vector<XOglVertexBuffer::Vertex> vertices;
  vertices.reserve((size_t)GetTileCount() * kTileVertices);
  // World y grows upwards while tile rows count downwards, so row 0 starts at the full height and
  // each row goes down by one tile height.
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
      // The first corner comes twice, so the strip's first triangle has no area; the corners after
      // it make the two triangles of the quad.
      const XCoord3f coords[6] = {{left, bottom, 0.0f},  {left, bottom, 0.0f}, {left, top, 0.0f},
                                  {right, bottom, 0.0f}, {right, top, 0.0f},   {right, top, 0.0f}};
      // v is 1 at the bottom and 0 at the top, because the first row of an image is its top row.
      const XCoord2f uvs[6] = {{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
      std::copy(coords, coords + 6, pCoords->GetCoord().Edit(6));
      std::copy(uvs, uvs + 6, pTexCoords->GetTexCoord().Edit(6));
      std::fill_n(pColours->GetColor().Edit(6), 6, XColor4ub{255, 255, 255, 255});
      pStrip->SetCoordSet(pCoords.Get());
      pStrip->SetColorSet(pColours.Get());
      pStrip->SetTexCoordSet(pTexCoords.Get());
      pStrip->SetPrimitiveCount(1);
      pStrip->GetStripLength().Edit(1)[0] = kTileVertices;
      m_pLevelContainer->GetGeometryChunks().Append(pStrip.Get());
      for (uint32_t i = 0; i < kTileVertices; ++i)
        vertices.push_back({coords[i].x, coords[i].y, coords[i].z, uvs[i].x, uvs[i].y});
      left = right;
    }
    top = bottom;
  }
  m_TileVertices.SetVertices(vertices.data(), (uint32_t)vertices.size());
  // The shape is made only if there is none yet.
  if (!m_pLandscapeShape) m_pLandscapeShape = ZymCreate<XShape>();
  // The tiles drawn opaque hide what the backdrop and the water behind the
  // landscape drew there before.
  const XOglCoverGrid::Grid grid = {0.0f, GetWorldHeight(), tileWidth, tileHeight, GetTilesAcross(), GetTilesDown()};
  // The grid is given this object as the callback's user pointer, so ClearSource has to run before
  // the object goes. A refusal costs only the covering; the tiles are still drawn.
  if (!XOglCoverGrid::SetSource(m_pLevelContainer.Get(), grid, &IsCellOpaque, this))
    g_PlobsVAZ_LogContext.Warning().PrintF("PCLandscape: the level's tiles cover nothing behind them\n");
}

// Called back by the cover grid. The column is checked as well as the row, since a column too far
// right would otherwise name a tile of the next row. With 16 tiles across, column 3 of row 2 is
// tile 35.
bool PCLandscape::IsCellOpaque(void* pUser, uint32_t column, uint32_t row) {
  PCLandscape* pLandscape = static_cast<PCLandscape*>(pUser);
  if (!pLandscape || column >= pLandscape->GetTilesAcross() || row >= pLandscape->GetTilesDown()) return false;
  return pLandscape->IsTileOpaque(row * pLandscape->GetTilesAcross() + column);
}

// Collects the images in a local list and swaps it in only when every tile has one. So m_Images is
// either empty or complete, and the other methods need only compare a tile with its size.
bool PCLandscape::CreateImagePointerList() {
  m_Images.clear();
  m_TileShown.clear();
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
  // The first copy in a set stays until the set is cleared. Later edits of the tile therefore do
  // not replace the picture from before the first of them.
  if (slot) return;
  slot = std::make_unique<uint8_t[]>(kTileBytes);
  std::memcpy(slot.get(), m_Images[tile]->GetData().GetData(), kTileBytes);
}

void PCLandscape::StoreRegion(int32_t x, int32_t y, uint32_t width, uint32_t height, uint32_t set) {
  if (set == kCurrentRegionSet) set = GetCurrentRegionSet();
  // A negative start moves to 0 while the width stays as given, so the stored range may reach
  // further right or down than the rectangle, never less far.
  const int64_t x0 = std::max(x, 0);
  const int64_t y0 = std::max(y, 0);
  // The end is exclusive and rounded up generously. For x = 100 and width = 60 it is 160 / 128 + 1
  // = 2, so columns 0 and 1 are stored; a rectangle ending exactly on a tile edge takes in the
  // next tile too, if there is one.
  const int64_t columnEnd = std::min<int64_t>((x0 + width) / kTileSize + 1, GetTilesAcross());
  const int64_t rowEnd = std::min<int64_t>((y0 + height) / kTileSize + 1, GetTilesDown());
  for (int64_t row = y0 / kTileSize; row < rowEnd; ++row)
    for (int64_t column = x0 / kTileSize; column < columnEnd; ++column)
      StoreImageChunk((uint32_t)(row * GetTilesAcross() + column), set);
}

// ---- Pasting and clearing

bool PCLandscape::ClipPaste(int32_t x, int32_t y, int32_t width, int32_t height, const int32_t* pCrop, PasteRect& r) {
  const int32_t* crop = pCrop ? pCrop : kDefaultCrop;
  // The crop is left, top, right, bottom, with right and bottom exclusive. Left and top are raised
  // to 0, so a successful clip never gives a negative start, which ForEachPixel would refuse.
  const int64_t left = std::max(crop[0], 0), top = std::max(crop[1], 0), right = crop[2], bottom = crop[3];
  // Worked out in 64 bits so that x + width cannot overflow.
  int64_t x0 = x, y0 = y, w = width, h = height;
  if (w <= 0 || h <= 0 || x0 >= right || y0 >= bottom || left >= x0 + w || top >= y0 + h) return false;
  int64_t skipColumns = 0, skipRows = 0;
  // What is cut off on the left or top must be skipped in the source too. For x = -10, width 100
  // and a crop from 0, the paste starts at 0, is 90 wide and skips 10 source columns.
  if (x0 < left) {
    skipColumns = left - x0;
    w -= skipColumns;
    x0 = left;
  }
  if (y0 < top) {
    skipRows = top - y0;
    h -= skipRows;
    y0 = top;
  }
  w = std::min(w, right - x0);
  h = std::min(h, bottom - y0);
  if (w <= 0 || h <= 0) return false;
  r = {(int32_t)x0, (int32_t)y0, (int32_t)w, (int32_t)h, (int32_t)skipColumns, (int32_t)skipRows};
  return true;
}

// Calls f for each pixel of the rectangle that lies on the tiles, with a pointer to its four bytes
// and its offset from x, y. Every tile touched is marked changed once, even if f alters nothing in
// it. A negative start is refused and not clipped, so callers clip first.
template <class F>
void PCLandscape::ForEachPixel(int32_t x, int32_t y, int32_t width, int32_t height, F&& f) {
  if (m_Images.empty() || x < 0 || y < 0) return;
  DirtyRegion(x, y, width, height);
  const int64_t xEnd = std::min<int64_t>((int64_t)x + width, (int64_t)GetTilesAcross() * kTileSize);
  const int64_t yEnd = std::min<int64_t>((int64_t)y + height, (int64_t)GetTilesDown() * kTileSize);
  if (xEnd <= x || yEnd <= y) return;
  // The last tile is found from the last pixel inside. For x = 100 and width = 60, xEnd is 160, so
  // column 0 gives pixels 100 to 127 and column 1 gives 128 to 159.
  for (int64_t column = x / kTileSize; column <= (xEnd - 1) / kTileSize; ++column)
    for (int64_t row = y / kTileSize; row <= (yEnd - 1) / kTileSize; ++row) {
      const uint32_t tile = (uint32_t)(row * GetTilesAcross() + column);
      uint8_t* pTile = EditTile(tile);
      const int64_t px0 = std::max<int64_t>(x, column * kTileSize);
      const int64_t px1 = std::min<int64_t>(xEnd, (column + 1) * kTileSize);
      const int64_t py0 = std::max<int64_t>(y, row * kTileSize);
      const int64_t py1 = std::min<int64_t>(yEnd, (row + 1) * kTileSize);
      for (int64_t py = py0; py < py1; ++py) {
        uint8_t* pRow = pTile + PixelOffset(0, (int32_t)py);
        for (int64_t px = px0; px < px1; ++px) f(pRow + (px & 127) * 4, (int32_t)(px - x), (int32_t)(py - y));
      }
      m_Images[tile]->MarkChanged();
    }
}

namespace {

// Copied with memcpy because the source need not be aligned to two bytes. The index counts pixels,
// and so does the stride the paste methods work with.
inline uint16_t SourcePixel(const void* pSource, int64_t index) {
  uint16_t p;
  std::memcpy(&p, static_cast<const uint8_t*>(pSource) + index * 2, 2);
  return p;
}

// An opaque 1-5-5-5 pixel painted into d with the alpha.
inline void PaintPixel(uint8_t* d, uint16_t p, uint8_t alpha) {
  // Five bits times 8 give at most 248, so a painted channel never reaches 255. The lowest five
  // bits go into byte 0.
  d[0] = (uint8_t)((p & 31) * 8);
  d[1] = (uint8_t)(((p >> 5) & 31) * 8);
  d[2] = (uint8_t)(((p >> 10) & 31) * 8);
  d[3] = alpha;
}

}  // namespace

// Pastes 16-bit pixels; those without the top bit are transparent and leave the landscape alone.
// Erasing uses the source as a stencil: normally it clears the alpha and keeps the colour bytes,
// while with bOnlyIntoEmpty it touches pixels already at alpha 0 and clears their colour as well.
void PCLandscape::PasteImageData(int32_t x, int32_t y, const void* pSource, int32_t width, int32_t height,
                                 int32_t stride, const int32_t* pCrop, bool bOnlyIntoEmpty, bool bErase, bool) {
  PasteRect r;
  if (!pSource || !ClipPaste(x, y, width, height, pCrop, r)) return;
  ForEachPixel(r.x, r.y, r.width, r.height, [&](uint8_t* d, int32_t i, int32_t j) {
    const uint16_t p = SourcePixel(pSource, (int64_t)(j + r.skipRows) * stride + r.skipColumns + i);
    if (!(p & 0x8000)) return;
    if (bOnlyIntoEmpty && d[3] != 0) return;
    if (!bErase)
      PaintPixel(d, p, 254);
    else if (bOnlyIntoEmpty)
      std::memset(d, 0, 4);
    else
      d[3] = 0;
  });
}

// Reads each source row from right to left. With a width of 100 and 10 columns skipped on the
// left, the first pixel painted comes from source column 100 - 1 - 10 = 89. Erasing clears all
// four bytes here.
void PCLandscape::PasteImageDataMirrored(int32_t x, int32_t y, const void* pSource, const uint8_t*, int32_t width,
                                         int32_t height, int32_t stride, const int32_t* pCrop, bool bOnlyIntoEmpty,
                                         bool bErase, bool) {
  PasteRect r;
  if (!pSource || !ClipPaste(x, y, width, height, pCrop, r)) return;
  ForEachPixel(r.x, r.y, r.width, r.height, [&](uint8_t* d, int32_t i, int32_t j) {
    const uint16_t p =
        SourcePixel(pSource, (int64_t)(j + r.skipRows) * stride + (int64_t)width - 1 - r.skipColumns - i);
    if (!(p & 0x8000)) return;
    if (bOnlyIntoEmpty && d[3] != 0) return;
    if (bErase)
      std::memset(d, 0, 4);
    else
      PaintPixel(d, p, 254);
  });
}

// Takes left, top, right, bottom with right and bottom exclusive, cut to the image. A reversed or
// fully outside rectangle ends up without width or height and clears nothing. The collision map is
// not changed in this method.
void PCLandscape::ClearRectangle(const int32_t* pRectangle, bool) {
  if (!pRectangle || m_Images.empty()) return;
  const int32_t left = std::clamp(pRectangle[0], 0, GetImageWidth());
  const int32_t top = std::clamp(pRectangle[1], 0, GetImageHeight());
  const int32_t right = std::clamp(pRectangle[2], 0, GetImageWidth());
  const int32_t bottom = std::clamp(pRectangle[3], 0, GetImageHeight());
  if (right - left <= 0 || bottom - top <= 0) return;
  ForEachPixel(left, top, right - left, bottom - top, [](uint8_t* d, int32_t, int32_t) { std::memset(d, 0, 4); });
}

// Stores in `set` the present pixels of each tile that the set before it holds. It has to run
// before RestoreRegions(set - 1) overwrites those pixels. Set 0 has no set before it and is
// refused.
void PCLandscape::CreateRedo(uint32_t set) {
  if (set == 0 || set >= kRegionSets) return;
  for (uint32_t tile = 0; tile < kMaxTiles; ++tile)
    if (m_StoredRegions[set - 1][tile]) StoreImageChunk(tile, set);
}

// Copies the stored tiles back and keeps the copies, so the same set can be restored again. Only
// the pictures change here, not the collision map.
void PCLandscape::RestoreRegions(uint32_t set) {
  if (set >= kRegionSets) return;
  for (uint32_t tile = 0; tile < kMaxTiles && tile < m_Images.size(); ++tile) {
    const std::unique_ptr<uint8_t[]>& slot = m_StoredRegions[set][tile];
    if (!slot) continue;
    std::memcpy(EditTile(tile), slot.get(), kTileBytes);
    m_Images[tile]->MarkChanged();
  }
}

// ---- Pixels

void PCLandscape::GetImageIndex(int32_t x, int32_t y, int32_t& tile, int32_t& pixel) const {
  // With 16 tiles across, pixel (200, 130) is in column 1 of row 1, so tile is 17 and pixel is 2 *
  // 128 + 72 = 328. The pixel number counts pixels; callers multiply it by 4 for the byte.
  tile = (int32_t)(((uint32_t)y / kTileSize) * GetTilesAcross() + (uint32_t)x / kTileSize);
  pixel = (int32_t)(((uint32_t)y & 127) * 128 + ((uint32_t)x & 127));
}

const uint8_t* PCLandscape::GetTilePixels(uint32_t tile) const {
  return tile < m_Images.size() ? m_Images[tile]->GetData().GetData() : nullptr;
}

// The tile is marked changed before the caller writes, so the writing must be finished before the
// tile is next drawn; pixels written after that need a new mark.
uint8_t* PCLandscape::EditTilePixels(uint32_t tile) {
  if (tile >= m_Images.size()) return nullptr;
  uint8_t* p = EditTile(tile);
  m_Images[tile]->MarkChanged();
  return p;
}

// Reads straight from the image and leaves the read cache as it is.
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
  // Neighbouring reads mostly hit the same tile, so the image's data pointer is fetched only when
  // the tile changes. EditTile empties the cache when that tile is opened for writing.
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

// Leaves out the tile calculation, so the caller must pass the tile that holds (x, y). A wrong
// tile still gives an alpha value, only that of another pixel.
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

// Only the alpha is set, so the pixel shows whatever colour its bytes still hold.
void PCLandscape::AddImagePixel(int32_t x, int32_t y) {
  LANDSCAPE_CHECK_PIXEL(x, y);
  int32_t tile = 0;
  int32_t pixel = 0;
  GetImageIndex(x, y, tile, pixel);
  EditTile((uint32_t)tile)[(size_t)pixel * 4 + 3] = 255;
  m_Images[(size_t)tile]->MarkChanged();
}

// The colour bytes stay, so a later AddImagePixel brings the old colour back.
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
  // A quarter of the value plus 32 squeezes each channel into 32 to 95: 200 becomes 82 and 255
  // becomes 95, while 0 rises to 32. The alpha is left alone.
  for (int i = 0; i < 3; ++i) p[i] = (uint8_t)((p[i] >> 2) + 32);
  m_Images[(size_t)tile]->MarkChanged();
}

// Brings the alpha of 32 pixels in line with a word of the mask, bit 0 for the pixel at x and bit
// 31 for x + 31. All of them are written through one tile pointer, so they must lie in one tile,
// as they do when x is a multiple of 32.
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
  // Without a render manager, draw action or dispatch table the hook is quietly not set, and the
  // level can still be edited.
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

// The dispatch table takes a plain function, so the call is passed on to the current instance;
// without one nothing is drawn and the result is still 0.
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
  // The first tile's shader sets the render state for every tile; applying
  // it sends the first tile's texture and takes its changed mark, so the
  // tile is looked at before.
  IsTileShown(0);
  pAction->Dispatch(shaders[0]);

  // The tile columns in view: the landscape's left edge and the next tile
  // edge projected by the view-space depth.
  const XMatrix4& m = *pDraw->GetTransform();
  const float z = position.z;
  auto project = [&](float p) {
    return (p * m.m11 + 0.0f * m.m21 + z * m.m31 + m.m41) / (p * m.m13 + 0.0f * m.m23 + z * m.m33 + m.m43);
  };
  // The first tile's projected width stands for all columns. The range runs upwards when w is
  // negative, which is why first belongs to the edge at 1 and last to the one at -1. For x0 = 0.5
  // and w = -0.25, first is -2 and last is 6, so columns 0 to 6 are drawn.
  const float x0 = project(position.x);
  const float w = project(position.x + GetTileWorldWidth()) - x0;
  const float first = (1.0f - x0) / w;
  const float last = (-1.0f - x0) / w;
  // A w of zero can give NaN, which differs from itself and ends the drawing here. Infinities go
  // on and are saturated by TruncateColumn.
  if (!(first == first) || !(last == last)) return;
  // Columns outside the tile grid would name tiles of other rows: the
  // range is kept to the grid.
  const int32_t firstColumn = std::max(TruncateColumn(first), 0);
  const int32_t lastColumn = std::min(TruncateColumn(last), (int32_t)GetTilesAcross() - 1);
  // The shortest of the lists limits the tile numbers, so none is read past its end.
  const uint32_t count =
      std::min({GetTileCount(), shaders.GetCount(), strips.GetCount(), m_TileVertices.GetCount() / kTileVertices});
  if (firstColumn > lastColumn || !m_TileVertices.Bind()) return;
  ZymOglDrawState& drawState = ZymOglDrawStateOf(pAction);
  // Tiles of the columns in view that still lie wholly above or below the
  // window (or beside it) are left out like the columns outside it.
  float modelView[16], projection[16];
  const bool bCull = XOglWindowCull::ReadFilledTransform(modelView, projection);
  static_assert(sizeof(XOglVertexBuffer::Vertex) == 5 * sizeof(float), "tile vertices of five packed floats");
  const float* pPositions = &m_TileVertices.GetVertices()->x;
  for (int32_t column = firstColumn; column <= lastColumn; ++column)
    for (uint32_t row = 0; row < GetTilesDown(); ++row) {
      const uint32_t k = row * GetTilesAcross() + (uint32_t)column;
      if (k >= count || !strips[k]) continue;
      // A changed tile skipped here keeps its mark, so its texture is sent once the tile comes
      // into view.
      if (bCull &&
          XOglWindowCull::AreVerticesOutside(pPositions, 5, k * kTileVertices, kTileVertices, modelView, projection))
        continue;
      XTextureStage* pStage = nullptr;
      XShader* pShader = shaders[k];
      if (pShader && pShader->GetClass()->IsA(&XSimpleShader::c_class)) {
        XSimpleShader* pSimple = static_cast<XSimpleShader*>(pShader);
        if (pSimple->GetTextureStages().GetCount() != 0) pStage = pSimple->GetTextureStages()[0];
      }
      // A changed tile's texture is sent even when nothing of it shows, so
      // that it is not looked at again every frame.
      XImage* pImage = GetTileImage(k);
      // Both answers are needed before ApplyTextureStage, which takes the changed mark that
      // IsTileShown also goes by.
      const bool bChanged = pImage && (pImage->GetContainerFlags() & kContainerFlag_Changed);
      const bool bShown = IsTileShown(k);
      if (!bShown && !bChanged) continue;
      if (pStates) pStates->ApplyTextureStage(0, pStage);
      // Two triangles after the strip's empty first one.
      if (bShown && m_TileVertices.Draw(GL_TRIANGLE_STRIP, k * kTileVertices, kTileVertices))
        drawState.m_nPolyCount += 2;
    }
}

// Tells whether any pixel of the tile has an alpha above 0. The answer is kept per tile and worked
// out again only while the image is marked changed. A tile without an image counts as shown.
bool PCLandscape::IsTileShown(uint32_t tile) {
  XImage* pImage = GetTileImage(tile);
  if (!pImage) return true;
  // The list is sized on first use, since CreateImagePointerList clears it for a new level.
  if (m_TileShown.size() != m_Images.size()) m_TileShown.assign(m_Images.size(), kTileUnknown);
  uint8_t& shown = m_TileShown[tile];
  if (shown == kTileUnknown || (pImage->GetContainerFlags() & kContainerFlag_Changed)) {
    const ZymMF<uint8_t>& data = pImage->GetData();
    const uint8_t* p = data.GetData();
    const uint32_t n = data.GetCount();
    uint8_t any = 0, all = 255;
    // Alpha is the fourth byte of each pixel. The OR stays 0 only if all alphas are 0, and the AND
    // stays 255 only if all are 255, so one pasted pixel of alpha 254 makes the tile shown but not
    // opaque.
    for (uint32_t i = 3; i < n; i += 4) {
      any |= p[i];
      all &= p[i];
    }
    shown = any == 0 ? kTileEmpty : all == 255 ? kTileOpaque : kTileShown;
  }
  return shown == kTileShown || shown == kTileOpaque;
}

bool PCLandscape::IsTileOpaque(uint32_t tile) {
  // Only what RenderLandscape draws: a tile with its strip and its own
  // texture stage, under the first tile's shader.
  if (!m_pLevelContainer || !m_pLandscapeShape) return false;
  const ZymMF<XShader*>& shaders = m_pLevelContainer->GetImageChunks();
  const ZymMF<XTriangleStripSet*>& strips = m_pLevelContainer->GetGeometryChunks();
  const uint32_t count =
      std::min({GetTileCount(), shaders.GetCount(), strips.GetCount(), m_TileVertices.GetCount() / kTileVertices});
  // The image is tested here because IsTileShown answers true for a missing one without sizing
  // m_TileShown.
  if (tile >= count || !shaders[0] || !strips[tile] || !TileImageOf(shaders[tile]) || !GetTileImage(tile)) return false;
  // IsTileShown runs first, since it sizes the list and brings the entry up to date before it is
  // read.
  return IsTileShown(tile) && m_TileShown[tile] == kTileOpaque;
}
