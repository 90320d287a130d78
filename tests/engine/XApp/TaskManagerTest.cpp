// The task manager: ids and slots, the timed and per-frame passes in both
// modes, pause, removal, message delivery and the engine settings.
#include <gtest/gtest.h>
#include <memory>

#include "TestTasks.h"
#include "XApp/SSRandom.h"
#include "XApp/TaskBirthMessage.h"
#include "XApp/TaskManager.h"
#include "XApp/XAppUnit.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymLogging.h"

// A task class of the entity category that derives from none of the three
// task kinds.
ZYM_DECLARE_CLASS(TestKindlessTask);
class TestKindlessTask : public BaseTask {
  ZYM_CLASS(TestKindlessTask);
};
// The category gives the task an entity slot while its kind stays none, so it can be added to the
// unquantised manager, but sending it a message stops the program.
ZYM_DEFINE_CLASS(TestKindlessTask, BaseTask, XApp, kCategory_Entity, 0xB0000031, 0x0001, 0x0001, 0x0001,
                 0x000000000031);
ZYM_INTERFACE_MAP(TestKindlessTask, ZYM_INTERFACE(IXSerializable));

namespace {

using Fn = std::function<int32_t(BaseTask*, uint32_t)>;

// The answer of an update drives the schedule: a positive number is the delay to the next due
// time, 0 keeps a task in the per-frame list, and -1 ends its updates.
Fn Every(int32_t n) {
  return [n](BaseTask*, uint32_t) { return n; };
}
// Answers the values in turn, then the last one for ever.
Fn Sequence(std::vector<int32_t> values) {
  // The position is shared because std::function copies its callable; copies then go on from the
  // same place. The list must not be empty, or size() - 1 wraps and the access is out of range.
  auto next = std::make_shared<size_t>(0);
  return [values, next](BaseTask*, uint32_t) {
    int32_t v = values[*next < values.size() ? *next : values.size() - 1];
    ++*next;
    return v;
  };
}

// Tasks are timed unless the caller asks for per-frame updates; the two flags can also be
// combined.
template <class T>
T* NewTask(const char* name, uint32_t updateType = BaseTask::kUpdateTimed) {
  return ZymCreate<T>(name, updateType);
}

// Returns the task so that its script can be set in the same statement. The script is therefore in
// place only after the birth, but still before the first update, which needs a call of the
// manager's Update.
template <class T>
T* Add(TaskManager* m, T* task, uint32_t parent = TaskManager::kRootTaskId) {
  m->AddTask(task, parent);
  return task;
}

// The trace without birth and death lines.
std::vector<std::string> Calls() {
  // Keeps updates and messages in their order, so a scenario can list its calls without the births
  // that every added task puts into the trace.
  std::vector<std::string> out;
  for (const std::string& s : g_trace)
    if (s.find(":birth") == std::string::npos && s.find(":death") == std::string::npos) out.push_back(s);
  return out;
}

class TaskManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_trace.clear();
    m_pManager = MakeTaskManager(true);
  }
  // Only one manager may exist at a time, so this one has to go before the next test makes its
  // own.
  void TearDown() override { m_pManager = nullptr; }
  TaskManager* M() { return m_pManager.Get(); }
  void Run(uint32_t time) { M()->Update(time); }

  ZymPtr<TaskManager> m_pManager;
};

// --- Scheduling scenarios ----------------------------------------------------

struct Scenario {
  // One row of the table: m_setup fills a fresh manager, then Update is called with each
  // application time of m_updates. The expected lines read name, call and time: L is a timed
  // update, G a per-frame one and U the single Update of the quantised mode.
  const char* m_pName;
  bool m_bUnquantised;
  std::function<void(TaskManager*)> m_setup;
  std::vector<uint32_t> m_updates;
  std::vector<std::string> m_expected;
};

