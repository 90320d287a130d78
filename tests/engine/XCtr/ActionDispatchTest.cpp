// Dispatch tables: the binding rules along container classes and action
// classes, run-time bind and unbind, parent tables, container classes that
// appear after the actions, and the switch that defers building.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iterator>
#include <map>

#include "ActionTestClasses.h"
#include "XBase/XComponentRegistry.h"
#include "XBase/ZymClassManager.h"
#include "XCtr/XActionDispatchTable.h"
#include "XCtr/XContainerClass.h"

namespace {

XActionDispatchTable* ClassTable(ZymClass* pActionClass) {
  return XActionClass::FromClass(pActionClass)->GetClassDispatchTable();
}

XActionDispatchTable* TableOf(IXAction* pAction) {
  return static_cast<XActionDispatchTable*>(pAction->GetDispatchTable());
}

// The method an array holds for a container class.
std::string MethodFor(ZymActionMethod* pMethods, ZymClass* pContainerClass) {
  return TActMethodName(pMethods[pContainerClass->GetId()]);
}

// Applies the action to a new container of the class; the result names the
// method that ran.
std::string Applied(IXAction* pAction, ZymClass* pContainerClass) {
  ZymPtr<IUnknown> pObject = pContainerClass->_CreateInstance();
  XContainer* pContainer = ZymFromPrimaryInterface<XContainer>(pObject.Get());
  size_t calls = g_tactCalls.size();
  int32_t r = pAction->Apply(pContainer);
  // A test method received the action and the container it was applied to.
  if (g_tactCalls.size() > calls) {
    EXPECT_EQ(g_tactCalls.back().m_pContainer, pContainer);
    EXPECT_EQ(g_tactCalls.back().m_nCode, r);
  }
  return TActMethodName(TActMethodFromCode(r));
}

template <class T>
ZymPtr<T> NewAction() {
  return ZymPtr<T>(ZymFromPrimaryInterface<T>(T::c_class._CreateInstance()));
}

class ActionDispatchTest : public testing::Test {
 protected:
  void SetUp() override {
    TActInitClasses();
    g_tactCalls.clear();
  }
};

// --- Class tables built from the method rows ---------------------------------

// Method expected per action class, in the order of kActions.
struct RowCase {
  ZymClass* m_pContainerClass;
  std::vector<std::string> m_expected;
};

ZymClass* const kActions[] = {&XAction::c_class,        &TActBase::c_class,   &TActDerived::c_class,
                              &TActDerivedRev::c_class, &TActStrong::c_class, &TActEmpty::c_class};

// The TActShape row of TActBase's record filed first wins over the other.
std::string FirstFiledBaseShape() {
  for (XComponentRegistry::DerivedComponentIterator it(kCategory_ActionMethods, CLSID_TActBase); !it.IsEnd(); ++it) {
    for (auto* pRow = static_cast<const XActionMethodEntry*>(it->m_pData); pRow->m_pClsid; ++pRow)
      if (*pRow->m_pClsid == CLSID_TActShape) return TActMethodName(pRow->m_pMethod);
  }
  return "none";
}

std::vector<RowCase> RowCases() {
  const std::string C = "ZymActionContinue";
  const std::string shape = FirstFiledBaseShape();
  // Columns: XAction, TActBase, TActDerived, TActDerivedRev, TActStrong, TActEmpty.
  return {
      {&TActNode::c_class, {"ActNode", "ActNode", "DerNode", "DerNode", "DerNode", "ActNode"}},
      // A derived action's row for a base container class replaces what the
      // base action bound for the subclasses, own rows included.
      {&TActGroup::c_class, {"ActGroup", "BaseGroup", "DerNode", "DerNode", "DerNode", "ActGroup"}},
      // A class-only row serves its class and not the subclasses.
      {&TActSwitch::c_class, {"ActGroup", "BaseSwitchOnly", "DerNode", "DerNode", "DerNode", "ActGroup"}},
      {&TActSwitchLeaf::c_class, {"ActSwitchLeaf", "BaseGroup", "DerNode", "DerNode", "DerNode", "ActSwitchLeaf"}},
      {&TActSwitchPlain::c_class, {"ActGroup", "BaseGroup", "DerNode", "DerNode", "DerNode", "ActGroup"}},
      // The derived action's own row for a subclass stops the spread of its
      // row for the base class, in either order.
      {&TActDetail::c_class, {"ActGroup", "BaseGroup", "DerDetail", "DerDetail", "DerDetail", "ActGroup"}},
      // Of two rows for one class, the first filed stays; a class-only row
      // of a further action replaces the inherited one.
      {&TActShape::c_class, {"ActShape", shape, "DerNode", "DerNode", "StrongShapeOnly", "ActShape"}},
      {&TActMatrix::c_class, {C, C, "DerMatrix", "DerMatrix", "DerMatrix", C}},
      // Strong rows: an ordinary row of a derived action leaves them, a
      // strong one replaces them.
      {&TActTransform::c_class,
       {"ActTransform", "ActTransform", "ActTransform", "ActTransform", "StrongTransform", "ActTransform"}},
      {&TActPivot::c_class, {"ActPivot", "ActPivot", "ActPivot", "ActPivot", "StrongPivot", "ActPivot"}},
      // A subclass that only inherited the strong method is not protected.
      {&TActJoint::c_class,
       {"ActTransform", "ActTransform", "DerMatrix", "DerMatrix", "StrongTransform", "ActTransform"}},
      {&TActLonely::c_class,
       {C, "BaseLonelyDefault", "BaseLonelyDefault", "BaseLonelyDefault", "BaseLonelyDefault", C}},
      // A row whose condition bits are not in the mask does not apply.
      {&TActConditional::c_class, {C, C, C, C, C, C}},
      // A container class that no row names falls back to the method that
      // does nothing.
      {&XContainer::c_class, {C, C, C, C, C, C}},
  };
}

TEST_F(ActionDispatchTest, ClassTablesFollowTheBindingRules) {
  ASSERT_NE(FirstFiledBaseShape(), "none");
  std::vector<ZymPtr<XAction>> actions;
  for (ZymClass* a : kActions) actions.emplace_back(ZymFromPrimaryInterface<XAction>(a->_CreateInstance()));
  for (const RowCase& c : RowCases()) {
    for (size_t i = 0; i < std::size(kActions); ++i) {
      SCOPED_TRACE(std::string(kActions[i]->GetName()) + " on " + c.m_pContainerClass->GetName());
      ASSERT_NE(ClassTable(kActions[i]), nullptr);
      EXPECT_EQ(MethodFor(ClassTable(kActions[i])->GetMethodTable(), c.m_pContainerClass), c.m_expected[i]);
      if (c.m_pContainerClass != &XContainer::c_class) {
        EXPECT_EQ(Applied(actions[i].Get(), c.m_pContainerClass), c.m_expected[i]);
      }
    }
  }
}

TEST_F(ActionDispatchTest, BindingBytesRecordWhereEachEntryCameFrom) {
  struct ByteCase {
    ZymClass* m_pAction;
    ZymClass* m_pContainerClass;
    uint8_t m_nByte;
  };
  const ByteCase cases[] = {
      {&XAction::c_class, &TActMatrix::c_class, 0x80},      // default
      {&XAction::c_class, &TActGroup::c_class, 0x00},       // explicit, inherited, weak
      {&XAction::c_class, &TActTransform::c_class, 0x02},   // explicit strong
      {&XAction::c_class, &TActJoint::c_class, 0x80},       // spread from the base class
      {&TActBase::c_class, &TActSwitch::c_class, 0x01},     // explicit, this class only
      {&TActBase::c_class, &TActTransform::c_class, 0x42},  // strong, taken over from the parent
      {&TActBase::c_class, &TActMatrix::c_class, 0x40},     // taken over from the parent
      {&TActDerived::c_class, &TActPivot::c_class, 0x42},   // the ordinary row left it as it was
      {&TActStrong::c_class, &TActPivot::c_class, 0x03},    // strong, this class only
  };
  for (const ByteCase& c : cases) {
    SCOPED_TRACE(std::string(c.m_pAction->GetName()) + " on " + c.m_pContainerClass->GetName());
    XActionDispatchTable* t = ClassTable(c.m_pAction);
    t->GetMethodTable();
    ASSERT_LT(c.m_pContainerClass->GetId(), t->GetBindingBytes().size());
    EXPECT_EQ(t->GetBindingBytes()[c.m_pContainerClass->GetId()], c.m_nByte);
  }
}

TEST_F(ActionDispatchTest, ClassTablesHaveOneEntryPerContainerIdAndChainToTheBaseAction) {
  const uint32_t count = XContainerClass::GetContainerIdCount();
  for (ZymClass* a : kActions) {
    SCOPED_TRACE(a->GetName());
    XActionDispatchTable* t = ClassTable(a);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->IsValid());
    EXPECT_TRUE(t->GetFlags() & XActionDispatchTable::kFlagClassTable);
    EXPECT_EQ(t->GetOwnerClass(), XActionClass::FromClass(a));
    EXPECT_EQ(t->GetMethodCount(), count);
    EXPECT_EQ(t->GetBindingBytes().size(), count);
    EXPECT_EQ(t->GetParentTable(), a == &XAction::c_class ? nullptr : ClassTable(a->GetBase()));
  }
}

