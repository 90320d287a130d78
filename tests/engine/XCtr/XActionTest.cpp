// The base action: its registration, the common apply, the traversal mask,
// action ids, instance life, the child iterator and the action module.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>

#include "ActionTestClasses.h"
#include "XBase/XAutoInit.h"
#include "XBase/XAutoInitManager.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymLogging.h"
#include "XCtr/XActionDispatchTable.h"
#include "XCtr/XContainerClass.h"
#include "XCtr/XContainerEvents.h"
#include "XCtr/XCtrUnit.h"

namespace {

// A GUID from its text form "8-4-4-4-12".
_GUID GuidFromText(const char* pText) {
  // The %x conversions need unsigned int targets, so the parts are read wide and narrowed
  // afterwards.
  unsigned d1, d2, d3, b[8];
  // Eleven conversions are three leading numbers plus eight single bytes; a malformed text gives
  // fewer and fails the calling test.
  EXPECT_EQ(std::sscanf(pText, "%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x", &d1, &d2, &d3, &b[0], &b[1], &b[2], &b[3],
                        &b[4], &b[5], &b[6], &b[7]),
            11);
  _GUID g{d1, (uint16_t)d2, (uint16_t)d3, {}};
  for (int i = 0; i < 8; ++i) g.Data4[i] = (uint8_t)b[i];
  return g;
}

// Counts by walking the class's instance list, independently of the counter behind GetLiveCount,
// so tests can check one against the other.
uint32_t LiveCount(ZymClass* pClass) {
  uint32_t n = 0;
  for (Zym_IdObjectRootBase* p = pClass->GetFirstInstance(); p; p = ZymClass::GetNextInstance(p)) ++n;
  return n;
}

class XActionTest : public testing::Test {
 protected:
  // The logs are globals and would otherwise still hold the calls of the test before.
  void SetUp() override {
    TActInitClasses();
    g_tactCalls.clear();
    g_tactScript.clear();
  }
};

TEST_F(XActionTest, ClassesAreRegisteredAsDescribed) {
  struct Case {
    ZymClass* m_pClass;
    const char* m_pName;
    const char* m_pGuid;
    ComponentCategoryEnum m_category;
    ZymClassInitFn m_pHook;
  };
  const Case cases[] = {
      {&XAction::c_class, "XAction", "CFD71DBE-ACAC-4502-BB0E-FDBB9E43E663", kCategory_Action,
       &XActionClass::InitClass},
      {&XActionDispatchTable::c_class, "XActionDispatchTable", "29A8253B-8262-44AD-BAB7-A6DFBCE1F8E1", kCategory_Object,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    EXPECT_STREQ(c.m_pClass->GetName(), c.m_pName);
    ASSERT_NE(c.m_pClass->GetGuid(), nullptr);
    EXPECT_EQ(*c.m_pClass->GetGuid(), GuidFromText(c.m_pGuid));
    EXPECT_EQ(c.m_pClass->GetCategory(), c.m_category);
    EXPECT_EQ(c.m_pClass->GetInfoData()->m_nVersion, 0);
    // Both classes stand at the top of their chain and give themselves as base, not null, so a
    // loop up the bases has to stop on that.
    EXPECT_EQ(c.m_pClass->GetBase(), c.m_pClass);
    EXPECT_EQ(c.m_pClass->GetInitHook(), c.m_pHook);
    EXPECT_NE(c.m_pClass->GetFactory(), nullptr);
  }
  EXPECT_EQ(CLSID_XAction, GuidFromText("CFD71DBE-ACAC-4502-BB0E-FDBB9E43E663"));
  EXPECT_EQ(CLSID_XActionDispatchTable, GuidFromText("29A8253B-8262-44AD-BAB7-A6DFBCE1F8E1"));
  // Class objects are not counted.
  EXPECT_EQ(XAction::c_class.AddRef(), 1u);
  // The count stays at 1 through AddRef and Release, so neither call can destroy a static class
  // object.
  EXPECT_EQ(XAction::c_class.Release(), 1u);
}

TEST_F(XActionTest, MethodRecordsCarryTheActionGuidAndName) {
  std::vector<std::string> names;
  for (XComponentRegistry::DerivedComponentIterator it(kCategory_ActionMethods, CLSID_TActBase); !it.IsEnd(); ++it)
    names.push_back(it->m_pName);
  // The action's two records are both found by its GUID. They carry the same name, although the
  // second was defined under TActBase_MoreActions.
  EXPECT_EQ(names, (std::vector<std::string>{"TActBase_Methods", "TActBase_Methods"}));
  XComponentRegistry::DerivedComponentIterator empty(kCategory_ActionMethods, CLSID_TActEmpty);
  // An action without rows still files a record; the assertion guards the dereference that
  // follows.
  ASSERT_FALSE(empty.IsEnd());
  // An empty table holds the end row only.
  EXPECT_EQ(static_cast<const XActionMethodEntry*>(empty->m_pData)->m_pClsid, nullptr);
  // The values work as two bits: 1 for class only and 2 for strong, so strong class only is 3.
  // Default and ordinary have neither bit and cannot be told apart by this value.
  EXPECT_EQ(XActionDispatchTable::s_eBindTypes[kActionBinding_Default], 0);
  EXPECT_EQ(XActionDispatchTable::s_eBindTypes[kActionBinding_Ordinary], 0);
  EXPECT_EQ(XActionDispatchTable::s_eBindTypes[kActionBinding_Strong], 2);
  EXPECT_EQ(XActionDispatchTable::s_eBindTypes[kActionBinding_StrongClassOnly], 3);
  EXPECT_EQ(XActionDispatchTable::s_eBindTypes[kActionBinding_ClassOnly], 1);
}

TEST_F(XActionTest, ApplyRunsStartTheMethodAndFinish) {
  struct Case {
    const char* m_pName;
    int32_t m_nStart;
    int32_t m_nMethod;
    int32_t m_nExpected;
    std::vector<std::string> m_script;
  };
  // Only a negative Start cuts the apply short, and its code becomes the result. In the other rows
  // the method's result is returned, even a negative one, and Finish still runs.
  const Case cases[] = {
      {"all go on", 0, 7, 7, {"Start", "ScriptNode", "Finish"}},
      {"a positive start goes on", 3, 0, 0, {"Start", "ScriptNode", "Finish"}},
      {"a negative method result still finishes", 0, -2, -2, {"Start", "ScriptNode", "Finish"}},
      {"a negative start ends the apply", (int32_t)ZYM_E_FAIL, 7, (int32_t)ZYM_E_FAIL, {"Start"}},
  };
  // A new instance starts with a count of 0, so the smart pointer holds its first reference and
  // frees it at the end. One action serves all the cases, which shows that an apply that ended
  // early does not disturb the next one.
  ZymPtr<TActScript> a(ZymFromPrimaryInterface<TActScript>(TActScript::c_class._CreateInstance()));
  ZymPtr<TActNode> node(ZymCreate<TActNode>());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    g_tactScript.clear();
    g_tactCalls.clear();
    a->m_nStartResult = c.m_nStart;
    g_nScriptNodeResult = c.m_nMethod;
    EXPECT_EQ(a->Apply(node.Get()), c.m_nExpected);
    EXPECT_EQ(g_tactScript, c.m_script);
    // The method got the action and the container.
    for (const TActCall& call : g_tactCalls) {
      EXPECT_EQ(call.m_pAction, static_cast<XActionBase*>(a.Get()));
      EXPECT_EQ(call.m_pContainer, node.Get());
    }
  }
  // The apply recorded the class and the array it dispatched through.
  EXPECT_EQ(a->m_pActionClass, &TActScript::c_class);
  EXPECT_EQ(a->m_pMethodArray, a->GetDispatchTable()->GetMethodTable());
  // The action was applied directly, not from within another node, so there is no parent to
  // record.
  EXPECT_EQ(a->m_pParentNode, nullptr);
}

TEST_F(XActionTest, MaskBitsAreTakenModulo32) {
  ZymPtr<XAction> a(ZymFromPrimaryInterface<XAction>(XAction::c_class._CreateInstance()));
  // A new action has only bit 0 set, which is why bit 32, the same bit modulo 32, reads as on
  // below.
  EXPECT_EQ(a->m_nMaskBits, 1u);
  EXPECT_TRUE(a->GetMaskBit(0));
  EXPECT_TRUE(a->GetMaskBit(32));
  EXPECT_FALSE(a->GetMaskBit(1));
  struct Step {
    uint32_t m_nBit;
    bool m_bOn;
    uint32_t m_nMask;
  };
  // The steps build on each other, starting from mask 1. Bit 5 gives 0x21; 37 is bit 5 again and
  // changes nothing; 31 adds the top bit. Clearing 32 removes bit 0, 69 removes bit 5 and 63
  // removes bit 31, which leaves 0.
  const Step steps[] = {
      {5, true, 0x21},         {37, true, 0x21},        {31, true, 0x80000021},
      {32, false, 0x80000020}, {69, false, 0x80000000}, {63, false, 0},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(a->SetMaskBit(s.m_nBit, s.m_bOn), ZYM_OK);
    EXPECT_EQ(a->m_nMaskBits, s.m_nMask) << s.m_nBit;
    EXPECT_EQ(a->GetMaskBit(s.m_nBit), s.m_bOn) << s.m_nBit;
  }
}

TEST_F(XActionTest, ActionsAnswerTheirInterfacesAndOwnTheirTable) {
  // Counts are compared with these starting values, because class tables and objects from
  // elsewhere may be alive too.
  uint32_t actions = LiveCount(&TActDerived::c_class);
  uint32_t tables = LiveCount(&XActionDispatchTable::c_class);
  uint16_t liveCount = TActDerived::c_class.GetLiveCount();
  IUnknown* p = TActDerived::c_class._CreateInstance();
  ASSERT_NE(p, nullptr);
  TActDerived* a = ZymFromPrimaryInterface<TActDerived>(p);
  // The count starts at 0, so the successful lookups below supply the action's references.
  EXPECT_EQ(a->m_nRefCount, 0);
  EXPECT_EQ(LiveCount(&TActDerived::c_class), actions + 1);
  EXPECT_EQ(TActDerived::c_class.GetLiveCount(), liveCount + 1);
  // Each action instance brings one table of its own, besides the table its class holds.
  EXPECT_EQ(LiveCount(&XActionDispatchTable::c_class), tables + 1);
  // The action holds the one reference to its own table.
  EXPECT_EQ(static_cast<XActionDispatchTable*>(a->GetDispatchTable())->m_nRefCount, 1);

  void* pv = nullptr;
  EXPECT_EQ(a->QueryInterface(IID_IXAction, &pv), ZYM_OK);
  EXPECT_EQ(pv, static_cast<IXAction*>(a));
  EXPECT_EQ(a->QueryInterface(IID_IXTypedObject, &pv), ZYM_OK);
  // The table is a separate object with its own identity: the action refuses the table's
  // interface, and only the table answers to it.
  EXPECT_EQ(a->QueryInterface(IID_IXActionDispatchTable, &pv), ZYM_E_NOINTERFACE);
  EXPECT_EQ(a->GetDispatchTable()->QueryInterface(IID_IXActionDispatchTable, &pv), ZYM_OK);
  EXPECT_EQ(pv, a->GetDispatchTable());
  // Gives back the reference that the lookup on the table added; otherwise the table would outlive
  // the action and the final count would be off.
  a->GetDispatchTable()->Release();
  EXPECT_EQ(a->GetDispatchTable()->GetClass(), &XActionDispatchTable::c_class);
  EXPECT_EQ(a->Release(), 1u);  // three references from the lookups above
  EXPECT_EQ(a->Release(), 0u);
  // The last release takes the table with it.
  EXPECT_EQ(LiveCount(&TActDerived::c_class), actions);
  EXPECT_EQ(TActDerived::c_class.GetLiveCount(), liveCount);
  EXPECT_EQ(LiveCount(&XActionDispatchTable::c_class), tables);
}

TEST_F(XActionTest, InitClassAssignsTheFirstFreeIdAndLogsIt) {
  // A class is initialised once per process, so a repeated run has no assignment left to observe.
  if (TActLogged::c_class.IsInitialized()) GTEST_SKIP() << "TActLogged was initialised by an earlier run";
  // A free slot in the middle is taken before the array grows.
  std::vector<XActionClass*>& ids = XActionClass::c_ActionArray;
  // Makes a hole that is not at the end, by placing an existing class after it. With k entries and
  // no earlier hole, the new class must get id k while the size stays k + 2.
  ids.push_back(nullptr);
  ids.push_back(XActionClass::FromClass(&XAction::c_class));
  const size_t size = ids.size();
  const size_t expected = std::find(ids.begin(), ids.end(), nullptr) - ids.begin();
  // Another test may already have logging on; only logging started here is shut down again.
  bool bLogging = ZymIsLoggingInitialized();
  if (!bLogging) ZymDebugInit();
  testing::internal::CaptureStdout();
  EXPECT_EQ(ZymClassManager::InitClass(&TActLogged::c_class), ZYM_OK);
  std::string out = testing::internal::GetCapturedStdout();
  if (!bLogging) ZymDebugCleanup();
  // Removes the duplicate XAction entry. The size check after it shows that the hole was filled
  // and nothing was appended.
  ids.pop_back();
  EXPECT_EQ(ids.size(), size - 1);
  EXPECT_EQ(TActLogged::c_class.GetId(), expected);
  EXPECT_EQ(ids[expected], &TActLogged::c_class);
  EXPECT_NE(out.find("Action class 'TActLogged' assigned ID " + std::to_string(expected) + "\r\n"), std::string::npos)
      << out;
  // Every initialised action class sits under its id.
  for (ZymClass* c : {(ZymClass*)&XAction::c_class, (ZymClass*)&TActBase::c_class, (ZymClass*)&TActStrong::c_class}) {
    ASSERT_LT(c->GetId(), ids.size());
    EXPECT_EQ(ids[c->GetId()], c);
  }
  // Its table was built on top of its base's.
  ASSERT_NE(XActionClass::FromClass(&TActLogged::c_class)->GetClassDispatchTable(), nullptr);
  // The parent link is between class tables, so TActLogged's table refers to the one XAction's
  // class holds, not to a copy.
  EXPECT_EQ(XActionClass::FromClass(&TActLogged::c_class)->GetClassDispatchTable()->GetParentTable(),
            XActionClass::FromClass(&XAction::c_class)->GetClassDispatchTable());
}

TEST_F(XActionTest, DestroyingAnActionClassFreesItsIdAndTable) {
  static const TypeInfoData s_info = {"TActTransient", 0, (uint16_t)sizeof(XAction), nullptr, &g_XCtrUnit, 8, 0};
  uint32_t tables = LiveCount(&XActionDispatchTable::c_class);
  // Made at run time, with TActBase as its base, because the static classes cannot be destroyed in
  // the middle of a run.
  auto* pClass = new XActionClass(&s_info, &TActBase::c_class, nullptr, kCategory_Action, &XActionClass::InitClass);
  ASSERT_EQ(ZymClassManager::InitClass(pClass), ZYM_OK);
  // Read before the delete, since the slot is checked after the class object is gone.
  const uint16_t id = pClass->GetId();
  ASSERT_LT(id, XActionClass::c_ActionArray.size());
  EXPECT_EQ(XActionClass::c_ActionArray[id], pClass);
  XActionDispatchTable* t = pClass->GetClassDispatchTable();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetParentTable(), XActionClass::FromClass(&TActBase::c_class)->GetClassDispatchTable());
  EXPECT_EQ(LiveCount(&XActionDispatchTable::c_class), tables + 1);
  // A class without rows dispatches as its base.
  EXPECT_EQ(TActMethodName(t->GetMethodTable()[TActGroup::c_class.GetId()]), "BaseGroup");
  delete pClass;
  // The slot is emptied, not erased, so the ids of the classes behind it stay valid and the slot
  // can be used again.
  EXPECT_EQ(XActionClass::c_ActionArray[id], nullptr);
  EXPECT_EQ(LiveCount(&XActionDispatchTable::c_class), tables);
  EXPECT_EQ(ZymClassManager::FindClass("TActTransient", false), nullptr);
}

