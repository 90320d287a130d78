/*
 * Builds the lava's two shaders and two strip sets and sends them to the draw action.
 * CreateGeometry must run before anything shows, since Draw returns early until the drawable flag
 * is set. Both shaders take their texture coordinates from one placement, so the single offset set
 * in Draw scrolls body and band together.
 */
#include "backdrop/PCLava.h"

#include <cstdio>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XCtr/XActionBase.h"
#include "XS/XSimpleShader.h"
#include "XS/XTexturePlacement2D.h"
#include "XS/XTriangleStripSet.h"
#include "backdrop/PCWater.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "landscape/ThemeMan.h"

ZYM_DEFINE_CLASS_FULL(PCLava, XEntityClass, BaseLava, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xB41E6C38, 0x7A95,
                      0x4B23, 0x9C6F, 0x50D82AE7314B);
ZYM_INTERFACE_MAP(PCLava, ZYM_INTERFACE(IXSerializable));

namespace {

// Makes the placement the coordinate generator of the shader's stage 0.
void PlaceStage(XSimpleShader* pShader, XTexturePlacement2D* pPlacement) {
  // The shader is null when its texture was not found, and CreateGeometry still passes it here.
  if (!pShader || pShader->GetTextureStages().GetCount() == 0) return;
  if (XTextureStage* pStage = pShader->GetTextureStages()[0]) pStage->SetTextureGen(pPlacement);
}

}  // namespace

void PCLava::CreateGeometry() {
  char prefix[64], base[96], top[96];
  std::snprintf(prefix, sizeof(prefix), "%s_", ThemeMan::GetThemeName(CommonGameData::GetTheme()));
  std::snprintf(base, sizeof(base), "%s%s", prefix, "LavaBase");
  std::snprintf(top, sizeof(top), "%s%s", prefix, "LavaGradientTop");
  m_pBodyShader = PCWater::CreateShader(base, kBlendFactorOne, kBlendFactorZero, kAddressModeRepeat);
  m_pWaveShader = PCWater::CreateShader(top, kBlendFactorOne, kBlendFactorZero, kAddressModeRepeat);
  m_bDrawable = m_pBodyShader && m_pWaveShader;
  if (!m_bDrawable)
    g_PlobsVAZ_LogContext.Error().PrintF("PCLava: a lava texture of %s is missing; the lava is not drawn\n", prefix);
  // The sets and the placement are made even when a texture is missing; only Draw looks at the
  // flag.
  m_pBodySet = PCWater::CreateTriStripSet(kBodyVertices);
  m_pWaveSet = PCWater::CreateTriStripSet(kBandVertices);
  m_pPlacement = ZymCreate<XTexturePlacement2D>();
  PlaceStage(m_pBodyShader.Get(), m_pPlacement.Get());
  PlaceStage(m_pWaveShader.Get(), m_pPlacement.Get());
  UpdateWaveHeight(0.0f);
  UpdateBodyGeometry();
  UpdateWaveGeometry();
}

void PCLava::Draw(XActionBase* pAction, XCustomDraw*) {
  if (!pAction || !m_bDrawable || !m_pPlacement) return;
  // Setting the offset marks the placement changed.
  m_pPlacement->SetOffset(XVector2f{m_fScroll, 0.0f});
  // Neither shader writes depth, and the factors one and zero replace what is already there, so
  // the band covers the body only because it is sent second.
  pAction->Dispatch(m_pBodyShader.Get());
  pAction->Dispatch(m_pBodySet.Get());
  pAction->Dispatch(m_pWaveShader.Get());
  pAction->Dispatch(m_pWaveSet.Get());
}
