#include <cmath>
#include <gtest/gtest.h>

#include "GolfHudTestSupport.h"
#include "XApp/TimerService.h"
#include "creatures/Plob.h"
#include "golfhud/ScoreHudRuva.h"
#include "hud/HudDefs2.h"
#include "scoring/RuvaScoringMan.h"
#include "shell/api/ApplicationFallback.h"
#include "tasks/TaskMan.h"

namespace {

// A camera and window: the HUD frustum (the window's size) and the HUD to
// world conversion a camera at `m_Offset` with `m_fScale` world units per
// HUD unit gives.
class ViewApp : public ApplicationFallback {
 public:
  ViewApp(float width, float height, float scale, XVector2f offset)
      : m_Frustum{0.0f, width, 0.0f, height, 10.0f, 1000.0f, true}, m_fScale(scale), m_Offset(offset) {}
  const XFrustum* GetHUDFrustum() override { return &m_Frustum; }
  void HUDToWorld(XVector2f* pPoints, int count) override {
    for (int i = 0; i < count; ++i)
      pPoints[i] = XVector2f{pPoints[i].x * m_fScale + m_Offset.x, pPoints[i].y * m_fScale + m_Offset.y};
  }
  void WorldToHUD(const XVector3& world, XVector3& hud, bool) override {
    hud = XVector3{(world.x - m_Offset.x) / m_fScale, (world.y - m_Offset.y) / m_fScale, 0.0f};
  }
  XFrustum m_Frustum;
  float m_fScale;
  XVector2f m_Offset;
};

class ScoreHudRuvaTest : public golfhudtest::GolfHudFixture {
 protected:
  void SetUp() override {
    GolfHudFixture::SetUp();
    if (HasFatalFailure()) return;
    m_pScoring = ZymCreate<RuvaScoringMan>();
    TimerService::c_tCurrentGameTime = 1000;
    m_pTaskMan->m_uGameClock = 1000;
  }
  void TearDown() override {
    TimerService::c_tCurrentGameTime = 0;
    m_pScoring = nullptr;
    GolfHudFixture::TearDown();
  }
  // One HUD manager step: the game clock moves on by the elapsed time the
  // manager then hands the element.
  void GameStep(BaseHud& element, uint32_t elapsed) {
    m_pTaskMan->m_uGameClock += elapsed;
    Step(element, elapsed);
  }
  ScoreHudRuva& ShownPanel() {
    ScoreHudRuva& hud = Make<ScoreHudRuva>();
    hud.Show(BaseHud::kTransition_Immediate);
    return hud;
  }
  ZymPtr<RuvaScoringMan> m_pScoring;
};

TEST_F(ScoreHudRuvaTest, PointsBelowZeroStopAtZeroAndCountDownInTheCountingDownColour) {
  ScoreHudRuva& hud = ShownPanel();
  hud.AddToScore(600, true);
  ASSERT_EQ(600u, hud.GetDisplayedScore());
  EXPECT_EQ("600", TextOf(hud.GetScoreText()));
  hud.AddToScore(-1000, false);
  EXPECT_EQ(0u, hud.GetTargetScore());
  EXPECT_EQ(16u, hud.GetCountStep());
  uint32_t expected = 600;
  while (expected > 16) {
    hud.UpdateScore(false);
    expected -= 16;
    ASSERT_EQ(expected, hud.GetDisplayedScore());
    EXPECT_TRUE(ScoreHudRuva::kCountingDownColour == ColourOf(hud.GetScoreText())) << expected;
  }
  // The last step lands on the target in the settled colour.
  hud.UpdateScore(false);
  EXPECT_EQ(0u, hud.GetDisplayedScore());
  EXPECT_EQ("0", TextOf(hud.GetScoreText()));
  EXPECT_TRUE(ScoreHudRuva::kCountingUpColour == ColourOf(hud.GetScoreText()));
}

TEST_F(ScoreHudRuvaTest, CountingMovesByTheShareOfThePointsAtLeastOne) {
  const struct {
    int32_t points;
    uint32_t step;
  } cases[] = {{1000, 16}, {500, 8}, {100, 1}, {50, 1}, {2500, 40}, {-100, 1}};
  for (const auto& c : cases) {
    ScoreHudRuva& hud = ShownPanel();
    hud.AddToScore(1000, true);
    hud.AddToScore(c.points, false);
    EXPECT_EQ(c.step, hud.GetCountStep()) << c.points;
    EXPECT_EQ((uint32_t)(1000 + c.points), hud.GetTargetScore());
    hud.UpdateScore(false);
    EXPECT_EQ(c.points > 0 ? 1000 + c.step : 1000 - c.step, hud.GetDisplayedScore()) << c.points;
    EXPECT_TRUE((c.points > 0 ? ScoreHudRuva::kCountingUpColour : ScoreHudRuva::kCountingDownColour) ==
                ColourOf(hud.GetScoreText()));
  }
}

TEST_F(ScoreHudRuvaTest, AnEventWithoutAPlaceStartsAboveTheCreatureAndOneWithAPlaceAboveIt) {
  ScoreHudRuva& hud = ShownPanel();
  m_pPlob->SetPosition(XVector3{120.0f, 45.0f, 0.0f}, false);
  m_pScoring->PushNotification(RuvaScoringMan::kOutcomeGreen, nullptr);
  const XVector3 at{-7.0f, 3.0f, 0.0f};
  m_pScoring->PushNotification(RuvaScoringMan::kCollectedCoin, &at);
  GameStep(hud, 16);
  GameStep(hud, 16);
  ASSERT_EQ(2u, hud.GetNumEvents());
  EXPECT_EQ(120.0f, hud.GetEvent(0).m_Position.x);
  EXPECT_EQ(75.0f, hud.GetEvent(0).m_Position.y);
  EXPECT_EQ(1000, hud.GetEvent(0).m_iPoints);
  EXPECT_EQ(-7.0f, hud.GetEvent(1).m_Position.x);
  EXPECT_EQ(33.0f, hud.GetEvent(1).m_Position.y);
  EXPECT_EQ((uint32_t)RuvaScoringMan::kCollectedCoin, hud.GetEvent(1).m_uNotification);
  EXPECT_TRUE(hud.IsBusy());
}

// Events that come at once at one place (two of a kind from one stroke)
// stand one over the other on screen, a ribbon's gap apart whatever the
// camera's scale, instead of covering each other's words; one that comes
// where nothing stands keeps its place, and so does one coming after the
// others have flown off.
TEST_F(ScoreHudRuvaTest, EventsComingAtOnceAtOnePlaceStandOneOverTheOther) {
  const float scales[] = {1.0f, 2.5f};
  for (float scale : scales) {
    SCOPED_TRACE(scale);
    ViewApp view(1024.0f, 768.0f, scale, XVector2f{-300.0f, -40.0f});
    ScopedGameInterface<IApplication> useView(g_App, &view);
    ScoreHudRuva& hud = ShownPanel();
    const XVector3 at{200.0f, 50.0f, 0.0f};
    const XVector3 far{-200.0f, 50.0f, 0.0f};
    for (int i = 0; i < 3; ++i) m_pScoring->PushNotification(RuvaScoringMan::kBallInFlightPointsGoodShot, &at);
    m_pScoring->PushNotification(RuvaScoringMan::kBallInFlightPointsGoodShot, &far);
    for (int i = 0; i < 4; ++i) GameStep(hud, 16);
    ASSERT_EQ(4u, hud.GetNumEvents());
    const float gap = ScoreHudRuva::kRibbonGap * scale;
    for (uint32_t i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(at.x, hud.GetEvent(i).m_Position.x) << i;
      EXPECT_NEAR(at.y + ScoreHudRuva::kRise + gap * float(i), hud.GetEvent(i).m_Position.y, 0.01f) << i;
    }
    EXPECT_FLOAT_EQ(far.y + ScoreHudRuva::kRise, hud.GetEvent(3).m_Position.y);
    // Once they have all paid out, a new one at the same place stands on it.
    for (int i = 0; i < 400 && hud.IsBusy(); ++i) GameStep(hud, 16);
    ASSERT_FALSE(hud.IsBusy());
    m_pScoring->PushNotification(RuvaScoringMan::kBallInFlightPointsGoodShot, &at);
    GameStep(hud, 16);
    ASSERT_EQ(1u, hud.GetNumEvents());
    EXPECT_FLOAT_EQ(at.y + ScoreHudRuva::kRise, hud.GetEvent(0).m_Position.y);
  }
}

TEST_F(ScoreHudRuvaTest, AnEventPopsSettlesWaitsFliesToThePanelAndPaysOutAsItsFlightEnds) {
  ScoreHudRuva& hud = ShownPanel();
  const XVector3 at{-400.0f, 0.0f, 0.0f};
  m_pScoring->PushNotification(RuvaScoringMan::kBallRollDistanceMedium, &at);
  GameStep(hud, 100);
  ASSERT_EQ(1u, hud.GetNumEvents());
  EXPECT_EQ(ScoreHudRuva::kStagePopping, hud.GetEvent(0).m_uStage);
  EXPECT_FLOAT_EQ(0.5f, hud.GetEvent(0).m_fScale);
  GameStep(hud, 200);
  GameStep(hud, 16);
  EXPECT_EQ(ScoreHudRuva::kStageSettling, hud.GetEvent(0).m_uStage);
  EXPECT_FLOAT_EQ(1.5f, hud.GetEvent(0).m_fScale);
  GameStep(hud, 101);
  EXPECT_EQ(ScoreHudRuva::kStageWaiting, hud.GetEvent(0).m_uStage);
  EXPECT_FLOAT_EQ(1.0f, hud.GetEvent(0).m_fScale);
  // The sprite shows the notification's frame, a ribbon at least as wide
  // as the plain one and as tall as its words need.
  XSpriteSetInstance* pSet = Sprites(hud.GetEventSpriteSet());
  ASSERT_NE(nullptr, pSet);
  EXPECT_EQ(5, pSet->EditSpriteFrames()[0]);
  EXPECT_GE(pSet->EditSpriteSizes()[0].x, ScoreHudRuva::kRibbonMinWidth);
  EXPECT_EQ(ScoreHudRuva::kRibbonHeight, pSet->EditSpriteSizes()[0].y);
  EXPECT_NE(0, pSet->EditSpriteVisibilities()[0]);
  EXPECT_EQ(0, pSet->EditSpriteVisibilities()[1]);
  EXPECT_EQ(0u, hud.GetTargetScore());
  // The wait ends once the game clock is past its end.
  const uint32_t waitEnd = hud.GetEvent(0).m_uExpiryTime;
  EXPECT_EQ(1000u + 417u + ScoreHudRuva::kWaitTime, waitEnd);
  m_pTaskMan->m_uGameClock = waitEnd - 16;
  GameStep(hud, 16);
  EXPECT_EQ(ScoreHudRuva::kStageWaiting, hud.GetEvent(0).m_uStage);
  GameStep(hud, 1);
  ASSERT_EQ(ScoreHudRuva::kStageFlying, hud.GetEvent(0).m_uStage);
  const uint32_t flightEnd = hud.GetEvent(0).m_uExpiryTime;
  EXPECT_EQ(waitEnd + 1 + ScoreHudRuva::kFlightTime, flightEnd);
  // The flight heads for the panel's point (the HUD point itself while no
  // application converts it), covering the way in the flight's time,
  // shrinking: halfway through it the sprite is halfway there.
  const XVector3 target = hud.GetTargetPosition();
  EXPECT_EQ(65.0f, target.x);
  EXPECT_EQ(-13.0f, target.y);
  const XVector3 start = hud.GetEvent(0).m_Position;
  GameStep(hud, ScoreHudRuva::kFlightTime / 2);
  const XVector3 half = hud.GetEvent(0).m_Position;
  EXPECT_NEAR(0.5f * (start.x + target.x), half.x, 1e-2f);
  EXPECT_NEAR(0.5f * (start.y + target.y), half.y, 1e-2f);
  EXPECT_LT(hud.GetEvent(0).m_fScale, 1.0f);
  // It keeps the turn waiting, its points not yet counted, until the
  // flight ends: it never rests on the panel.
  while (m_pTaskMan->m_uGameClock + 16 <= flightEnd) {
    GameStep(hud, 16);
    ASSERT_EQ(1u, hud.GetNumEvents()) << m_pTaskMan->m_uGameClock;
    EXPECT_NE(0, pSet->EditSpriteVisibilities()[0]);
  }
  EXPECT_TRUE(hud.IsBusy());
  EXPECT_EQ(0u, hud.GetTargetScore());
  EXPECT_EQ(BaseRuvaHudElement::kShown, hud.GetState());
  GameStep(hud, 16);
  EXPECT_EQ(0u, hud.GetNumEvents());
  EXPECT_EQ(500u, hud.GetTargetScore());
  EXPECT_EQ(8u, hud.GetCountStep());
  EXPECT_EQ(BaseRuvaHudElement::kPulseOut, hud.GetState());
  EXPECT_FALSE(hud.IsBusy());
}

// Every event's ribbon says what earned or cost its points and how many:
// the text of its notification's key and the points applied, signed.
TEST_F(ScoreHudRuvaTest, AnEventsWordsNameWhatItWasForAndItsPoints) {
  const struct {
    uint32_t notification;
    int32_t points;
    const char* words;
  } cases[] = {
      {RuvaScoringMan::kShotTakenGoodShot, 100, "FEText.ScoreEvent.GoodShot +100"},
      {RuvaScoringMan::kShotTakenMishitShot, -1000, "FEText.ScoreEvent.Mishit -1000"},
      {RuvaScoringMan::kShotTakenMishitShot, -300, "FEText.ScoreEvent.Mishit -300"},
      {RuvaScoringMan::kCollectedCoin, 500, "FEText.ScoreEvent.Coin +500"},
      {RuvaScoringMan::kTargetGold, 2000, "FEText.ScoreEvent.Gold +2000"},
      {RuvaScoringMan::kEventSheepBatBronze, 1000, "FEText.ScoreEvent.Hit +1000"},
      {RuvaScoringMan::kPuttingDistanceLong, 1000, "FEText.ScoreEvent.LongPutt +1000"},
      {RuvaScoringMan::kOutcomeWaterHazard, 0, "FEText.ScoreEvent.Water 0"},
      {99, 5, "+5"},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(c.words, ScoreHudRuva::EventWords(c.notification, c.points).c_str()) << c.notification;
  // Every notification that scores has words of its own.
  for (uint32_t n = 1; n <= RuvaScoringMan::kTargetBronze; ++n)
    EXPECT_STRNE("", ScoreHudRuva::GetNotificationTextKey(n)) << n;
}

// In a networked game the turn waits on IsBusy, so the step at which an
// event ends must be the same on every peer: neither where the camera puts
// the panel, nor the window's size, nor the engine's time (counted from
// each process's start) may move it. 16 ms steps: popping 19 steps (to 1.52
// past the peak), settling 7, waiting 32 (512 ms, past the 500), flying 44
// (704 ms, past the 700): busy after each of the first 101 steps, paid out
// in the 102nd.
TEST_F(ScoreHudRuvaTest, AnEventHoldsTheTurnForTheSameStepsWhateverTheCameraWindowAndEngineTime) {
  const XVector3 at{-400.0f, 0.0f, 0.0f};
  const struct {
    const char* name;
    float width, height, scale;
    XVector2f offset;
    uint32_t engineTimePerStep;
  } cases[] = {
      {"no view", 0.0f, 0.0f, 0.0f, {0.0f, 0.0f}, 16},
      // The panel's world point right on the event: its sprite is there at
      // once.
      {"panel over the event", 480.0f, 272.0f, 0.0f, {-400.0f, 30.0f}, 16},
      // A wide window and a camera far off: the sprite has far to go.
      {"camera far off", 1280.0f, 720.0f, 10.0f, {5000.0f, 3000.0f}, 16},
      {"engine time stands", 480.0f, 272.0f, 1.0f, {0.0f, 0.0f}, 0},
      {"engine time races", 480.0f, 272.0f, 1.0f, {0.0f, 0.0f}, 100000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ViewApp view(c.width, c.height, c.scale, c.offset);
    ApplicationFallback plain;
    ScopedGameInterface<IApplication> useView(g_App, c.width > 0.0f ? &view : &plain);
    m_pHud->OnEvent(HudDefs2::kEvent_CamerasSetUp);
    ScoreHudRuva& hud = ShownPanel();
    const uint32_t before = hud.GetTargetScore();
    m_pScoring->PushNotification(RuvaScoringMan::kOutcomeFairway, &at);
    uint32_t busySteps = 0, steps = 0;
    do {
      TimerService::c_tCurrentGameTime += c.engineTimePerStep;
      GameStep(hud, 16);
      ++steps;
      if (hud.IsBusy()) {
        ++busySteps;
        ASSERT_EQ(before, hud.GetTargetScore()) << steps;
      }
    } while (hud.IsBusy() && steps < 1000);
    EXPECT_EQ(101u, busySteps);
    EXPECT_EQ(102u, steps);
    EXPECT_EQ(before + 500u, hud.GetTargetScore());
  }
}

TEST_F(ScoreHudRuvaTest, AnEventStillPoppingPaysOutWhenItsFirstFiveSecondsRunOut) {
  ScoreHudRuva& hud = ShownPanel();
  m_pScoring->PushNotification(RuvaScoringMan::kShotTakenMishitShot, nullptr);
  m_pScoring->PushNotification(RuvaScoringMan::kOutcomeFairway, nullptr);
  GameStep(hud, 16);
  GameStep(hud, 16);
  ASSERT_EQ(2u, hud.GetNumEvents());
  // Still popping when its first five seconds of game time run out.
  m_pTaskMan->m_uGameClock += ScoreHudRuva::kLifeTime + 1;
  GameStep(hud, 0);
  EXPECT_EQ(0u, hud.GetNumEvents());
  // The mishit's points could not go below zero: only the fairway's count.
  EXPECT_EQ(500u, hud.GetTargetScore());
}

TEST_F(ScoreHudRuvaTest, MoreThanSixteenEventsPayTheNewestOutWithoutFlying) {
  ScoreHudRuva& hud = ShownPanel();
  const XVector3 at{-400.0f, 0.0f, 0.0f};
  int32_t paid = 0;
  for (uint32_t i = 0; i < 20; ++i) {
    m_pScoring->PushNotification(i % 2 ? RuvaScoringMan::kBallRollDistanceLong : RuvaScoringMan::kShotTakenGoodShot,
                                 &at);
    const uint32_t before = hud.GetTargetScore();
    const int32_t newest = hud.GetNumEvents() == 16 ? hud.GetEvent(15).m_iPoints : 0;
    GameStep(hud, 16);
    EXPECT_EQ(i < 16 ? i + 1 : 16u, hud.GetNumEvents()) << i;
    EXPECT_EQ(before + (uint32_t)newest, hud.GetTargetScore()) << i;
    paid += newest;
  }
  // Four surplus events were paid: every notification's points are in the
  // panel or still on screen.
  int32_t onScreen = 0;
  for (uint32_t i = 0; i < hud.GetNumEvents(); ++i) onScreen += hud.GetEvent(i).m_iPoints;
  EXPECT_EQ(10 * 1000 + 10 * 100, paid + onScreen);
  EXPECT_GT(paid, 0);
  EXPECT_EQ((uint32_t)paid, hud.GetTargetScore());
}

TEST_F(ScoreHudRuvaTest, ARestoreDropsTheEventsWithoutTheirPointsAndShowsTheScoringManagersScore) {
  ScoreHudRuva& hud = ShownPanel();
  const XVector3 at{-400.0f, 0.0f, 0.0f};
  m_pScoring->PushNotification(RuvaScoringMan::kOutcomeGreen, &at);
  m_pScoring->PushNotification(RuvaScoringMan::kTargetGold, &at);
  GameStep(hud, 16);
  GameStep(hud, 16);
  ASSERT_EQ(2u, hud.GetNumEvents());
  ASSERT_EQ(2000, m_pScoring->TeamHoleDataRead().m_iHolePoints);
  hud.AddToScore(300, true);
  hud.OnSnapshotRestore();
  EXPECT_EQ(0u, hud.GetNumEvents());
  EXPECT_FALSE(hud.IsBusy());
  EXPECT_EQ(2000u, hud.GetDisplayedScore());
  EXPECT_EQ(2000u, hud.GetTargetScore());
  EXPECT_EQ("2,000", TextOf(hud.GetScoreText()));
  GameStep(hud, 16);
  XSpriteSetInstance* pSet = Sprites(hud.GetEventSpriteSet());
  ASSERT_NE(nullptr, pSet);
  EXPECT_EQ(0, pSet->EditSpriteVisibilities()[0]);
}

TEST_F(ScoreHudRuvaTest, TheAppearanceReadsTheTeamsPointsAndAHiddenPanelWithoutEventsRests) {
  const XVector3 at{-400.0f, 0.0f, 0.0f};
  m_pScoring->PushNotification(RuvaScoringMan::kOutcomeFairway, &at);
  ScoreHudRuva& hud = Make<ScoreHudRuva>();
  GameStep(hud, 16);
  EXPECT_EQ(0u, hud.GetNumEvents());
  hud.Show(BaseHud::kTransition_Animated);
  EXPECT_EQ(500u, hud.GetDisplayedScore());
  EXPECT_FALSE(hud.GetScoreText()->GetVisibility());
  StepUntil(hud, BaseRuvaHudElement::kShown);
  EXPECT_TRUE(hud.GetScoreText()->GetVisibility());
  // The notification queued before became an event; a hidden panel keeps
  // moving it.
  EXPECT_EQ(1u, hud.GetNumEvents());
  hud.Hide(BaseHud::kTransition_Immediate);
  EXPECT_FALSE(hud.GetScoreText()->GetVisibility());
  GameStep(hud, 16);
  EXPECT_EQ(1u, hud.GetNumEvents());
  EXPECT_TRUE(hud.IsBusy());
}

TEST(ScoreHudRuvaFrameTest, EachNotificationHasItsWordArt) {
  using S = RuvaScoringMan;
  const struct {
    uint32_t notification;
    uint8_t frame;
  } cases[] = {
      {S::kShotTakenMishitShot, 2},
      {S::kOutcomeSand, 2},
      {S::kEventSheepEatBall, 2},
      {S::kOutcomeWaterHazard, 3},
      {S::kOutcomeOutOfBounds, 3},
      {S::kOutcomeGreen, 4},
      {S::kTargetGold, 4},
      {S::kEventSheepBatGold, 4},
      {S::kShotTakenOverdriveShot, 5},
      {S::kCollectedCoinGhost, 5},
      {S::kTargetSilver, 5},
      {S::kNotificationInvalid, 6},
      {S::kOutcomeRough, 6},
      {S::kEventSheepBatBronze, 6},
      {S::kTargetBronze, 6},
      {S::kNumNotifications, 6},
      {0xFFFFFFFFu, 6},
  };
  for (const auto& c : cases) EXPECT_EQ(c.frame, ScoreHudRuva::GetNotificationFrame(c.notification)) << c.notification;
}

}  // namespace
