// Level data from outside (level files, zipped levels): the input is loaded
// as a whole binary archive from memory with the scene-graph classes and the
// landscape unit's level classes registered, and a bitmap landscape that
// comes out is used the way the landscape reads a level: its size and tile
// grid, every tile's shader, texture stage and image checked before a pixel
// is read, and every tile's strip set against its coordinates; the other
// platforms' containers have their values read. Geometry sets that may name
// each other in cycles lose their links before the graph goes.
//
// With the environment variable ZYM_ARCHIVE_SEEDS set to a folder, the
// program writes its seed archives there and exits.
#include <bit>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XCtr/XCtrUnit.h"
#include "XLandscape/XLandscapeUnit.h"
#include "XLandscape/XPCBitmapLandscape.h"
#include "XLandscape/XPSPBitmapImage.h"
#include "XLandscape/XPSPBitmapLandscape.h"
#include "XLandscape/XPSPMultimapLandscape.h"
#include "XLandscape/XXenonBitmapLandscape.h"
#include "XS/XBlendModeGL.h"
#include "XS/XCoord3fSet.h"
#include "XS/XMultiIndexSet.h"
#include "XS/XMultiTexCoordSet.h"
#include "XS/XOglTextureMap.h"
#include "XS/XSUnit.h"
#include "XS/XSimpleShader.h"
#include "XS/XTexCoord2fSet.h"
#include "XS/XZBufferWriteEnable.h"

// Where the values read go, so that the reads stay.
uint32_t g_nSink = 0;

