// Container and action classes shared by the action tests.
//
// Container classes (the rows of XAction, TActBase, TActDerived and
// TActStrong name them):
//
//   XContainer
//   +- TActNode
//   |  +- TActGroup
//   |  |  +- TActSwitch
//   |  |  |  +- TActSwitchLeaf
//   |  |  |  +- TActSwitchPlain
//   |  |  +- TActDetail
//   |  |  +- TActLateGroup      (initialised only by the late-class test)
//   |  +- TActShape
//   |  |  +- TActLateShape      (initialised only by the late-class test)
//   |  +- TActLateOff           (initialised only while building is off)
//   |  +- TActBindLate          (initialised only through BindMethod)
//   |  +- TActPinned            (pinned to an id by a binding record)
//   |  +- TActReconnect         (initialised after the events reconnect)
//   +- TActMatrix
//   |  +- TActTransform
//   |  |  +- TActPivot
//   |  |  +- TActJoint
//   |  +- TActRegisteredOnly    (registered, never initialised)
//   +- TActLonely
//   +- TActConditional
//   +- TActNeverInit            (never initialised)
//
// Action classes: TActBase : XAction, TActDerived : TActBase,
// TActDerivedRev : TActBase (TActDerived's rows in the opposite order),
// TActStrong : TActDerived, TActEmpty : XAction (an empty method table) and
// TActScript : XAction (scripted Start and Finish). TActLogged and
// TActNoTable are initialised by no shared set-up.
//
// Every test method returns its own positive code, so an apply's result
// names the method that ran; ZymActionContinue returns 0.
#pragma once

#include <string>
#include <vector>

#include "XCtr/XAction.h"
#include "XCtr/XContainer.h"

#define TACT_CONTAINER(Class, Base)                             \
  ZYM_DECLARE_CLASS(Class);                                     \
  class Class : public Base {                                   \
    ZYM_CONTAINER(Class);                                       \
                                                                \
   public:                                                      \
    explicit Class(uint32_t id = c_class.GetId()) : Base(id) {} \
  }

TACT_CONTAINER(TActNode, XContainer);
TACT_CONTAINER(TActGroup, TActNode);
TACT_CONTAINER(TActSwitch, TActGroup);
TACT_CONTAINER(TActSwitchLeaf, TActSwitch);
TACT_CONTAINER(TActSwitchPlain, TActSwitch);
TACT_CONTAINER(TActDetail, TActGroup);
TACT_CONTAINER(TActLateGroup, TActGroup);
TACT_CONTAINER(TActShape, TActNode);
TACT_CONTAINER(TActLateShape, TActShape);
TACT_CONTAINER(TActLateOff, TActNode);
TACT_CONTAINER(TActBindLate, TActNode);
TACT_CONTAINER(TActPinned, TActNode);
TACT_CONTAINER(TActMatrix, XContainer);
TACT_CONTAINER(TActTransform, TActMatrix);
TACT_CONTAINER(TActPivot, TActTransform);
TACT_CONTAINER(TActJoint, TActTransform);
TACT_CONTAINER(TActLonely, XContainer);
TACT_CONTAINER(TActConditional, XContainer);
TACT_CONTAINER(TActNeverInit, XContainer);
TACT_CONTAINER(TActReconnect, TActNode);
TACT_CONTAINER(TActRegisteredOnly, TActMatrix);

#define TACT_ACTION(Class, Base)       \
  ZYM_DECLARE_CLASS(Class);            \
  class Class : public Base {          \
    ZYM_CLASS_EX(Class, XActionClass); \
  }

TACT_ACTION(TActBase, XAction);
TACT_ACTION(TActDerived, TActBase);
TACT_ACTION(TActDerivedRev, TActBase);
TACT_ACTION(TActStrong, TActDerived);
TACT_ACTION(TActEmpty, XAction);
TACT_ACTION(TActLogged, XAction);
TACT_ACTION(TActNoTable, XAction);

// An action whose Start and Finish record their calls; Start answers
// m_nStartResult.
ZYM_DECLARE_CLASS(TActScript);
class TActScript : public XAction {
  ZYM_CLASS_EX(TActScript, XActionClass);

 public:
  int32_t Start(XContainer* pContainer) override;
  int32_t Finish(XContainer* pContainer) override;
  int32_t m_nStartResult = 0;
};

// The test methods, in the order of their result codes (1, 2, ...).
// clang-format off
#define TACT_METHOD_LIST(X)                                                                     \
  X(ActNode) X(ActGroup) X(ActSwitchLeaf) X(ActShape) X(ActTransform) X(ActPivot)               \
  X(ActConditional) X(ActNeverInit) X(BaseGroup) X(BaseSwitchOnly) X(BaseShapeA) X(BaseShapeB)  \
  X(BaseLonelyDefault) X(DerNode) X(DerDetail) X(DerMatrix) X(DerPivot) X(DerLateShape)         \
  X(StrongTransform) X(StrongPivot) X(StrongShapeOnly) X(BoundA) X(BoundB)
// clang-format on

enum TActMethodCode : int32_t {
  kTAct_Continue = 0,
#define TACT_CODE(Name) kTAct_##Name,
  TACT_METHOD_LIST(TACT_CODE)
#undef TACT_CODE
};

#define TACT_DECLARE_METHOD(Name) int32_t Name(XActionBase* pAction, XContainer* pContainer);
TACT_METHOD_LIST(TACT_DECLARE_METHOD)
#undef TACT_DECLARE_METHOD

// TActScript's method: records "ScriptNode" in g_tactScript and the call in
// g_tactCalls, and returns g_nScriptNodeResult.
int32_t ScriptNode(XActionBase* pAction, XContainer* pContainer);

// Every call of a test method: the code (the result for ScriptNode), the
// action and the container.
struct TActCall {
  int32_t m_nCode;
  XActionBase* m_pAction;
  XContainer* m_pContainer;
};
extern std::vector<TActCall> g_tactCalls;
// The calls of TActScript's Start and Finish and of ScriptNode, as text.
extern std::vector<std::string> g_tactScript;
// What ScriptNode returns.
extern int32_t g_nScriptNodeResult;

// The name of a method ("ZymActionContinue" for the default, "?" for others).
std::string TActMethodName(ZymActionMethod pMethod);
// The method whose code is given.
ZymActionMethod TActMethodFromCode(int32_t code);

// Files the test method records and initialises every shared container and
// action class (containers first), then rebuilds all dispatch tables.
void TActInitClasses();