TEST_F(ActionDispatchTest, ConditionMaskAdmitsConditionalRows) {
  XActionClass::c_uActionConditionMask = 0x03;
  XActionClass::EnableDispatchBuilding(true);
  std::string with = MethodFor(ClassTable(&TActDerived::c_class)->GetMethodTable(), &TActConditional::c_class);
  XActionClass::c_uActionConditionMask = 0;
  XActionClass::EnableDispatchBuilding(true);
  std::string without = MethodFor(ClassTable(&TActDerived::c_class)->GetMethodTable(), &TActConditional::c_class);
  EXPECT_EQ(with, "ActConditional");
  EXPECT_EQ(without, "ZymActionContinue");
}

// --- Instance tables ---------------------------------------------------------

TEST_F(ActionDispatchTest, InstanceWithoutBindingsUsesItsClassArray) {
  ZymPtr<TActDerived> a = NewAction<TActDerived>();
  XActionDispatchTable* t = TableOf(a.Get());
  EXPECT_FALSE(t->GetFlags() & XActionDispatchTable::kFlagClassTable);
  EXPECT_TRUE(t->GetFlags() & XActionDispatchTable::kFlagNoOwnBindings);
  EXPECT_EQ(t->GetOwnerAction(), static_cast<XActionBase*>(a.Get()));
  EXPECT_EQ(t->GetMethodTable(), ClassTable(&TActDerived::c_class)->GetMethodTable());
  EXPECT_EQ(t->GetParentTable(), ClassTable(&TActDerived::c_class));
  EXPECT_EQ(t->GetMethodCount(), 0u);
}