TEST_F(XActionTest, InvalidateAllDispatchTablesReachesEveryTable) {
  ZymPtr<TActDerived> a(ZymFromPrimaryInterface<TActDerived>(TActDerived::c_class._CreateInstance()));
  a->GetDispatchTable()->GetMethodTable();
  XActionDispatchTable::InvalidateAllDispatchTables();
  uint32_t valid = 0;
  // Walks all live tables, those of classes as well as those of instances, and adds 1 for each
  // that still counts as valid.
  for (Zym_IdObjectRootBase* p = XActionDispatchTable::c_class.GetFirstInstance(); p; p = ZymClass::GetNextInstance(p))
    valid += static_cast<XActionDispatchTable*>(p)->IsValid();
  EXPECT_EQ(valid, 0u);
  // Rebuilds the tables just invalidated; the check after it reads IsValid directly, without first
  // asking for the methods.
  XActionClass::EnableDispatchBuilding(true);
  EXPECT_TRUE(XActionClass::FromClass(&TActDerived::c_class)->GetClassDispatchTable()->IsValid());
}

// Collects names into a set, so the tests do not depend on the order in which the iterator meets
// the children.
std::set<std::string> Children(const ZymClass* pClass, bool bIncludeUninitialized) {
  std::set<std::string> names;
  for (XActionClass::ChildIterator it(pClass, bIncludeUninitialized); it.Get(); ++it) names.insert(it.Get()->GetName());
  return names;
}

