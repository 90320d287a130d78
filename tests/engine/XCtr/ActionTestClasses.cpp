/*
 * Supplies the container and action classes, binding rows and recording methods that the action
 * tests dispatch through. Each list-generated method appends its code, action and container to
 * g_tactCalls and returns that code, so the result of an apply tells which row won. The rows are
 * filed per action class and only take part in dispatch once TActInitClasses has initialised the
 * classes and turned table building on. The logs and the scripted result are globals that nothing
 * here resets, so a test clears or sets them before it applies an action.
 */
#include "ActionTestClasses.h"

#include "XBase/XComponentRegistry.h"
#include "XBase/ZymClassManager.h"
#include "XCtr/XContainerFields.h"
#include "XCtr/XCtrUnit.h"

// n goes into the first and last numbers of the class identifier, so it must differ for each
// container: n = 3 gives 0x7AC70003 and 0x3B5A6C7D8E03.
#define TACT_DEFINE_CONTAINER(Class, Base, n)                                                                 \
  ZYM_DEFINE_CONTAINER(Class, Base, XCtr, 0, 0x7AC70000 + (n), 0x51D3, 0x4C2A, 0x9E41, 0x3B5A6C7D8E00 + (n)); \
  ZYM_CONTAINER_FIELDS(Class)

TACT_DEFINE_CONTAINER(TActNode, XContainer, 1);
TACT_DEFINE_CONTAINER(TActGroup, TActNode, 2);
TACT_DEFINE_CONTAINER(TActSwitch, TActGroup, 3);
TACT_DEFINE_CONTAINER(TActSwitchLeaf, TActSwitch, 4);
TACT_DEFINE_CONTAINER(TActSwitchPlain, TActSwitch, 5);
TACT_DEFINE_CONTAINER(TActDetail, TActGroup, 6);
TACT_DEFINE_CONTAINER(TActLateGroup, TActGroup, 7);
TACT_DEFINE_CONTAINER(TActShape, TActNode, 8);
TACT_DEFINE_CONTAINER(TActLateShape, TActShape, 9);
TACT_DEFINE_CONTAINER(TActLateOff, TActNode, 10);
TACT_DEFINE_CONTAINER(TActBindLate, TActNode, 11);
TACT_DEFINE_CONTAINER(TActPinned, TActNode, 12);
TACT_DEFINE_CONTAINER(TActMatrix, XContainer, 13);
TACT_DEFINE_CONTAINER(TActTransform, TActMatrix, 14);
TACT_DEFINE_CONTAINER(TActPivot, TActTransform, 15);
TACT_DEFINE_CONTAINER(TActJoint, TActTransform, 16);
TACT_DEFINE_CONTAINER(TActLonely, XContainer, 17);
TACT_DEFINE_CONTAINER(TActConditional, XContainer, 18);
TACT_DEFINE_CONTAINER(TActNeverInit, XContainer, 19);
TACT_DEFINE_CONTAINER(TActReconnect, TActNode, 20);
TACT_DEFINE_CONTAINER(TActRegisteredOnly, TActMatrix, 21);

// The offsets 0x100 higher than those of the containers keep the identifiers apart even where both
// use the same n. Each class gets XActionClass::InitClass as its init hook, as XAction itself
// does.
#define TACT_DEFINE_ACTION(Class, Base, n)                                                              \
  ZYM_DEFINE_CLASS_FULL(Class, XActionClass, Base, XCtr, kCategory_Action, 0, &XActionClass::InitClass, \
                        0x7AC70100 + (n), 0x51D3, 0x4C2A, 0x9E41, 0x3B5A6C7D8F00 + (n));                \
  ZYM_INTERFACE_MAP(Class, ZYM_INTERFACE(IXAction), ZYM_INTERFACE(IXTypedObject))

TACT_DEFINE_ACTION(TActBase, XAction, 1);
TACT_DEFINE_ACTION(TActDerived, TActBase, 2);
TACT_DEFINE_ACTION(TActDerivedRev, TActBase, 3);
TACT_DEFINE_ACTION(TActStrong, TActDerived, 4);
TACT_DEFINE_ACTION(TActEmpty, XAction, 5);
TACT_DEFINE_ACTION(TActLogged, XAction, 6);
TACT_DEFINE_ACTION(TActNoTable, XAction, 7);
TACT_DEFINE_ACTION(TActScript, XAction, 8);