enum OpKind { kBind, kUnbind };
struct Op {
  OpKind m_kind;
  ZymClass* m_pContainerClass;
  ZymActionMethod m_pMethod;
  uint32_t m_nType;  // binding type, or the expected status of an unbind
};
Op Bind(ZymClass* c, ZymActionMethod m, uint32_t type) { return Op{kBind, c, m, type}; }
Op Unbind(ZymClass* c, ZymActionMethod m, ZRESULT expected = ZYM_OK) { return Op{kUnbind, c, m, (uint32_t)expected}; }

struct BindCase {
  const char* m_pName;
  std::vector<Op> m_ops;
  // Methods of the instance afterwards; classes of kBindClasses not listed
  // keep the class table's method.
  std::map<ZymClass*, std::string> m_expected;
  bool m_bUsesClassArray;
};

// The container classes the binding cases look at (those of other tests
// may or may not be initialised yet).
ZymClass* const kBindClasses[] = {&TActNode::c_class,       &TActGroup::c_class,       &TActSwitch::c_class,
                                  &TActSwitchLeaf::c_class, &TActSwitchPlain::c_class, &TActDetail::c_class,
                                  &TActShape::c_class,      &TActMatrix::c_class,      &TActTransform::c_class,
                                  &TActPivot::c_class,      &TActJoint::c_class,       &TActLonely::c_class,
                                  &TActConditional::c_class};

