// The task base: ids from birth and death messages, creation indexes, the
// identity check, observers and notifications, and the task kinds' classes.
#include <gtest/gtest.h>

#include "TestTasks.h"
#include "XApp/BaseTask.h"
#include "XApp/TaskBirthMessage.h"
#include "XApp/TaskDeathMessage.h"
#include "XApp/TaskIdCheckMessage.h"
#include "XApp/TimerService.h"
#include "XApp/XEntityClass.h"
#include "XApp/XLogicEntityClass.h"
#include "XApp/XServiceClass.h"

namespace {

TEST(BaseTask, IdComesWithBirthAndGoesWithDeath) {
  ZymPtr<TaskManager> m = MakeTaskManager(true);
  ZymPtr<TestService> s = ZymCreate<TestService>("S");
  EXPECT_EQ(s->GetTaskId(), BaseTask::kNoTask);
  uint32_t id = m->AddTask(s, TaskManager::kRootTaskId);
  EXPECT_EQ(s->GetTaskId(), id);
  m->GetTaskTree()->RemoveTask(id);
  EXPECT_EQ(s->GetTaskId(), BaseTask::kNoTask);
}

TEST(BaseTask, BirthMessageFlagIsNotPartOfTheId) {
  ZymPtr<BaseTask> t = ZymCreate<BaseTask>();
  TaskBirthMessage birth(0x80001234u);
  EXPECT_TRUE(birth.IsFlagged());
  EXPECT_EQ(t->HandleMessage(&birth), ZYM_OK);
  EXPECT_EQ(t->GetTaskId(), 0x1234u);
  TaskIdCheckMessage check(0x1234u);
  EXPECT_FALSE(check.GetAnswer());
  EXPECT_EQ(t->HandleMessage(&check), ZYM_OK);
  EXPECT_TRUE(check.GetAnswer());
  TaskIdCheckMessage wrong(0x1235u);
  EXPECT_DEATH(t->HandleMessage(&wrong), "Assertion failed");
  TaskDeathMessage death;
  EXPECT_EQ(t->HandleMessage(&death), ZYM_OK);
  EXPECT_EQ(t->GetTaskId(), BaseTask::kNoTask);
}

TEST(BaseTask, DestroyingATaskThatStillHasAnIdStops) {
  EXPECT_DEATH(
      {
        BaseTask* t = ZymCreate<BaseTask>();
        TaskBirthMessage birth(7);
        t->HandleMessage(&birth);
        t->AddRef();
        t->Release();
      },
      "Assertion failed");
}

TEST(BaseTask, ConsecutiveCreationIndexes) {
  ZymPtr<BaseTask> a = ZymCreate<BaseTask>();
  ZymPtr<TestEntity> b = ZymCreate<TestEntity>("b");
  EXPECT_EQ(b->GetCreationIndex(), a->GetCreationIndex() + 1);
  EXPECT_EQ(BaseTask::c_uNextCreationIndex, b->GetCreationIndex() + 1);
}

TEST(BaseTask, Defaults) {
  ZymPtr<BaseTask> t = ZymCreate<BaseTask>();
  EXPECT_EQ(t->Update(5), -1);
  EXPECT_EQ(t->LogicUpdate(5), -1);
  EXPECT_EQ(t->GraphicUpdate(5), -1);
  EXPECT_EQ(t->GetUpdateType(), 2u);
  EXPECT_EQ(t->Write(nullptr), ZYM_E_NOTIMPL);
  EXPECT_EQ(t->Read(nullptr), ZYM_E_NOTIMPL);
  TestMessage other;
  EXPECT_EQ(t->HandleMessage(&other), ZYM_OK);
  ZymPtr<Service> s = ZymCreate<Service>();
  EXPECT_EQ(s->Update(5), 0);
  EXPECT_EQ(s->LogicUpdate(5), -1);
  EXPECT_EQ(s->GetUpdateType(), 2u);
  void* p = nullptr;
  ASSERT_EQ(s->QueryInterface(IID_IXSerializable, &p), ZYM_OK);
  EXPECT_EQ(p, static_cast<IXSerializable*>(s.Get()));
  static_cast<IXSerializable*>(p)->Release();
}

TEST(BaseTask, KindsAndTheirClassObjects) {
  struct Case {
    ZymClass* m_pClass;
    ZymClass* m_pBase;
    uint32_t m_category;
    ZymClass* m_pClassObjectClass;
  } cases[] = {
      {&BaseTask::c_class, &BaseTask::c_class, 0, &ZymClass::c_class},
      {&Service::c_class, &BaseTask::c_class, 10, &XServiceClass::c_class},
      {&LogicEntity::c_class, &BaseTask::c_class, 11, &XLogicEntityClass::c_class},
      {&Entity::c_class, &BaseTask::c_class, 9, &XEntityClass::c_class},
      {&TimerService::c_class, &Service::c_class, 10, &XServiceClass::c_class},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pClass->GetName());
    EXPECT_EQ(c.m_pClass->GetBase(), c.m_pBase);
    EXPECT_EQ((uint32_t)c.m_pClass->GetCategory(), c.m_category);
    EXPECT_EQ(c.m_pClass->GetClass(), c.m_pClassObjectClass);
    // Class objects are not counted.
    EXPECT_EQ(c.m_pClass->AddRef(), 1u);
    EXPECT_EQ(c.m_pClass->Release(), 1u);
  }
  for (ZymClass* c : {&XServiceClass::c_class, &XLogicEntityClass::c_class, &XEntityClass::c_class}) {
    EXPECT_EQ((uint32_t)c->GetCategory(), 4u);
    EXPECT_EQ(c->GetBase(), c);
    EXPECT_EQ(c->GetFactory(), nullptr);
  }
  // The class object answers its publisher interfaces through its map.
  void* p = nullptr;
  ASSERT_EQ(Service::c_class.QueryInterface(IID_IXPublisher, &p), ZYM_OK);
  EXPECT_EQ(p, static_cast<IXPublisher*>(&Service::c_class));
  EXPECT_EQ(Service::c_class.QueryInterface(IID_IXSerializable, &p), ZYM_E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
}

// --- Observers ----------------------------------------------------------------------

class Observed : public ::testing::Test {
 protected:
  void SetUp() override {
    g_trace.clear();
    m_pSubject = ZymCreate<TestEntity>("subject");
    m_pA = ZymCreate<TestEntity>("A");
    m_pB = ZymCreate<TestEntity>("B");
  }
  ZymPtr<TestEntity> m_pSubject, m_pA, m_pB;
};

TEST_F(Observed, MostRecentObserverFirst) {
  ObserverHandle ha, hb;
  EXPECT_EQ(m_pSubject->AddObserver(m_pA, &ha, 1, nullptr), ZYM_OK);
  EXPECT_EQ(m_pSubject->AddObserver(m_pB, &hb, 2, nullptr), ZYM_OK);
  EXPECT_EQ(m_pSubject->GetFirstObserver(), &hb);
  EXPECT_EQ(ha.m_uTag, 1u);
  TestMessage msg;
  // Without a handler the observer's HandleMessage is called.
  EXPECT_EQ(m_pSubject->SendNotifyMessage(&msg), ZYM_OK);
  EXPECT_EQ(g_trace, std::vector<std::string>({"B:M1000", "A:M1000"}));
}

TEST_F(Observed, ANegativeHandlerStopsTheNotification) {
  ObserverHandle ha, hb;
  m_pSubject->AddObserver(m_pA, &ha, 0, nullptr);
  m_pSubject->AddObserver(m_pB, &hb, 0, nullptr);
  m_pB->m_script.m_message = [](BaseTask*, const Message*) { return ZYM_E_NOTIMPL; };
  TestMessage msg;
  EXPECT_EQ(m_pSubject->SendNotifyMessage(&msg), ZYM_E_NOTIMPL);
  EXPECT_EQ(g_trace, std::vector<std::string>({"B:M1000"}));
  // Positive results go on; the last result is returned.
  g_trace.clear();
  m_pB->m_script.m_message = [](BaseTask*, const Message*) { return 3; };
  m_pA->m_script.m_message = [](BaseTask*, const Message*) { return 5; };
  EXPECT_EQ(m_pSubject->SendNotifyMessage(&msg), 5);
  EXPECT_EQ(g_trace.size(), 2u);
}

TEST_F(Observed, NoObserversGiveZero) {
  TestMessage msg;
  EXPECT_EQ(m_pSubject->SendNotifyMessage(&msg), ZYM_OK);
}

// A handler other than HandleMessage, reached through the member pointer.
class CountingEntity : public TestEntity {
 public:
  using TestEntity::TestEntity;
  ZRESULT Count(const Message*) {
    ++m_count;
    return ZYM_OK;
  }
  int m_count = 0;
};

TEST_F(Observed, ExplicitHandlers) {
  CountingEntity counter("counter");
  ObserverHandle h;
  m_pSubject->AddObserver(&counter, &h, 0, static_cast<TaskMessageHandler>(&CountingEntity::Count));
  TestMessage msg;
  m_pSubject->SendNotifyMessage(&msg);
  m_pSubject->SendNotifyMessage(&msg);
  EXPECT_EQ(counter.m_count, 2);
  EXPECT_TRUE(g_trace.empty());
  h.Detach();
}

TEST_F(Observed, DetachAnywhereAndTwice) {
  ObserverHandle ha, hb, hc;
  m_pSubject->AddObserver(m_pA, &ha, 0, nullptr);
  m_pSubject->AddObserver(m_pB, &hb, 0, nullptr);
  m_pSubject->AddObserver(m_pA, &hc, 0, nullptr);
  // Middle, then head, then the last one.
  hb.Detach();
  EXPECT_FALSE(hb.IsAttached());
  EXPECT_EQ(hb.m_pObserver, nullptr);
  hb.Detach();
  TestMessage msg;
  m_pSubject->SendNotifyMessage(&msg);
  EXPECT_EQ(g_trace, std::vector<std::string>({"A:M1000", "A:M1000"}));
  hc.Detach();
  EXPECT_EQ(m_pSubject->GetFirstObserver(), &ha);
  EXPECT_EQ(ha.m_pPrev, nullptr);
  ha.Detach();
  EXPECT_EQ(m_pSubject->GetFirstObserver(), nullptr);
  // A detached handle can be attached again.
  EXPECT_EQ(m_pSubject->AddObserver(m_pB, &hb, 0, nullptr), ZYM_OK);
  hb.Detach();
}

TEST_F(Observed, AttachingAHandleTwiceStops) {
  ObserverHandle h;
  m_pSubject->AddObserver(m_pA, &h, 0, nullptr);
  EXPECT_DEATH(m_pSubject->AddObserver(m_pB, &h, 0, nullptr), "Assertion failed");
  h.Detach();
}

TEST_F(Observed, DestroyingTheObservedTaskDetachesItsHandles) {
  ObserverHandle ha, hb;
  m_pSubject->AddObserver(m_pA, &ha, 0, nullptr);
  m_pSubject->AddObserver(m_pB, &hb, 0, nullptr);
  m_pSubject = nullptr;
  EXPECT_FALSE(ha.IsAttached());
  EXPECT_FALSE(hb.IsAttached());
  EXPECT_EQ(ha.m_pNext, nullptr);
}

}  // namespace
