/*
 * Walks a graph and hands the cameras and proxies it meets to a scene. Start clears the path and
 * stores the root, then Apply dispatches containers to the methods that the table below names for
 * their classes. The matrix method extends the shared path while the walk is below it, and the
 * camera and proxy methods pass that path on. SetScene must be called before the walk reaches a
 * camera or proxy.
 */
#include "XS/XGatherSceneAction.h"

#include "XS/XMatrix.h"
#include "XS/XProxy.h"
#include "XS/XSUnit.h"
#include "XS/XSceneCamera.h"
#include "XS/XShape.h"
#include "XS/ZymActionMask.h"
#include "XS/ZymActionMethods.h"

ZYM_DEFINE_CLASS_FULL(XGatherSceneAction, XActionClass, XAction, XS, kCategory_Action, 0, &XActionClass::InitClass,
                      0x5257C76E, 0xE6E7, 0x42F0, 0xA18D, 0xEFEDDEEB3ADF);
ZYM_INTERFACE_MAP(XGatherSceneAction, ZYM_INTERFACE(IXGatherSceneAction), ZYM_INTERFACE(IXAction),
                  ZYM_INTERFACE(IXTypedObject));

ZYM_ACTION_METHODS(XGatherSceneAction, ZYM_ACTION_METHOD(XMatrix, ZymGatherSceneMatrix),
                   ZYM_ACTION_METHOD(XSceneCamera, ZymGatherSceneCamera),
                   ZYM_ACTION_METHOD(XProxy, ZymGatherSceneProxy), ZYM_ACTION_METHOD(XShape, ZymActionContinue));

int32_t XGatherSceneAction::Apply(XContainer* pContainer) { return ZymActionApply(this, pContainer); }

int32_t XGatherSceneAction::Start(XContainer* pContainer) {
  m_matrixPath.clear();
  // A plain pointer without a reference: the caller keeps the root alive during the walk.
  m_pRoot = pContainer;
  return 0;
}

ZRESULT XGatherSceneAction::SetMaskBit(uint32_t bit, bool bOn) { return ZymSetActionMaskBit(*this, bit, bOn); }

bool XGatherSceneAction::GetMaskBit(uint32_t bit) { return ZymGetActionMaskBit(*this, bit); }

ZRESULT XGatherSceneAction::SetScene(IXScene* pScene) {
  m_pScene = pScene;
  return ZYM_OK;
}

namespace {

XGatherSceneAction* Gather(XActionBase* pAction) { return static_cast<XGatherSceneAction*>(pAction); }

}  // namespace

int32_t ZymGatherSceneMatrix(XActionBase* pAction, XContainer* pContainer) {
  XGatherSceneAction* a = Gather(pAction);
  a->m_matrixPath.push_back(static_cast<XMatrix*>(pContainer));
  int32_t r = ZymActionCore(pAction, pContainer);
  // Popped whatever the result, so pushes and pops stay paired. For matrix A above matrix B above
  // a camera, the camera is added with A, B and a count of 2; after B returns, the path is A
  // alone.
  a->m_matrixPath.pop_back();
  return r;
}

int32_t ZymGatherSceneCamera(XActionBase* pAction, XContainer* pContainer) {
  XGatherSceneAction* a = Gather(pAction);
  // Setting the scene first is the caller's part.
  ZYM_ASSERT(a->m_pScene.Get() != nullptr);
  // The array belongs to the walk and changes as it moves on, so it is good only during this call.
  // With no matrix above, the count is 0.
  a->m_pScene->AddCamera(static_cast<XSceneCamera*>(pContainer), a->m_pRoot, a->m_matrixPath.data(),
                         (unsigned)a->m_matrixPath.size());
  return 0;
}

int32_t ZymGatherSceneProxy(XActionBase* pAction, XContainer* pContainer) {
  XGatherSceneAction* a = Gather(pAction);
  ZYM_ASSERT(a->m_pScene.Get() != nullptr);
  a->m_pScene->AddProxy(static_cast<XProxy*>(pContainer), a->m_pRoot, a->m_matrixPath.data(),
                        (unsigned)a->m_matrixPath.size());
  return 0;
}