std::vector<Scenario> Scenarios() {
  std::vector<Scenario> s;
  s.push_back({"late task catches up at its exact due times",
               true,
               [](TaskManager* m) {
                 // Set before the task is added, so its first due time is 100. Update(150) then
                 // runs it at 100, 116, 132 and 148; 163 is one short of the next due time, and
                 // 164 is just enough. The task is given its due time, not the application time.
                 m->SetTime(100);
                 Add(m, NewTask<TestLogicEntity>("A"))->m_script.m_logic = Every(16);
               },
               {150, 163, 164},
               {"A:L@100", "A:L@116", "A:L@132", "A:L@148", "A:L@164"}});
  s.push_back({"equal due times: services, logic entities, entities, each in queue order",
               true,
               [](TaskManager* m) {
                 // Added in the opposite order of the categories, so the trace shows that the
                 // category decides and not the order of adding. A task without a script runs once
                 // and leaves, hence nothing at 50.
                 Add(m, NewTask<TestEntity>("E"));
                 Add(m, NewTask<TestLogicEntity>("L"));
                 Add(m, NewTask<TestService>("S1"));
                 Add(m, NewTask<TestService>("S2"));
               },
               {0, 50},
               {"S1:L@0", "S2:L@0", "L:L@0", "E:L@0"}});
  s.push_back({"categories interleave by due time",
               true,
               [](TaskManager* m) {
                 // S is due at 0, 10 and 20 and E at 0, 7, 14 and 21. They tie only at 0, where
                 // the service goes first. An update due exactly at the application time still
                 // runs.
                 Add(m, NewTask<TestService>("S"))->m_script.m_logic = Every(10);
                 Add(m, NewTask<TestEntity>("E"))->m_script.m_logic = Every(7);
               },
               {21},
               {"S:L@0", "E:L@0", "E:L@7", "S:L@10", "E:L@14", "S:L@20", "E:L@21"}});
  s.push_back({"a task answering -1 leaves the queue",
               true,
               [](TaskManager* m) {
                 // The last 5 would queue the task again if it were ever asked; the trace ends at
                 // A:L@5, so -1 is final.
                 Add(m, NewTask<TestLogicEntity>("A"))->m_script.m_logic = Sequence({5, -1, 5});
               },
               {0, 100, 200},
               {"A:L@0", "A:L@5"}});
  s.push_back({"a child added during a timed update runs in the same pass",
               true,
               [](TaskManager* m) {
                 // The child is born at logic time 16 and is due at once. At 32 the parent still
                 // goes first, as it was queued for 32 before the child had run.
                 TestLogicEntity* p = Add(m, NewTask<TestLogicEntity>("P"));
                 p->m_script.m_logic = [m](BaseTask* self, uint32_t t) {
                   if (t == 16) Add(m, NewTask<TestLogicEntity>("C"), self->GetTaskId())->m_script.m_logic = Every(16);
                   return 16;
                 };
               },
               {40},
               {"P:L@0", "P:L@16", "C:L@16", "P:L@32", "C:L@32"}});
  s.push_back({"per-frame updates get the application time until they answer -1",
               true,
               [](TaskManager* m) {
                 // The answer -1 comes in the third frame, at 20, so the frame at 30 calls nobody.
                 Add(m, NewTask<TestEntity>("E", BaseTask::kUpdatePerFrame))->m_script.m_graphic = Sequence({0, 0, -1});
               },
               {5, 9, 20, 30},
               {"E:G@5", "E:G@9", "E:G@20"}});
  s.push_back({"a stale per-frame entry is replaced by the last one, which runs next",
               true,
               [](TaskManager* m) {
                 // Removing A leaves its entry in the per-frame list. When the pass meets the
                 // entry, C moves from the end into its place, so C runs before B.
                 TestEntity* a = Add(m, NewTask<TestEntity>("A", BaseTask::kUpdatePerFrame));
                 Add(m, NewTask<TestEntity>("B", BaseTask::kUpdatePerFrame))->m_script.m_graphic = Every(0);
                 Add(m, NewTask<TestEntity>("C", BaseTask::kUpdatePerFrame))->m_script.m_graphic = Every(0);
                 m->GetTaskTree()->RemoveTask(a->GetTaskId());
               },
               {1},
               {"C:G@1", "B:G@1"}});
  s.push_back({"a per-frame task that leaves is replaced by the last one, which runs next",
               true,
               [](TaskManager* m) {
                 // Here the entry is given up during the pass itself: A runs, answers -1, and C
                 // takes its place and runs next. The new order, C before B, stays for the
                 // following frame.
                 Add(m, NewTask<TestEntity>("A", BaseTask::kUpdatePerFrame))->m_script.m_graphic = Every(-1);
                 Add(m, NewTask<TestEntity>("B", BaseTask::kUpdatePerFrame))->m_script.m_graphic = Every(0);
                 Add(m, NewTask<TestEntity>("C", BaseTask::kUpdatePerFrame))->m_script.m_graphic = Every(0);
               },
               {1, 2},
               {"A:G@1", "C:G@1", "B:G@1", "C:G@2", "B:G@2"}});
  s.push_back(
      {"a task added during a per-frame pass is updated in that pass",
       true,
       [](TaskManager* m) {
         // The pass goes on to the current end of the list, so an entry appended while it runs is
         // still reached. The child is added only at time 5, so the next frame shows each task
         // once.
         TestEntity* e = Add(m, NewTask<TestEntity>("E", BaseTask::kUpdatePerFrame));
         e->m_script.m_graphic = [m](BaseTask* self, uint32_t t) {
           if (t == 5)
             Add(m, NewTask<TestEntity>("F", BaseTask::kUpdatePerFrame), self->GetTaskId())->m_script.m_graphic =
                 Every(0);
           return 0;
         };
       },
       {5, 6},
       {"E:G@5", "F:G@5", "E:G@6", "F:G@6"}});
  s.push_back({"timed updates run before the per-frame updates of a frame",
               true,
               [](TaskManager* m) {
                 // With both flags the service is in the timed queue and in the per-frame list at
                 // once, and each pass calls its own script function.
                 TestService* t = Add(m, NewTask<TestService>("S", BaseTask::kUpdateTimed | BaseTask::kUpdatePerFrame));
                 t->m_script.m_logic = Every(10);
                 t->m_script.m_graphic = Every(0);
               },
               {0, 10},
               {"S:L@0", "S:G@0", "S:L@10", "S:G@10"}});
  s.push_back({"quantised: equal due times run in class-name order, then creation order",
               false,
               [](TaskManager* m) {
                 // Created as s2, s1, a but added as a, s1, s2, so the order of adding cannot
                 // explain the trace. TestService sorts before TestServiceAlpha, and within the
                 // same class s2 was created first.
                 TestService* s2 = NewTask<TestService>("s2");
                 TestService* s1 = NewTask<TestService>("s1");
                 TestServiceAlpha* a = NewTask<TestServiceAlpha>("a");
                 for (TaskScript* p : {&s2->m_script, &s1->m_script, &a->m_script}) p->m_update = Every(-1);
                 Add(m, a);
                 Add(m, s1);
                 Add(m, s2);
               },
               {0},
               {"s2:U@0", "s1:U@0", "a:U@0"}});
  // At time 0 the timed call answers 0, the task moves over, and the per-frame pass of the same
  // update calls it again at 0. Application time 10 is then rounded up to 33.
  s.push_back({"quantised: a timed Update answering 0 moves to the per-frame list",
               false,
               [](TaskManager* m) { Add(m, NewTask<TestService>("S"))->m_script.m_update = Every(0); },
               {0, 10},
               {"S:U@0", "S:U@0", "S:U@33"}});
  s.push_back({"quantised: a per-frame Update answering n is queued at the frame time + n",
               false,
               [](TaskManager* m) {
                 // Application time 1 is rounded up to 33, and the answer 50 makes the task due at
                 // 33 + 50 = 83. It is given exactly that time, although no Update call has it.
                 Add(m, NewTask<TestEntity>("E"))->m_script.m_update = Sequence({50, -1});
               },
               {1, 80, 90},
               {"E:U@33", "E:U@83"}});
  return s;
}

TEST(TaskManagerScheduling, ScenarioTable) {
  for (const Scenario& sc : Scenarios()) {
    SCOPED_TRACE(sc.m_pName);
    g_trace.clear();
    // Each scenario gets its own manager, and the old one is dropped at the end of the loop body,
    // since two may not exist together. No state passes from one row to the next.
    ZymPtr<TaskManager> m = MakeTaskManager(sc.m_bUnquantised);
    sc.m_setup(m.Get());
    for (uint32_t t : sc.m_updates) m->Update(t);
    EXPECT_EQ(Calls(), sc.m_expected);
    m = nullptr;
  }
}

// Guards against drift: the next due time is 148 + 16 = 164, not 150 + 16 = 166. The logic time
// keeps the due time of the last run while the frame time is the application time.
TEST_F(TaskManagerTest, NextDueTimeFollowsThePreviousDueTime) {
  M()->SetTime(100);
  Add(M(), NewTask<TestLogicEntity>("A"))->m_script.m_logic = Every(16);
  Run(150);
  // The last run was at 148, the logic time is that due time.
  EXPECT_EQ(M()->GetLogicTime(), 148u);
  const auto& q = M()->GetTaskTree()->GetScheduleState(TaskManager::TaskTree::kTaskCategoryLogicEntity).m_Queue;
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q.top().m_uDueTime, 164u);
  EXPECT_EQ(M()->GetFrameTime(), 150u);
}

// A timed entity alone does not hold the logic time back, so it goes to 30. The service is born at
// that time, runs at 30 and is queued for 130; from then on the logic time is the due time of the
// last run.
TEST_F(TaskManagerTest, LogicTimeFollowsTheApplicationWithoutTimedServicesOrLogicEntities) {
  Add(M(), NewTask<TestEntity>("E"))->m_script.m_logic = Every(100);
  Run(30);
  EXPECT_EQ(M()->GetLogicTime(), 30u);
  Add(M(), NewTask<TestService>("S"))->m_script.m_logic = Every(100);
  Run(60);
  // The service ran at 30 (its birth's logic time) and is queued again.
  EXPECT_EQ(M()->GetLogicTime(), 30u);
}

