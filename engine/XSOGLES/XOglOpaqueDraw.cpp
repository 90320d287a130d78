#include "XSOGLES/XOglOpaqueDraw.h"

#include <GL/gl.h>

#include "XS/XColor4fSet.h"
#include "XS/XColor4ubSet.h"
#include "XSOGLES/XOglTexturePixels.h"
#include "XSOGLES/Xgl.h"

namespace {

// Whether the alpha test, when on, passes a fragment of alpha 1.
bool AlphaTestPassesOne() {
  if (!glIsEnabled(GL_ALPHA_TEST)) return true;
  GLint func = GL_ALWAYS;
  GLfloat ref = 0.0f;
  glGetIntegerv(GL_ALPHA_TEST_FUNC, &func);
  glGetFloatv(GL_ALPHA_TEST_REF, &ref);
  switch (func) {
    case GL_ALWAYS:
    case GL_GEQUAL:
    case GL_LEQUAL:
      return func != GL_LEQUAL || ref >= 1.0f;
    case GL_GREATER:
    case GL_NOTEQUAL:
      return ref < 1.0f;
    default:
      return false;
  }
}

// Whether blending is on as the source-alpha over blend.
bool BlendsOver() {
  if (!glIsEnabled(GL_BLEND)) return false;
  GLint srcRgb = 0, dstRgb = 0, srcAlpha = 0, dstAlpha = 0, equationRgb = 0, equationAlpha = 0;
  glGetIntegerv(GL_BLEND_SRC_RGB, &srcRgb);
  glGetIntegerv(GL_BLEND_DST_RGB, &dstRgb);
  glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcAlpha);
  glGetIntegerv(GL_BLEND_DST_ALPHA, &dstAlpha);
  glGetIntegerv(GL_BLEND_EQUATION_RGB, &equationRgb);
  glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &equationAlpha);
  return srcRgb == GL_SRC_ALPHA && dstRgb == GL_ONE_MINUS_SRC_ALPHA && srcAlpha == GL_SRC_ALPHA &&
         dstAlpha == GL_ONE_MINUS_SRC_ALPHA && equationRgb == GL_FUNC_ADD && equationAlpha == GL_FUNC_ADD;
}

// Whether what texturing the next draw does keeps a colour's full alpha:
// none at all, or unit 0 alone with an opaque texture, modulated or
// replacing.
bool TexturingKeepsAlpha() {
  const Xgl::State& shadow = *Xgl::g_pApiState;
  const uint32_t units = shadow.GetUnitsInUse();
  for (uint32_t u = 1; u < units && u < Xgl::kMaxTextureUnits; ++u)
    if (shadow.m_WantedUnits[u] & Xgl::kUnitTargetMask) return false;
  if (!(shadow.m_WantedUnits[0] & Xgl::kUnitTargetMask)) return true;
  if (shadow.m_WantedUnits[0] != (shadow.m_WantedUnits[0] & (Xgl::kUnitTexture2D | Xgl::kUnitTexCoordArray)))
    return false;
  // The environment and binding of unit 0, which is active between draws.
  if (shadow.GetActiveUnit() != 0) return false;
  GLint mode = 0, name = 0;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
  if (mode != GL_MODULATE && mode != GL_REPLACE) return false;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
  if (name <= 0 || !XOglTexturePixels::IsOpaque((uint32_t)name)) return false;
  // A texture clamped to its border colour samples that colour past its
  // edges, and a filter mixes it in: its alpha is not the texels'.
  const GLint kClampToBorder = 0x812D;
  GLint wrapS = 0, wrapT = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
  return wrapS != kClampToBorder && wrapT != kClampToBorder;
}

}  // namespace

bool XOglOpaqueDraw::ColoursOpaque(XColorSet* pColours) {
  if (!pColours) return false;
  if (pColours->GetClass()->IsA(&XColor4ubSet::c_class)) {
    const ZymMF<XColor4ub>& c = static_cast<const XColor4ubSet*>(pColours)->GetColor();
    if (c.GetCount() == 0) return false;
    for (uint32_t i = 0; i < c.GetCount(); ++i)
      if (c[i].a != 255) return false;
    return true;
  }
  if (pColours->GetClass()->IsA(&XColor4fSet::c_class)) {
    const ZymMF<XColor4f>& c = static_cast<const XColor4fSet*>(pColours)->GetColor();
    if (c.GetCount() == 0) return false;
    // Alpha above 1 is clamped to 1 on its way.
    for (uint32_t i = 0; i < c.GetCount(); ++i)
      if (!(c[i].a >= 1.0f)) return false;
    return true;
  }
  return false;
}

XOglOpaqueDraw::XOglOpaqueDraw(XColorSet* pColours) {
  if (!Xgl::g_pApiState || !BlendsOver() || glIsEnabled(GL_LIGHTING)) return;
  const Xgl::State& shadow = *Xgl::g_pApiState;
  const bool bColourArray = shadow.m_WantedClientArrays[Xgl::kClientArrayColor] != 0;
  if (bColourArray ? !ColoursOpaque(pColours) : !(shadow.m_Color[3] >= 1.0f)) return;
  if (!AlphaTestPassesOne() || !TexturingKeepsAlpha()) return;
  m_bBlendOff = true;
  glDisable(GL_BLEND);
  if (glIsEnabled(GL_ALPHA_TEST)) {
    m_bAlphaTestOff = true;
    glDisable(GL_ALPHA_TEST);
  }
}

XOglOpaqueDraw::~XOglOpaqueDraw() {
  if (m_bBlendOff) glEnable(GL_BLEND);
  if (m_bAlphaTestOff) glEnable(GL_ALPHA_TEST);
}