std::map<ZymClass*, std::string> Methods(std::initializer_list<ZymClass*> classes, const char* pMethod,
                                         std::map<ZymClass*, std::string> more = {}) {
  for (ZymClass* c : classes) more[c] = pMethod;
  return more;
}

std::vector<BindCase> BindCases() {
  ZymClass* G = &TActGroup::c_class;
  ZymClass* S = &TActSwitch::c_class;
  ZymClass* SL = &TActSwitchLeaf::c_class;
  ZymClass* SP = &TActSwitchPlain::c_class;
  ZymClass* D = &TActDetail::c_class;
  ZymClass* T = &TActTransform::c_class;
  ZymClass* P = &TActPivot::c_class;
  ZymClass* J = &TActJoint::c_class;
  return {
      {"an inherited binding covers the subclasses, their class rows included",
       {Bind(G, BoundA, 0)},
       Methods({G, S, SL, SP, D}, "BoundA"),
       false},
      {"a class-only binding covers its class alone", {Bind(G, BoundA, 1)}, Methods({G}, "BoundA"), false},
      {"a weak binding leaves a strong class binding but reaches below it",
       {Bind(T, BoundA, 0)},
       Methods({J}, "BoundA"),
       false},
      {"a strong binding replaces a strong one", {Bind(T, BoundA, 2)}, Methods({T, J}, "BoundA"), false},
      {"a strong class-only binding replaces a strong one for its class only",
       {Bind(P, BoundA, 3)},
       Methods({P}, "BoundA"),
       false},
      {"of two bindings for one class the first stays",
       {Bind(G, BoundA, 0), Bind(G, BoundB, 0)},
       Methods({G, S, SL, SP, D}, "BoundA"),
       false},
      {"a binding for a subclass is not replaced by a later one for its base",
       {Bind(S, BoundB, 0), Bind(G, BoundA, 0)},
       Methods({S, SL, SP}, "BoundB", Methods({G, D}, "BoundA")),
       false},
      {"unbinding the first of two bindings lets the second serve",
       {Bind(G, BoundA, 0), Bind(G, BoundB, 0), Unbind(G, BoundA)},
       Methods({G, S, SL, SP, D}, "BoundB"),
       false},
      {"unbinding the last binding returns to the class array",
       {Bind(G, BoundA, 0), Bind(S, BoundB, 1), Unbind(G, BoundA), Unbind(S, BoundB)},
       {},
       true},
      {"unbinding a pair that is not bound fails and changes nothing",
       {Bind(G, BoundA, 0), Unbind(G, BoundB, ZYM_E_FAIL), Unbind(S, BoundA, ZYM_E_FAIL)},
       Methods({G, S, SL, SP, D}, "BoundA"),
       false},
      {"a pair bound twice needs two unbinds",
       {Bind(G, BoundA, 0), Bind(G, BoundA, 0), Unbind(G, BoundA)},
       Methods({G, S, SL, SP, D}, "BoundA"),
       false},
      {"a binding for a class without a container id binds nothing", {Bind(&TActBase::c_class, BoundA, 0)}, {}, false},
  };
}