namespace LevelDataFuzz {

template <class T>
T* As(XContainer* p) {
  return p && p->GetClass()->IsA(&T::c_class) ? static_cast<T*>(p) : nullptr;
}

// A tile's pixels, read only when the image's first level fits its data.
void UseTileShader(XShader* pShader) {
  XSimpleShader* pSimple = As<XSimpleShader>(pShader);
  if (!pSimple || pSimple->GetTextureStages().GetCount() == 0) return;
  XTextureMap* pMap = As<XTextureMap>(pSimple->GetTextureStages()[0]);
  XImage* pImage = pMap ? pMap->GetTexture() : nullptr;
  if (!pImage) return;
  XImageLevel level;
  if (!pImage->GetLevel(0, &level) || level.m_nSize == 0) return;
  const uint8_t* pData = pImage->GetData().GetData();
  for (uint32_t y = 0; y < level.m_nRows; ++y) g_nSink += pData[level.m_nOffset + y * level.m_nStride];
  g_nSink += pData[level.m_nOffset + level.m_nSize - 1];
}

// A tile's quad: the strips' vertices checked against the coordinates.
void UseTileStrip(XTriangleStripSet* pStrip) {
  if (!pStrip || !pStrip->IsStripCountValid()) return;
  XCoord3fSet* pCoords = As<XCoord3fSet>(pStrip->GetCoordSet());
  if (!pCoords) return;
  const uint64_t vertices = pStrip->GetVertexCount();
  if (vertices > pCoords->GetCoord().GetCount()) return;
  for (uint64_t i = 0; i < vertices; ++i) g_nSink += std::bit_cast<uint32_t>(pCoords->GetCoord()[(uint32_t)i].x);
}

template <class Level>
void UseTiles(Level* pLevel) {
  // The tile grid the size names; a level file must hold a shader and a
  // strip set for each tile.
  const uint64_t tiles = (uint64_t)(pLevel->GetWidth() / 128) * (pLevel->GetHeight() / 128);
  g_nSink += (uint32_t)tiles;
  const uint32_t shaders = pLevel->GetImageChunks().GetCount();
  for (uint32_t k = 0; k < shaders && k < tiles; ++k) UseTileShader(pLevel->GetImageChunks()[k]);
  const uint32_t strips = pLevel->GetGeometryChunks().GetCount();
  for (uint32_t k = 0; k < strips && k < tiles; ++k) UseTileStrip(pLevel->GetGeometryChunks()[k]);
}

void UseLevel(XContainer* pRoot) {
  if (XPCBitmapLandscape* p = As<XPCBitmapLandscape>(pRoot)) UseTiles(p);
  if (XXenonBitmapLandscape* p = As<XXenonBitmapLandscape>(pRoot)) UseTiles(p);
  if (XPSPBitmapLandscape* p = As<XPSPBitmapLandscape>(pRoot)) {
    for (uint32_t k = 0; k < p->GetImageChunks().GetCount(); ++k)
      if (XPSPBitmapImage* pImage = p->GetImageChunks()[k]) {
        g_nSink += pImage->GetType();
        const uint32_t n = pImage->GetImageData().GetCount();
        if (n) g_nSink += pImage->GetImageData()[n - 1];
      }
  }
  if (XPSPMultimapLandscape* p = As<XPSPMultimapLandscape>(pRoot)) {
    for (uint32_t k = 0; k < p->GetType().GetCount(); ++k) g_nSink += p->GetType()[k];
    for (uint32_t k = 0; k < p->GetImageData().GetCount(); ++k) g_nSink += p->GetImageData()[k];
  }
}

// Drops the links of the classes whose references can form cycles,
// holding each instance while its links go.
void TakeApartAll() {
  Fuzz::TakeApart<XMultiTexCoordSet>(
      [](XMultiTexCoordSet* p) { p->GetTexCoordSets().Edit(0, kZymEditMF_EmptyToShared); });
  Fuzz::TakeApart<XMultiIndexSet>([](XMultiIndexSet* p) {
    p->SetPositionIndices(nullptr)->SetNormalIndices(nullptr)->SetColorIndices(nullptr)->SetTexCoordIndices(nullptr);
  });
}

// A level of width x height whose tiles are small images, so that the seed
// stays small.
ZymPtr<XPCBitmapLandscape> SeedLevel(uint32_t width, uint32_t height) {
  ZymPtr<XPCBitmapLandscape> pLevel = Fuzz::Make<XPCBitmapLandscape>();
  pLevel->SetWidth(width);
  pLevel->SetHeight(height);
  ZymPtr<XBlendModeGL> pBlend = Fuzz::Make<XBlendModeGL>();
  pBlend->SetSourceFactor(kBlendFactorSrcAlpha);
  pBlend->SetDestFactor(kBlendFactorOneMinusSrcAlpha);
  ZymPtr<XZBufferWriteEnable> pDepth = Fuzz::Make<XZBufferWriteEnable>();
  pDepth->SetEnable(false);
  const uint32_t tiles = (width / 128) * (height / 128);
  for (uint32_t k = 0; k < tiles; ++k) {
    ZymPtr<XSimpleShader> pShader = Fuzz::Make<XSimpleShader>();
    ZymPtr<XOglTextureMap> pMap = Fuzz::Make<XOglTextureMap>();
    pMap->SetEnable(true);
    pMap->SetTexture(Fuzz::SeedImage(kImageFormat_A8R8G8B8, 4, 4, 1, k));
    pShader->GetAttributes().Append(pBlend);
    pShader->GetAttributes().Append(pDepth);
    pShader->SetTextureStage(pMap);
    pLevel->GetImageChunks().Append(pShader);
    ZymPtr<XTriangleStripSet> pStrip = Fuzz::Make<XTriangleStripSet>();
    ZymPtr<XCoord3fSet> pCoords = Fuzz::Make<XCoord3fSet>();
    XCoord3f* pXyz = pCoords->GetCoord().Edit(6);
    for (uint32_t v = 0; v < 6; ++v) pXyz[v] = {(float)(k + v / 3) * 30.72f, (float)(v % 2) * 30.72f, 0.0f};
    ZymPtr<XTexCoord2fSet> pUvs = Fuzz::Make<XTexCoord2fSet>();
    pUvs->GetTexCoord().Edit(6);
    pStrip->SetCoordSet(pCoords);
    pStrip->SetTexCoordSet(pUvs);
    pStrip->SetPrimitiveCount(1);
    pStrip->GetStripLength().Edit(1)[0] = 5;
    pLevel->GetGeometryChunks().Append(pStrip);
  }
  return pLevel;
}

Fuzz::SeedList MakeSeeds() {
  Fuzz::SeedList seeds;
  seeds.push_back({"pc-empty.moik", Fuzz::Archive(Fuzz::Make<XPCBitmapLandscape>())});
  seeds.push_back({"pc-two-tiles.moik", Fuzz::Archive(SeedLevel(256, 128))});
  {
    ZymPtr<XXenonBitmapLandscape> pXenon = Fuzz::Make<XXenonBitmapLandscape>();
    pXenon->SetWidth(128);
    pXenon->SetHeight(128);
    pXenon->GetImageChunks().Append(Fuzz::Make<XSimpleShader>());
    pXenon->GetGeometryChunks().Append(Fuzz::Make<XTriangleStripSet>());
    seeds.push_back({"xenon.moik", Fuzz::Archive(pXenon)});
  }
  {
    ZymPtr<XPSPBitmapLandscape> pPsp = Fuzz::Make<XPSPBitmapLandscape>();
    pPsp->SetWidth(256);
    pPsp->SetHeight(128);
    for (uint32_t k = 0; k < 2; ++k) {
      ZymPtr<XPSPBitmapImage> pImage = Fuzz::Make<XPSPBitmapImage>();
      pImage->SetType(k + 1);
      uint16_t* pData = pImage->GetImageData().Edit(8);
      for (uint16_t i = 0; i < 8; ++i) pData[i] = (uint16_t)(0x8000 | (i * 1057 + k));
      pPsp->GetImageChunks().Append(pImage);
    }
    seeds.push_back({"psp.moik", Fuzz::Archive(pPsp)});
  }
  {
    ZymPtr<XPSPMultimapLandscape> pMulti = Fuzz::Make<XPSPMultimapLandscape>();
    pMulti->SetWidth(128);
    pMulti->SetHeight(128);
    uint32_t* pTypes = pMulti->GetType().Edit(3);
    for (uint32_t i = 0; i < 3; ++i) pTypes[i] = i * 7;
    uint16_t* pData = pMulti->GetImageData().Edit(6);
    for (uint16_t i = 0; i < 6; ++i) pData[i] = (uint16_t)(i * 4099);
    seeds.push_back({"multimap.moik", Fuzz::Archive(pMulti)});
  }
  return seeds;
}

int Initialize(int*, char***) {
  XBaseStartup();
  XCtrStartup();
  XSStartup();
  XLandscapeStartup();
  Fuzz::StartEngine(Fuzz::ClassInit::kAll, "ZYM_ARCHIVE_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 0x100000) return 0;
  IXSerializable* pRoot = Fuzz::LoadArchive(pData, size);
  if (pRoot && pRoot->GetClass()->IsA(&XContainer::c_class)) UseLevel(static_cast<XContainer*>(pRoot));
  if (pRoot) pRoot->Release();
  TakeApartAll();
  return 0;
}

}  // namespace LevelDataFuzz

ZYM_FUZZ_TARGET(LevelData, LevelDataFuzz::TestOneInput, LevelDataFuzz::Initialize);
