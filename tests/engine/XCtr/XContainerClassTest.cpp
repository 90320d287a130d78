// Container classes: container ids and their binding records, the
// enumerated field list, the declaring class of a field and the container
// events.
#include <gtest/gtest.h>
#include <vector>

#include "XBase/XComponentRegistry.h"
#include "XBase/ZymClassManager.h"
#include "XCtr/XContainerEvents.h"
#include "XCtr/XFieldDescriptor.h"
#include "XCtrTestSupport.h"

namespace {

class XContainerClassTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { ctrtest::StartEngine(); }
};

// Records the container events.
struct EventRecorder : sigslot::has_slots<> {
  EventRecorder() {
    XContainerEvents& events = XContainerEvents::GetInstance();
    events.ContainerIdChangedSignal.connect(this, &EventRecorder::OnIdsChanged);
    events.NewContainerSignal.connect(this, &EventRecorder::OnNewContainer);
  }
  void OnIdsChanged() { ++m_nIdChanges; }
  void OnNewContainer(unsigned int id) { m_newIds.push_back(id); }
  int m_nIdChanges = 0;
  std::vector<unsigned int> m_newIds;
};

TEST_F(XContainerClassTest, EveryInitialisedClassHasItsOwnIdAndIsFoundByIt) {
  const XContainerClass* classes[] = {&XContainer::c_class, &TestLeaf::c_class, &TestDerived::c_class,
                                      &TestRecord::c_class, &TestVersioned::c_class};
  std::vector<uint32_t> ids;
  for (const XContainerClass* c : classes) {
    uint32_t id = c->GetId();
    EXPECT_LT(id, XContainerClass::GetContainerIdCount());
    EXPECT_EQ(XContainerClass::GetClassFromId(id), c);
    // The id is the low 10 bits of the class flags, beside the category.
    EXPECT_EQ(c->GetFlags() & 0x3FF, id);
    EXPECT_EQ(c->GetCategory(), kCategory_Container);
    uint32_t found = 0xFFFF;
    EXPECT_EQ(XContainerClass::GetContainerIdFromClsId(*c->GetGuid(), found), ZYM_OK);
    EXPECT_EQ(found, id);
    ids.push_back(id);
  }
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());

  uint32_t untouched = 1234;
  const _GUID unknown = ZYM_GUID(0x01234567, 0x89AB, 0xCDEF, 0x0123, 0x456789ABCDEF);
  EXPECT_EQ(XContainerClass::GetContainerIdFromClsId(unknown, untouched), ZYM_E_FAIL);
  EXPECT_EQ(untouched, 1234u);
  EXPECT_DEATH(XContainerClass::GetClassFromId(XContainerClass::GetContainerIdCount()), "");
}

TEST_F(XContainerClassTest, InstancesCarryTheirClassId) {
  ZymPtr<TestDerived> derived(ZymCreate<TestDerived>());
  ZymPtr<XContainer> plain(ZymFromPrimaryInterface<XContainer>(XContainer::c_class._CreateInstance()));
  EXPECT_EQ(derived->GetContainerId(), TestDerived::c_class.GetId());
  EXPECT_EQ(plain->GetContainerId(), XContainer::c_class.GetId());
  EXPECT_EQ(derived->GetContainerFlags(), 0x02);
  EXPECT_EQ(derived->GetDynamicFieldId(), 0u);
  EXPECT_EQ(plain->GetClass(), static_cast<ZymClass*>(&XContainer::c_class));
}