TEST_F(ActionDispatchTest, RunTimeBindingsChangeOnlyTheirInstance) {
  ZymActionMethod* pClassArray = ClassTable(&TActDerived::c_class)->GetMethodTable();
  const uint32_t count = XContainerClass::GetContainerIdCount();
  std::vector<ZymActionMethod> classMethods(pClassArray, pClassArray + count);
  for (const BindCase& c : BindCases()) {
    SCOPED_TRACE(c.m_pName);
    ZymPtr<TActDerived> a = NewAction<TActDerived>();
    ZymPtr<TActDerived> other = NewAction<TActDerived>();
    // Both have dispatched before the bindings change.
    Applied(a.Get(), &TActNode::c_class);
    Applied(other.Get(), &TActNode::c_class);
    IXActionDispatchTable* t = a->GetDispatchTable();
    for (const Op& op : c.m_ops) {
      if (op.m_kind == kBind)
        EXPECT_EQ(t->BindMethod(op.m_pContainerClass, op.m_pMethod, op.m_nType), ZYM_OK);
      else
        EXPECT_EQ(t->UnbindMethod(op.m_pContainerClass, op.m_pMethod), (ZRESULT)op.m_nType);
      // The action is applied between the changes.
      Applied(a.Get(), &TActNode::c_class);
    }
    ZymActionMethod* pMethods = t->GetMethodTable();
    EXPECT_EQ(pMethods == pClassArray, c.m_bUsesClassArray);
    EXPECT_EQ(other->GetDispatchTable()->GetMethodTable(), pClassArray);
    for (ZymClass* pClass : kBindClasses) {
      auto it = c.m_expected.find(pClass);
      uint32_t id = pClass->GetId();
      std::string expected = it != c.m_expected.end() ? it->second : TActMethodName(classMethods[id]);
      EXPECT_EQ(TActMethodName(pMethods[id]), expected) << pClass->GetName();
      // The apply sees the bindings from the next call on; the other
      // instance and the class table do not.
      EXPECT_EQ(Applied(a.Get(), pClass), expected) << pClass->GetName();
      EXPECT_EQ(Applied(other.Get(), pClass), TActMethodName(classMethods[id])) << pClass->GetName();
    }
    for (uint32_t id = 0; id < count; ++id) EXPECT_EQ(pClassArray[id], classMethods[id]);
  }
}

TEST_F(ActionDispatchTest, BindingFlagsTrackTheOwnBindings) {
  ZymPtr<TActDerived> a = NewAction<TActDerived>();
  XActionDispatchTable* t = TableOf(a.Get());
  t->GetMethodTable();
  EXPECT_TRUE(t->IsValid());
  EXPECT_EQ(t->BindMethod(&TActGroup::c_class, BoundA, 0), ZYM_OK);
  EXPECT_EQ(t->BindMethod(&TActShape::c_class, BoundB, 1), ZYM_OK);
  EXPECT_FALSE(t->IsValid());
  EXPECT_FALSE(t->GetFlags() & XActionDispatchTable::kFlagNoOwnBindings);
  ASSERT_EQ(t->GetOwnBindings().size(), 2u);
  EXPECT_EQ(t->GetOwnBindings()[1].m_pContainerClass, &TActShape::c_class);
  EXPECT_EQ(t->GetOwnBindings()[1].m_pMethod, &BoundB);
  EXPECT_EQ(t->GetOwnBindings()[1].m_nBindingType, 1);
  t->GetMethodTable();
  // An own copy: the class's bytes, marked as taken over, then the bindings.
  ASSERT_EQ(t->GetMethodCount(), XContainerClass::GetContainerIdCount());
  EXPECT_EQ(t->GetBindingBytes()[TActGroup::c_class.GetId()], 0x00);
  EXPECT_EQ(t->GetBindingBytes()[TActSwitch::c_class.GetId()], 0x80);
  EXPECT_EQ(t->GetBindingBytes()[TActShape::c_class.GetId()], 0x01);
  EXPECT_EQ(t->GetBindingBytes()[TActTransform::c_class.GetId()], 0x42);
  EXPECT_EQ(t->GetBindingBytes()[TActMatrix::c_class.GetId()], 0x40);
  EXPECT_EQ(t->UnbindMethod(&TActGroup::c_class, BoundA), ZYM_OK);
  EXPECT_FALSE(t->GetFlags() & XActionDispatchTable::kFlagNoOwnBindings);
  ASSERT_EQ(t->GetOwnBindings().size(), 1u);
  EXPECT_EQ(t->GetOwnBindings()[0].m_pMethod, &BoundB);
  EXPECT_EQ(t->UnbindMethod(&TActShape::c_class, BoundB), ZYM_OK);
  EXPECT_TRUE(t->GetFlags() & XActionDispatchTable::kFlagNoOwnBindings);
  EXPECT_EQ(t->UnbindMethod(&TActShape::c_class, BoundB), ZYM_E_FAIL);
}