TEST_F(XActionTest, ChildIteratorWalksDirectSubclasses) {
  EXPECT_EQ(Children(&TActTransform::c_class, false), (std::set<std::string>{"TActPivot", "TActJoint"}));
  EXPECT_TRUE(Children(&TActJoint::c_class, false).empty());
  // Checked by membership and not as a whole set, since container classes outside these tests may
  // derive from XContainer too.
  std::set<std::string> roots = Children(&XContainer::c_class, false);
  for (const char* n : {"TActNode", "TActMatrix", "TActLonely", "TActConditional"}) EXPECT_EQ(roots.count(n), 1u) << n;
  // Neither the class itself nor grandchildren.
  EXPECT_EQ(roots.count("XContainer"), 0u);
  EXPECT_EQ(roots.count("TActGroup"), 0u);
  EXPECT_EQ(Children(&XAction::c_class, false).count("TActStrong"), 0u);
  EXPECT_EQ(Children(&XAction::c_class, false).count("TActBase"), 1u);

  // A class registered but not initialised only when asked for.
  if (!TActRegisteredOnly::c_class.IsRegistered()) {
    // Registration happens once per process, hence the check around it. InitClasses must leave the
    // class registered but not initialised, as the assertion after it requires.
    ZymClassManager::RegisterClass(&TActRegisteredOnly::c_class);
    ASSERT_EQ(ZymClassManager::InitClasses(), ZYM_OK);
  }
  ASSERT_FALSE(TActRegisteredOnly::c_class.IsInitialized());
  EXPECT_EQ(Children(&TActMatrix::c_class, false), (std::set<std::string>{"TActTransform"}));
  EXPECT_EQ(Children(&TActMatrix::c_class, true), (std::set<std::string>{"TActTransform", "TActRegisteredOnly"}));
}

