/*
 * Drives a graph walk in which the method run for an object is looked up by its class. Apply hands
 * control to the shared action driver, and a shape's method sends the shape's geometry back
 * through Dispatch, so geometry is handled by its own table entry. SetDrawAction has to come
 * before Apply, which asserts on it.
 */
#include "XSOGLES/XOglCompileAction.h"

#include "XBase/Vezed.h"
#include "XCtr/XAction.h"
#include "XS/XCore.h"
#include "XS/XGeometry.h"
#include "XS/XShape.h"
#include "XS/XSkinShape.h"
#include "XS/XSpriteSet.h"
#include "XS/ZymActionMask.h"
#include "XS/ZymActionMethods.h"
#include "XSOGLES/XOglApiResourceManager.h"
#include "XSOGLES/XSOglUnit.h"

ZYM_DEFINE_CLASS_FULL(XOglCompileAction, XActionClass, XAction, XSOgl, kCategory_Action, 0, &XActionClass::InitClass,
                      0xE5D22F82, 0x94AB, 0x40E5, 0x9B6C, 0x445FF65A3245);
ZYM_INTERFACE_MAP(XOglCompileAction, ZYM_INTERFACE(IXOglCompileAction), ZYM_INTERFACE(IXAction),
                  ZYM_INTERFACE(IXTypedObject));

// ZymOglCompileShape relies on the XGeometry entry, where its Dispatch call ends up. XSkinShape
// has an entry of its own, so a skinned shape does not send its geometry on.
ZYM_ACTION_METHODS(XOglCompileAction, ZYM_ACTION_METHOD(XCore, ZymActionCore),
                   ZYM_ACTION_METHOD(XShape, ZymOglCompileShape), ZYM_ACTION_METHOD(XSkinShape, ZymActionContinue),
                   ZYM_ACTION_METHOD(XGeometry, ZymOglCompileGeometry),
                   ZYM_ACTION_METHOD(XSpriteSet, ZymActionContinue));

int32_t XOglCompileAction::Apply(XContainer* pContainer) {
  ZYM_ASSERT(m_pDrawAction);
  return ZymActionApply(this, pContainer);
}

// The singleton is fetched anew at each Start and stays held after Finish, which releases nothing.
int32_t XOglCompileAction::Start(XContainer*) {
  m_pResourceManager = ZymGetSingleton<XOglApiResourceManager>();
  return 0;
}

int32_t XOglCompileAction::Finish(XContainer*) { return 0; }

ZRESULT XOglCompileAction::SetMaskBit(uint32_t bit, bool bOn) { return ZymSetActionMaskBit(*this, bit, bOn); }

bool XOglCompileAction::GetMaskBit(uint32_t bit) { return ZymGetActionMaskBit(*this, bit); }

ZRESULT XOglCompileAction::SetContext(IXGraphFilterContext* pContext) {
  m_pContext = pContext;
  return ZYM_OK;
}

ZRESULT XOglCompileAction::SetCompileGeometry(bool bOn) {
  m_bCompileGeometry = bOn ? 1 : 0;
  return ZYM_OK;
}

ZRESULT XOglCompileAction::SetCompileShaders(bool bOn) {
  m_bCompileShaders = bOn ? 1 : 0;
  return ZYM_OK;
}

// Null is accepted here and shows up later, as the failed assertion in Apply.
ZRESULT XOglCompileAction::SetDrawAction(IXDrawAction* pAction) {
  m_pDrawAction = pAction;
  return ZYM_OK;
}

int32_t ZymOglCompileShape(XActionBase* pAction, XContainer* pContainer) {
  XOglCompileAction* pCompile = static_cast<XOglCompileAction*>(pAction);
  XShape* pShape = static_cast<XShape*>(pContainer);
  // A shape without geometry is an ordinary case and gives 0, not an error; otherwise the result
  // of Dispatch goes back unchanged.
  if (!pCompile->GetCompileGeometry() || pShape->GetGeometry() == nullptr) return 0;
  return pAction->Dispatch(pShape->GetGeometry());
}

int32_t ZymOglCompileGeometry(XActionBase*, XContainer*) {
  const bool bGeometryCompilationProvided = false;
  ZYM_ASSERT(bGeometryCompilationProvided);
  return 0;
}
