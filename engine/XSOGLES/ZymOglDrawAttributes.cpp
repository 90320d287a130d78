/*
 * Translates render attributes into fixed-function OpenGL calls, one handler for each attribute
 * class. A handler casts the container to its class without a check, so it must be called for that
 * class alone. Enumerated values go through the tables, where 0 stands for no enumerant, and a
 * value without one is refused with ZYM_E_INVALIDARG before OpenGL is touched, so the earlier
 * state stays. The handlers do not compare with what is current; leaving out repeated states is
 * the caller's work.
 */
#include "XSOGLES/ZymOglDrawAttributes.h"

#include <GL/gl.h>

#include "XS/XAlphaTest.h"
#include "XS/XBlendModeGL.h"
#include "XS/XDepthTest.h"
#include "XS/XLineWidth.h"
#include "XS/XMaterial.h"
#include "XS/XPointSize.h"
#include "XS/XPolygonOffset.h"
#include "XS/XShadeMode.h"
#include "XS/XStencilTest.h"
#include "XS/XZBufferWriteEnable.h"
#include "XSOGLES/Xgl.h"

bool g_bBlendMinMax = false;
bool g_bBlendSubtract = false;

namespace {

// By BlendFactor, kBlendFactorZero to kBlendFactorSrcAlphaSaturate.
constexpr uint32_t eFuncMap[] = {GL_ZERO,
                                 GL_ONE,
                                 GL_DST_COLOR,
                                 GL_ONE_MINUS_DST_COLOR,
                                 GL_SRC_COLOR,
                                 GL_ONE_MINUS_SRC_COLOR,
                                 GL_SRC_ALPHA,
                                 GL_ONE_MINUS_SRC_ALPHA,
                                 GL_DST_ALPHA,
                                 GL_ONE_MINUS_DST_ALPHA,
                                 GL_SRC_ALPHA_SATURATE};

// By ShadeMode. Fixed-function OpenGL has no per-pixel (Phong) shading; its
// nearest is smooth shading. The invalid mode has no enumerant.
constexpr uint32_t l_EnumMap[] = {0, GL_FLAT, GL_SMOOTH, GL_SMOOTH};

// By CompareFunction.
constexpr uint32_t l_GlFuncMap[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                    GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};

// By StencilOp. Clamping increments and decrements are GL_INCR and
// GL_DECR; the wrapping ones are the OpenGL 1.4 enumerants.
constexpr uint32_t l_GlStencilOpMap[] = {
    GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, 0x8507 /* GL_INCR_WRAP */, 0x8508 /* GL_DECR_WRAP */};

// The table length comes from the array type, so a table can grow without a change here. An index
// past the end gives 0: the blend table has 11 entries, so 11 is the first such index.
template <class T, size_t N>
uint32_t Lookup(const T (&table)[N], uint32_t index) {
  return index < N ? table[index] : 0;
}

}  // namespace

// A result of 0 is ambiguous here and in ZymOglStencilOp, because GL_ZERO is 0 too; callers must
// look at the input as well. For comparisons 0 is clear, since GL_NEVER is not 0.
uint32_t ZymOglBlendFactor(BlendFactor factor) { return Lookup(eFuncMap, factor); }
uint32_t ZymOglCompareFunction(CompareFunction function) { return Lookup(l_GlFuncMap, function); }
uint32_t ZymOglStencilOp(StencilOp op) { return Lookup(l_GlStencilOpMap, op); }
uint32_t ZymOglShadeMode(ShadeMode mode) { return Lookup(l_EnumMap, mode); }

int32_t ZymOglDrawBlendModeGL(XActionBase*, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  const XBlendModeGL* p = static_cast<const XBlendModeGL*>(pContainer);
  const BlendFactor s = p->GetSourceFactor();
  const BlendFactor d = p->GetDestFactor();
  // Minus one needs the min/max and subtract blend equations
  // (g_bBlendMinMax, g_bBlendSubtract), which this back end does not use:
  // such a blend draws unblended.
  if (s == kBlendFactorMinusOne || d == kBlendFactorMinusOne || (s == kBlendFactorOne && d == kBlendFactorZero)) {
    Xgl::xglDisable(Xgl::kCapBlend);
    return ZYM_OK;
  }
  const uint32_t src = ZymOglBlendFactor(s);
  const uint32_t dst = ZymOglBlendFactor(d);
  // GL_ZERO is 0, so only kBlendFactorZero may map to it.
  if ((src == 0 && s != kBlendFactorZero) || (dst == 0 && d != kBlendFactorZero)) return ZYM_E_INVALIDARG;
  Xgl::xglEnable(Xgl::kCapBlend);
  // For example, source alpha and one minus source alpha with an alpha of 0.25 give a quarter of
  // the source plus three quarters of the destination.
  glBlendFunc(src, dst);
  return ZYM_OK;
}

int32_t ZymOglDrawAlphaTest(XActionBase*, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  const XAlphaTest* p = static_cast<const XAlphaTest*>(pContainer);
  // When the test is off, the function and reference value are not sent; the next enabled
  // attribute sends both.
  if (!p->GetEnable()) {
    Xgl::xglDisable(Xgl::kCapAlphaTest);
    return ZYM_OK;
  }
  const uint32_t func = ZymOglCompareFunction(p->GetCompareFunction());
  if (!func) return ZYM_E_INVALIDARG;
  Xgl::xglEnable(Xgl::kCapAlphaTest);
  glAlphaFunc(func, p->GetRefValue());
  return ZYM_OK;
}