// A class initialised after a walk shows in the next walk, and a walk the
// lists change under (here the new container class also rebuilds every
// table, which walks the lists again) goes on to its end along the lists.
// Exits with 0 when both hold.
void WalkWhileTheListsChange() {
  // Proves the starting state first: if the class were already initialised, its later appearance
  // would show nothing.
  bool bOk = !TActReconnect::c_class.IsInitialized() && Children(&TActNode::c_class, false).count("TActReconnect") == 0;
  std::set<std::string> before = Children(&XContainer::c_class, false);
  std::set<std::string> walked;
  // Left standing on its first child while the lists change underneath, then continued further
  // down.
  XActionClass::ChildIterator it(&XContainer::c_class, false);
  bOk = bOk && it.Get() != nullptr;
  if (it.Get()) walked.insert(it.Get()->GetName());
  // The new class goes under TActNode, not directly under XContainer, so the paused walk must
  // still end with exactly the names in the earlier set.
  ZymClassManager::InitClass(&TActReconnect::c_class);
  bOk = bOk && Children(&TActNode::c_class, false).count("TActReconnect") == 1;
  for (++it; it.Get(); ++it) walked.insert(it.Get()->GetName());
  bOk = bOk && walked == before;
  // Runs in a child process, where a failed expectation would not reach the parent; the exit code
  // carries the verdict instead.
  std::exit(bOk ? 0 : 1);
}

