// Task objects: the memory fill, the base snapshot record, the links'
// release order, the trackable table and the safe-area brackets.
#include <cstring>
#include <gtest/gtest.h>

#include "TaskTestSupport.h"
#include "XApp/TaskManager.h"
#include "tasks/BaseEntity.h"
#include "tasks/BaseManager.h"
#include "tasks/SafeArea.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskObject.h"
#include "tasks/Trackable.h"

using namespace tasktest;

namespace {

// A task whose constructor sets one member and leaves two alone.
class PartlyInitialised : public TaskObject {
 public:
  PartlyInitialised() : m_uSet(7) {}
  uint32_t m_uSet;
  uint32_t m_uUnset;
  uint8_t m_Bytes[5];
};

class TaskObjectTest : public testing::Test {
 protected:
  void SetUp() override {
    StartEngine();
    g_Events.clear();
  }
};

TEST_F(TaskObjectTest, MembersNoConstructorSetsReadAsTheFillByte) {
  ZymPtr<TaskObject> p(new (static_cast<int*>(nullptr)) PartlyInitialised());
  auto* task = static_cast<PartlyInitialised*>(p.Get());
  EXPECT_EQ(task->m_uSet, 7u);
  EXPECT_EQ(task->m_uUnset, 0xCDCDCDCDu);
  for (uint8_t b : task->m_Bytes) EXPECT_EQ(b, 0xCD);
  // The base's own fields are set: not suspended, both snapshot kinds, no
  // links, one reference.
  EXPECT_FALSE(task->IsSuspended());
  EXPECT_EQ(task->GetSnapshotMask(), 3);
  EXPECT_EQ(task->GetFirstChild(), nullptr);
  EXPECT_EQ(task->GetNextSibling(), nullptr);
  EXPECT_EQ(task->GetRefCount(), 1u);
  // Released through the engine allocator; it was never listed.
  p.Detach();
  delete task;
}

TEST_F(TaskObjectTest, BaseOperations) {
  ZymPtr<TaskObject> p(ZymCreate<TaskObject>());
  EXPECT_EQ(p->Write(nullptr), ZYM_E_NOTIMPL);
  EXPECT_EQ(p->Read(nullptr), ZYM_E_NOTIMPL);
  EXPECT_EQ(p->LogicUpdate(16), 1);
  EXPECT_EQ(p->GraphicUpdate(16), 1);
  EXPECT_EQ(p->GetUpdateType(), 2);
  EXPECT_EQ(p->GetDataSize(), 1u);
  void* pv = nullptr;
  EXPECT_EQ(p->QueryInterface(IID_IXSerializable, &pv), ZYM_OK);
  EXPECT_EQ(pv, static_cast<IXSerializable*>(p.Get()));
  p->Release();
  // AddRef answers the count before the increment.
  EXPECT_EQ(p->AddRef(), 1u);
  p->Release();
  EXPECT_EQ(p->GetClass(), &TaskObject::c_class);
}

TEST_F(TaskObjectTest, ClassObjectsOfTheBases) {
  EXPECT_EQ(TaskObject::c_class.GetCategory(), kCategory_Object);
  EXPECT_EQ(BaseEntity::c_class.GetCategory(), kCategory_Entity);
  EXPECT_EQ(BaseManager::c_class.GetCategory(), kCategory_Entity);
  EXPECT_EQ(BaseEntity::c_class.GetBase(), &TaskObject::c_class);
  EXPECT_EQ(BaseManager::c_class.GetBase(), &TaskObject::c_class);
  EXPECT_EQ(BaseEntity::c_class.GetClass(), &XEntityClass::c_class);
  // Creating and releasing counts the live instances of the class.
  const uint16_t before = BaseEntity::c_class.GetLiveCount();
  {
    ZymPtr<BaseEntity> e(ZymCreate<BaseEntity>());
    EXPECT_EQ(BaseEntity::c_class.GetLiveCount(), before + 1);
  }
  EXPECT_EQ(BaseEntity::c_class.GetLiveCount(), before);
}

TEST_F(TaskObjectTest, BaseRecordIsTheSuspendedFlag) {
  ZymPtr<TaskObject> p(ZymCreate<TaskObject>());
  uint8_t buffer[2] = {0xAA, 0xAA};
  for (uint8_t suspended : {0, 1}) {
    suspended ? p->Suspend() : p->Activate();
    SnapshotWriter out(buffer, sizeof buffer);
    EXPECT_EQ(p->SnapshotTo(out), 1u);
    EXPECT_EQ(out.GetPosition(), 1u);
    EXPECT_EQ(buffer[0], suspended);
    EXPECT_EQ(buffer[1], 0xAA);
  }
  // A record byte of 0 reactivates a suspended task, in the applying pass
  // only.
  const uint8_t zero = 0;
  SnapshotReader check(&zero, 1, false);
  EXPECT_EQ(p->RestoreFrom(check), 1u);
  EXPECT_FALSE(check.IsFailed());
  EXPECT_TRUE(p->IsSuspended());
  SnapshotReader apply(&zero, 1, true);
  EXPECT_EQ(p->RestoreFrom(apply), 1u);
  EXPECT_FALSE(p->IsSuspended());
}

TEST_F(TaskObjectTest, BaseRecordRefusesBadData) {
  ZymPtr<TaskObject> p(ZymCreate<TaskObject>());
  p->Suspend();
  // A flag never written, and a record cut off.
  const uint8_t two = 2;
  SnapshotReader bad(&two, 1, true);
  p->RestoreFrom(bad);
  EXPECT_TRUE(bad.IsFailed());
  SnapshotReader empty(nullptr, 0, true);
  EXPECT_EQ(p->RestoreFrom(empty), 0u);
  EXPECT_TRUE(empty.IsFailed());
  EXPECT_TRUE(p->IsSuspended());
}

TEST_F(TaskObjectTest, ReleaseDropsTheNextSiblingBeforeTheFirstChild) {
  ZymPtr<TaskMan> man(ZymCreate<TaskMan>());
  man->Initialize();
  RecordingTask* a = NewTask("a");
  ZymPtr<TaskObject> hold(a);
  ZymPtr<TaskObject> parent(NewTask("parent"));
  man->AddChild(parent, a);
  man->AddChild(parent, NewTask("sibling"));
  man->AddChild(a, NewTask("child"));
  hold = nullptr;
  g_Events.clear();
  // Each destructor reports before its links go.
  parent = nullptr;
  EXPECT_EQ(Events("~"), (std::vector<std::string>{"~parent", "~a", "~sibling", "~child"}));
}

TEST_F(TaskObjectTest, TrackableIdsWrapAfter512) {
  Trackable::ResetIDs();
  std::vector<std::unique_ptr<Trackable>> all;
  for (uint32_t i = 0; i < Trackable::kMaxTrackables; ++i) {
    all.push_back(std::make_unique<Trackable>());
    EXPECT_EQ(all.back()->GetID(), i);
    EXPECT_EQ(all.back()->m_uReserved, 0u);
    EXPECT_EQ(all.back()->m_Position.x, 0.0f);
  }
  EXPECT_EQ(Trackable::GetObjectFromID(0), all[0].get());
  EXPECT_EQ(Trackable::GetObjectFromID(511), all[511].get());
  // The 513th takes id 0 and replaces the first; the 514th takes id 1.
  Trackable t513, t514;
  EXPECT_EQ(t513.GetID(), 0u);
  EXPECT_EQ(t514.GetID(), 1u);
  EXPECT_EQ(Trackable::GetObjectFromID(0), &t513);
  EXPECT_EQ(Trackable::GetObjectFromID(2), all[2].get());
  // Ids outside the table name nothing.
  EXPECT_EQ(Trackable::GetObjectFromID(512), nullptr);
  EXPECT_EQ(Trackable::GetObjectFromID(0xFFFFFFFFu), nullptr);
  // After a reset the next one clears the table and takes id 0.
  Trackable::ResetIDs();
  Trackable fresh;
  EXPECT_EQ(fresh.GetID(), 0u);
  EXPECT_EQ(Trackable::GetObjectFromID(0), &fresh);
  EXPECT_EQ(Trackable::GetObjectFromID(1), nullptr);
  EXPECT_EQ(Trackable::GetObjectFromID(300), nullptr);
  Trackable::ResetIDs();
}

// A snapshot moves a trackable to the id it was saved with: the table then
// names it at the new id only, an entry another trackable took since is
// left alone, and an id outside the table changes nothing.
TEST_F(TaskObjectTest, ATrackableTakesTheIdASnapshotNames) {
  Trackable::ResetIDs();
  Trackable a, b;
  ASSERT_EQ(a.GetID(), 0u);
  ASSERT_EQ(b.GetID(), 1u);
  EXPECT_TRUE(a.TakeID(7));
  EXPECT_EQ(a.GetID(), 7u);
  EXPECT_EQ(Trackable::GetObjectFromID(7), &a);
  EXPECT_EQ(Trackable::GetObjectFromID(0), nullptr);
  EXPECT_TRUE(b.TakeID(7));
  EXPECT_EQ(Trackable::GetObjectFromID(7), &b);
  EXPECT_EQ(Trackable::GetObjectFromID(1), nullptr);
  EXPECT_TRUE(a.TakeID(3));
  EXPECT_EQ(Trackable::GetObjectFromID(7), &b) << "a no longer named by 7 leaves b's entry";
  EXPECT_EQ(Trackable::GetObjectFromID(3), &a);
  EXPECT_FALSE(a.TakeID(Trackable::kMaxTrackables));
  EXPECT_EQ(a.GetID(), 3u);
  EXPECT_EQ(Trackable::GetObjectFromID(3), &a);
  Trackable::ResetIDs();
}

TEST_F(TaskObjectTest, SafeAreasNest) {
  uint32_t& shadow = TaskManager::g_TaskManagerUpdateTypeShadow;
  const uint32_t saved = shadow;
  shadow = TaskManager::kPhaseTimedUpdate;
  // An end without a start changes nothing.
  SafeAreaEnd();
  EXPECT_EQ(shadow, TaskManager::kPhaseTimedUpdate);
  SafeAreaStart();
  EXPECT_EQ(shadow, TaskManager::kPhaseIdle);
  SafeAreaStart();
  EXPECT_EQ(shadow, TaskManager::kPhaseIdle);
  SafeAreaEnd();
  EXPECT_EQ(shadow, TaskManager::kPhaseIdle);
  // The second end restores the value the first start saved.
  SafeAreaEnd();
  EXPECT_EQ(shadow, TaskManager::kPhaseTimedUpdate);
  SafeAreaEnd();
  EXPECT_EQ(shadow, TaskManager::kPhaseTimedUpdate);
  shadow = saved;
}

}  // namespace