TEST_F(XContainerClassTest, EnumeratedFieldsRunFromTheRootClassAndIdsAreIndices) {
  const XContainerClass& derived = TestDerived::c_class;
  // TestLeaf declares Value and Label, TestDerived adds Extra and Items.
  EXPECT_EQ(TestLeaf::c_class.GetFieldCount(), 2u);
  EXPECT_EQ(derived.GetFieldCount(), 2u);
  ASSERT_EQ(derived.GetEnumFieldCount(), 4u);
  const char* names[] = {"Value", "Label", "Extra", "Items"};
  for (uint32_t i = 0; i < 4; ++i) {
    const XFieldDescriptor* d = derived.GetEnumField(i);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->GetName(), names[i]);
    EXPECT_EQ(d->GetId(), i);
  }
  EXPECT_EQ(derived.GetEnumField(4), nullptr);
  // The base's descriptors are the same objects in both lists.
  EXPECT_EQ(derived.GetEnumField(0), TestLeaf::c_class.GetEnumField(0));

  EXPECT_EQ(derived.GetEnumFieldClass(0), &TestLeaf::c_class);
  EXPECT_EQ(derived.GetEnumFieldClass(1), &TestLeaf::c_class);
  EXPECT_EQ(derived.GetEnumFieldClass(3), &TestDerived::c_class);
  EXPECT_EQ(derived.GetEnumFieldClass(4), nullptr);
  EXPECT_EQ(TestLeaf::c_class.GetEnumFieldClass(2), nullptr);

  // The own field count stands in the class's type information.
  EXPECT_EQ(static_cast<const TypeInfo&>(TestRecord::c_class).GetFieldCount(), 54u);
  EXPECT_EQ(XContainer::c_class.GetEnumFieldCount(), 0u);
}

// Offset of a member in a live object.
template <class T, class M>
uint32_t OffsetIn(const T& object, const M& member) {
  return (uint32_t)(reinterpret_cast<const char*>(&member) - reinterpret_cast<const char*>(&object));
}

TEST_F(XContainerClassTest, FieldInfoRecordsDescribeTheMembers) {
  const XContainerClass& c = TestRecord::c_class;
  ZymPtr<TestRecord> r(ZymCreate<TestRecord>());
  const XFieldDescriptor* pMode = c.GetEnumField(8);
  ASSERT_NE(pMode, nullptr);
  EXPECT_STREQ(pMode->GetName(), "Mode");
  EXPECT_EQ(pMode->GetOffset(), OffsetIn(*r, r->m_eMode));
  EXPECT_EQ(pMode->GetFlags(), 0x08u);
  EXPECT_EQ(pMode->GetType()->GetTypeCode(), 22u);
  EXPECT_STREQ(pMode->GetSubType()->m_pName, "TestMode");
  EXPECT_STREQ(pMode->GetEnumNames()[2], "kTestModeIgnore");

  const XFieldDescriptor* pRef = c.GetEnumField(10);
  EXPECT_STREQ(pRef->GetName(), "Ref");
  EXPECT_EQ(pRef->GetOffset(), OffsetIn(*r, r->m_pRef));
  EXPECT_EQ(pRef->GetType()->GetTypeCode(), 24u);
  EXPECT_STREQ(pRef->GetType()->GetName(), "Container");

  const XFieldDescriptor* pCoords = c.GetEnumField(41);
  EXPECT_STREQ(pCoords->GetName(), "Coords4");
  EXPECT_EQ(pCoords->GetFlags(), 0x49u);
  EXPECT_TRUE(pCoords->IsArray());
  EXPECT_EQ(pCoords->GetOffset(), OffsetIn(*r, r->m_Coords4));
  EXPECT_STREQ(pCoords->GetType()->GetName(), "Coord4f");
  // The animation code sizes its channels by the value type's fields.
  EXPECT_EQ(pCoords->GetCompositeElementCount(), 4u);
  EXPECT_EQ(c.GetEnumField(26)->GetCompositeElementCount(), 16u);
  EXPECT_EQ(pRef->GetCompositeElementCount(), 1u);

  const XFieldDescriptor* pAdded = TestVersioned::c_class.GetEnumField(1);
  ASSERT_NE(pAdded->FindAttribute("Schema"), nullptr);
  EXPECT_STREQ(pAdded->FindAttribute("Schema")->GetArgument("FromVersion")->m_pValue, "2");
  EXPECT_EQ(pAdded->FindAttribute("Obsolete"), nullptr);
  const XFieldDescriptor* pOld = TestVersioned::c_class.GetEnumField(2);
  EXPECT_TRUE(pOld->IsObsolete());
  EXPECT_EQ(pOld->GetOffset(), 0u);
}