TEST_F(XActionTest, ChildIteratorFollowsTheListsAsTheyChange) {
  // In a process of its own: the class stays uninitialised for the others.
  EXPECT_EXIT(WalkWhileTheListsChange(), testing::ExitedWithCode(0), "");
}

// Follows the unit's linked list of modules and gives the first with that name, or null when there
// is none.
XAutoInit* FindModule(XUnit* pUnit, const char* pName) {
  for (XAutoInit* m = pUnit->m_pModules; m; m = m->m_pNext)
    if (std::string(m->m_pName) == pName) return m;
  return nullptr;
}

// The unit's clean-up drops every receiver of the container events; the
// action module's init (run twice) must connect the action layer again,
// once. Exits with 0 when a container class initialised afterwards has been
// built into the tables at once.
void CleanupThenListenAgain(XAutoInit* pModule) {
  XContainerEvents::Cleanup();
  // The second init must notice the existing connection; without that the signal would have two
  // receivers and the count below would be 2.
  bool bOk = pModule->m_pInit() == ZYM_OK && pModule->m_pInit() == ZYM_OK;
  bOk = bOk && XContainerEvents::GetInstance().NewContainerSignal.connection_count() == 1;
  ZymClassManager::InitClass(&TActReconnect::c_class);
  XActionDispatchTable* t = XActionClass::FromClass(&TActDerived::c_class)->GetClassDispatchTable();
  // The table is inspected without asking for its methods, so it must have been rebuilt by the
  // event itself. Its length has to match the container id count, which now includes the new
  // class.
  bOk = bOk && t->IsValid() && t->GetMethodCount() == XContainerClass::GetContainerIdCount();
  ZymPtr<TActReconnect> c(ZymCreate<TActReconnect>());
  ZymPtr<TActDerived> a(ZymFromPrimaryInterface<TActDerived>(TActDerived::c_class._CreateInstance()));
  // TActReconnect has no row of its own, so it takes the one that TActDerived binds to its base
  // TActNode.
  bOk = bOk && a->Apply(c.Get()) == kTAct_DerNode;
  std::exit(bOk ? 0 : 1);
}