int32_t ZymOglDrawDepthTest(XActionBase*, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  const XDepthTest* p = static_cast<const XDepthTest*>(pContainer);
  if (!p->GetEnable()) {
    // With the depth test off OpenGL writes no depth either, whatever glDepthMask says. Writing
    // without comparing needs the test on with GL_ALWAYS.
    Xgl::xglDisable(Xgl::kCapDepthTest);
    return ZYM_OK;
  }
  const uint32_t func = ZymOglCompareFunction(p->GetCompareFunction());
  if (!func) return ZYM_E_INVALIDARG;
  Xgl::xglEnable(Xgl::kCapDepthTest);
  glDepthFunc(func);
  return ZYM_OK;
}

int32_t ZymOglDrawStencilTest(XActionBase*, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  const XStencilTest* p = static_cast<const XStencilTest*>(pContainer);
  if (!p->GetEnable()) {
    glDisable(GL_STENCIL_TEST);
    // Takes one pending error flag away, whichever call raised it.
    glGetError();
    return ZYM_OK;
  }
  // The four values are translated and checked before the first call, so a refused attribute
  // cannot leave a half-changed stencil state.
  const uint32_t func = ZymOglCompareFunction(p->GetCompareFunction());
  const uint32_t fail = ZymOglStencilOp(p->GetFailOp());
  const uint32_t depthFail = ZymOglStencilOp(p->GetDepthFailOp());
  const uint32_t depthPass = ZymOglStencilOp(p->GetDepthPassOp());
  // GL_ZERO (the zero operation) is 0 itself.
  const auto bad = [](uint32_t gl, StencilOp op) { return gl == 0 && op != kStencilOpZero; };
  if (!func || bad(fail, p->GetFailOp()) || bad(depthFail, p->GetDepthFailOp()) || bad(depthPass, p->GetDepthPassOp()))
    return ZYM_E_INVALIDARG;
  glEnable(GL_STENCIL_TEST);
  // The mask applies to both sides, and the reference stands on the left: with mask 0x0F,
  // reference 0x12 and stored value 0x32 compare as 2 and 2, which passes GL_EQUAL.
  glStencilFunc(func, p->GetRefValue(), p->GetTestMask());
  // OpenGL's order: stencil test fails, stencil passes and depth fails,
  // both pass.
  glStencilOp(fail, depthFail, depthPass);
  return ZYM_OK;
}

// The mask also governs clearing: while it is GL_FALSE, glClear leaves the depth buffer as it is.
int32_t ZymOglDrawZBufferWriteEnable(XActionBase*, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  glDepthMask(static_cast<const XZBufferWriteEnable*>(pContainer)->GetEnable() ? GL_TRUE : GL_FALSE);
  return ZYM_OK;
}

int32_t ZymOglDrawShadeMode(XActionBase*, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  // Values 2 and 3 both give GL_SMOOTH; 0 and values above 3 give 0 and are refused.
  const uint32_t mode = ZymOglShadeMode(static_cast<const XShadeMode*>(pContainer)->GetShadeMode());
  if (!mode) return ZYM_E_INVALIDARG;
  glShadeModel(mode);
  return ZYM_OK;
}

int32_t ZymOglDrawPointSize(XActionBase*, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  // The size must be above 0; otherwise OpenGL raises GL_INVALID_VALUE and keeps the old size. The
  // same holds for the line width below.
  glPointSize(static_cast<const XPointSize*>(pContainer)->GetPointSize());
  return ZYM_OK;
}

int32_t ZymOglDrawLineWidth(XActionBase*, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  glLineWidth(static_cast<const XLineWidth*>(pContainer)->GetLineWidth());
  return ZYM_OK;
}

int32_t ZymOglDrawPolygonOffset(XActionBase*, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  const XPolygonOffset* p = static_cast<const XPolygonOffset*>(pContainer);
  // Enabled for zero values too, which shift nothing. The capability concerns filled polygons, not
  // those drawn as lines or points.
  Xgl::xglEnable(Xgl::kCapPolygonOffsetFill);
  // The slope factor comes first. Scale 1 and offset 2 on a polygon with depth slope 0.5 add 0.5
  // plus two of the smallest resolvable depth steps.
  glPolygonOffset(p->GetZSlopeScale(), p->GetZOffset());
  return ZYM_OK;
}

int32_t ZymOglDrawMaterial(XActionBase*, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  const XMaterial* p = static_cast<const XMaterial*>(pContainer);
  // OpenGL accepts a shininess from 0 to 128 and keeps the old one for other values.
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, p->GetPower());
  // OpenGL reads four floats from this address, so the colour type must hold its components in a
  // row starting with r. While GL_COLOR_MATERIAL is on, the colour sent by xglSync replaces the
  // material colours it tracks.
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &p->GetDiffuse().r);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &p->GetAmbient().r);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &p->GetSpecular().r);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &p->GetEmissive().r);
  return ZYM_OK;
}

// Reports success without reading the container or calling OpenGL, so the culling state stays as
// it was. The two handlers below do the same for fill mode and line stipple.
int32_t ZymOglDrawCullFace(XActionBase*, XContainer*) { return ZYM_OK; }

int32_t ZymOglDrawFillMode(XActionBase*, XContainer*) { return ZYM_OK; }

int32_t ZymOglDrawLineStipple(XActionBase*, XContainer*) { return ZYM_OK; }
