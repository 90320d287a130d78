/*
 * Turns the theme's water textures into shaders, builds the strip sets and draws them in a back
 * and a front pass. CreateGeometry does all the setup and decides whether the surface can be
 * drawn; UpdateWaveGeometry then reshapes the strips, and the two render methods send shader and
 * set pairs. The graphics level is read afresh on each update and each back pass. The back pass's
 * sets are also registered with the cover grid, so they have to be withdrawn before they are
 * replaced or released.
 */
#include "backdrop/PCWater.h"

#include <algorithm>
#include <cstdio>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XCtr/XActionBase.h"
#include "XS/XBlendModeGL.h"
#include "XS/XColor4ubSet.h"
#include "XS/XCoord3fSet.h"
#include "XS/XImage.h"
#include "XS/XOglTextureMap.h"
#include "XS/XSimpleShader.h"
#include "XS/XTexCoord2fSet.h"
#include "XS/XTriangleStripSet.h"
#include "XS/XZBufferWriteEnable.h"
#include "XSOGLES/XOglCoverGrid.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapInstance.h"
#include "base/PlobsVAZUnit.h"
#include "core/GameOptionFlags.h"
#include "data/CommonGameData.h"
#include "landscape/LandscapeService.h"
#include "landscape/ThemeMan.h"

ZYM_DEFINE_CLASS_FULL(PCWater, XEntityClass, BaseWater, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x93B7E15A, 0x4C02,
                      0x4D6E, 0xA1F8, 0x2C5E9D07B314);
ZYM_INTERFACE_MAP(PCWater, ZYM_INTERFACE(IXSerializable));

namespace {

// The first two entries of the back strips' height offsets.
constexpr float kWaterLayerHeightOffsets[5] = {-3.0f, -10.0f, 0.0f, 0.0f, 0.0f};

// Sends nothing unless both halves exist, so a set is not drawn with the shader of the pair before
// it.
void DrawPair(XActionBase* pAction, XSimpleShader* pShader, XTriangleStripSet* pSet) {
  if (!pShader || !pSet) return;
  pAction->Dispatch(pShader);
  pAction->Dispatch(pSet);
}

}  // namespace

// Looks up the bitmap first and builds the shader only once an image is in hand. A caller
// therefore gets either a complete shader or null, and must test for null.
ZymPtr<XSimpleShader> PCWater::CreateShader(const char* pName, BlendFactor source, BlendFactor dest, AddressMode mode) {
  ZymPtr<XSimpleShader> pShader;
  ZymPtr<IXResourceInstance> pBitmap;
  XImage* pImage = nullptr;
  // The order of the tests matters: the descriptor is checked before an instance is made, and the
  // resource type before the cast below, which does no checking of its own.
  if (pName && GRM::GetResourceDescriptor(pName) && GRM::CreateInstance(pName, pBitmap, 255, false) >= 0 && pBitmap &&
      pBitmap->GetResourceType() == kResourceDescriptorType_Bitmap)
    pImage = static_cast<XBitmapInstance*>(pBitmap.Get())->GetImage();
  if (!pImage) {
    g_PlobsVAZ_LogContext.Error().PrintF("PCWater: the texture %s is not in the loaded bundles\n", pName ? pName : "");
    return pShader;
  }
  ZymPtr<XBlendModeGL> pBlend(ZymCreate<XBlendModeGL>());
  pBlend->SetSourceFactor(source);
  pBlend->SetDestFactor(dest);
  // Water and lava surfaces leave the depth buffer as it was, so overlapping layers depend on the
  // order in which they are drawn.
  ZymPtr<XZBufferWriteEnable> pDepthWrite(ZymCreate<XZBufferWriteEnable>());
  pDepthWrite->SetEnable(false);
  ZymPtr<XOglTextureMap> pMap(ZymCreate<XOglTextureMap>());
  pMap->SetEnable(true);
  pMap->SetTexture(pImage);
  pMap->SetAddressModeS(mode);
  pMap->SetAddressModeT(mode);
  pShader = ZymCreate<XSimpleShader>();
  pShader->GetAttributes().Append(pBlend.Get());
  pShader->GetAttributes().Append(pDepthWrite.Get());
  pShader->SetTextureStage(pMap.Get());
  return pShader;
}

// Allocates coordinates, texture coordinates and colours of equal length. Only the colours get
// values here; the positions and texture coordinates have to be filled by a geometry update before
// drawing.
ZymPtr<XTriangleStripSet> PCWater::CreateTriStripSet(uint32_t count) {
  ZymPtr<XTriangleStripSet> pSet(ZymCreate<XTriangleStripSet>());
  ZymPtr<XCoord3fSet> pCoords(ZymCreate<XCoord3fSet>());
  ZymPtr<XColor4ubSet> pColours(ZymCreate<XColor4ubSet>());
  ZymPtr<XTexCoord2fSet> pTexCoords(ZymCreate<XTexCoord2fSet>());
  // With a count of zero the arrays stay empty and the strip length below becomes 0.
  if (count > 0) {
    pCoords->GetCoord().Edit(count);
    pTexCoords->GetTexCoord().Edit(count);
    std::fill_n(pColours->GetColor().Edit(count), count, XColor4ub{255, 255, 255, 255});
  }
  pSet->SetCoordSet(pCoords.Get());
  pSet->SetColorSet(pColours.Get());
  pSet->SetTexCoordSet(pTexCoords.Get());
  pSet->SetPrimitiveCount(1);
  // One less than the allocated count: 10 vertices give a strip length of 9. The length is stored
  // in 16 bits, so count must not exceed 65536.
  pSet->GetStripLength().Edit(1)[0] = (uint16_t)(count > 0 ? count - 1 : 0);
  return pSet;
}

