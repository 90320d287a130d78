// Actions for the render-state tests: a recording action whose methods for
// render attributes and texture stages only note what they were given, and
// an OpenGL action that runs the back end's attribute and texture handlers
// with a flags word of its own (what the draw action gives those handlers).
// Both are prepared as an apply prepares an action, so that handlers can
// dispatch further containers.
#pragma once

#include <vector>

#include "XCtr/XAction.h"
#include "XCtr/XActionClass.h"
#include "XS/XAttribute.h"
#include "XSOGLES/IXOglApiResourceManager.h"
#include "XSOGLES/XStateManager.h"

ZYM_DECLARE_CLASS(StateTestRecordingAction);

class StateTestRecordingAction : public XAction {
  ZYM_CLASS_EX(StateTestRecordingAction, XActionClass);

 public:
  // Every container the methods were given, in order.
  std::vector<XContainer*> m_Calls;
};

ZYM_DECLARE_CLASS(StateTestOglAction);

class StateTestOglAction : public XAction {
  ZYM_CLASS_EX(StateTestOglAction, XActionClass);

 public:
  // The draw flags the texture handlers read and write.
  uint32_t m_nFlags = 0;
  // The texture names the texture maps registered.
  std::vector<uint32_t> m_RegisteredTextures;
  // Where registered names go as well, when set (as the draw action's API
  // resource manager).
  IXOglApiResourceManager* m_pApiResources = nullptr;
};

namespace statetest {

// Starts the engine (once) and initialises the two action classes.
void InitActions();

// A new action of the class with a state manager bound to it, ready to
// dispatch as inside an apply. The caller owns one reference of each.
template <class T>
struct Bound {
  T* m_pAction = nullptr;
  XStateManager* m_pManager = nullptr;
  Bound();
  ~Bound();
  Bound(const Bound&) = delete;
  Bound& operator=(const Bound&) = delete;
};

// The recorded containers of an action, then forgotten.
std::vector<XContainer*> TakeCalls(StateTestRecordingAction* pAction);

}  // namespace statetest
