// The stall timer of a networked match: when the display shows, when the
// match is given up, how locks hold both off, how a progressing repair
// that re-arms the timer with every hunk never times out, and how long the
// progress of the peers waited for may hold a wait.
#include <gtest/gtest.h>

#include "../net/NetTestSupport.h"
#include "match/WiFiGameMachine.h"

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

// Another peer's progress during the wait holds the time-out off for as
// long as it lasts; the match is given up only once the display has shown
// for the time-out and nobody has moved for as long. Time in which this
// machine did not run itself moves the timer on.
TEST_F(WiFiGameStallTest, AnotherPeersProgressHoldsTheTimeOutOff) {
  constexpr uint32_t T = 100000;
  struct Case {
    const char* m_pName;
    uint32_t m_movedAt;  // 0: never
    uint32_t m_skipped;
    uint32_t m_now;
    Stall::eState m_expected;
  };
  const Case cases[] = {
      {"nobody moved: given up 30 s after the display", 0, 0, T + 33001, Stall::kState_GiveUp},
      {"moved before the wait's display: given up all the same", T + 1000, 0, T + 33001, Stall::kState_GiveUp},
      {"moved 10 s into the display: still waited for", T + 13000, 0, T + 33001, Stall::kState_Shown},
      {"... until 30 s after its last move", T + 13000, 0, T + 43000, Stall::kState_Shown},
      {"... and given up then", T + 13000, 0, T + 43001, Stall::kState_GiveUp},
      {"a frozen machine's 20 s are not counted", 0, 20000, T + 33001, Stall::kState_Shown},
      {"... and the display waits for them", 0, 20000, T + 22999, Stall::kState_Hidden},
      {"... nor given up before 30 s of its own", 0, 20000, T + 53001, Stall::kState_GiveUp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    Stall stall;
    stall.Arm(T);
    if (c.m_movedAt) stall.Moved(c.m_movedAt);
    stall.Skip(c.m_skipped);
    EXPECT_EQ(c.m_expected, stall.Check(c.m_now));
  }
  // A new wait forgets the moves of the last; a timer not armed skips
  // nothing.
  Stall stall;
  stall.Skip(5000);
  EXPECT_FALSE(stall.IsArmed());
  stall.Arm(T);
  stall.Moved(T + 20000);
  stall.Clear();
  stall.Arm(T);
  EXPECT_EQ(Stall::kState_GiveUp, stall.Check(T + 33001));
}

// Progress of the peers waited for holds a wait off for kHeldAtMost past
// the display it would have had from its start, and no longer, however it
// keeps coming: the wait ends on what it waits for, not on the peers'
// beats. Awaited data that arrives moves the display and the silent
// time-out on but not the bound; a new wait (armed with its text) starts
// its own; time in which this machine did not run itself moves all on.
TEST_F(WiFiGameStallTest, ProgressHoldsAWholeWaitNoLongerThanItsBound) {
  constexpr uint32_t T = 100000;
  const uint32_t bound = T + Stall::kShowAfter + Stall::kHeldAtMost;
  struct Case {
    const char* m_pName;
    uint32_t m_dataAt;  // 0: no data came
    bool m_bNewWait;    // the data came with a new wait's text
    uint32_t m_skipped;
    uint32_t m_now;
    Stall::eState m_expected;
  };
  const Case cases[] = {
      {"moving all along: shown at the bound", 0, false, 0, bound, Stall::kState_Shown},
      {"... and given up just past it", 0, false, 0, bound + 1, Stall::kState_GiveUp},
      {"data 40 s into the wait: the bound stays", T + 40000, false, 0, bound + 1, Stall::kState_GiveUp},
      {"data just before the bound: its display and silent time-out start again", bound - 1000, false, 0, bound + 1000,
       Stall::kState_Hidden},
      {"... and ends the wait 33 s after the data", bound - 1000, false, 0,
       bound - 1000 + Stall::kShowAfter + Stall::kGiveUpAfter + 1, Stall::kState_GiveUp},
      {"a new wait 40 s in starts a bound of its own", T + 40000, true, 0, bound + 1, Stall::kState_Shown},
      {"... and ends with it", T + 40000, true, 0, bound + 40000 + 1, Stall::kState_GiveUp},
      {"a frozen machine's 20 s are not counted", 0, false, 20000, bound + 1, Stall::kState_Shown},
      {"... but its own are", 0, false, 20000, bound + 20000 + 1, Stall::kState_GiveUp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    Stall stall;
    stall.Arm(T, Stall::kOtherPlayers, Stall::kWhite);
    stall.Skip(c.m_skipped);
    // The peers move every second up to the time looked at.
    for (uint32_t t = T; t <= c.m_now; t += 1000) {
      if (c.m_dataAt && t >= c.m_dataAt && t < c.m_dataAt + 1000) {
        if (c.m_bNewWait)
          stall.Arm(t, Stall::kOtherPlayers, Stall::kMagenta);
        else
          stall.Arm(t);
      }
      stall.Moved(t);
    }
    EXPECT_TRUE(stall.IsHeld(c.m_now));
    EXPECT_EQ(c.m_expected, stall.Check(c.m_now));
  }
  // The bound is well above the silent peer's time-out, and a wait is no
  // longer held the moment its last move is the time-out old.
  EXPECT_GT(Stall::kHeldAtMost, 2 * Stall::kGiveUpAfter);
  const uint32_t shown = T + Stall::kShowAfter;
  Stall stall;
  stall.Arm(T);
  stall.Moved(shown + 5000);
  EXPECT_TRUE(stall.IsHeld(shown + 5000 + Stall::kGiveUpAfter));
  EXPECT_FALSE(stall.IsHeld(shown + 5000 + Stall::kGiveUpAfter + 1));
  EXPECT_EQ(Stall::kState_GiveUp, stall.Check(shown + 5000 + Stall::kGiveUpAfter + 1));
}

TEST_F(WiFiGameStallTest, DotsRunAWaveOfBrightness) {
  EXPECT_EQ(255, Stall::DotAlpha(0, 0));
  EXPECT_EQ(255 - 7 * 32, Stall::DotAlpha(7, 0));
  EXPECT_EQ(255 - 32 - 100, Stall::DotAlpha(1, 400));
  EXPECT_EQ((uint8_t)(255 - 1000), Stall::DotAlpha(0, 4000));
}

// The dots run from the text's right end to its left end, 125 high, in
// the colour's bytes (red first) with the running alpha.
TEST_F(WiFiGameStallTest, DotsSpanTheTextInTheStallsColour) {
  struct Case {
    uint32_t m_k;
    float m_width;
    float m_x;
  };
  for (const Case& c : {Case{0, 140.0f, 310.0f}, Case{7, 140.0f, 170.0f}, Case{3, 140.0f, 250.0f},
                        Case{0, 0.0f, 240.0f}, Case{7, 0.0f, 240.0f}}) {
    SCOPED_TRACE(c.m_k);
    const Stall::Dot d = Stall::LayoutDot(c.m_k, c.m_width, Stall::kCyan, 800);
    EXPECT_FLOAT_EQ(c.m_x, d.m_x);
    EXPECT_FLOAT_EQ(125.0f, d.m_y);
    EXPECT_EQ(Stall::DotAlpha(c.m_k, 800), d.m_rgba[3]);
  }
  struct Colour {
    uint32_t m_colour;
    uint8_t m_r, m_g, m_b;
  };
  for (const Colour& c :
       {Colour{Stall::kWhite, 255, 255, 255}, Colour{Stall::kMagenta, 255, 0, 255}, Colour{Stall::kBlue, 0, 0, 255},
        Colour{Stall::kGreen, 0, 255, 0}, Colour{Stall::kYellow, 255, 255, 0}, Colour{Stall::kCyan, 0, 255, 255}}) {
    const Stall::Dot d = Stall::LayoutDot(2, 70.0f, c.m_colour, 0);
    EXPECT_EQ(c.m_r, d.m_rgba[0]);
    EXPECT_EQ(c.m_g, d.m_rgba[1]);
    EXPECT_EQ(c.m_b, d.m_rgba[2]);
  }
}

// A statistics wait names the board; a state that arms the timer again
// sets a plain text.
TEST_F(WiFiGameStallTest, StatisticsWaitsNameTheirBoard) {
  Stall stall;
  EXPECT_STREQ(Stall::kOtherPlayers, stall.m_pKey);
  stall.Arm(1000, Stall::kStatsData1, Stall::kWhite);
  stall.StatStall(6);
  EXPECT_STREQ(Stall::kStatsData2, stall.m_pKey);
  EXPECT_EQ(6, stall.m_board);
  EXPECT_EQ(Stall::kWhite, stall.m_colour);
  EXPECT_EQ(Stall::kState_Hidden, stall.Check(3999));
  stall.Arm(5000, Stall::kOtherPlayers, Stall::kGreen);
  EXPECT_EQ(-1, stall.m_board);
  EXPECT_STREQ(Stall::kOtherPlayers, stall.m_pKey);
  EXPECT_EQ(Stall::kGreen, stall.m_colour);
}

}  // namespace
