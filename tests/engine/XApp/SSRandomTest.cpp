// The synchronised random streams: their numbers, ranges and phase guards.
#include <gtest/gtest.h>

#include "TestTasks.h"
#include "XApp/SSRandom.h"

namespace {

// Sets the manager's phase (and its global copy) for the scope, as code that
// draws from the logic stream outside an update does.
class PhaseScope {
 public:
  // The old phase is read in the initialiser list, before the body sets the new one. The
  // destructor restores it even when an ASSERT leaves the test early; the manager must outlive the
  // scope.
  PhaseScope(TaskManager* m, uint32_t phase) : m_pManager(m), m_saved(m->GetPhase()) { m->SetPhase(phase); }
  ~PhaseScope() { m_pManager->SetPhase(m_saved); }

 private:
  TaskManager* m_pManager;
  uint32_t m_saved;
};

class SSRandom : public ::testing::Test {
 protected:
  void SetUp() override { m_pManager = MakeTaskManager(true); }
  ZymPtr<TaskManager> m_pManager;
};

TEST_F(SSRandom, MasksAreTheLogicAndGraphicsPhases) {
  // The sums are 330 and 404. The service-message phase, 256, is in both, so a service handling a
  // message may draw from either stream.
  EXPECT_EQ(XApp::g_uLogicalMask, 2u + 8u + 64u + 256u);
  EXPECT_EQ(XApp::g_uGraphicalMask, 4u + 16u + 128u + 256u);
}

TEST_F(SSRandom, TheLogicStreamIsXRandomFromTheSeed) {
  PhaseScope phase(m_pManager.Get(), TaskManager::kPhaseTimedUpdate);
  XApp::SSRCreateLogicalState(12345);
  XRandom reference;
  reference.CreateState(12345);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(XApp::SSRLogicalRand(), reference.GetRandU()) << i;
  // A saved state replays the sequence.
  XRandom::State_t saved = XApp::SSRGetLogicalState();
  uint32_t a = XApp::SSRLogicalRand(), b = XApp::SSRLogicalRand();
  XApp::SSRSetLogicalState(saved);
  EXPECT_EQ(XApp::SSRLogicalRand(), a);
  EXPECT_EQ(XApp::SSRLogicalRand(), b);
}

// The next draw of a generator whose state is set to hand out word 0 = r.
void NextDrawIs(uint32_t r) {
  XRandom::State_t s = {1, 10, {r, 0, 0, 0}};
  XApp::SSRSetLogicalState(s);
}

TEST_F(SSRandom, FloatAndBoundedArithmetic) {
  PhaseScope phase(m_pManager.Get(), TaskManager::kPhaseServiceMessage);
  // For example, 0xFF7FFFFF has the low 24 bits 0x7FFFFF, or 8388606 without the lowest bit; that
  // is just under a half, so a bound of 6 gives 2. 0x00800000 keeps 8388608, just over a half, and
  // gives 3. A bound of 0 gives 0.
  struct Case {
    uint32_t m_r;
    float m_f;       // the low 24 bits but the lowest, over 2^24 - 1
    uint32_t m_n;    // bound
    uint32_t m_int;  // truncated product
  } cases[] = {
      {0x00000000u, 0.0f, 6, 0},
      {0xFFFFFFFFu, 16777214.0f / 16777215.0f, 6, 5},
      {0x00000001u, 0.0f, 100, 0},
      {0x00800000u, 8388608.0f / 16777215.0f, 6, 3},
      {0xFF7FFFFFu, 8388606.0f / 16777215.0f, 6, 2},
      {0xFFFFFFFFu, 16777214.0f / 16777215.0f, 0, 0},
      // Large bounds: single-precision product, 2^32 - 256.
      {0xFFFFFFFFu, 16777214.0f / 16777215.0f, 0xFFFFFFFFu, 0xFFFFFF00u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_r);
    NextDrawIs(c.m_r);
    float f = XApp::SSRLogicalRandFloat();
    EXPECT_EQ(f, c.m_f);
    // Dropping the lowest bit caps the value at 16777214 over 16777215; with that bit the quotient
    // could reach 1 and a bounded draw could equal its bound.
    EXPECT_LT(f, 1.0f);
    // The float draw moved the stream on, so the state is set again before the bounded draw.
    NextDrawIs(c.m_r);
    EXPECT_EQ(XApp::SSRLogicalRandUInt(c.m_n), c.m_int);
  }
}

TEST_F(SSRandom, BoundedDrawsStayInRange) {
  PhaseScope phase(m_pManager.Get(), TaskManager::kPhaseLogicEntityBirth);
  XApp::SSRCreateLogicalState(99);
  int seen[6] = {};
  // An even spread is about 333 of 2000 for each value. The floor of 200 is loose, and the fixed
  // seed gives the same counts on every run.
  for (int i = 0; i < 2000; ++i) {
    uint32_t v = XApp::SSRLogicalRandUInt(6);
    ASSERT_LT(v, 6u);
    ++seen[v];
    float f = XApp::SSRLogicalRandFloat();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
  }
  for (int n : seen) EXPECT_GT(n, 200);
}

TEST_F(SSRandom, GraphicsStreamPhases) {
  // The plain and float draws work in any phase.
  for (uint32_t phase : {1u, 2u, 4u, 64u}) {
    PhaseScope p(m_pManager.Get(), phase);
    XApp::SSRGraphicalRand();
    float f = XApp::SSRGraphicalRandFloat();
    EXPECT_LT(f, 1.0f);
  }
  for (uint32_t phase : {4u, 16u, 128u, 256u}) {
    // Unlike the other two draws, the bounded one is tied to the phases in g_uGraphicalMask.
    PhaseScope p(m_pManager.Get(), phase);
    EXPECT_LT(XApp::SSRGraphicalRandUInt(10), 10u);
  }
  // The graphics stream does not move the logic one.
  PhaseScope p(m_pManager.Get(), 2);
  // Seeding needs a logic phase, hence phase 2 for this part. The seed is set twice, and the
  // graphics draw in between must not change the first logic number.
  XApp::SSRCreateLogicalState(5);
  uint32_t first = XApp::SSRLogicalRand();
  XApp::SSRCreateLogicalState(5);
  XApp::SSRGraphicalRand();
  EXPECT_EQ(XApp::SSRLogicalRand(), first);
}

TEST_F(SSRandom, DrawingInsideTheUpdatePasses) {
  TestLogicEntity* l = ZymCreate<TestLogicEntity>("L");
  TestEntity* e = ZymCreate<TestEntity>("E", BaseTask::kUpdatePerFrame);
  uint32_t drawn = 0;
  // No phase is set by hand here: the manager sets 2 for the timed pass and 4 for the per-frame
  // pass. Each script runs once, as -1 ends its updates, so two draws in range add up to 2.
  l->m_script.m_logic = [&](BaseTask*, uint32_t) {
    drawn += XApp::SSRLogicalRandUInt(3) < 3;
    return -1;
  };
  e->m_script.m_graphic = [&](BaseTask*, uint32_t) {
    drawn += XApp::SSRGraphicalRandUInt(3) < 3;
    return -1;
  };
  m_pManager->AddTask(l, TaskManager::kRootTaskId);
  m_pManager->AddTask(e, TaskManager::kRootTaskId);
  uint32_t t = 0;
  m_pManager->Update(t);
  EXPECT_EQ(drawn, 2u);
}

using SSRandomDeathTest = SSRandom;

TEST_F(SSRandomDeathTest, TheLogicStreamStopsOutsideLogicPhases) {
  // None of these phases has a bit in the logic mask. Seeding, reading and setting the state are
  // guarded just as drawing is.
  for (uint32_t phase : {1u, 4u, 16u, 128u}) {
    SCOPED_TRACE(phase);
    PhaseScope p(m_pManager.Get(), phase);
    EXPECT_DEATH(XApp::SSRLogicalRand(), "Assertion failed");
    EXPECT_DEATH(XApp::SSRLogicalRandUInt(6), "Assertion failed");
    EXPECT_DEATH(XApp::SSRLogicalRandFloat(), "Assertion failed");
    EXPECT_DEATH(XApp::SSRCreateLogicalState(1), "Assertion failed");
    EXPECT_DEATH(XApp::SSRGetLogicalState(), "Assertion failed");
    EXPECT_DEATH(XApp::SSRSetLogicalState(XRandom::State_t{}), "Assertion failed");
  }
  for (uint32_t phase : {1u, 2u, 8u, 64u}) {
    PhaseScope p(m_pManager.Get(), phase);
    EXPECT_DEATH(XApp::SSRGraphicalRandUInt(6), "Assertion failed");
  }
}

TEST_F(SSRandomDeathTest, ThePerFramePassMayNotDrawTheLogicStream) {
  TestEntity* e = ZymCreate<TestEntity>("E", BaseTask::kUpdatePerFrame);
  e->m_script.m_graphic = [](BaseTask*, uint32_t) {
    XApp::SSRLogicalRand();
    return 0;
  };
  m_pManager->AddTask(e, TaskManager::kRootTaskId);
  uint32_t t = 0;
  EXPECT_DEATH(m_pManager->Update(t), "Assertion failed");
}

// Needs a time without a live manager, so it does not use the fixture. The guard then goes by the
// global phase alone: 1 stops and 2 passes. The old value is put back for tests that run later.
TEST(SSRandomWithoutManager, TheGlobalPhaseCopyDecides) {
  ASSERT_EQ(TaskManager::c_pInstance, nullptr);
  uint32_t saved = TaskManager::g_TaskManagerUpdateTypeShadow;
  TaskManager::g_TaskManagerUpdateTypeShadow = 1;
  EXPECT_DEATH(XApp::SSRLogicalRand(), "Assertion failed");
  TaskManager::g_TaskManagerUpdateTypeShadow = 2;
  XApp::SSRLogicalRand();
  TaskManager::g_TaskManagerUpdateTypeShadow = saved;
  XApp::SetLogicalRandLog(nullptr);
  XApp::SetLogicalRandLog("ignored.log");
}

}  // namespace