// The frame time is the next multiple of 33, and an exact multiple stays as it is: 33 gives 33, 34
// gives 66, and 100 gives 132. One manager takes all the cases, so their times must not go back.
TEST(TaskManagerQuantised, PerFrameTimeIsRoundedUpTo33) {
  struct Case {
    uint32_t m_app, m_frame;
  } cases[] = {{0, 0}, {1, 33}, {33, 33}, {34, 66}, {66, 66}, {100, 132}};
  ZymPtr<TaskManager> m = MakeTaskManager(false);
  for (const Case& c : cases) {
    uint32_t t = c.m_app;
    m->Update(t);
    EXPECT_EQ(m->GetFrameTime(), c.m_frame) << c.m_app;
  }
}

TEST(TaskManagerQuantised, SchedulerEntryOrder) {
  ZymPtr<TaskManager> m = MakeTaskManager(false);
  TestService* first = NewTask<TestService>("first");
  TestService* second = NewTask<TestService>("second");
  TestServiceAlpha* alpha = NewTask<TestServiceAlpha>("alpha");
  // Added against the order of creation, so idSecond is lower than idFirst. The comparisons below
  // then show that creation and not the id breaks a tie.
  uint32_t idSecond = m->AddTask(second, TaskManager::kRootTaskId);
  uint32_t idFirst = m->AddTask(first, TaskManager::kRootTaskId);
  uint32_t idAlpha = m->AddTask(alpha, TaskManager::kRootTaskId);
  uint32_t stale = m->AddTask(NewTask<TestService>("gone"), TaskManager::kRootTaskId);
  // The removed id no longer leads to a task, so its entry has neither a class name nor a creation
  // order to compare. With equal due times such an entry must come last; an earlier due time still
  // puts it first.
  m->GetTaskTree()->RemoveTask(stale);
  using E = TaskManager::SchedulerEntry;
  // Earlier due times first whatever the tasks.
  EXPECT_TRUE((E{idAlpha, 5} < E{idFirst, 6}));
  EXPECT_TRUE((E{stale, 5} < E{idFirst, 6}));
  // Equal due times: class names, then creation order.
  EXPECT_TRUE((E{idFirst, 9} < E{idAlpha, 9}));
  EXPECT_FALSE((E{idAlpha, 9} < E{idFirst, 9}));
  EXPECT_TRUE((E{idFirst, 9} < E{idSecond, 9}));
  EXPECT_FALSE((E{idSecond, 9} < E{idFirst, 9}));
  EXPECT_FALSE((E{idFirst, 9} < E{idFirst, 9}));
  // Live entries before stale ones; two stale ones are equal.
  EXPECT_TRUE((E{idAlpha, 9} < E{stale, 9}));
  EXPECT_FALSE((E{stale, 9} < E{idAlpha, 9}));
  // The order must be strict, so an entry is not less than itself or than an equal one. A sorted
  // queue relies on that.
  EXPECT_FALSE((E{stale, 9} < E{stale, 9}));
}

// m_phases holds the phases that the script has seen. After its birth each task has one: 32 for a
// service, 8 for a logic entity and 16 for an entity.
TEST(TaskManagerQuantised, BirthPhaseFollowsTheTaskKind) {
  ZymPtr<TaskManager> m = MakeTaskManager(false);
  TestService* s = Add(m.Get(), NewTask<TestService>("S"));
  TestLogicEntity* l = Add(m.Get(), NewTask<TestLogicEntity>("L"));
  TestEntity* e = Add(m.Get(), NewTask<TestEntity>("E"));
  EXPECT_EQ(s->m_script.m_phases, std::vector<uint32_t>({32}));
  EXPECT_EQ(l->m_script.m_phases, std::vector<uint32_t>({8}));
  EXPECT_EQ(e->m_script.m_phases, std::vector<uint32_t>({16}));
  // The phase before the birth comes back.
  EXPECT_EQ(m->GetPhase(), 1u);
  EXPECT_EQ(TaskManager::g_TaskManagerUpdateTypeShadow, 1u);
}

TEST_F(TaskManagerTest, UnquantisedBirthKeepsThePhase) {
  // In the unquantised mode the birth runs in the phase of the caller, here the idle phase 1
  // instead of 16.
  TestEntity* e = Add(M(), NewTask<TestEntity>("E"));
  EXPECT_EQ(e->m_script.m_phases, std::vector<uint32_t>({1}));
}

// The timed script reads the global copy and the per-frame script asks the manager, so both ways
// of reading the phase are used. One update calls each once: 2 for the timed pass, then 4, and 1
// again afterwards.
TEST_F(TaskManagerTest, PhasesDuringThePasses) {
  std::vector<uint32_t> seen;
  TestService* s = Add(M(), NewTask<TestService>("S", BaseTask::kUpdateTimed | BaseTask::kUpdatePerFrame));
  s->m_script.m_logic = [&](BaseTask*, uint32_t) {
    seen.push_back(TaskManager::g_TaskManagerUpdateTypeShadow);
    return 10;
  };
  s->m_script.m_graphic = [&](BaseTask*, uint32_t) {
    seen.push_back(M()->GetPhase());
    return 0;
  };
  Run(0);
  EXPECT_EQ(seen, std::vector<uint32_t>({2, 4}));
  EXPECT_EQ(M()->GetPhase(), 1u);
}

// --- Pause --------------------------------------------------------------------

TEST_F(TaskManagerTest, PauseStopsTimedUpdatesAndUnpauseRetimesThemToThePausedTime) {
  Add(M(), NewTask<TestLogicEntity>("A"))->m_script.m_logic = Every(100);
  Add(M(), NewTask<TestEntity>("F", BaseTask::kUpdatePerFrame))->m_script.m_graphic = Every(0);
  Run(0);
  Run(100);
  EXPECT_EQ(M()->GetLogicTime(), 100u);
  // Pausing is only a request: the paused time is taken at once from the logic time, 100, but the
  // state changes within the next update. A is queued for 200 here, so it is not due at 150, and
  // at 500 the pause holds it back. The per-frame task goes on.
  M()->Pause();
  EXPECT_EQ(M()->GetPausedTime(), 100u);
  EXPECT_FALSE(M()->IsPaused());
  g_trace.clear();
  // The request takes effect after this update's timed pass.
  Run(150);
  EXPECT_TRUE(M()->IsPaused());
  Run(500);
  EXPECT_EQ(Calls(), std::vector<std::string>({"F:G@150", "F:G@500"}));

  g_trace.clear();
  // Unpausing waits for the next update as well. That update still runs only the per-frame task,
  // and moves A from 200 back to the paused time 100.
  M()->Unpause();
  Run(600);
  EXPECT_FALSE(M()->IsPaused());
  EXPECT_EQ(M()->GetPausedTime(), 0u);
  // Every queued update is due at the paused time again.
  EXPECT_EQ(M()->GetLogicTime(), 100u);
  const auto& q = M()->GetTaskTree()->GetScheduleState(TaskManager::TaskTree::kTaskCategoryLogicEntity).m_Queue;
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q.top().m_uDueTime, 100u);
  // A catches up from 100 in steps of 100, six runs up to 600, before the per-frame call of this
  // update.
  Run(650);
  EXPECT_EQ(Calls(), std::vector<std::string>(
                         {"F:G@600", "A:L@100", "A:L@200", "A:L@300", "A:L@400", "A:L@500", "A:L@600", "F:G@650"}));
}