TEST_F(XContainerClassTest, NewContainerClassesAreAnnouncedWithTheirIds) {
  EventRecorder recorder;
  ASSERT_FALSE(TestLateContainer::c_class.IsInitialized());
  uint32_t count = XContainerClass::GetContainerIdCount();
  ASSERT_EQ(ZymClassManager::InitClass(&TestLateContainer::c_class), ZYM_OK);
  // A new class takes the first free id, here a new one at the end.
  EXPECT_EQ(TestLateContainer::c_class.GetId(), count);
  EXPECT_EQ(recorder.m_newIds, std::vector<unsigned int>{count});
  EXPECT_EQ(recorder.m_nIdChanges, 0);
  // Its fields are its base's.
  EXPECT_EQ(TestLateContainer::c_class.GetEnumFieldCount(), 2u);

  // A class that does not derive from XContainer raises nothing.
  ASSERT_EQ(ZymClassManager::InitClass(&TestPlainObject::c_class), ZYM_OK);
  EXPECT_EQ(recorder.m_newIds.size(), 1u);
}

TEST_F(XContainerClassTest, BindingRecordsPinClassesAndMoveTheOthers) {
  EventRecorder recorder;
  // Pin TestPinned to the id that XContainer has now; pin TestPinnedLate to
  // an id beyond the array. Neither class is initialised yet.
  const uint32_t pinnedId = XContainer::c_class.GetId();
  const uint32_t farId = XContainerClass::GetContainerIdCount() + 5;
  static XContainerBindingEntry s_entries[] = {{&CLSID_TestPinned, 0}, {&CLSID_TestPinnedLate, 0}, {nullptr, 0}};
  s_entries[0].m_nId = pinnedId;
  s_entries[1].m_nId = farId;
  static XComponentData s_record = {nullptr, kCategory_ContainerBinding, 0, nullptr, "TestBindings", nullptr, s_entries,
                                    0};

  std::vector<XContainerClass*> before;
  for (uint32_t i = 0; i < XContainerClass::GetContainerIdCount(); ++i)
    before.push_back(XContainerClass::GetClassFromId(i));
  XContainerClass::RefreshContainerBindings(&s_record);
  // Records for classes not yet initialised change nothing.
  EXPECT_EQ(recorder.m_nIdChanges, 0);
  for (uint32_t i = 0; i < before.size(); ++i) EXPECT_EQ(XContainerClass::GetClassFromId(i), before[i]);

  ZymPtr<XContainer> plain(ZymFromPrimaryInterface<XContainer>(XContainer::c_class._CreateInstance()));
  ZymPtr<TestLeaf> leaf(ZymCreate<TestLeaf>());
  const uint32_t n = XContainerClass::GetContainerIdCount();
  ASSERT_EQ(ZymClassManager::InitClass(&TestPinned::c_class), ZYM_OK);
  // The pinned class takes the id; the class that had it moves to the
  // lowest id still free (the one the new class was first given), and its
  // live instances follow.
  EXPECT_EQ(TestPinned::c_class.GetId(), pinnedId);
  EXPECT_EQ(XContainerClass::GetClassFromId(pinnedId), &TestPinned::c_class);
  EXPECT_EQ(XContainer::c_class.GetId(), n);
  EXPECT_EQ(XContainerClass::GetClassFromId(n), &XContainer::c_class);
  EXPECT_EQ(plain->GetContainerId(), n);
  EXPECT_EQ(recorder.m_nIdChanges, 1);
  // Unpinned classes elsewhere keep their ids and instances.
  EXPECT_EQ(leaf->GetContainerId(), TestLeaf::c_class.GetId());
  EXPECT_EQ(XContainerClass::GetClassFromId(TestLeaf::c_class.GetId()), &TestLeaf::c_class);

  // A pin beyond the array grows it with free ids, which later classes reuse.
  ASSERT_EQ(ZymClassManager::InitClass(&TestPinnedLate::c_class), ZYM_OK);
  EXPECT_EQ(TestPinnedLate::c_class.GetId(), farId);
  EXPECT_EQ(XContainerClass::GetContainerIdCount(), farId + 1);
  EXPECT_EQ(XContainerClass::GetClassFromId(farId - 1), nullptr);
  EXPECT_EQ(recorder.m_nIdChanges, 2);
  // New classes are still announced with their final ids.
  EXPECT_EQ(recorder.m_newIds, (std::vector<unsigned int>{pinnedId, farId}));
}

