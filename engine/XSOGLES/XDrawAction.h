// XDrawAction: the platform-neutral draw action. It keeps the drawing
// context (IXDrawActionImpl) and binds the handlers that need no graphics
// interface: matrix and projection entries of display lists, shapes and
// texture fonts. It draws nothing by itself (Apply, Start and Finish answer
// ZYM_E_NOTIMPL); the OpenGL draw action is registered as its subclass and
// inherits these handlers.
#pragma once

#include "XCtr/XActionClass.h"
#include "XSOGLES/IXDrawActionImpl.h"
#include "XSOGLES/IXRenderContext.h"

ZYM_DECLARE_CLASS(XDrawAction);

class XDrawAction : public IXDrawActionImpl<IXDrawAction, IXRenderContext, &IID_IXRenderContext> {
  ZYM_CLASS_EX(XDrawAction, XActionClass);

 public:
  XDrawAction() = default;
  ~XDrawAction() override = default;

  int32_t Apply(XContainer* pContainer) override;
  int32_t Start(XContainer* pContainer) override;
  int32_t Finish(XContainer* pContainer) override;
};

// A display list's projection entry: its Matrix becomes the render
// context's projection. 0.
int32_t ZymDrawProjectionMatrixEntry(XActionBase* pAction, XContainer* pContainer);
// A display list's matrix entry: its Matrix becomes the current transform,
// loaded before the next shape. 0.
int32_t ZymDrawMatrixEntry(XActionBase* pAction, XContainer* pContainer);
// A shape: its shader, then its geometry, each when set; the geometry's
// result when there is a geometry, else the shader's, else 0.
int32_t ZymDrawShape(XActionBase* pAction, XContainer* pContainer);
// A texture font becomes the current font, then is drawn by the method
// bound to the shader class it derives from.
int32_t ZymDrawTexFont(XActionBase* pAction, XContainer* pContainer);
