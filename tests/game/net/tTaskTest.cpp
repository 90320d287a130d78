/*
 * Tests the life cycle of network tasks, the handles that hold them and the global list that steps
 * them. A probe task with no work of its own is pushed through its states by the test, and its
 * state word and results are read back from the task and from its handle. Constructing a task
 * enters it in the list; a list pass steps the tasks and drops finished ones. The list and its
 * kill flag outlast a single test, so the fixture initialises them before each test and drains the
 * list afterwards.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "net/hTask.h"
#include "net/result.h"
#include "net/tRealm.h"
#include "net/tTask.h"
#include "net/tasklist.h"

namespace {

using net::tTask;

net::tRealm l_testRealm("net::test");

// A task whose steps the test drives by hand; it records its updates.
class ProbeTask : public tTask {
 public:
  // Returns a bare pointer that holds nothing: the list alone keeps the task, so a closed one is
  // gone after the next pass unless an hTask is wrapped around it. The log and the flag are kept
  // as pointers and must outlive the task.
  static ProbeTask* Make(std::vector<int>* pLog = nullptr, int id = 0, bool* pDestroyed = nullptr) {
    ProbeTask* p = new (std::nothrow) ProbeTask();
    p->m_pLog = pLog;
    p->m_id = id;
    p->m_pDestroyed = pDestroyed;
    return p;
  }
  ~ProbeTask() override {
    if (m_pDestroyed) *m_pDestroyed = true;
  }
  void Update() override {
    if (m_pLog) m_pLog->push_back(m_id);
    // A spawning task makes one more task on its first step.
    if (m_bSpawn && !m_child.IsValid()) m_child = net::hTask(Make(m_pLog, m_id + 10));
  }
  void SetSpawn() { m_bSpawn = true; }
  bool BeginCleanUp(int32_t code) { return BeginCleanUpCommon(l_testRealm, code); }
  void EndCleanUp() { EndCleanUpCommon(l_testRealm); }

 private:
  std::vector<int>* m_pLog = nullptr;
  int m_id = 0;
  bool* m_pDestroyed = nullptr;
  bool m_bSpawn = false;
  // Holds the spawned task, which stays closed and would otherwise be dropped by the list. Once
  // valid, it also stops a second spawn.
  net::hTask m_child;
};

class TaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nettest::InstallHooks();
    // Clears the kill flag that the previous tear-down left set; otherwise new tasks would be
    // killed on their first pass.
    net::tasklist::Init();
  }
  void TearDown() override {
    // Whatever a test left behind is killed and dropped.
    net::tasklist::Kill();
    // A busy task is merely asked to end, so one pass may not be enough. The bound turns a task
    // that never ends into a failed expectation instead of a hang.
    for (int i = 0; i < 16 && net::tasklist::GetCount() != 0; ++i) net::tasklist::Update();
    EXPECT_EQ(net::tasklist::GetCount(), 0u);
  }

  // Outlives the tasks, which the tear-down still steps.
  std::vector<int> m_log;
};

enum Op { kOpen, kKill, kWork, kFail, kSucceed, kBegin, kBeginFail, kEnd, kEndedFailedWithSuccess };

// One scripted run and what it must leave behind. In the state word 0x01 is closed, 0x02 unstable,
// 0x04 is added while opening, 0x10 is a kill request, 0x20 clean-up, 0x40 failed and 0x80 dead,
// so 0xC1 is a task that ended in failure.
struct TransitionCase {
  const char* m_pName;
  std::vector<Op> m_ops;
  int32_t m_failCode;  // the code of kFail and kBeginFail
  uint32_t m_states;   // the word at the end
  int32_t m_pending;   // the stored result at the end
  int32_t m_result;    // GetResult at the end
};

void Apply(ProbeTask& task, Op op, int32_t failCode) {
  switch (op) {
    case kOpen:
      task.Open();
      break;
    case kKill:
      task.Kill();
      break;
    case kWork:
      task.SetStates(tTask::kState_Unstable);
      break;
    case kFail:
      task.SetResult(failCode);
      break;
    case kSucceed:
      task.SetResult(net::kResult_Success);
      break;
    case kBegin:
      task.BeginCleanUp(net::kResult_Success);
      break;
    case kBeginFail:
      task.BeginCleanUp(failCode);
      break;
    case kEnd:
      task.EndCleanUp();
      break;
    // Sets the failed bit over a stored result of 0. GetResult must not report that as success, so
    // it falls back to kResult_Failed.
    case kEndedFailedWithSuccess:
      task.SetResult(net::kResult_Success);
      task.SetStates(tTask::kState_Closed | tTask::kState_Failed | tTask::kState_Dead);
      break;
  }
}

// The first result stored stays until a reopen resets it to kResult_Pending, and GetResult is
// nonzero only once the failed bit is set. For example, open, work, fail with dup, succeed, begin
// and end: dup is stored, neither success replaces it, and the end gives 0xC1 with dup from both
// getters.
TEST_F(TaskTest, TransitionsKeepTheInvariantsAndTheResultRules) {
  const int32_t notFound = net::kResult_NotFound, dup = net::kResult_Duplicate;
  const TransitionCase cases[] = {
      {"created", {}, 0, 0x01, net::kResult_Pending, 0},
      {"opening", {kOpen}, 0, 0x06, net::kResult_Pending, 0},
      {"ended", {kOpen, kWork, kBegin, kEnd}, 0, 0x81, 0, 0},
      {"first failure wins", {kOpen, kWork, kFail, kBeginFail, kEnd}, notFound, 0xC1, notFound, notFound},
      {"a later success does not hide a failure", {kOpen, kWork, kFail, kSucceed, kBegin, kEnd}, dup, 0xC1, dup, dup},
      {"killed while working keeps 0", {kOpen, kWork, kKill, kBeginFail, kEnd}, notFound, 0x81, 0, 0},
      {"kill request while working", {kOpen, kWork, kKill}, 0, 0x12, 0, 0},
      {"cleaning up", {kOpen, kWork, kBegin}, 0, 0x22, 0, 0},
      {"failed with code 0 reports kResult_Failed", {kOpen, kEndedFailedWithSuccess}, 0, 0xC1, 0, net::kResult_Failed},
      {"kill on a closed task ends it", {kKill}, 0, 0x81, net::kResult_Pending, 0},
      {"open on an opening task is an invalid action", {kOpen, kOpen}, 0, 0x12, net::kResult_InvalidAction, 0},
      {"the invalid action survives its clean-up",
       {kOpen, kOpen, kBegin, kEnd},
       0,
       0xC1,
       net::kResult_InvalidAction,
       net::kResult_InvalidAction},
      {"a kill after the end keeps the failure", {kOpen, kWork, kBeginFail, kEnd, kKill}, dup, 0xC1, dup, dup},
      {"a kill during the clean-up leaves it running", {kOpen, kWork, kBeginFail, kKill}, dup, 0x22, dup, 0},
      {"a second clean-up start is ignored", {kOpen, kWork, kBegin, kBeginFail, kEnd}, dup, 0x81, 0, 0},
      {"reopening an ended task starts afresh",
       {kOpen, kWork, kBeginFail, kEnd, kOpen},
       dup,
       0x06,
       net::kResult_Pending,
       0},
  };
  for (const TransitionCase& c : cases) {
    SCOPED_TRACE(c.m_pName);
    ProbeTask* p = ProbeTask::Make();
    ASSERT_TRUE(p);
    net::hTask handle(p);
    for (Op op : c.m_ops) Apply(*p, op, c.m_failCode);
    EXPECT_EQ(p->GetStates(), c.m_states);
    EXPECT_EQ(p->GetPendingResult(), c.m_pending);
    EXPECT_EQ(p->GetResult(), c.m_result);
    EXPECT_EQ(handle.GetResult(), c.m_result);
    EXPECT_EQ(handle.IsBusy(), (c.m_states & tTask::kState_Unstable) != 0);
    // The handle's IsDead follows the closed bit, not the dead bit: a task just created, with
    // state 0x01, already counts as dead.
    EXPECT_EQ(handle.IsDead(), (c.m_states & tTask::kState_Closed) != 0);
    // Leave the task closed so that it may go.
    if (!p->IsInState(tTask::kState_Closed)) p->SetStates(tTask::kState_Closed);
  }
}

// The last word, 0x00, is refused as well, because a task must be in some main state.
TEST_F(TaskTest, BrokenInvariantsHalt) {
  // The state word is checked on every change: two main states at once, a
  // failure while running and a clean-up while closed are refused.
  for (uint32_t states : {0x09u, 0x42u, 0x21u, 0x00u}) {
    SCOPED_TRACE(states);
    // The statement runs in a child process whose stderr is matched, so neither the cleared
    // spooler nor the extra task reaches the tests that follow.
    EXPECT_DEATH(
        {
          net::tDebug::SetSpooler(nullptr);
          ProbeTask::Make()->SetStates(states);
        },
        "PROGRAM HALTED");
  }
}

TEST_F(TaskTest, CleanUpLinesGoThroughTheTaskScope) {
  ProbeTask* p = ProbeTask::Make();
  net::hTask handle(p);
  p->SetDebugName("probe");
  p->Open();
  p->SetStates(tTask::kState_Unstable);
  p->BeginCleanUp(net::kResult_NotFound);
  p->EndCleanUp();
  const std::string& text = nettest::Spooled();
  EXPECT_NE(text.find("probe::BeginCleanUp : info\n"), std::string::npos);
  EXPECT_NE(text.find("starting clean-up (kResult_NotFound)\n"), std::string::npos);
  EXPECT_NE(text.find("probe::EndCleanUp : *** FAILURE ***\n"), std::string::npos);
  EXPECT_NE(text.find("failed with 'kResult_NotFound'\n"), std::string::npos);
}

// The codes have gaps: -999992 lies between two named codes and must still give the unknown name,
// so a lookup cannot treat the range as contiguous.
TEST_F(TaskTest, ResultNames) {
  const std::pair<int32_t, const char*> cases[] = {
      {0, "kResult_Success"},
      {-1000000, "kResult_Failed"},
      {-999995, "kResult_Pending"},
      {-999993, "kResult_InvalidAction"},
      {-999991, "kResult_ServerNotFound"},
      {-999980, "kResult_Account_Elsewhere"},
      {-999992, "<unknown>"},
      {-999988, "<unknown>"},
      {1, "<unknown>"},
  };
  for (const auto& [code, name] : cases) EXPECT_STREQ(net::result::GetName(code), name) << code;
}

// Task 2 spawns task 12 during the first pass. The newcomer goes in front of task 3, which the
// pass has already left behind, so it is first stepped at the head of the second pass.
TEST_F(TaskTest, ListStepsNewestFirstAndSkipsTasksAddedDuringThePass) {
  net::hTask a(ProbeTask::Make(&m_log, 1)), b(ProbeTask::Make(&m_log, 2)), c(ProbeTask::Make(&m_log, 3));
  EXPECT_EQ(net::tasklist::GetCount(), 3u);
  static_cast<ProbeTask*>(b.Get())->SetSpawn();
  net::tasklist::Update();
  EXPECT_EQ(m_log, (std::vector<int>{3, 2, 1}));
  m_log.clear();
  net::tasklist::Update();
  EXPECT_EQ(m_log, (std::vector<int>{12, 3, 2, 1}));
}

TEST_F(TaskTest, ListDropsDeadTasksAndClosedOnesNobodyHolds) {
  bool bHeldDestroyed = false, bFreeDestroyed = false, bDeadDestroyed = false;
  net::hTask held(ProbeTask::Make(nullptr, 1, &bHeldDestroyed));
  ProbeTask::Make(nullptr, 2, &bFreeDestroyed);  // closed, held by the list alone
  net::hTask dead(ProbeTask::Make(nullptr, 3, &bDeadDestroyed));
  dead.Kill();
  net::tasklist::Update();
  // The held closed task stays; the unheld one is destroyed; the dead one
  // leaves the list but lives while its handle does.
  EXPECT_EQ(net::tasklist::GetCount(), 1u);
  EXPECT_FALSE(bHeldDestroyed);
  EXPECT_TRUE(bFreeDestroyed);
  EXPECT_FALSE(bDeadDestroyed);
  EXPECT_TRUE(dead.IsDead());
  // The list let go of this task in the pass above, so the handle is its last holder and releasing
  // it destroys the task at once.
  dead.Done();
  EXPECT_TRUE(bDeadDestroyed);
  // Here the list still holds the task, so it survives until the next pass finds it closed and
  // unheld.
  held.Done();
  EXPECT_FALSE(bHeldDestroyed);
  net::tasklist::Update();
  EXPECT_TRUE(bHeldDestroyed);
  EXPECT_EQ(net::tasklist::GetCount(), 0u);
}

TEST_F(TaskTest, KillFlagKillsEveryTaskOnEachPass) {
  net::hTask working(ProbeTask::Make());
  working.Get()->Open();
  net::tasklist::Kill();
  EXPECT_TRUE(net::tasklist::IsKilling());
  net::tasklist::Update();
  // The opening task is not ended by the kill: it goes from 0x06 to 0x12, still busy but with the
  // request noted.
  EXPECT_EQ(working.Get()->GetStates(), tTask::kState_Unstable | tTask::kState_KillRequest);
  // Its step ends it; the next pass drops it.
  working.Get()->SetStates(tTask::kState_Closed | tTask::kState_Dead);
  net::tasklist::Update();
  EXPECT_EQ(net::tasklist::GetCount(), 0u);
  net::tasklist::Init();
  EXPECT_FALSE(net::tasklist::IsKilling());
}

// An empty handle answers like a closed task without a failure, so code that waits for a task to
// end does not wait on an empty handle.
TEST_F(TaskTest, EmptyTaskHandleIsDeadAndIdle) {
  net::hTask empty;
  EXPECT_FALSE(empty.IsBusy());
  EXPECT_TRUE(empty.IsDead());
  EXPECT_EQ(empty.GetResult(), 0);
  empty.Kill();
  EXPECT_FALSE(empty.IsValid());
}

}  // namespace
