// A texture map with an OpenGL texture-environment mode: how the sampled
// texel combines with the incoming colour (GL_REPLACE, GL_MODULATE,
// GL_DECAL, GL_BLEND, GL_ADD in value order). BlendColor is the
// environment colour that kOglBlendBlend uses. Both apply only when the map
// has a texture.
//
// A new map starts with blend colour (0, 0, 0, 1); the colour field's
// declared default, which the descriptor does not record, is (0, 0, 0, 0).
#pragma once

#include "XMath/XColor4f.h"
#include "XS/XTextureMap.h"

enum OglBlend : uint32_t {
  kOglBlendReplace,
  kOglBlendModulate,
  kOglBlendDecal,
  kOglBlendBlend,
  kOglBlendAdd,
};
ZYM_DECLARE_SUBTYPE(OglBlend);

ZYM_DECLARE_CLASS(XOglTextureMap);

class XOglTextureMap : public XTextureMap {
  ZYM_CONTAINER(XOglTextureMap);

 public:
  explicit XOglTextureMap(uint32_t id = c_class.GetId()) : XTextureMap(id) {}

  OglBlend GetBlend() const { return m_eBlend; }
  void SetBlend(OglBlend blend) { m_eBlend = blend; }
  const XColor4f& GetBlendColor() const { return m_BlendColor; }
  void SetBlendColor(const XColor4f& color) { m_BlendColor = color; }

 private:
  OglBlend m_eBlend = kOglBlendModulate;
  XColor4f m_BlendColor = {0.0f, 0.0f, 0.0f, 1.0f};
};
