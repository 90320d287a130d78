// The OpenGL draw action's handlers of the render attributes: each turns
// one attribute into fixed-function OpenGL state (blending, the alpha,
// depth and stencil tests, depth writes, shading, material, point and line
// sizes, polygon offset). The render-state manager calls them only when the
// state changes. Every value an attribute can hold becomes a valid OpenGL
// enumerant or is refused: a refused attribute changes no OpenGL state and
// its handler answers ZYM_E_INVALIDARG.
#pragma once

#include <cstdint>

#include "XCtr/XActionBase.h"
#include "XS/XAttribute.h"

// Whether the driver has the min/max and the subtract blend equations;
// nothing sets them (false). A blend with kBlendFactorMinusOne would need
// both, so it draws unblended.
extern bool g_bBlendMinMax;
extern bool g_bBlendSubtract;

// The OpenGL enumerants of the attribute enumerations, 0 for a value that
// has none (out of range, kShadeModeInvalid, kBlendFactorMinusOne).
uint32_t ZymOglBlendFactor(BlendFactor factor);
uint32_t ZymOglCompareFunction(CompareFunction function);
uint32_t ZymOglStencilOp(StencilOp op);
uint32_t ZymOglShadeMode(ShadeMode mode);

int32_t ZymOglDrawBlendModeGL(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawAlphaTest(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawDepthTest(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawStencilTest(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawZBufferWriteEnable(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawShadeMode(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawPointSize(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawLineWidth(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawPolygonOffset(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawMaterial(XActionBase* pAction, XContainer* pContainer);
// Face culling is switched for the whole draw by the draw action's
// force-no-cull setting, and fill modes and line stipples are not drawn:
// these three change nothing.
int32_t ZymOglDrawCullFace(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawFillMode(XActionBase* pAction, XContainer* pContainer);
int32_t ZymOglDrawLineStipple(XActionBase* pAction, XContainer* pContainer);

// The method rows binding these handlers to the render attributes, in the order the
// draw action lists them: for the method table (ZYM_ACTION_METHODS) of an
// action that draws with them.
#define ZYM_OGL_DRAW_ATTRIBUTE_METHODS                                                                            \
  ZYM_ACTION_METHOD(XShadeMode, ZymOglDrawShadeMode), ZYM_ACTION_METHOD(XCullFace, ZymOglDrawCullFace),           \
      ZYM_ACTION_METHOD(XFillMode, ZymOglDrawFillMode), ZYM_ACTION_METHOD(XPointSize, ZymOglDrawPointSize),       \
      ZYM_ACTION_METHOD(XLineWidth, ZymOglDrawLineWidth), ZYM_ACTION_METHOD(XLineStipple, ZymOglDrawLineStipple), \
      ZYM_ACTION_METHOD(XMaterial, ZymOglDrawMaterial), ZYM_ACTION_METHOD(XAlphaTest, ZymOglDrawAlphaTest),       \
      ZYM_ACTION_METHOD(XStencilTest, ZymOglDrawStencilTest), ZYM_ACTION_METHOD(XDepthTest, ZymOglDrawDepthTest), \
      ZYM_ACTION_METHOD(XZBufferWriteEnable, ZymOglDrawZBufferWriteEnable),                                       \
      ZYM_ACTION_METHOD(XBlendModeGL, ZymOglDrawBlendModeGL),                                                     \
      ZYM_ACTION_METHOD(XPolygonOffset, ZymOglDrawPolygonOffset)