void PCWater::CreateGeometry() {
  // The name of the theme actually loaded is preferred; the theme manager's current theme serves
  // only when the landscape service has no name to give.
  const char* pTheme = LandscapeService::Instance().GetLoadedThemeName();
  if (!pTheme) pTheme = ThemeMan::GetThemeName(ThemeMan::GetTheme());
  char back[80], top1[80], top2[80];
  // The theme name comes last here, as in WaterBack followed by the theme, whereas the lava puts
  // it first with an underscore.
  std::snprintf(back, sizeof(back), "%s%s", "WaterBack", pTheme);
  std::snprintf(top1, sizeof(top1), "%s%s", "WaterTop1", pTheme);
  std::snprintf(top2, sizeof(top2), "%s%s", "WaterTop2", pTheme);
  const BlendFactor source = kBlendFactorSrcAlpha;
  const BlendFactor dest = kBlendFactorOneMinusSrcAlpha;
  const AddressMode mode = kAddressModeClamp;
  m_pBackBodyShader = CreateShader(back, source, dest, mode);
  m_apBackWaveShader[0] = CreateShader(top1, source, dest, mode);
  m_apBackWaveShader[1] = CreateShader(top2, source, dest, mode);
  // The front strips get shader objects of their own, although they use the same two top textures
  // as the back ones; the third strip repeats the second texture.
  m_apFrontWaveShader[0] = CreateShader(top1, source, dest, mode);
  m_apFrontWaveShader[1] = CreateShader(top2, source, dest, mode);
  m_apFrontWaveShader[2] = CreateShader(top2, source, dest, mode);
  m_bDrawable = m_pBackBodyShader && m_apBackWaveShader[0] && m_apBackWaveShader[1] && m_apFrontWaveShader[0] &&
                m_apFrontWaveShader[1] && m_apFrontWaveShader[2];
  if (!m_bDrawable)
    g_PlobsVAZ_LogContext.Error().PrintF(
        "PCWater: a water texture of the theme %s is missing; the water is not drawn\n", pTheme);

  // Withdraws the old sets while the members still point to them, because the assignments below
  // replace those pointers. On a first call the members are null and are skipped.
  CoverBackSets(false);
  m_pBodySet = CreateTriStripSet(kBodyVertices);
  for (ZymPtr<XTriangleStripSet>& pSet : m_apWaveSet) pSet = CreateTriStripSet(kStripVertices);
  for (ZymPtr<XTriangleStripSet>& pSet : m_apBackWaveSet) pSet = CreateTriStripSet(kStripVertices);
  CoverBackSets(true);

  UpdateWaveHeight(0.0f);
  UpdateBodyGeometry();
  // The virtual call reaches the override in this class, so the back strips must already exist at
  // this point.
  UpdateWaveGeometry();
}

// Runs before the members are destroyed, so the grid is told to forget sets that still exist.
PCWater::~PCWater() { CoverBackSets(false); }

void PCWater::CoverBackSets(bool bCover) {
  // The back pass is drawn behind the landscape, without depth writes.
  XGeoSet* const apSets[] = {m_pBodySet.Get(), m_apBackWaveSet[0].Get(), m_apBackWaveSet[1].Get()};
  for (XGeoSet* pSet : apSets) {
    if (!pSet) continue;
    if (!bCover)
      XOglCoverGrid::Uncover(pSet);
    else if (!XOglCoverGrid::Cover(pSet))
      g_PlobsVAZ_LogContext.Warning().PrintF("PCWater: the landscape's cover grid has no room for the back water\n");
  }
}

void PCWater::UpdateWaveGeometry() {
  BaseWater::UpdateWaveGeometry();
  UpdateWaveGeometry(m_apBackWaveSet[0].Get(), kWaterLayerHeightOffsets[0], 10, 0, 0.0f);
  // The second back strip is rebuilt under the same condition that RenderWaterBack uses to draw
  // it, which saves the work at level 0. Change both tests together.
  if (g_eGraphicalPerformance >= 1)
    UpdateWaveGeometry(m_apBackWaveSet[1].Get(), kWaterLayerHeightOffsets[1], 20, 0, 0.0f);
}

// Sends the body first and then the strips over it. At level 0 only the first back strip goes out.
void PCWater::RenderWaterBack(XActionBase* pAction) {
  if (!pAction || !m_bDrawable) return;
  const bool bDetail = g_eGraphicalPerformance >= 1;
  if (bDetail) DrawPair(pAction, m_pBackBodyShader.Get(), m_pBodySet.Get());
  DrawPair(pAction, m_apBackWaveShader[0].Get(), m_apBackWaveSet[0].Get());
  if (bDetail) DrawPair(pAction, m_apBackWaveShader[1].Get(), m_apBackWaveSet[1].Get());
}

void PCWater::RenderWaterFront(XActionBase* pAction) {
  if (!pAction || !m_bDrawable) return;
  for (uint32_t i = 0; i < kNumFrontStrips; ++i) DrawPair(pAction, m_apFrontWaveShader[i].Get(), m_apWaveSet[i].Get());
}
