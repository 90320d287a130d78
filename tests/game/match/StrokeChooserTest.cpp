// The match driver's own golfer: it faces the flag, holds fire until the bar
// reaches the power its club's model gives for the distance, and learns each
// club's reach from where the ball came to rest, so that a golfer of a
// simple simulated world holes out in a few strokes.
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "match/StrokeChooser.h"

namespace {

// A golfer of a flat world: the pad reaches it a step after it is entered;
// a turn press turns it over a few steps; held fire raises its bar by a
// fixed amount a step, and the let-go strikes a ball that runs
// reach x power^2 towards where it faces.
class SimGolfer {
 public:
  SimGolfer(float x, float flag, bool bRight, uint32_t club, float reach)
      : m_fX(x), m_fFlag(flag), m_bRight(bRight), m_uClub(club), m_fReach(reach) {}

  StrokeChooser::View See() const {
    StrokeChooser::View v;
    v.m_bInTurn = !m_bStruck;
    v.m_bIdle = !m_bStruck && (!m_bCharging || m_fBar == 0.0f) && m_uTurning == 0;
    v.m_bCharging = m_bCharging;
    v.m_fBar = m_fBar;
    v.m_bReleased = m_bStruck;
    v.m_fStruck = m_fStruck;
    v.m_fGolferX = m_fX;
    v.m_fFlagX = m_fFlag;
    v.m_bFacingRight = m_bRight;
    v.m_fAim = m_fAim;
    v.m_uClub = m_uClub;
    return v;
  }
  // One logic step with the buttons the chooser entered the step before.
  void Step(uint32_t buttons) {
    const uint32_t pad = m_uPad;
    m_uPad = buttons;
    if (m_bStruck) return;
    if (m_uTurning != 0) {
      if (--m_uTurning == 0) m_bRight = !m_bRight;
      return;
    }
    const bool bFire = (pad & StrokeChooser::kButtonFire) != 0;
    if (m_bCharging && m_fBar == 0.0f) {
      // The bar is up but not rising: the aim still moves, nothing turns.
      if (pad & StrokeChooser::kButtonUp) m_fAim += 1.5f;
      if (pad & StrokeChooser::kButtonDown) m_fAim -= 1.5f;
      if (bFire) m_fBar = m_fSpeed;
      return;
    }
    if (m_bCharging) {
      if (bFire && m_fBar < 1.0f) {
        m_fBar = std::fmin(1.0f, m_fBar + m_fSpeed);
        if (m_fBar < 1.0f) return;
      }
      Strike();
      return;
    }
    if (pad & StrokeChooser::kButtonUp) m_fAim += 1.5f;
    if (pad & StrokeChooser::kButtonDown) m_fAim -= 1.5f;
    if ((pad & StrokeChooser::kButtonLeft) && m_bRight) m_uTurning = 3;
    if ((pad & StrokeChooser::kButtonRight) && !m_bRight) m_uTurning = 3;
    if (bFire && m_uTurning == 0 && m_bTakesFire) {
      m_bCharging = true;
      m_fBar = m_fSpeed;
    }
  }
  // The next turn: the golfer stands at its ball.
  void NextTurn() {
    m_bStruck = false;
    m_bCharging = false;
    m_fBar = 0.0f;
    m_fStruck = 0.0f;
    m_uPad = 0;
  }
  bool Holed() const { return std::fabs(m_fX - m_fFlag) < 4.0f; }

  float m_fX, m_fFlag;
  bool m_bRight;
  uint32_t m_uClub;
  float m_fReach;
  float m_fSpeed = 0.01f;
  float m_fAim = 42.5f;
  bool m_bTakesFire = true;
  bool m_bCharging = false;
  bool m_bStruck = false;
  float m_fBar = 0.0f;
  float m_fStruck = 0.0f;
  uint32_t m_uTurning = 0;
  uint32_t m_uPad = 0;
  // Water from here on: a ball that comes to rest in it is put back where
  // it was struck. Below this aim a ball flies flat and stops short of the
  // water whatever its power, when that is given.
  float m_fWaterFrom = 1e9f;
  float m_fWaterTo = 1e9f;
  float m_fFlatStopsAt = 1e9f;
  float m_fStruckAim = 0.0f;