TEST_F(ActionDispatchTest, ParentTableCanBeAnotherActionClassTable) {
  ZymPtr<TActDerived> a = NewAction<TActDerived>();
  IXActionDispatchTable* t = a->GetDispatchTable();
  EXPECT_EQ(t->SetParentTable(ClassTable(&TActStrong::c_class)), ZYM_OK);
  EXPECT_EQ(t->GetParentTable(), ClassTable(&TActStrong::c_class));
  EXPECT_EQ(Applied(a.Get(), &TActTransform::c_class), "StrongTransform");
  // With own bindings the copy starts from that parent.
  t->BindMethod(&TActGroup::c_class, BoundA, 0);
  EXPECT_EQ(Applied(a.Get(), &TActPivot::c_class), "StrongPivot");
  EXPECT_EQ(Applied(a.Get(), &TActSwitch::c_class), "BoundA");
  // A null parent is taken over from the action's class again.
  EXPECT_EQ(t->SetParentTable(nullptr), ZYM_OK);
  EXPECT_EQ(Applied(a.Get(), &TActTransform::c_class), "ActTransform");
  EXPECT_EQ(t->GetParentTable(), ClassTable(&TActDerived::c_class));
  EXPECT_EQ(Applied(a.Get(), &TActSwitch::c_class), "BoundA");
  // An instance table can serve as a parent too.
  ZymPtr<TActEmpty> b = NewAction<TActEmpty>();
  b->GetDispatchTable()->SetParentTable(t);
  EXPECT_EQ(Applied(b.Get(), &TActSwitchLeaf::c_class), "BoundA");
  EXPECT_EQ(Applied(b.Get(), &TActMatrix::c_class), "DerMatrix");
}

// --- Container classes that appear after the actions -------------------------

struct LateCase {
  ZymClass* m_pAction;
  ZymClass* m_pContainerClass;
  const char* m_pExpected;
};

TEST_F(ActionDispatchTest, ContainerClassesInitialisedLaterAreBoundAtOnce) {
  std::vector<ZymPtr<XAction>> actions;
  for (ZymClass* a : kActions) {
    actions.emplace_back(ZymFromPrimaryInterface<XAction>(a->_CreateInstance()));
    Applied(actions.back().Get(), &TActNode::c_class);
  }
  const std::string shape = FirstFiledBaseShape();
  ZymClassManager::InitClass(&TActLateGroup::c_class);
  ZymClassManager::InitClass(&TActLateShape::c_class);
  const uint32_t count = XContainerClass::GetContainerIdCount();
  ASSERT_LT(TActLateShape::c_class.GetId(), count);
  ASSERT_EQ(XContainerClass::GetClassFromId(TActLateShape::c_class.GetId()), &TActLateShape::c_class);
  const LateCase cases[] = {
      {&XAction::c_class, &TActLateGroup::c_class, "ActGroup"},
      {&TActBase::c_class, &TActLateGroup::c_class, "BaseGroup"},
      {&TActDerived::c_class, &TActLateGroup::c_class, "DerNode"},
      {&TActStrong::c_class, &TActLateGroup::c_class, "DerNode"},
      {&XAction::c_class, &TActLateShape::c_class, "ActShape"},
      {&TActBase::c_class, &TActLateShape::c_class, shape.c_str()},
      // A row waiting for its class applies once the class is there.
      {&TActDerived::c_class, &TActLateShape::c_class, "DerLateShape"},
      {&TActDerivedRev::c_class, &TActLateShape::c_class, "DerLateShape"},
      // The class-only row of the base class does not reach it.
      {&TActStrong::c_class, &TActLateShape::c_class, "DerLateShape"},
      {&TActEmpty::c_class, &TActLateShape::c_class, "ActShape"},
  };
  for (size_t i = 0; i < std::size(kActions); ++i) {
    SCOPED_TRACE(kActions[i]->GetName());
    // Rebuilt already, not merely invalidated: the class tables and the
    // arrays the live actions hold cover the new ids.
    XActionDispatchTable* t = ClassTable(kActions[i]);
    EXPECT_TRUE(t->IsValid());
    EXPECT_EQ(t->GetMethodCount(), count);
    EXPECT_EQ(actions[i]->m_pMethodArray, t->GetMethodTable());
  }
  for (const LateCase& c : cases) {
    SCOPED_TRACE(std::string(c.m_pAction->GetName()) + " on " + c.m_pContainerClass->GetName());
    size_t i = std::find(std::begin(kActions), std::end(kActions), c.m_pAction) - std::begin(kActions);
    ASSERT_LT(i, std::size(kActions));
    EXPECT_EQ(TActMethodName(actions[i]->m_pMethodArray[c.m_pContainerClass->GetId()]), c.m_pExpected);
    EXPECT_EQ(Applied(actions[i].Get(), c.m_pContainerClass), c.m_pExpected);
  }
}