TEST_F(XActionTest, ActionModuleFreesIdsAndListensAgainAfterCleanup) {
  XAutoInit* m = FindModule(&g_XCtrUnit, "XAction");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->m_nPriority, 10);
  ASSERT_NE(m->m_pCleanup, nullptr);
  ASSERT_NE(m->m_pInit, nullptr);

  // The clean-up runs in this process and empties the id array, which the classes' ids still
  // index; the copy is put back below for the later tests.
  std::vector<XActionClass*> saved = XActionClass::c_ActionArray;
  EXPECT_EQ(m->m_pCleanup(), ZYM_OK);
  EXPECT_TRUE(XActionClass::c_ActionArray.empty());
  // A capacity of 0 shows that the storage was given up too, which clear() alone need not do.
  EXPECT_EQ(XActionClass::c_ActionArray.capacity(), 0u);
  XActionClass::c_ActionArray = saved;

  // In a process of its own: the clean-up would disconnect the receivers of
  // the other tests too.
  EXPECT_EXIT(CleanupThenListenAgain(m), testing::ExitedWithCode(0), "");
}

TEST_F(XActionTest, ContinueDoesNothing) {
  ZymPtr<TActLonely> c(ZymCreate<TActLonely>());
  // The default method does not need an action and accepts null.
  EXPECT_EQ(ZymActionContinue(nullptr, c.Get()), 0);
  ZymPtr<XAction> a(ZymFromPrimaryInterface<XAction>(XAction::c_class._CreateInstance()));
  // The only row shown for TActLonely belongs to TActBase, and a plain XAction does not see rows
  // of its derived classes.
  EXPECT_EQ(a->Apply(c.Get()), 0);
  EXPECT_TRUE(g_tactCalls.empty());
}

}  // namespace
