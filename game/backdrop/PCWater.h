// PCWater: the water surface as the game draws it. It makes the shaders of
// the theme's water textures and the strip sets of the body and the waves,
// rebuilds the two back wave strips beside the front ones, and draws the
// back pass (body and back strips, behind the landscape) and the front pass
// (three strips, in front of everything). At graphics level 0 the back body
// and the second back strip are not drawn. A water texture missing from the
// loaded bundles leaves the surface undrawn, with an error naming it.
//
// The back pass's sets are named to the cover grid (XOglCoverGrid): the
// landscape's opaque tiles, drawn after them, hide them there.
//
// Its shader and strip-set makers serve the lava as well.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XS/XAttribute.h"
#include "XS/XTextureStage.h"
#include "backdrop/BaseWater.h"

class XSimpleShader;
class XTriangleStripSet;

ZYM_DECLARE_CLASS(PCWater);

class PCWater : public BaseWater {
  ZYM_CLASS_EX(PCWater, XEntityClass);

 public:
  static constexpr uint32_t kNumBackStrips = 2;

  // A shader of the named bitmap's image with the blend factors and address
  // mode, without depth writes; null (and an error naming the texture) when
  // the bundles hold no such image.
  static ZymPtr<XSimpleShader> CreateShader(const char* pName, BlendFactor source, BlendFactor dest, AddressMode mode);
  // A set of one strip of count vertices (the last never drawn), opaque
  // white.
  static ZymPtr<XTriangleStripSet> CreateTriStripSet(uint32_t count);

  ~PCWater() override;

  void RenderWaterFront(XActionBase* pAction) override;
  void RenderWaterBack(XActionBase* pAction) override;
  void CreateGeometry() override;
  // The front strips, then the back strips from layer 0.
  void UpdateWaveGeometry() override;
  using BaseWater::UpdateWaveGeometry;

  // Whether every texture was found: only then is anything drawn.
  bool IsDrawable() const { return m_bDrawable; }
  XTriangleStripSet* GetBackWaveSet(uint32_t i) const {
    return i < kNumBackStrips ? m_apBackWaveSet[i].Get() : nullptr;
  }
  XSimpleShader* GetBackBodyShader() const { return m_pBackBodyShader.Get(); }
  XSimpleShader* GetBackWaveShader(uint32_t i) const {
    return i < kNumBackStrips ? m_apBackWaveShader[i].Get() : nullptr;
  }
  XSimpleShader* GetFrontWaveShader(uint32_t i) const {
    return i < kNumFrontStrips ? m_apFrontWaveShader[i].Get() : nullptr;
  }

 private:
  // Names (or forgets) the back pass's sets to the cover grid.
  void CoverBackSets(bool bCover);

  ZymPtr<XSimpleShader> m_pBackBodyShader;
  ZymPtr<XSimpleShader> m_apBackWaveShader[kNumBackStrips];
  ZymPtr<XSimpleShader> m_apFrontWaveShader[kNumFrontStrips];
  ZymPtr<XTriangleStripSet> m_apBackWaveSet[kNumBackStrips];
  bool m_bDrawable = false;
};