TEST_F(ActionDispatchTest, WhileBuildingIsOffTablesRebuildAtTheirNextUse) {
  if (TActLateOff::c_class.IsInitialized()) GTEST_SKIP() << "TActLateOff was initialised by an earlier run";
  ZymPtr<TActDerived> a = NewAction<TActDerived>();
  Applied(a.Get(), &TActNode::c_class);
  XActionClass::EnableDispatchBuilding(false);
  EXPECT_FALSE(g_BuildTablesOnInitClass);
  ZymClassManager::InitClass(&TActLateOff::c_class);
  bool bClassTableValid = ClassTable(&TActDerived::c_class)->IsValid();
  bool bInstanceTableValid = TableOf(a.Get())->IsValid();
  std::string applied = Applied(a.Get(), &TActLateOff::c_class);
  uint32_t builtCount = ClassTable(&TActDerived::c_class)->GetMethodCount();
  XActionClass::EnableDispatchBuilding(true);
  EXPECT_TRUE(g_BuildTablesOnInitClass);
  EXPECT_FALSE(bClassTableValid);
  EXPECT_FALSE(bInstanceTableValid);
  EXPECT_EQ(applied, "DerNode");
  EXPECT_EQ(builtCount, XContainerClass::GetContainerIdCount());
  for (ZymClass* c : kActions) EXPECT_TRUE(ClassTable(c)->IsValid()) << c->GetName();
  EXPECT_EQ(MethodFor(ClassTable(&TActBase::c_class)->GetMethodTable(), &TActLateOff::c_class), "ActNode");
}

TEST_F(ActionDispatchTest, BindingAClassNotYetInitialisedInitialisesIt) {
  ZymPtr<TActDerived> a = NewAction<TActDerived>();
  EXPECT_EQ(a->GetDispatchTable()->BindMethod(&TActBindLate::c_class, BoundB, 0), ZYM_OK);
  EXPECT_TRUE(TActBindLate::c_class.IsInitialized());
  ASSERT_EQ(XContainerClass::GetClassFromId(TActBindLate::c_class.GetId()), &TActBindLate::c_class);
  EXPECT_EQ(Applied(a.Get(), &TActBindLate::c_class), "BoundB");
  EXPECT_EQ(MethodFor(ClassTable(&TActDerived::c_class)->GetMethodTable(), &TActBindLate::c_class), "DerNode");
}

