// Shared by the widget tests: the sprite-set resource "FE_menus" the framed
// boxes draw, made in memory over a small opaque white picture (so that a
// drawn sprite shows its own colour), for any visuals fixture to load.
#pragma once

#include <string>

#include "XS/XBlendModeGL.h"
#include "XS/XGroup.h"
#include "XS/XImage.h"
#include "XS/XOglTextureMap.h"
#include "XS/XShape.h"
#include "XS/XSpriteSet.h"
#include "XS/XTexFont.h"
#include "Xrm/XSpriteSetDescriptor.h"
#include "game/visuals/VisualsTestSupport.h"

namespace widgettest {

// A sprite-set resource of the name over an 8 x 8 opaque white picture
// with one frame, stored in scene 22.
inline ZymPtr<XSpriteSetDescriptor> WhiteSpriteSet(const char* pName) {
  ZymPtr<XImage> pImage(ZymCreate<XImage>());
  pImage->SetName(XString(pName));
  pImage->SetFormat(kImageFormat_A8R8G8B8);
  pImage->SetWidth(8);
  pImage->SetHeight(8);
  EXPECT_EQ(ZYM_OK, pImage->Initialize());
  uint8_t* p = pImage->GetData().Edit(pImage->GetData().GetCount());
  for (uint32_t i = 0; i < pImage->GetData().GetCount(); ++i) p[i] = 255;
  pImage->SetTransparencyMode(kTransparencyModeOpaque);

  ZymPtr<XOglTextureMap> pStage(ZymCreate<XOglTextureMap>());
  pStage->SetEnable(true);
  pStage->SetTexture(pImage.Get());
  ZymPtr<XTexFont> pFont(ZymCreate<XTexFont>());
  pFont->GetCharCoords().Edit(1)[0] = {0.0f, 0.0f};
  pFont->GetCharSizes().Edit(1)[0] = {1.0f, 1.0f};
  pFont->GetTextureStages().Append(pStage.Get());
  ZymPtr<XBlendModeGL> pBlend(ZymCreate<XBlendModeGL>());
  pBlend->SetSourceFactor(kBlendFactorSrcAlpha);
  pBlend->SetDestFactor(kBlendFactorOneMinusSrcAlpha);
  pFont->GetAttributes().Append(pBlend.Get());

  ZymPtr<XSpriteSet> pGeometry(ZymCreate<XSpriteSet>());
  ZymPtr<XShape> pShape(ZymCreate<XShape>());
  pShape->SetShader(pFont.Get());
  pShape->SetGeometry(pGeometry.Get());
  ZymPtr<XGroup> pGroup(ZymCreate<XGroup>());
  pGroup->GetChildren().Append(pShape.Get());
  ZymPtr<XSpriteSetDescriptor> pSheet(ZymCreate<XSpriteSetDescriptor>());
  pSheet->SetResourceId(pName);
  pSheet->SetSectionId(1);
  pSheet->SetStoredSceneIndex(22);
  pSheet->SetGroup(pGroup.Get());
  pSheet->SetShape(pShape.Get());
  return pSheet;
}

// The framed boxes' sprite set.
inline ZymPtr<XSpriteSetDescriptor> FrameSheet() { return WhiteSpriteSet("FE_menus"); }

}  // namespace widgettest
