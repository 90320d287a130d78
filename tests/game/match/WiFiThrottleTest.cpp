// The follower's playback throttle against the task manager's game clock:
// the pause and resume thresholds, the rate between them and its gradual
// rise, the drain after the lead's turn and the halt.
#include <gtest/gtest.h>

#include "MatchTestSupport.h"
#include "match/WiFiThrottle.h"
#include "tasks/TaskMan.h"

namespace {

class WiFiThrottleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    matchtest::StartEngine();
    m_pMan = ZymCreate<TaskMan>();
    ASSERT_EQ(TaskMan::c_pTheInstance, m_pMan.Get());
    WiFiThrottle::Reset(2000);
  }
  void TearDown() override {
    WiFiThrottle::Reset(2000);
    m_pMan = nullptr;
  }
  // A follower at clock 100000 with the given input buffered, paused or
  // running at the given rate.
  void Follow(uint32_t buffered, float rate) {
    WiFiThrottle::SetTime(100000);
    WiFiThrottle::SetGoal(100000 + buffered);
    WiFiThrottle::SetMode(WiFiThrottle::kMode_Follow);
    WiFiThrottle::SetRate(rate);
  }
  ZymPtr<TaskMan> m_pMan;
};

TEST_F(WiFiThrottleTest, ResetSetsTheThresholdsFromTheDelay) {
  struct Case {
    uint32_t m_delay, m_enter, m_leave;
  };
  for (const Case& c : {Case{2000, 1000, 4000}, Case{60, 40, 120}, Case{80, 40, 160}, Case{81, 40, 162}}) {
    SCOPED_TRACE(c.m_delay);
    WiFiThrottle::SetMode(WiFiThrottle::kMode_Halt);
    WiFiThrottle::Reset(c.m_delay);
    EXPECT_EQ(c.m_enter, WiFiThrottle::GetHaltEnter());
    EXPECT_EQ(c.m_leave, WiFiThrottle::GetHaltLeave());
    EXPECT_EQ(WiFiThrottle::kMode_Normal, WiFiThrottle::GetMode());
    EXPECT_EQ(1.0f, WiFiThrottle::GetRate());
  }
}

TEST_F(WiFiThrottleTest, FollowerPausesAndResumesAtItsThresholds) {
  struct Case {
    const char* m_pName;
    uint32_t m_buffered;
    float m_rate;      // before the step; 0 paused
    float m_expected;  // after one step
  };
  const Case cases[] = {
      {"paused with 4000 ms stays paused", 4000, 0.0f, 0.0f},
      {"paused with one more message resumes", 4016, 0.0f, 1.0f},
      {"running with 1000 ms keeps running at half speed", 1000, 1.0f, 0.5f},
      {"running with 999 ms pauses", 999, 1.0f, 0.0f},
      {"running with 1500 ms drops to 0.75 at once", 1500, 1.0f, 0.75f},
      {"running with 6000 ms rises by 15% towards 3", 6000, 1.0f, 1.3f},
      {"running with 60000 ms is limited to 3", 60000, 3.0f, 3.0f},
      {"running with 3000 ms rises towards 1.5", 3000, 1.0f, 1.075f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    Follow(c.m_buffered, c.m_rate);
    WiFiThrottle::Update();
    EXPECT_FLOAT_EQ(c.m_expected, WiFiThrottle::GetRate());
    EXPECT_EQ(c.m_expected == 0.0f, WiFiThrottle::IsPaused());
  }
}

TEST_F(WiFiThrottleTest, RateApproachesItsTargetGradually) {
  Follow(6000, 1.0f);
  float expected = 1.0f;
  for (int i = 0; i < 40; ++i) {
    WiFiThrottle::Update();
    expected = (expected * 850.0f + 3.0f * 150.0f) / 1000.0f;
    EXPECT_FLOAT_EQ(expected, WiFiThrottle::GetRate());
  }
  EXPECT_NEAR(3.0f, WiFiThrottle::GetRate(), 0.01f);
}

TEST_F(WiFiThrottleTest, OtherModes) {
  // Drain: with at least the delay buffered the rate moves towards at most
  // three; with less it is 1.
  WiFiThrottle::SetTime(5000);
  WiFiThrottle::SetGoal(5000 + 4000);
  WiFiThrottle::SetMode(WiFiThrottle::kMode_Drain);
  WiFiThrottle::SetRate(1.0f);
  WiFiThrottle::Update();
  EXPECT_FLOAT_EQ((850.0f + 300.0f) / 1000.0f, WiFiThrottle::GetRate());
  WiFiThrottle::SetGoal(5000 + 1999);
  WiFiThrottle::Update();
  EXPECT_FLOAT_EQ(1.0f, WiFiThrottle::GetRate());
  // Halt pauses at once and stays paused; normal runs at 1.
  WiFiThrottle::SetMode(WiFiThrottle::kMode_Halt);
  EXPECT_TRUE(WiFiThrottle::IsPaused());
  WiFiThrottle::SetGoal(100000);
  WiFiThrottle::Update();
  EXPECT_TRUE(WiFiThrottle::IsPaused());
  WiFiThrottle::SetMode(WiFiThrottle::kMode_Normal);
  WiFiThrottle::Update();
  EXPECT_FLOAT_EQ(1.0f, WiFiThrottle::GetRate());
  // SetTime moves the game clock.
  WiFiThrottle::SetTime(123456);
  EXPECT_EQ(123456u, m_pMan->m_uGameClock);
}

}  // namespace
