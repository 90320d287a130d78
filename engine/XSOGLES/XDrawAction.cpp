/*
 * Binds container classes to the functions that draw them, and registers the action class that
 * carries those bindings. The matrix and projection handlers only set state, in the action or its
 * render context, so they must run before the shapes that use it. The shape and font handlers
 * dispatch again to reach the code that draws.
 */
#include "XSOGLES/XDrawAction.h"

#include "XCtr/XAction.h"
#include "XS/XMatrixEntry.h"
#include "XS/XProjectionMatrixEntry.h"
#include "XS/XShape.h"
#include "XS/XTexFont.h"
#include "XS/ZymActionMethods.h"
#include "XSOGLES/XSOglUnit.h"

ZYM_DEFINE_CLASS_FULL(XDrawAction, XActionClass, XAction, XSOgl, kCategory_Action, 0, &XActionClass::InitClass,
                      0xB58EC014, 0x7B7E, 0x43B3, 0x9EA8, 0x8F84F703F5F4);
ZYM_INTERFACE_MAP(XDrawAction, ZYM_INTERFACE(IXDrawAction), ZYM_INTERFACE(IXAction), ZYM_INTERFACE(IXTypedObject));

ZYM_ACTION_METHODS(XDrawAction, ZYM_ACTION_METHOD(XMatrixEntry, ZymDrawMatrixEntry),
                   ZYM_ACTION_METHOD(XProjectionMatrixEntry, ZymDrawProjectionMatrixEntry),
                   ZYM_ACTION_METHOD(XShape, ZymDrawShape), ZYM_ACTION_METHOD(XTexFont, ZymDrawTexFont));

int32_t XDrawAction::Apply(XContainer*) { return ZYM_E_NOTIMPL; }

int32_t XDrawAction::Start(XContainer*) { return ZYM_E_NOTIMPL; }

int32_t XDrawAction::Finish(XContainer*) { return ZYM_E_NOTIMPL; }

int32_t ZymDrawProjectionMatrixEntry(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  // From is an unchecked downcast, so these handlers may only run under an action built on
  // XDrawActionBase.
  IXRenderContext* pContext = XDrawActionBase::From(pAction)->GetRenderContext();
  // Without a context there is nowhere to load the projection.
  if (pContext) pContext->SetProjection(&static_cast<XProjectionMatrixEntry*>(pContainer)->GetMatrix());
  return 0;
}

int32_t ZymDrawMatrixEntry(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  // Copies the matrix and marks it dirty; unlike the projection, nothing reaches the render
  // context here.
  XDrawActionBase::From(pAction)->SetCurrentTransform(static_cast<XMatrixEntry*>(pContainer)->GetMatrix());
  return 0;
}

int32_t ZymDrawShape(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XShape* pShape = static_cast<XShape*>(pContainer);
  int32_t r = 0;
  // The shader goes first so that its state is in place for the geometry, which is dispatched even
  // when the shader fails.
  if (pShape->GetShader()) r = pAction->Dispatch(pShape->GetShader());
  if (pShape->GetGeometry()) r = pAction->Dispatch(pShape->GetGeometry());
  return r;
}

int32_t ZymDrawTexFont(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  // The action keeps a bare pointer with no reference, and it stays set after this handler
  // returns, so the font must outlive its time as the current one.
  XDrawActionBase::From(pAction)->SetCurrentFont(static_cast<XTexFont*>(pContainer));
  // The font's base class is named rather than taken from the container, so
  // that a class derived from XTexFont that inherits this method does not
  // come back here.
  return ZymActionDispatchAs(pAction, XTexFont::c_class.GetBase(), pContainer);
}