// The entries hold plain pointers without a reference, so compare them only while the test still
// owns the action and the container.
std::vector<TActCall> g_tactCalls;
std::vector<std::string> g_tactScript;
int32_t g_nScriptNodeResult = 0;

// The recorded code and the returned code come from the same enumerator, so the two cannot drift
// apart.
#define TACT_DEFINE_METHOD(Name)                                        \
  int32_t Name(XActionBase* pAction, XContainer* pContainer) {          \
    g_tactCalls.push_back(TActCall{kTAct_##Name, pAction, pContainer}); \
    return kTAct_##Name;                                                \
  }
TACT_METHOD_LIST(TACT_DEFINE_METHOD)
#undef TACT_DEFINE_METHOD

int32_t ScriptNode(XActionBase* pAction, XContainer* pContainer) {
  // Logs to both lists, so a test can check the order relative to Start and Finish as well as the
  // arguments. The code stored is the scripted result: a 7 here does not mean ActConditional,
  // whose own code is also 7.
  g_tactScript.push_back("ScriptNode");
  g_tactCalls.push_back(TActCall{g_nScriptNodeResult, pAction, pContainer});
  return g_nScriptNodeResult;
}

// A negative m_nStartResult makes the apply stop here, with neither ScriptNode nor Finish called;
// zero and positive values let it go on.
int32_t TActScript::Start(XContainer*) {
  g_tactScript.push_back("Start");
  return m_nStartResult;
}

// The 0 does not replace the method's result: after a method result of 7 the apply still gives 7.
int32_t TActScript::Finish(XContainer*) {
  g_tactScript.push_back("Finish");
  return 0;
}

namespace {

struct NamedMethod {
  ZymActionMethod m_pMethod;
  const char* m_pName;
  int32_t m_nCode;
};
// ZymActionContinue is written by hand because it is not in TACT_METHOD_LIST; the other rows grow
// with the list. ScriptNode is in neither, so it has no name or code here.
const NamedMethod l_methods[] = {{&ZymActionContinue, "ZymActionContinue", kTAct_Continue},
#define TACT_NAMED(Name) {&Name, #Name, kTAct_##Name},
                                 TACT_METHOD_LIST(TACT_NAMED)
#undef TACT_NAMED
};

// Extra rows of the base action for the test classes, as other units add
// theirs; the condition row stays out while the condition mask is 0.
ZYM_ACTION_METHODS_NAMED(XAction, XAction_TestActions, ZYM_ACTION_METHOD(TActNode, ActNode),
                         ZYM_ACTION_METHOD(TActGroup, ActGroup), ZYM_ACTION_METHOD(TActSwitchLeaf, ActSwitchLeaf),
                         ZYM_ACTION_METHOD(TActShape, ActShape), ZYM_ACTION_METHOD_STRONG(TActTransform, ActTransform),
                         ZYM_ACTION_METHOD_STRONG(TActPivot, ActPivot),
                         ZYM_ACTION_METHOD_EX(TActConditional, ActConditional, kActionBinding_Ordinary, 0x01),
                         ZYM_ACTION_METHOD(TActNeverInit, ActNeverInit));

// TActSwitch is bound for the class only. Of its two subclasses, TActSwitchLeaf has its own row in
// XAction_TestActions, while TActSwitchPlain has no row in any of these tables.
ZYM_ACTION_METHODS(TActBase, ZYM_ACTION_METHOD(TActGroup, BaseGroup),
                   ZYM_ACTION_METHOD_EX(TActSwitch, BaseSwitchOnly, kActionBinding_ClassOnly, 0),
                   ZYM_ACTION_METHOD(TActShape, BaseShapeA),
                   ZYM_ACTION_METHOD_EX(TActLonely, BaseLonelyDefault, kActionBinding_Default, 0));
// A second record of the same action binding the same class again.
ZYM_ACTION_METHODS_NAMED(TActBase, TActBase_MoreActions, ZYM_ACTION_METHOD(TActShape, BaseShapeB));

// Binds both a class and a descendant twice over (TActNode with TActDetail, TActMatrix with
// TActPivot). TActDerivedRev must keep the same five pairs, or a difference between the two would
// no longer be down to row order.
ZYM_ACTION_METHODS(TActDerived, ZYM_ACTION_METHOD(TActNode, DerNode), ZYM_ACTION_METHOD(TActDetail, DerDetail),
                   ZYM_ACTION_METHOD(TActMatrix, DerMatrix), ZYM_ACTION_METHOD(TActPivot, DerPivot),
                   ZYM_ACTION_METHOD(TActLateShape, DerLateShape));

// TActDerived's rows in the opposite order.
ZYM_ACTION_METHODS(TActDerivedRev, ZYM_ACTION_METHOD(TActLateShape, DerLateShape),
                   ZYM_ACTION_METHOD(TActPivot, DerPivot), ZYM_ACTION_METHOD(TActMatrix, DerMatrix),
                   ZYM_ACTION_METHOD(TActDetail, DerDetail), ZYM_ACTION_METHOD(TActNode, DerNode));

ZYM_ACTION_METHODS(TActStrong, ZYM_ACTION_METHOD_STRONG(TActTransform, StrongTransform),
                   ZYM_ACTION_METHOD_EX(TActPivot, StrongPivot, kActionBinding_StrongClassOnly, 0),
                   ZYM_ACTION_METHOD_EX(TActShape, StrongShapeOnly, kActionBinding_ClassOnly, 0));

ZYM_ACTION_METHODS(TActEmpty);

// TActNode is the only class this table binds, so scripted runs use a TActNode container.
ZYM_ACTION_METHODS(TActScript, ZYM_ACTION_METHOD(TActNode, ScriptNode));

}  // namespace

std::string TActMethodName(ZymActionMethod pMethod) {
  // Compares addresses from the top; a null pointer or ScriptNode matches no row and gives "?".
  for (const NamedMethod& m : l_methods)
    if (m.m_pMethod == pMethod) return m.m_pName;
  return "?";
}

ZymActionMethod TActMethodFromCode(int32_t code) {
  // Code 0 gives ZymActionContinue and 1 gives ActNode; a code outside the list, such as -1 or 24,
  // gives null.
  for (const NamedMethod& m : l_methods)
    if (m.m_nCode == code) return m.m_pMethod;
  return nullptr;
}

// Test set-up calls this before each test, so it runs many times in one process. Classes left out
// of the list, such as TActReconnect and TActLogged, must stay out: tests rely on finding them
// uninitialised.
void TActInitClasses() {
  XComponentRegistry::InitComponentData();
  // Each class comes after its base, and the containers come before the actions whose rows name
  // them; keep that order when adding one.
  for (ZymClass* c :
       {(ZymClass*)&TActNode::c_class, (ZymClass*)&TActGroup::c_class, (ZymClass*)&TActSwitch::c_class,
        (ZymClass*)&TActSwitchLeaf::c_class, (ZymClass*)&TActSwitchPlain::c_class, (ZymClass*)&TActDetail::c_class,
        (ZymClass*)&TActShape::c_class, (ZymClass*)&TActMatrix::c_class, (ZymClass*)&TActTransform::c_class,
        (ZymClass*)&TActPivot::c_class, (ZymClass*)&TActJoint::c_class, (ZymClass*)&TActLonely::c_class,
        (ZymClass*)&TActConditional::c_class, (ZymClass*)&TActBase::c_class, (ZymClass*)&TActDerived::c_class,
        (ZymClass*)&TActDerivedRev::c_class, (ZymClass*)&TActStrong::c_class, (ZymClass*)&TActEmpty::c_class,
        (ZymClass*)&TActScript::c_class})
    ZymClassManager::InitClass(c);
  // Records filed after some tables were built reach them at the next
  // rebuild.
  XActionClass::EnableDispatchBuilding(true);
}