TEST_F(TaskManagerTest, ResetTimeKeepsQueueOrderAndNeverDueEntries) {
  TestService* a = Add(M(), NewTask<TestService>("A"));
  a->m_script.m_logic = Sequence({30, -1});
  TestService* b = Add(M(), NewTask<TestService>("B"));
  b->m_script.m_logic = Sequence({10, -1});
  // The first answer makes it due at 5. The second is 0xFFFFFFFA, which as a signed number is -6
  // and so does not count as -1; added to 5 it gives 0xFFFFFFFF, the due time that never comes.
  TestService* never = Add(M(), NewTask<TestService>("N"));
  // From 5 on due at 0xFFFFFFFF: never chosen, and kept there by a reset.
  never->m_script.m_logic = Sequence({5, (int32_t)(0xFFFFFFFFu - 5)});
  Run(0);
  Run(5);
  EXPECT_EQ(Calls(), std::vector<std::string>({"A:L@0", "B:L@0", "N:L@0", "N:L@5"}));
  g_trace.clear();
  // At this point B is due at 10 and A at 30, although A was added first. The reset gives both the
  // same due time, so only their old order in the queue can put B first.
  M()->SetTime(1000);
  EXPECT_EQ(M()->GetLogicTime(), 1000u);
  EXPECT_EQ(M()->GetFrameTime(), 1000u);
  Run(1000);
  // B was due before A; both now due at 1000, in their old order.
  EXPECT_EQ(Calls(), std::vector<std::string>({"B:L@1000", "A:L@1000"}));
  g_trace.clear();
  // Even when the application time equals the due time 0xFFFFFFFF the entry is not run, and it
  // stays in the queue.
  Run(0xFFFFFFFFu);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(M()->GetTaskTree()->GetScheduleState(TaskManager::TaskTree::kTaskCategoryService).m_Queue.size(), 1u);
}

// --- Ids, slots and removal -----------------------------------------------------

TEST_F(TaskManagerTest, IdsCarrySlotAndGeneration) {
  // The low bits of an id are the slot and the bits above them the generation, which goes up by
  // 0x1000 at a time. With the default settings services start at slot 1, logic entities at 33 and
  // entities at 161.
  TestService* s = NewTask<TestService>("S");
  EXPECT_EQ(s->GetTaskId(), BaseTask::kNoTask);
  uint32_t id = M()->AddTask(s, TaskManager::kRootTaskId);
  // A fresh slot starts at generation 0: its first id is its slot index.
  EXPECT_EQ(id, 1u);
  EXPECT_EQ(s->GetTaskId(), id);
  uint32_t l = M()->AddTask(NewTask<TestLogicEntity>("L"), TaskManager::kRootTaskId);
  uint32_t e = M()->AddTask(NewTask<TestEntity>("E"), TaskManager::kRootTaskId);
  EXPECT_EQ(l, 33u);
  EXPECT_EQ(e, 161u);

  M()->GetTaskTree()->RemoveTask(id);
  // The task loses its id at once, but the object lives until the next update ends, so reading it
  // here is still allowed. After reuse of slot 1 the id is 0x1001.
  EXPECT_EQ(s->GetTaskId(), BaseTask::kNoTask);
  uint32_t again = M()->AddTask(NewTask<TestService>("T"), TaskManager::kRootTaskId);
  // The freed slot comes back first, one generation on.
  EXPECT_EQ(again, id + 0x1000);
}

TEST_F(TaskManagerTest, StaleIdsAreRefused) {
  TestService* s = Add(M(), NewTask<TestService>("S"));
  uint32_t old = s->GetTaskId();
  M()->GetTaskTree()->RemoveTask(old);
  Run(0);
  TestService* t = Add(M(), NewTask<TestService>("T"));
  // The rest means something only if both tasks share a slot and differ in generation alone: the
  // old id is 1 and the new one 0x1001.
  ASSERT_EQ(t->GetTaskId() & TaskManager::kSlotMask, old & TaskManager::kSlotMask);
  g_trace.clear();

  TestMessage msg;
  EXPECT_EQ(TaskManager::SendMessage(&msg, old, true), ZYM_E_FAIL);
  EXPECT_EQ(TaskManager::SendMessage(&msg, BaseTask::kNoTask, false), ZYM_E_FAIL);
  // A call with a stale id must not touch the task that now lives in the slot. The empty trace
  // shows that T got neither a message nor a death.
  M()->GetTaskTree()->RemoveTask(old);
  M()->KillAllChildren(old);
  M()->GetTaskTree()->RemoveTask(BaseTask::kNoTask);
  EXPECT_TRUE(g_trace.empty());
  EXPECT_EQ(t->GetTaskId() & ~TaskManager::kSlotMask, 0x1000u);
  EXPECT_EQ(M()->GetTaskTree()->GetTask(t->GetTaskId()), t);
  EXPECT_EQ(M()->GetTaskTree()->GetTask(old), nullptr);
  // An id its slot will only hand out later is no task either.
  EXPECT_EQ(M()->GetTaskTree()->GetTask(2), nullptr);
  EXPECT_EQ(TaskManager::SendMessage(&msg, 2, false), ZYM_E_FAIL);
}

// Removal does not search the schedules: the entry due at 10 and the per-frame entry stay behind.
// The next update finds that their ids lead nowhere, drops them and calls nobody.
TEST_F(TaskManagerTest, StaleEntriesAreDropped) {
  TestLogicEntity* a = Add(M(), NewTask<TestLogicEntity>("A"));
  a->m_script.m_logic = Every(10);
  TestEntity* f = Add(M(), NewTask<TestEntity>("F", BaseTask::kUpdatePerFrame));
  f->m_script.m_graphic = Every(0);
  Run(0);
  M()->GetTaskTree()->RemoveTask(a->GetTaskId());
  M()->GetTaskTree()->RemoveTask(f->GetTaskId());
  g_trace.clear();
  Run(50);
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(M()->GetTaskTree()->GetScheduleState(TaskManager::TaskTree::kTaskCategoryLogicEntity).m_Queue.empty());
  EXPECT_TRUE(M()->GetTaskTree()->GetScheduleState(TaskManager::TaskTree::kTaskCategoryEntity).m_PerFrame.empty());
}

