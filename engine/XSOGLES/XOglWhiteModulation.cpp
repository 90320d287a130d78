/*
 * Decides whether a draw's colour factor is 1 in every channel, and if so swaps the texture
 * environment for the length of that draw. The constructor runs the tests, from the switches and
 * the colours to the texture units, and changes OpenGL only once all have passed. The destructor
 * undoes exactly that change, so the guard must enclose the draw call and nothing that sets the
 * environment itself.
 */
#include "XSOGLES/XOglWhiteModulation.h"

#include <GL/gl.h>

#include "XS/XColor4fSet.h"
#include "XS/XColor4ubSet.h"
#include "XSOGLES/Xgl.h"

namespace {

// The colour sum's switch (OpenGL 1.4), which adds a second colour after
// texturing.
constexpr GLenum kColourSum = 0x8458;

// Whether unit 0 alone textures the next draw, from a two-dimensional
// texture it modulates.
bool ModulatesUnitZeroOnly() {
  const Xgl::State& shadow = *Xgl::g_pApiState;
  const uint32_t units = shadow.GetUnitsInUse();
  for (uint32_t u = 1; u < units && u < Xgl::kMaxTextureUnits; ++u)
    if (shadow.m_WantedUnits[u] & Xgl::kUnitTargetMask) return false;
  if (!(shadow.m_WantedUnits[0] & Xgl::kUnitTexture2D)) return false;
  // Any other bit in unit 0's word, such as a further texture target, rules the draw out.
  if (shadow.m_WantedUnits[0] != (shadow.m_WantedUnits[0] & (Xgl::kUnitTexture2D | Xgl::kUnitTexCoordArray)))
    return false;
  // The environment of unit 0, which is active between draws.
  if (shadow.GetActiveUnit() != 0) return false;
  GLint mode = 0;
  // This query answers for the active unit, hence the check above that it is unit 0.
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
  return mode == GL_MODULATE;
}

// A NaN fails this comparison and so counts as not white.
bool White(float f) { return f >= 1.0f; }

}  // namespace

bool XOglWhiteModulation::ColoursWhite(XColorSet* pColours) {
  if (!pColours) return false;
  if (pColours->GetClass()->IsA(&XColor4ubSet::c_class)) {
    const ZymMF<XColor4ub>& c = static_cast<const XColor4ubSet*>(pColours)->GetColor();
    if (c.GetCount() == 0) return false;
    for (uint32_t i = 0; i < c.GetCount(); ++i)
      if (c[i].r != 255 || c[i].g != 255 || c[i].b != 255 || c[i].a != 255) return false;
    return true;
  }
  if (pColours->GetClass()->IsA(&XColor4fSet::c_class)) {
    const ZymMF<XColor4f>& c = static_cast<const XColor4fSet*>(pColours)->GetColor();
    if (c.GetCount() == 0) return false;
    for (uint32_t i = 0; i < c.GetCount(); ++i)
      if (!White(c[i].r) || !White(c[i].g) || !White(c[i].b) || !White(c[i].a)) return false;
    return true;
  }
  return false;
}

XOglWhiteModulation::XOglWhiteModulation(XColorSet* pColours) {
  if (!Xgl::g_pApiState || glIsEnabled(GL_LIGHTING) || glIsEnabled(kColourSum)) return;
  const Xgl::State& shadow = *Xgl::g_pApiState;
  const bool bColourArray = shadow.m_WantedClientArrays[Xgl::kClientArrayColor] != 0;
  if (bColourArray ? !ColoursWhite(pColours)
                   : !(White(shadow.m_Color[0]) && White(shadow.m_Color[1]) && White(shadow.m_Color[2]) &&
                       White(shadow.m_Color[3])))
    return;
  if (!ModulatesUnitZeroOnly()) return;
  m_bReplacing = true;
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
}

XOglWhiteModulation::~XOglWhiteModulation() {
  // No old mode needs saving: m_bReplacing is set only after the query found GL_MODULATE.
  if (m_bReplacing) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}