// Two classes pinned to one id.
XContainerBindingEntry l_conflictEntries[] = {{&CLSID_TestLeaf, 0}, {&CLSID_TestDerived, 0}, {nullptr, 0}};
XComponentData l_conflictRecord = {nullptr, kCategory_ContainerBinding, 0, nullptr, "Conflict",
                                   nullptr, l_conflictEntries,          0};

TEST_F(XContainerClassTest, ConflictingBindingsAreAnInvariantViolation) {
  EXPECT_DEATH(XContainerClass::RefreshContainerBindings(&l_conflictRecord), "");
}

TEST_F(XContainerClassTest, SetNewContainerIdRewritesOnlyThisClassesInstances) {
  ZymPtr<TestLeaf> leaf(ZymCreate<TestLeaf>());
  ZymPtr<TestDerived> derived(ZymCreate<TestDerived>());
  const uint32_t leafId = TestLeaf::c_class.GetId();
  const uint32_t derivedId = TestDerived::c_class.GetId();
  // The same id changes nothing.
  TestLeaf::c_class.SetNewContainerId(leafId);
  EXPECT_EQ(leaf->GetContainerId(), leafId);
  EXPECT_DEATH(TestLeaf::c_class.SetNewContainerId(1024), "");
  EXPECT_EQ(derived->GetContainerId(), derivedId);
}

TEST_F(XContainerClassTest, ClassPublisherAnswersNoRequests) {
  EXPECT_EQ(TestLeaf::c_class.HandleRequest("anything", nullptr), ZYM_E_FAIL);
  EXPECT_EQ(TestLeaf::c_class.AddRef(), 1u);
  EXPECT_EQ(TestLeaf::c_class.Release(), 1u);
  void* p = nullptr;
  EXPECT_EQ(TestLeaf::c_class.QueryInterface(IID_IXCallbackPublisher, &p), ZYM_OK);
  EXPECT_EQ(p, static_cast<IXCallbackPublisher*>(&TestLeaf::c_class));
}

// Runs the events' clean-up (in a death test's own process) and stops when
// every receiver is gone.
void CleanupAndCheck(EventRecorder* pRecorder) {
  XContainerEvents& events = XContainerEvents::GetInstance();
  XContainerEvents::Cleanup();
  bool bEmpty = events.NewContainerSignal.connection_count() == 0 &&
                events.ContainerIdChangedSignal.connection_count() == 0 && pRecorder->senders().empty();
  if (bEmpty) ZymAssertFailed("disconnected", __FILE__, __LINE__);
}

TEST_F(XContainerClassTest, TheEventsCleanupDisconnectsEveryReceiver) {
  EventRecorder recorder;
  XContainerEvents& events = XContainerEvents::GetInstance();
  EXPECT_EQ(&events, &XContainerEvents::GetInstance());
  EXPECT_GE(events.NewContainerSignal.connection_count(), 1u);
  EXPECT_DEATH(CleanupAndCheck(&recorder), "disconnected");
}

}  // namespace