TEST_F(TaskManagerTest, RemovalTakesTheSubtreeNewestChildFirstAndReleasesAtTheEndOfTheUpdate) {
  bool destroyed[4] = {};
  TestService* p = Add(M(), NewTask<TestService>("P"));
  TestEntity* c1 = Add(M(), NewTask<TestEntity>("C1"), p->GetTaskId());
  TestEntity* c2 = Add(M(), NewTask<TestEntity>("C2"), p->GetTaskId());
  TestEntity* g = Add(M(), NewTask<TestEntity>("G"), c2->GetTaskId());
  // The flags are locals that the tasks write to when they are destroyed, so the tasks must be
  // gone before the test returns; the checks after the update confirm it.
  p->m_script.m_pDestroyed = &destroyed[0];
  c1->m_script.m_pDestroyed = &destroyed[1];
  c2->m_script.m_pDestroyed = &destroyed[2];
  g->m_script.m_pDestroyed = &destroyed[3];

  // A service removes the subtree from inside its timed update.
  TestService* killer = Add(M(), NewTask<TestService>("K"));
  uint32_t target = p->GetTaskId();
  // The target is captured as an id and not through the pointer. Releasing has to wait for the end
  // of the update, since a task may remove itself or a parent while its own code is still running.
  killer->m_script.m_logic = [&, target](BaseTask*, uint32_t) {
    g_trace.clear();
    M()->GetTaskTree()->RemoveTask(target);
    // Removed, told so at once, but still alive until the update ends.
    EXPECT_EQ(M()->GetTaskTree()->GetDeadCount(), 4u);
    for (bool d : destroyed) EXPECT_FALSE(d);
    return -1;
  };
  Run(0);
  // Each task dies after its children: G goes before its parent C2, C2 before the older C1, and P
  // last.
  EXPECT_EQ(g_trace, std::vector<std::string>({"G:death", "C2:death", "C1:death", "P:death"}));
  for (bool d : destroyed) EXPECT_TRUE(d);
  EXPECT_EQ(M()->GetTaskTree()->GetDeadCount(), 0u);
}

TEST_F(TaskManagerTest, KillAllTasksEmptiesTheTree) {
  bool destroyed = false;
  TestService* p = Add(M(), NewTask<TestService>("P"));
  Add(M(), NewTask<TestEntity>("C"), p->GetTaskId())->m_script.m_pDestroyed = &destroyed;
  Add(M(), NewTask<TestLogicEntity>("L"));
  // Called between updates, this releases the tasks at once, so no Update is needed before the
  // checks.
  M()->KillAllTasks();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(M()->GetTaskTree()->GetDeadCount(), 0u);
  // A first child of 0 means that there is none; task slots start at 1.
  EXPECT_EQ(M()->GetTaskTree()->GetTcb(TaskManager::kRootTaskId)->m_nFirstChild, 0u);
  // The root stays.
  EXPECT_NE(M()->AddTask(NewTask<TestService>("S"), TaskManager::kRootTaskId), BaseTask::kNoTask);
}

TEST_F(TaskManagerTest, ATaskHeldElsewhereOutlivesItsRemoval) {
  uint32_t live = TestService::c_class.GetLiveCount();
  // A second reference beside the manager's. The update drops the manager's reference, so the live
  // count stays one up until keep is cleared.
  ZymPtr<TestService> keep = Add(M(), NewTask<TestService>("S"));
  M()->GetTaskTree()->RemoveTask(keep->GetTaskId());
  Run(0);
  EXPECT_EQ(keep->GetTaskId(), BaseTask::kNoTask);
  EXPECT_EQ(TestService::c_class.GetLiveCount(), live + 1);
  keep = nullptr;
  EXPECT_EQ(TestService::c_class.GetLiveCount(), live);
}

TEST_F(TaskManagerTest, RemovingTheRootDoesNothing) {
  TestService* s = Add(M(), NewTask<TestService>("S"));
  // The request is ignored, and the children of the root keep their ids.
  M()->GetTaskTree()->RemoveTask(TaskManager::kRootTaskId);
  EXPECT_EQ(M()->GetTaskTree()->GetTask(s->GetTaskId()), s);
}

// --- Messages -----------------------------------------------------------------------

