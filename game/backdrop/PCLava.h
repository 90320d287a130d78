// PCLava: the lava surface as the game draws it: opaque, repeating shaders
// of the theme's two lava textures sharing one texture placement whose
// offset carries the scroll, and the body and band strip sets, drawn body
// first. A lava texture missing from the loaded bundles leaves the surface
// undrawn, with an error naming it.
#pragma once

#include "XBase/ZymPtr.h"
#include "backdrop/BaseLava.h"

class XSimpleShader;
class XTexturePlacement2D;

ZYM_DECLARE_CLASS(PCLava);

class PCLava : public BaseLava {
  ZYM_CLASS_EX(PCLava, XEntityClass);

 public:
  // Sets the placement's offset to the scroll, then draws the body and the
  // band.
  void Draw(XActionBase* pAction, XCustomDraw* pNode) override;
  void CreateGeometry() override;

  bool IsDrawable() const { return m_bDrawable; }
  XSimpleShader* GetBodyShader() const { return m_pBodyShader.Get(); }
  XSimpleShader* GetWaveShader() const { return m_pWaveShader.Get(); }
  XTexturePlacement2D* GetPlacement() const { return m_pPlacement.Get(); }

 private:
  ZymPtr<XSimpleShader> m_pBodyShader;
  ZymPtr<XSimpleShader> m_pWaveShader;
  ZymPtr<XTexturePlacement2D> m_pPlacement;
  bool m_bDrawable = false;
};
