// The stall timer of a networked match: when the display shows, when the
// match is given up, how locks hold both off, and how a progressing repair
// that re-arms the timer with every hunk never times out.
#include <gtest/gtest.h>

#include "../net/NetTestSupport.h"
#include "online/WiFiGame.h"

namespace {

using WiFiGame::Stall;

class WiFiGameStallTest : public ::testing::Test {
 protected:
  void SetUp() override { nettest::InstallHooks(net::hDebug::kLevel_Warn); }
};

TEST_F(WiFiGameStallTest, DisplayAndTimeOutFollowTheTimer) {
  constexpr uint32_t T = 100000;
  struct Case {
    uint32_t m_now;
    Stall::eState m_expected;
  };
  Stall stall;
  EXPECT_EQ(Stall::kState_Hidden, stall.Check(T + 50000));  // no timer
  stall.Arm(T);
  for (const Case& c :
       {Case{T, Stall::kState_Hidden}, Case{T + 2999, Stall::kState_Hidden}, Case{T + 3000, Stall::kState_Shown},
        Case{T + 33000, Stall::kState_Shown}, Case{T + 33001, Stall::kState_GiveUp}}) {
    SCOPED_TRACE(c.m_now - T);
    EXPECT_EQ(c.m_expected, stall.Check(c.m_now));
  }
  stall.Clear();
  EXPECT_EQ(Stall::kState_Hidden, stall.Check(T + 40000));
}

TEST_F(WiFiGameStallTest, LocksHideTheDisplayAndNeverGiveUp) {
  Stall stall;
  stall.Arm(0);
  stall.EnterLock();
  stall.EnterLock();
  EXPECT_EQ(Stall::kState_Hidden, stall.Check(100000));
  stall.LeaveLock();
  EXPECT_EQ(Stall::kState_Hidden, stall.Check(100000));
  stall.LeaveLock();
  EXPECT_EQ(Stall::kState_GiveUp, stall.Check(100000));
  // Released once too often: stays at 0 and says so.
  stall.LeaveLock();
  EXPECT_EQ(0, stall.m_locks);
  EXPECT_NE(std::string::npos, nettest::Spooled().find("none is held"));
  stall.EnterLock();
  EXPECT_EQ(Stall::kState_Hidden, stall.Check(100000));
}

// A repair of 200 hunks, one every 250 ms, takes 50 s: with the timer
// re-armed by every hunk it never gives up, while one that stops does.
TEST_F(WiFiGameStallTest, AProgressingRepairNeverTimesOut) {
  Stall stall;
  uint32_t now = 5000;
  stall.Arm(now);
  for (int hunk = 0; hunk < 200; ++hunk) {
    now += 250;
    stall.Arm(now);
    ASSERT_NE(Stall::kState_GiveUp, stall.Check(now)) << hunk;
  }
  EXPECT_EQ(Stall::kState_GiveUp, stall.Check(now + 33001));
}

TEST_F(WiFiGameStallTest, DotsRunAWaveOfBrightness) {
  EXPECT_EQ(255, Stall::DotAlpha(0, 0));
  EXPECT_EQ(255 - 7 * 32, Stall::DotAlpha(7, 0));
  EXPECT_EQ(255 - 32 - 100, Stall::DotAlpha(1, 400));
  EXPECT_EQ((uint8_t)(255 - 1000), Stall::DotAlpha(0, 4000));
}

}  // namespace
