/*
 * Supplies two actions that let render-state code be dispatched without a full draw: one notes the
 * containers it is given, the other runs the back end's attribute and texture handlers.
 * InitActions prepares both classes and installs hooks through which the texture handlers reach
 * the second action's flags and texture registration. Bound then creates an action, ties a state
 * manager to it and fills in its dispatch fields.
 */
#include "StateTestSupport.h"

#include "OglTestSupport.h"
#include "XBase/ZymClassManager.h"
#include "XCtr/IXActionDispatchTable.h"
#include "XS/XAlphaTest.h"
#include "XS/XBlendModeGL.h"
#include "XS/XCullFace.h"
#include "XS/XDepthTest.h"
#include "XS/XFillMode.h"
#include "XS/XGenericTextureGen.h"
#include "XS/XImage.h"
#include "XS/XLineStipple.h"
#include "XS/XLineWidth.h"
#include "XS/XMaterial.h"
#include "XS/XMultiTextureStage.h"
#include "XS/XOglTextureMap.h"
#include "XS/XPointSize.h"
#include "XS/XPolygonOffset.h"
#include "XS/XShadeMode.h"
#include "XS/XStencilTest.h"
#include "XS/XTextureMap.h"
#include "XS/XTextureMatrix.h"
#include "XS/XTexturePlacement2D.h"
#include "XS/XZBufferWriteEnable.h"
#include "XSOGLES/XSOglUnit.h"
#include "XSOGLES/ZymOglDrawAttributes.h"
#include "XSOGLES/ZymOglDrawTextures.h"

ZYM_DEFINE_CLASS_FULL(StateTestRecordingAction, XActionClass, XAction, XSOgl, kCategory_Action, 0,
                      &XActionClass::InitClass, 0x5D1A8E30, 0x7B42, 0x4C19, 0xA3F6, 0x2E9B04C7D511);
ZYM_INTERFACE_MAP(StateTestRecordingAction, ZYM_INTERFACE(IXAction), ZYM_INTERFACE(IXTypedObject));

ZYM_DEFINE_CLASS_FULL(StateTestOglAction, XActionClass, XAction, XSOgl, kCategory_Action, 0, &XActionClass::InitClass,
                      0x5D1A8E31, 0x7B42, 0x4C19, 0xA3F6, 0x2E9B04C7D512);
ZYM_INTERFACE_MAP(StateTestOglAction, ZYM_INTERFACE(IXAction), ZYM_INTERFACE(IXTypedObject));

namespace {

// The cast holds because this method is entered only in the recording action's table. The pointer
// is stored without taking a reference, so the test must keep the container alive while it uses
// the entry.
int32_t RecordCall(XActionBase* pAction, XContainer* pContainer) {
  static_cast<StateTestRecordingAction*>(pAction)->m_Calls.push_back(pContainer);
  return 0;
}

}  // namespace

// Attribute classes inherit the XAttribute row; texture maps the
// XTextureStage row.
ZYM_ACTION_METHODS(StateTestRecordingAction, ZYM_ACTION_METHOD(XAttribute, RecordCall),
                   ZYM_ACTION_METHOD(XTextureStage, RecordCall));

ZYM_ACTION_METHODS(StateTestOglAction, ZYM_OGL_DRAW_ATTRIBUTE_METHODS, ZYM_OGL_DRAW_TEXTURE_METHODS);

namespace statetest {

namespace {

// Compares the exact class, so null, the recording action and even a derived class give null.
StateTestOglAction* AsOglAction(XActionBase* pAction) {
  return pAction && pAction->GetClass() == &StateTestOglAction::c_class ? static_cast<StateTestOglAction*>(pAction)
                                                                        : nullptr;
}

uint32_t* GetFlags(XActionBase* pAction) {
  StateTestOglAction* p = AsOglAction(pAction);
  return p ? &p->m_nFlags : nullptr;
}

// The name is noted before it is forwarded, so it is recorded even if the resource manager reports
// a failure. Other actions get ZYM_OK and nothing is noted.
ZRESULT RegisterTexture(XActionBase* pAction, XTextureStage* pStage, uint32_t name) {
  StateTestOglAction* p = AsOglAction(pAction);
  if (!p) return ZYM_OK;
  p->m_RegisteredTextures.push_back(name);
  return p->m_pApiResources ? p->m_pApiResources->RegisterTexture(pStage, name) : ZYM_OK;
}

const ZymOglTextureDrawHooks l_hooks = {&GetFlags, &RegisterTexture};

}  // namespace

// The engine must be up before the classes are initialised. Each Bound runs this again, which also
// installs these hooks anew.
void InitActions() {
  ogltest::StartEngine();
  ZymClassManager::InitClass(&StateTestRecordingAction::c_class);
  ZymClassManager::InitClass(&StateTestOglAction::c_class);
  ZymOglSetTextureDrawHooks(&l_hooks);
}

template <class T>
Bound<T>::Bound() {
  InitActions();
  m_pAction = ZymCreate<T>();
  m_pAction->AddRef();
  m_pManager = XStateManager::Create();
  m_pManager->AddRef();
  m_pManager->Init(m_pAction, m_pAction);
  // What an apply does before it dispatches.
  m_pAction->m_pActionClass = m_pAction->GetClass();
  // No apply runs here, so the method table is set by hand before the test's first dispatch.
  m_pAction->m_pMethodArray = m_pAction->GetDispatchTable()->GetMethodTable();
}

template <class T>
Bound<T>::~Bound() {
  // The manager was initialised with the action, so it is let go first.
  m_pManager->Release();
  m_pAction->Release();
}

// The member bodies live in this file, so a Bound of another action type needs its own
// instantiation here to link.
template struct Bound<StateTestRecordingAction>;
template struct Bound<StateTestOglAction>;

std::vector<XContainer*> TakeCalls(StateTestRecordingAction* pAction) {
  std::vector<XContainer*> calls;
  // Swapping with an empty vector empties the action's list, so a second call returns only what
  // was recorded in between.
  calls.swap(pAction->m_Calls);
  return calls;
}

}  // namespace statetest