 private:
  void Strike() {
    m_bCharging = false;
    m_bStruck = true;
    m_fStruck = m_fBar;
    m_fStruckAim = m_fAim;
    // Aimed past the vertical, the ball goes back.
    const float side = (m_bRight ? 1.0f : -1.0f) * (m_fAim > 90.0f ? -1.0f : 1.0f);
    float x = m_fX + side * m_fReach * m_fBar * m_fBar;
    if (m_fAim < 30.0f && x > m_fFlatStopsAt) x = m_fWaterFrom + 1.0f;
    if (x >= m_fWaterFrom && x <= m_fWaterTo) return;
    m_fX = x;
  }
};

// Plays one turn to its strike (or a step limit); the steps taken.
uint32_t PlayTurn(StrokeChooser& chooser, SimGolfer& golfer, std::vector<uint32_t>* pButtons = nullptr) {
  chooser.NewTurn();
  uint32_t steps = 0;
  for (; steps < 2000 && !golfer.m_bStruck; ++steps) {
    const uint32_t b = chooser.Step(golfer.See());
    if (pButtons) pButtons->push_back(b);
    golfer.Step(b);
  }
  // The chooser sees the let-go before the turn ends.
  chooser.Step(golfer.See());
  return steps;
}

TEST(StrokeChooserTest, TurnsToTheFlagThenHoldsFireUntilTheBarReachesThePower) {
  StrokeChooser chooser;
  // The flag 100 to the left of a golfer facing right, with the iron.
  SimGolfer golfer(500.0f, 400.0f, true, 1, 550.0f);
  std::vector<uint32_t> buttons;
  PlayTurn(chooser, golfer, &buttons);
  ASSERT_GE(buttons.size(), 3u);
  EXPECT_EQ(buttons[0], StrokeChooser::kButtonLeft);
  // One press only, then fire once the golfer has turned.
  uint32_t turns = 0, fires = 0;
  for (uint32_t b : buttons) {
    turns += (b & (StrokeChooser::kButtonLeft | StrokeChooser::kButtonRight)) != 0;
    fires += b == StrokeChooser::kButtonFire;
  }
  EXPECT_EQ(turns, 1u);
  EXPECT_GT(fires, 10u);
  EXPECT_FALSE(golfer.m_bRight);
  // The bar let go within one step of the power asked for.
  const float want = chooser.GetTarget();
  EXPECT_NEAR(want, std::sqrt(100.0f / 550.0f), 1e-5f);
  EXPECT_NEAR(golfer.m_fStruck, want, 2.0f * golfer.m_fSpeed);
  // With the first guess right, the ball rests near the flag.
  EXPECT_NEAR(golfer.m_fX, 400.0f, 6.0f);
}

// The driver and the iron are stepped down to a flat flight, one press seen
// at a time; the putter keeps its aim.
TEST(StrokeChooserTest, LongClubsAreAimedFlatBeforeTheStroke) {
  struct Case {
    uint32_t club;
    float from, to;
    uint32_t downs, ups;
  };
  const Case cases[] = {
      {0, 22.5f, 10.5f, 8, 0},
      {1, 42.5f, 12.5f, 20, 0},
      {1, 5.0f, 12.5f, 0, 5},
      {StrokeChooser::kPutter, 30.0f, 30.0f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.club);
    StrokeChooser chooser;
    SimGolfer golfer(100.0f, 300.0f, true, c.club, 550.0f);
    golfer.m_fAim = c.from;
    std::vector<uint32_t> buttons;
    PlayTurn(chooser, golfer, &buttons);
    EXPECT_TRUE(golfer.m_bStruck);
    EXPECT_EQ(golfer.m_fAim, c.to);
    uint32_t downs = 0, ups = 0, firstFire = 0, lastAim = 0;
    for (uint32_t i = 0; i < buttons.size(); ++i) {
      downs += buttons[i] == StrokeChooser::kButtonDown;
      ups += buttons[i] == StrokeChooser::kButtonUp;
      if (buttons[i] == StrokeChooser::kButtonFire && firstFire == 0) firstFire = i;
      if (buttons[i] == StrokeChooser::kButtonDown || buttons[i] == StrokeChooser::kButtonUp) lastAim = i;
    }
    EXPECT_EQ(c.downs, downs);
    EXPECT_EQ(c.ups, ups);
    // Fire only once the aim is where it should be.
    EXPECT_TRUE(lastAim == 0 || firstFire > lastAim);
  }
}

// A golfer whose bar came up before it could turn aims behind itself, and
// the ball goes to the flag all the same.
TEST(StrokeChooserTest, AGolferThatCannotTurnAimsBehindItself) {
  StrokeChooser chooser;
  SimGolfer golfer(500.0f, 400.0f, true, 1, 550.0f);
  golfer.m_fAim = 12.5f;
  golfer.m_bCharging = true;
  std::vector<uint32_t> buttons;
  PlayTurn(chooser, golfer, &buttons);
  for (uint32_t b : buttons) EXPECT_EQ(0u, b & (StrokeChooser::kButtonLeft | StrokeChooser::kButtonRight));
  EXPECT_TRUE(golfer.m_bRight);
  EXPECT_EQ(golfer.m_fAim, 167.0f);
  EXPECT_NEAR(golfer.m_fX, 400.0f, 6.0f);
}

TEST(StrokeChooserTest, PowerFollowsTheModelWithinItsBounds) {
  StrokeChooser chooser;
  struct Case {
    uint32_t club;
    float distance, power;
  };
  const Case cases[] = {
      {0, 770.0f * 0.25f, 0.5f},
      {3, 880.0f * 0.01f, 0.1f},
      // Nothing to go: the least power; beyond reach: the most.
      {1, 0.0f, StrokeChooser::kMinPower},
      {1, 10000.0f, StrokeChooser::kMaxPower},
      // A club without a model of its own shares the last.
      {9, 500.0f * 0.36f, 0.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.club);
    EXPECT_NEAR(chooser.PowerFor(c.club, c.distance), c.power, 1e-5f);
  }
}

TEST(StrokeChooserTest, EachClubLearnsItsReachFromWhereTheBallCameToRest) {
  StrokeChooser chooser;
  // A stroke that carried nothing forward, or went backwards, teaches
  // nothing.
  chooser.Learn(1, 0.5f, 0.0f);
  chooser.Learn(1, 0.5f, -30.0f);
  chooser.Learn(1, 0.0f, 30.0f);
  EXPECT_EQ(chooser.GetReach(1), 550.0f);
  // The first lesson replaces the guess; later ones are blended in.
  chooser.Learn(1, 0.5f, 100.0f);
  EXPECT_FLOAT_EQ(chooser.GetReach(1), 400.0f);
  chooser.Learn(1, 0.5f, 200.0f);
  EXPECT_FLOAT_EQ(chooser.GetReach(1), 0.4f * 400.0f + 0.6f * 800.0f);
  // Other clubs keep their own.
  EXPECT_EQ(chooser.GetReach(0), 770.0f);
  // One lesson moves a reach by at most three times either way (a ball a
  // hazard put down elsewhere says little of the club); lessons that go on
  // saying so get there, within the bounds.
  chooser.Learn(2, 0.03f, 1000.0f);
  EXPECT_FLOAT_EQ(chooser.GetReach(2), 3.0f * 400.0f);
  chooser.Learn(0, 0.5f, 1.0f);
  EXPECT_FLOAT_EQ(chooser.GetReach(0), 770.0f / 3.0f);
  for (int i = 0; i < 20; ++i) chooser.Learn(2, 0.03f, 1000.0f);
  EXPECT_EQ(chooser.GetReach(2), StrokeChooser::kMaxReach);
}

TEST(StrokeChooserTest, ABallPutBackByAHazardIsStruckAgainOtherwise) {
  struct Case {
    const char* what;
    float reach, waterFrom, waterTo, flatStopsAt;
    uint32_t maxStrokes;
  };
  const Case cases[] = {
      // Water past the green, and a club that reaches four times what the
      // golfer guesses: strokes with less power stay short of the water.
      {"water past the flag", 2200.0f, 330.0f, 1e9f, 1e9f, 12},
      // Water before the green that a flat ball always falls into: the
      // lofted strokes carry it.
      {"water before the flag", 550.0f, 200.0f, 260.0f, 150.0f, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StrokeChooser chooser;
    SimGolfer golfer(100.0f, 300.0f, true, 1, c.reach);
    golfer.m_fWaterFrom = c.waterFrom;
    golfer.m_fWaterTo = c.waterTo;
    golfer.m_fFlatStopsAt = c.flatStopsAt;
    uint32_t strokes = 0, returns = 0;
    for (; strokes < 16 && !golfer.Holed(); ++strokes) {
      const float from = golfer.m_fX;
      PlayTurn(chooser, golfer);
      const float reach = chooser.GetReach(1);
      ASSERT_TRUE(golfer.m_bStruck) << "stroke " << strokes;
      golfer.NextTurn();
      if (golfer.m_fX == from) {
        ++returns;
        // The put-back ball teaches nothing: the next plan keeps the reach.
        chooser.NewTurn();
        chooser.Step(golfer.See());
        EXPECT_EQ(chooser.GetReach(1), reach);
      }
    }
    EXPECT_TRUE(golfer.Holed()) << "at " << golfer.m_fX;
    EXPECT_GE(returns, 1u);
    EXPECT_LE(strokes, c.maxStrokes);
  }
}

TEST(StrokeChooserTest, AGolferWhoseClubsReachOtherwiseStillHolesOut) {
  // True reaches far from the guesses, either way, and from either side of
  // the flag: the strokes learn and the ball comes within the cup's range.
  struct Case {
    float reach, start, flag;
    bool bRight;
  };
  const Case cases[] = {
      {300.0f, 100.0f, 900.0f, true},
      {2000.0f, 100.0f, 900.0f, true},
      {900.0f, 1500.0f, 200.0f, false},
      {150.0f, 700.0f, 760.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reach);
    StrokeChooser chooser;
    SimGolfer golfer(c.start, c.flag, c.bRight, 1, c.reach);
    uint32_t strokes = 0;
    for (; strokes < 12 && !golfer.Holed(); ++strokes) {
      PlayTurn(chooser, golfer);
      ASSERT_TRUE(golfer.m_bStruck) << "stroke " << strokes;
      golfer.NextTurn();
    }
    EXPECT_TRUE(golfer.Holed()) << "at " << golfer.m_fX;
    EXPECT_LE(strokes, 8u);
  }
}

TEST(StrokeChooserTest, FireThatStartsNoBarIsLetGoAndTriedAgain) {
  StrokeChooser chooser;
  SimGolfer golfer(100.0f, 200.0f, true, 1, 550.0f);
  golfer.m_bTakesFire = false;
  golfer.m_fAim = 12.5f;
  chooser.NewTurn();
  uint32_t released = 0, fired = 0;
  uint32_t was = 0;
  for (uint32_t i = 0; i < StrokeChooser::kFireGiveUp + StrokeChooser::kStrikeGiveUp + 10; ++i) {
    const uint32_t b = chooser.Step(golfer.See());
    if (was == StrokeChooser::kButtonFire && b == 0) ++released;
    if (was == 0 && b == StrokeChooser::kButtonFire) ++fired;
    was = b;
    golfer.Step(b);
  }
  EXPECT_EQ(released, 1u);
  EXPECT_EQ(fired, 2u);
  // Once the golfer takes fire the stroke goes.
  golfer.m_bTakesFire = true;
  for (uint32_t i = 0; i < 500 && !golfer.m_bStruck; ++i) golfer.Step(chooser.Step(golfer.See()));
  EXPECT_TRUE(golfer.m_bStruck);
}

TEST(StrokeChooserTest, APuttAimsJustPastTheCup) {
  StrokeChooser chooser;
  SimGolfer golfer(100.0f, 120.0f, true, StrokeChooser::kPutter, 880.0f);
  PlayTurn(chooser, golfer);
  EXPECT_NEAR(chooser.GetTarget(), std::sqrt(21.0f / 880.0f), 1e-5f);
}

}  // namespace