TEST_F(TaskManagerTest, MessageDeliveryOrder) {
  // The target comes first, then its direct children from the newest to the oldest. A failure ends
  // the delivery and is returned; otherwise the last receiver's answer is. In the last row C2
  // answers 7, but C1 comes after it and answers 0, so the result is 0.
  struct Case {
    const char* m_pName;
    bool m_bChildren;
    ZRESULT m_targetResult;
    ZRESULT m_middleChildResult;
    std::vector<std::string> m_expected;
    ZRESULT m_result;
  } cases[] = {
      {"target only", false, 0, 0, {"P:M1000"}, 0},
      {"target, then children newest first", true, 0, 0, {"P:M1000", "C3:M1000", "C2:M1000", "C1:M1000"}, 0},
      {"a failing target stops before the children", true, ZYM_E_FAIL, 0, {"P:M1000"}, ZYM_E_FAIL},
      {"a failing child stops the others", true, 0, ZYM_E_NOTIMPL, {"P:M1000", "C3:M1000", "C2:M1000"}, ZYM_E_NOTIMPL},
      {"positive results go on; the last is returned", true, 0, 7, {"P:M1000", "C3:M1000", "C2:M1000", "C1:M1000"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    M()->KillAllTasks();
    TestLogicEntity* p = Add(M(), NewTask<TestLogicEntity>("P"));
    Add(M(), NewTask<TestEntity>("C1"), p->GetTaskId());
    TestEntity* c2 = Add(M(), NewTask<TestEntity>("C2"), p->GetTaskId());
    Add(M(), NewTask<TestEntity>("C3"), p->GetTaskId());
    // Grandchildren are not reached.
    Add(M(), NewTask<TestEntity>("G"), c2->GetTaskId());
    // The results are copied into locals so that the scripts capture values and do not depend on
    // the table row.
    ZRESULT targetResult = c.m_targetResult, middleResult = c.m_middleChildResult;
    p->m_script.m_message = [targetResult](BaseTask*, const Message*) { return targetResult; };
    // Only the test message, type 1000, gets the chosen result; C2 answers ZYM_OK to other types.
    c2->m_script.m_message = [middleResult](BaseTask*, const Message* m) {
      return m->GetType() == 1000 ? middleResult : ZYM_OK;
    };
    g_trace.clear();
    TestMessage msg;
    EXPECT_EQ(BaseTask::SendMessage(&msg, p->GetTaskId(), c.m_bChildren), c.m_result);
    EXPECT_EQ(g_trace, c.m_expected);
  }
}

// The phase depends on the kind of the target: 256 for a service, 64 for a logic entity and 128
// for an entity. It is chosen once for the whole delivery, so the entity under the service sees
// 256 and not 128.
TEST_F(TaskManagerTest, MessagePhaseFollowsTheTargetAndComesBack) {
  TestService* s = Add(M(), NewTask<TestService>("S"));
  TestLogicEntity* l = Add(M(), NewTask<TestLogicEntity>("L"));
  TestEntity* e = Add(M(), NewTask<TestEntity>("E"));
  TestEntity* child = Add(M(), NewTask<TestEntity>("EC"), s->GetTaskId());
  TestMessage msg;
  BaseTask::SendMessage(&msg, s->GetTaskId(), true);
  BaseTask::SendMessage(&msg, l->GetTaskId(), false);
  BaseTask::SendMessage(&msg, e->GetTaskId(), false);
  EXPECT_EQ(s->m_script.m_phases.back(), 256u);
  // Children keep the phase set for the target.
  EXPECT_EQ(child->m_script.m_phases.back(), 256u);
  EXPECT_EQ(l->m_script.m_phases.back(), 64u);
  EXPECT_EQ(e->m_script.m_phases.back(), 128u);
  EXPECT_EQ(M()->GetPhase(), 1u);
  EXPECT_EQ(TaskManager::g_TaskManagerUpdateTypeShadow, 1u);
}

// The kind comes from the class chain and the category from the class's
// component category, both when the task is added; a reused slot takes the
// new task's kind.
TEST_F(TaskManagerTest, KindAndCategoryAreSetWhenTheTaskIsAdded) {
  using Tree = TaskManager::TaskTree;
  struct Case {
    BaseTask* m_pTask;
    uint8_t m_nKind;
    uint8_t m_nCategory;
  };
  // Kept in a variable so that the loop can recognise the task and remember its id for the reuse
  // of the slot.
  BaseTask* pKindless = ZymCreate<TestKindlessTask>();
  const Case cases[] = {
      {NewTask<TestService>("S"), TaskManager::kTaskKindService, Tree::kTaskCategoryService},
      {NewTask<TestLogicEntity>("L"), TaskManager::kTaskKindLogicEntity, Tree::kTaskCategoryLogicEntity},
      {NewTask<TestEntity>("E"), TaskManager::kTaskKindEntity, Tree::kTaskCategoryEntity},
      {NewTask<TestEntityDerived>("D"), TaskManager::kTaskKindEntity, Tree::kTaskCategoryEntity},
      {pKindless, TaskManager::kTaskKindNone, Tree::kTaskCategoryEntity},
  };
  uint32_t kindlessId = 0;
  for (const Case& c : cases) {
    uint32_t id = M()->AddTask(c.m_pTask, TaskManager::kRootTaskId);
    const TaskManager::TaskControlBlock* b = M()->GetTaskTree()->GetTcb(id);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_nKind, c.m_nKind) << c.m_pTask->GetClass()->GetName();
    EXPECT_EQ(b->m_nCategory, c.m_nCategory) << c.m_pTask->GetClass()->GetName();
    if (c.m_pTask == pKindless) kindlessId = id;
  }
  // The entity slot freed here is the next to be handed out. If the block kept the old kind, none,
  // the message below would stop the program instead of arriving in phase 128.
  M()->GetTaskTree()->RemoveTask(kindlessId);
  TestEntity* e = Add(M(), NewTask<TestEntity>("R"));
  ASSERT_EQ(e->GetTaskId() & TaskManager::kSlotMask, kindlessId & TaskManager::kSlotMask);
  EXPECT_EQ(M()->GetTaskTree()->GetTcb(e->GetTaskId())->m_nKind, TaskManager::kTaskKindEntity);
  TestMessage msg;
  EXPECT_EQ(BaseTask::SendMessage(&msg, e->GetTaskId(), false), ZYM_OK);
  EXPECT_EQ(e->m_script.m_phases.back(), 128u);
}

TEST_F(TaskManagerTest, SendingAMessageFromATimedUpdateLeavesTheLogicStreamUsable) {
  TestEntity* e = Add(M(), NewTask<TestEntity>("E"));
  TestLogicEntity* l = Add(M(), NewTask<TestLogicEntity>("L"));
  uint32_t target = e->GetTaskId();
  std::vector<uint32_t> phases;
  l->m_script.m_logic = [&, target](BaseTask*, uint32_t) {
    TestMessage msg;
    // The delivery changes the phase from 2 to 128 for the entity and must set it back to 2 before
    // the logic stream is used.
    BaseTask::SendMessage(&msg, target, false);
    phases.push_back(M()->GetPhase());
    // Would stop the program if the entity's message phase had stayed.
    XApp::SSRLogicalRand();
    return -1;
  };
  Run(0);
  EXPECT_EQ(e->m_script.m_phases.back(), 128u);
  EXPECT_EQ(phases, std::vector<uint32_t>({2}));
}

TEST_F(TaskManagerTest, QueuedMessagesArriveAtTheNextUpdateInOrderBeforeTimedUpdates) {
  TestService* s = Add(M(), NewTask<TestService>("S"));
  TestEntity* e = Add(M(), NewTask<TestEntity>("E"));
  TestEntityDerived* d = Add(M(), NewTask<TestEntityDerived>("D"));
  MessagePool& pool = M()->GetMessagePool();
  TaskManager::TaskTree* tree = M()->GetTaskTree();
  // Uses up the first timed updates of the three tasks, so the traces below hold messages only.
  Run(0);
  g_trace.clear();
  s->m_script.m_logic = Every(-1);
  // Queued during delivery: waits for the update after.
  s->m_script.m_message = [&](BaseTask*, const Message* m) {
    // Posted while the queue is being delivered. The message must not join the running delivery,
    // or a handler that always posts another would keep the update from ending.
    if (m->GetType() == 1001) tree->PostMessage(pool.New<TestMessage>(1003), e->GetTaskId(), false);
    return ZYM_OK;
  };
  ASSERT_EQ(tree->PostMessage(pool.New<TestMessage>(1001), s->GetTaskId(), false), ZYM_OK);
  // The last argument leaves out derived classes, so D gets nothing although its class derives
  // from TestEntity.
  ASSERT_EQ(tree->PostMessageToClassInstances(pool.New<TestMessage>(1002), &TestEntity::c_class, false), ZYM_OK);
  EXPECT_EQ(tree->GetQueuedMessageCount(), 2u);
  EXPECT_TRUE(g_trace.empty());
  Run(10);
  EXPECT_EQ(g_trace, std::vector<std::string>({"S:M1001", "E:M1002"}));
  g_trace.clear();
  Run(20);
  EXPECT_EQ(g_trace, std::vector<std::string>({"E:M1003"}));
  (void)d;
}

TEST_F(TaskManagerTest, ClassMessagesReachDerivedClassesOnRequest) {
  ZymClassManager::InitClass(&TestEntityDerived::c_class);
  TestEntity* e = Add(M(), NewTask<TestEntity>("E"));
  TestEntityDerived* d = Add(M(), NewTask<TestEntityDerived>("D"));
  TaskManager::TaskTree* tree = M()->GetTaskTree();
  g_trace.clear();
  TestMessage msg;
  // Without derived classes only E is reached; with the last argument true, D follows.
  EXPECT_EQ(tree->SendMessageToClassInstances(&msg, &TestEntity::c_class, false), ZYM_OK);
  EXPECT_EQ(g_trace, std::vector<std::string>({"E:M1000"}));
  g_trace.clear();
  EXPECT_EQ(tree->SendMessageToClassInstances(&msg, &TestEntity::c_class, true), ZYM_OK);
  EXPECT_EQ(g_trace, std::vector<std::string>({"E:M1000", "D:M1000"}));
  g_trace.clear();
  // E is reached first and fails, so D is not called and the failure is returned, as with
  // children.
  e->m_script.m_message = [](BaseTask*, const Message*) { return ZYM_E_NOTIMPL; };
  EXPECT_EQ(tree->SendMessageToClassInstances(&msg, &TestEntity::c_class, true), ZYM_E_NOTIMPL);
  EXPECT_EQ(g_trace, std::vector<std::string>({"E:M1000"}));
  (void)d;
}

TEST_F(TaskManagerTest, TheMessageQueueHoldsAtMost1024Entries) {
  TestService* s = Add(M(), NewTask<TestService>("S"));
  TaskManager::TaskTree* tree = M()->GetTaskTree();
  // The same message can be queued many times. It is a local, and the queue is emptied by Run(0)
  // within its lifetime.
  TestMessage msg;
  for (uint32_t i = 0; i < TaskManager::TaskTree::kMaxQueuedMessages; ++i)
    ASSERT_EQ(tree->PostMessage(&msg, s->GetTaskId(), false), ZYM_OK);
  // The queue holds 1024 entries, so post number 1025 is refused with an error and the program
  // goes on. The entries already queued are still delivered.
  EXPECT_EQ(tree->PostMessage(&msg, s->GetTaskId(), false), ZYM_E_FAIL);
  g_trace.clear();
  Run(0);
  EXPECT_EQ(g_trace.size(), 1024u + 1u);  // the messages and the timed update
}

TEST_F(TaskManagerTest, ATimedUpdateAnsweringMinusOneStillGetsMessages) {
  TestLogicEntity* l = Add(M(), NewTask<TestLogicEntity>("L"));
  Run(0);
  // Nothing is due any more, yet the task keeps its id and its place in the tree, which is all
  // that a message needs.
  Run(100);
  TestMessage msg;
  g_trace.clear();
  EXPECT_EQ(BaseTask::SendMessage(&msg, l->GetTaskId(), false), ZYM_OK);
  EXPECT_EQ(g_trace, std::vector<std::string>({"L:M1000"}));
}

// --- Log -------------------------------------------------------------------------------

TEST_F(TaskManagerTest, LogLines) {
  ZymDebugInit();
  testing::internal::CaptureStdout();
  // The births and the first due times are all at 40, which is why every expected line carries
  // that number.
  M()->SetTime(40);
  TestService* s = Add(M(), NewTask<TestService>("S"));
  s->m_script.m_logic = Every(10);
  TestService* gone = Add(M(), NewTask<TestService>("G"));
  Add(M(), NewTask<TestEntity>("E"));
  // Its queue entry stays, so the list of scheduled tasks must report it as gone and not look up a
  // class name.
  M()->GetTaskTree()->RemoveTask(gone->GetTaskId());
  M()->LogScheduledTasks();
  M()->Pause();
  Run(40);
  std::string out = testing::internal::GetCapturedStdout();
  ZymDebugCleanup();
  EXPECT_NE(out.find("TASK Created @ 40 : TestService\r\n"), std::string::npos) << out;
  EXPECT_NE(out.find("TASK Created @ 40 : TestEntity\r\n"), std::string::npos) << out;
  // Each search starts at the previous hit, which checks the order of the lines as well. A failed
  // search gives npos, and a search from npos fails again, so testing the last position covers the
  // whole chain.
  size_t a = out.find("Logging Scheduled Tasks:\n");
  size_t b = out.find("Category = 0\r\n", a);
  size_t c = out.find("\t1\t40\tTestService\r\n", b);
  // Matches only the end of the line, because the entry of the removed task has a stale id.
  size_t d = out.find("\t40\tTask Gone\r\n", c);
  size_t e = out.find("Category = 1\r\n", d);
  size_t f = out.find("Category = 2\r\n", e);
  size_t g = out.find("\t161\t40\tTestEntity\r\n", f);
  size_t h = out.find("Logging of scheduled tasks complete.\n", g);
  EXPECT_NE(a, std::string::npos) << out;
  EXPECT_NE(h, std::string::npos) << out;
  EXPECT_NE(out.find("Paused Time: 40\r\n"), std::string::npos) << out;
}

// --- Settings and capacity -------------------------------------------------------------

TEST(TaskManagerSettings, SlotRangesAndPoolSize) {
  // Services start at slot 1 and the other ranges follow. By default that is 1 + 32 = 33 and 33 +
  // 128 = 161, the second row gives 1 + 64 = 65 and 65 + 128 = 193, and for 100 slots half of them
  // gives 33 + 50 = 83. The lower-case name shows that case does not matter.
  struct Case {
    ConfigVars m_vars;
    uint32_t m_slots, m_firstLogic, m_firstEntity, m_pool;
  } cases[] = {
      {{}, 256, 33, 161, 32768},
      {{{"Core.MaxTasks", "768"},
        {"Core.MessageBufferSize", "16384"},
        {"Core.MaxLogicTasks", "128"},
        {"Core.MaxServiceTasks", "64"}},
       768,
       65,
       193,
       16384},
      // The logic range defaults to half of the slots, read after them.
      {{{"core.maxtasks", "100"}}, 100, 33, 83, 32768},
  };
  for (const Case& c : cases) {
    // Must be alive while the manager is made, because the manager takes its sizes from these
    // settings.
    ScopedConfig config(c.m_vars);
    ZymPtr<TaskManager> m = MakeTaskManager(true);
    TaskManager::TaskTree* tree = m->GetTaskTree();
    EXPECT_EQ(tree->GetSlotCount(), c.m_slots);
    EXPECT_EQ(tree->GetFirstServiceSlot(), 1u);
    EXPECT_EQ(tree->GetFirstLogicSlot(), c.m_firstLogic);
    EXPECT_EQ(tree->GetFirstEntitySlot(), c.m_firstEntity);
    EXPECT_EQ(m->GetMessagePool().GetSize(), c.m_pool);
    // Only the slot bits count here: 0xBABE000 has slot 0 and so leads to the root, whatever its
    // generation bits are.
    EXPECT_EQ(tree->GetTcb(TaskManager::kRootTaskId), tree->GetTcb(0xBABE000));
    EXPECT_NE(tree->GetTcb(TaskManager::kRootTaskId), nullptr);
  }
}

TEST(TaskManagerSettings, EachCategoryHoldsItsRangeLessOne) {
  // The ranges are slots 1 to 3 for services, 4 to 7 for logic entities and 8 to 15 for entities.
  // One slot of each stays unused, so 2, 3 and 7 tasks fit, and the entities get the ids 8 to 14.
  ScopedConfig config(ConfigVars{{"Core.MaxTasks", "16"}, {"Core.MaxLogicTasks", "4"}, {"Core.MaxServiceTasks", "3"}});
  ZymPtr<TaskManager> m = MakeTaskManager(true);
  for (int i = 0; i < 2; ++i) m->AddTask(NewTask<TestService>("S"), TaskManager::kRootTaskId);
  for (int i = 0; i < 3; ++i) m->AddTask(NewTask<TestLogicEntity>("L"), TaskManager::kRootTaskId);
  // Slots 8 to 15 are the entities'.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(m->AddTask(NewTask<TestEntity>("E"), TaskManager::kRootTaskId), 8u + i);
  // Each statement fails in a child process, so the manager here is still full but unharmed for
  // the next one.
  EXPECT_DEATH(m->AddTask(NewTask<TestService>("S"), TaskManager::kRootTaskId), "Assertion failed");
  EXPECT_DEATH(m->AddTask(NewTask<TestLogicEntity>("L"), TaskManager::kRootTaskId), "Assertion failed");
  EXPECT_DEATH(m->AddTask(NewTask<TestEntity>("E"), TaskManager::kRootTaskId), "Assertion failed");
}

TEST(TaskManagerSettings, TheThirtySecondServiceStopsWithTheDefaults) {
  ZymPtr<TaskManager> m = MakeTaskManager(true);
  // The default service range has 32 slots and one stays free, so 31 services fit.
  for (int i = 0; i < 31; ++i) m->AddTask(NewTask<TestService>("S"), TaskManager::kRootTaskId);
  EXPECT_DEATH(m->AddTask(NewTask<TestService>("S"), TaskManager::kRootTaskId), "Assertion failed");
}

// --- Invariants -------------------------------------------------------------------------

using TaskManagerDeathTest = TaskManagerTest;

TEST_F(TaskManagerDeathTest, BrokenInvariantsStop) {
  TestService* s = Add(M(), NewTask<TestService>("S"));
  // Kept from before the removal, so it names a real slot with an outdated generation.
  uint32_t old = s->GetTaskId();
  M()->GetTaskTree()->RemoveTask(old);
  // A stale or missing parent.
  EXPECT_DEATH(M()->AddTask(NewTask<TestService>("X"), old), "Assertion failed");
  EXPECT_DEATH(M()->AddTask(NewTask<TestService>("X"), BaseTask::kNoTask), "Assertion failed");
  // A class of no task kind.
  EXPECT_DEATH(M()->AddTask(ZymCreate<BaseTask>(), TaskManager::kRootTaskId), "Assertion failed");
  // A slot beyond the tree.
  EXPECT_DEATH(M()->GetTaskTree()->GetTcb(0xFFF), "Assertion failed");
  // A second manager.
  EXPECT_DEATH(ZymCreate<TaskManager>(), "Assertion failed");
}

TEST_F(TaskManagerDeathTest, AMessageToATaskOfNoKindStops) {
  // Adding works, as an unquantised birth keeps the phase of the caller. Only a message has to
  // choose a phase by kind, and for none there is no choice.
  uint32_t id = M()->AddTask(ZymCreate<TestKindlessTask>(), TaskManager::kRootTaskId);
  TestMessage msg;
  EXPECT_DEATH(BaseTask::SendMessage(&msg, id, false), "Assertion failed");
}

TEST_F(TaskManagerDeathTest, AnUnquantisedTimedUpdateAnsweringZeroStops) {
  // A delay of 0 would make the task due again at the same time, and the timed pass would never
  // end. Only the quantised mode gives 0 a meaning, a move to the per-frame list.
  Add(M(), NewTask<TestLogicEntity>("A"))->m_script.m_logic = Every(0);
  EXPECT_DEATH(Run(0), "Assertion failed");
}

TEST_F(TaskManagerDeathTest, APerFrameUpdateAnsweringADelayStops) {
  // In the unquantised mode a per-frame update may answer 0 to stay or -1 to leave; a delay such
  // as 16 belongs to timed updates.
  Add(M(), NewTask<TestEntity>("E", BaseTask::kUpdatePerFrame))->m_script.m_graphic = Every(16);
  EXPECT_DEATH(Run(0), "Assertion failed");
}

TEST_F(TaskManagerDeathTest, LogicEntitiesAreNeverUpdatedPerFrame) {
  // Adding the task is accepted; the stop comes when the per-frame pass reaches it.
  Add(M(), NewTask<TestLogicEntity>("L", BaseTask::kUpdatePerFrame))->m_script.m_graphic = Every(0);
  EXPECT_DEATH(Run(0), "Assertion failed");
}

TEST_F(TaskManagerDeathTest, MoreThan256ChildrenInOneFanOutStop) {
  // The defaults leave only 95 entity slots. With 400 slots and 8 for logic entities, the entities
  // start at 1 + 32 + 8 = 41, which leaves ample room for 257 children.
  ScopedConfig config(ConfigVars{{"Core.MaxTasks", "400"}, {"Core.MaxLogicTasks", "8"}});
  // The manager made by the fixture has the default sizes and must be gone first, since a second
  // one beside it would stop the program.
  m_pManager = nullptr;
  m_pManager = MakeTaskManager(true);
  TestService* p = Add(M(), NewTask<TestService>("P"));
  for (int i = 0; i < 256; ++i) Add(M(), NewTask<TestEntity>("C"), p->GetTaskId());
  TestMessage msg;
  g_trace.clear();
  EXPECT_EQ(BaseTask::SendMessage(&msg, p->GetTaskId(), true), ZYM_OK);
  // The target and its 256 children. One more child breaks the limit of a single delivery.
  EXPECT_EQ(g_trace.size(), 257u);
  Add(M(), NewTask<TestEntity>("C"), p->GetTaskId());
  EXPECT_DEATH(BaseTask::SendMessage(&msg, p->GetTaskId(), true), "Assertion failed");
}

TEST(TaskManagerPool, BirthsBeyondThePoolBeforeTheFirstFenceStop) {
  ScopedConfig config(ConfigVars{{"Core.MessageBufferSize", "128"}});
  ZymPtr<TaskManager> m = MakeTaskManager(true);
  // Measures what one birth takes from the pool as the difference of the write position, so the
  // test does not depend on the size of a message.
  uint32_t block = m->GetMessagePool().GetWritePosition();
  m->AddTask(NewTask<TestEntity>("E"), TaskManager::kRootTaskId);
  block = m->GetMessagePool().GetWritePosition() - block;
  ASSERT_GT(block, 0u);
  uint32_t fit = 128 / block;
  // Starts at 1 because the measured birth already takes up one block. After the loop no further
  // block fits into the 128 bytes.
  for (uint32_t i = 1; i < fit; ++i) m->AddTask(NewTask<TestEntity>("E"), TaskManager::kRootTaskId);
  // The next birth would wrap over messages of this frame.
  EXPECT_DEATH(m->AddTask(NewTask<TestEntity>("E"), TaskManager::kRootTaskId), "Assertion failed");
  // After an update's fence, the pool wraps once.
  uint32_t t = 0;
  // The update marks the births of this frame as done with. The next one may then start over at
  // the front, so the write position is exactly one block.
  m->Update(t);
  m->AddTask(NewTask<TestEntity>("E"), TaskManager::kRootTaskId);
  EXPECT_EQ(m->GetMessagePool().GetWritePosition(), block);
}

}  // namespace