// Renumbering by a binding record registered after the class has its id.
// Exits with 0 when the tables follow the new ids at once.
void RenumberThenApply() {
  static const XContainerBindingEntry s_entries[] = {{&CLSID_TActPinned, 900}, {nullptr, 0}};
  static XComponentData s_record = {nullptr,
                                    kCategory_ContainerBinding,
                                    0,
                                    &CLSID_TActPinned,
                                    "TActPinned_Bindings",
                                    &XContainerClass::RefreshContainerBindings,
                                    s_entries,
                                    0};
  ZymClassManager::InitClass(&TActPinned::c_class);
  ZymPtr<TActDerived> a = NewAction<TActDerived>();
  std::vector<std::string> failures;
  auto check = [&](bool bOk, const char* pWhat) {
    if (!bOk) failures.push_back(pWhat);
  };
  check(Applied(a.Get(), &TActPinned::c_class) == "DerNode", "before the move");
  check(TActPinned::c_class.GetId() != 900, "the class starts elsewhere");
  XComponentRegistry::AddComponentData(&s_record);
  XComponentRegistry::InitComponentData();
  check(TActPinned::c_class.GetId() == 900, "the record moved the class");
  const uint32_t count = XContainerClass::GetContainerIdCount();
  check(count > 900, "the id array grew");
  XActionDispatchTable* t = ClassTable(&TActDerived::c_class);
  check(t->IsValid() && t->GetMethodCount() == count, "the class table was rebuilt at once");
  check(TActMethodName(a->m_pMethodArray[900]) == "DerNode", "the live action's array was refreshed");
  check(Applied(a.Get(), &TActPinned::c_class) == "DerNode", "after the move");
  check(Applied(a.Get(), &TActShape::c_class) == "DerNode", "other classes keep their methods");
  check(Applied(a.Get(), &TActPivot::c_class) == "ActPivot", "strong rows stay");
  for (const std::string& f : failures) std::fprintf(stderr, "failed: %s\n", f.c_str());
  std::exit(failures.empty() ? 0 : 1);
}

TEST_F(ActionDispatchTest, RenumberedContainerClassesKeepTheirMethods) {
  // In a process of its own: the pinned id leaves free ids behind that the
  // container tests do not expect.
  EXPECT_EXIT(RenumberThenApply(), testing::ExitedWithCode(0), "");
}

// --- Invariant violations ----------------------------------------------------

using ActionDispatchDeathTest = ActionDispatchTest;

// A typed object that is not a dispatch table.
class NotATable : public IXActionDispatchTable {
 public:
  ZRESULT QueryInterface(const _GUID&, void**) override { return ZYM_E_NOINTERFACE; }
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }
  ZymClass* GetClass() override { return &XAction::c_class; }
  ZRESULT BindMethod(ZymClass*, ZymActionMethod, uint32_t) override { return ZYM_OK; }
  ZRESULT UnbindMethod(ZymClass*, ZymActionMethod) override { return ZYM_OK; }
  ZRESULT SetParentTable(IXActionDispatchTable*) override { return ZYM_OK; }
  IXActionDispatchTable* GetParentTable() override { return nullptr; }
  ZymActionMethod* GetMethodTable() override { return nullptr; }
};

TEST_F(ActionDispatchDeathTest, ParentMustBeADispatchTable) {
  ZymPtr<TActDerived> a = NewAction<TActDerived>();
  NotATable notATable;
  EXPECT_DEATH(a->GetDispatchTable()->SetParentTable(&notATable), "IsA");
  // Nor may a table become its own ancestor.
  ZymPtr<TActDerived> b = NewAction<TActDerived>();
  b->GetDispatchTable()->SetParentTable(a->GetDispatchTable());
  EXPECT_DEATH(a->GetDispatchTable()->SetParentTable(b->GetDispatchTable()), "this");
}

TEST_F(ActionDispatchDeathTest, IdsBeyondTheArraysStop) {
  XActionDispatchTable* t = ClassTable(&TActDerived::c_class);
  uint32_t count = t->GetMethodCount();
  EXPECT_DEATH(t->SetMethod(count, &BoundA, 0), "size");
}

TEST_F(ActionDispatchDeathTest, InstanceTableNeedsItsActionAndClassTable) {
  // An action class that never initialised has no class table.
  EXPECT_DEATH(
      {
        TActNoTable* p = ZymCreate<TActNoTable>();
        p->GetDispatchTable()->GetMethodTable();
      },
      "GetClassDispatchTable");
  // A table that outlives its action cannot find the action's class.
  ZymPtr<IXActionDispatchTable> t;
  {
    ZymPtr<TActDerived> a = NewAction<TActDerived>();
    t = a->GetDispatchTable();
  }
  t->SetParentTable(nullptr);
  EXPECT_DEATH(t->GetMethodTable(), "m_pOwnerAction");
}

}  // namespace
