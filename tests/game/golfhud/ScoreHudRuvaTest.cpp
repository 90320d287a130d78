#include <cmath>
#include <gtest/gtest.h>

#include "GolfHudTestSupport.h"
#include "XApp/TimerService.h"
#include "creatures/Plob.h"
#include "golfhud/ScoreHudRuva.h"
#include "scoring/RuvaScoringMan.h"

namespace {

class ScoreHudRuvaTest : public golfhudtest::GolfHudFixture {
 protected:
  void SetUp() override {
    GolfHudFixture::SetUp();
    if (HasFatalFailure()) return;
    m_pScoring = ZymCreate<RuvaScoringMan>();
    TimerService::c_tCurrentGameTime = 1000;
  }
  void TearDown() override {
    TimerService::c_tCurrentGameTime = 0;
    m_pScoring = nullptr;
    GolfHudFixture::TearDown();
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
  Step(hud, 16);
  Step(hud, 16);
  ASSERT_EQ(2u, hud.GetNumEvents());
  EXPECT_EQ(120.0f, hud.GetEvent(0).m_Position.x);
  EXPECT_EQ(75.0f, hud.GetEvent(0).m_Position.y);
  EXPECT_EQ(1000, hud.GetEvent(0).m_iPoints);
  EXPECT_EQ(-7.0f, hud.GetEvent(1).m_Position.x);
  EXPECT_EQ(33.0f, hud.GetEvent(1).m_Position.y);
  EXPECT_EQ((uint32_t)RuvaScoringMan::kCollectedCoin, hud.GetEvent(1).m_uNotification);
  EXPECT_TRUE(hud.IsBusy());
}

TEST_F(ScoreHudRuvaTest, AnEventPopsSettlesWaitsFliesAndPaysOutOnArrival) {
  ScoreHudRuva& hud = ShownPanel();
  const XVector3 at{-400.0f, 0.0f, 0.0f};
  m_pScoring->PushNotification(RuvaScoringMan::kBallRollDistanceMedium, &at);
  Step(hud, 100);
  ASSERT_EQ(1u, hud.GetNumEvents());
  EXPECT_EQ(ScoreHudRuva::kStagePopping, hud.GetEvent(0).m_uStage);
  EXPECT_FLOAT_EQ(0.5f, hud.GetEvent(0).m_fScale);
  Step(hud, 200);
  Step(hud, 16);
  EXPECT_EQ(ScoreHudRuva::kStageSettling, hud.GetEvent(0).m_uStage);
  EXPECT_FLOAT_EQ(1.5f, hud.GetEvent(0).m_fScale);
  Step(hud, 101);
  EXPECT_EQ(ScoreHudRuva::kStageWaiting, hud.GetEvent(0).m_uStage);
  EXPECT_FLOAT_EQ(1.0f, hud.GetEvent(0).m_fScale);
  // The sprite shows the notification's frame at the event's size.
  XSpriteSetInstance* pSet = Sprites(hud.GetEventSpriteSet());
  ASSERT_NE(nullptr, pSet);
  EXPECT_EQ(5, pSet->EditSpriteFrames()[0]);
  EXPECT_EQ(30.0f, pSet->EditSpriteSizes()[0].x);
  EXPECT_NE(0, pSet->EditSpriteVisibilities()[0]);
  EXPECT_EQ(0, pSet->EditSpriteVisibilities()[1]);
  EXPECT_EQ(0u, hud.GetTargetScore());
  // The wait ends once the engine time is past its end.
  const uint32_t waitEnd = hud.GetEvent(0).m_uExpiryTime;
  EXPECT_EQ(1000u + ScoreHudRuva::kWaitTime, waitEnd);
  TimerService::c_tCurrentGameTime = waitEnd;
  Step(hud, 16);
  EXPECT_EQ(ScoreHudRuva::kStageWaiting, hud.GetEvent(0).m_uStage);
  TimerService::c_tCurrentGameTime = waitEnd + 1;
  Step(hud, 16);
  ASSERT_EQ(ScoreHudRuva::kStageFlying, hud.GetEvent(0).m_uStage);
  // The flight heads for the panel's point (the HUD point itself while no
  // application converts it) at 0.4 units a millisecond, shrinking.
  const XVector3 target = hud.GetTargetPosition();
  EXPECT_EQ(65.0f, target.x);
  EXPECT_EQ(-13.0f, target.y);
  XVector3 p = hud.GetEvent(0).m_Position;
  Step(hud, 100);
  const XVector3 q = hud.GetEvent(0).m_Position;
  const float moved = std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y));
  EXPECT_NEAR(40.0f, moved, 1e-3f);
  EXPECT_FLOAT_EQ(0.97f, hud.GetEvent(0).m_fScale);
  for (int i = 0; i < 200 && hud.GetNumEvents() != 0; ++i) Step(hud, 16);
  EXPECT_EQ(0u, hud.GetNumEvents());
  EXPECT_EQ(500u, hud.GetTargetScore());
  EXPECT_EQ(8u, hud.GetCountStep());
  EXPECT_EQ(BaseRuvaHudElement::kPulseOut, hud.GetState());
  EXPECT_FALSE(hud.IsBusy());
}

TEST_F(ScoreHudRuvaTest, AnEventThatNeverArrivesPaysOutWhenItsTimeRunsOut) {
  ScoreHudRuva& hud = ShownPanel();
  m_pScoring->PushNotification(RuvaScoringMan::kShotTakenMishitShot, nullptr);
  m_pScoring->PushNotification(RuvaScoringMan::kOutcomeFairway, nullptr);
  Step(hud, 16);
  Step(hud, 16);
  ASSERT_EQ(2u, hud.GetNumEvents());
  // Still popping when its first five seconds run out.
  TimerService::c_tCurrentGameTime += ScoreHudRuva::kFlightTime + 1;
  Step(hud, 0);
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
    Step(hud, 16);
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
  Step(hud, 16);
  Step(hud, 16);
  ASSERT_EQ(2u, hud.GetNumEvents());
  ASSERT_EQ(2000, m_pScoring->TeamHoleDataRead().m_iHolePoints);
  hud.AddToScore(300, true);
  hud.OnSnapshotRestore();
  EXPECT_EQ(0u, hud.GetNumEvents());
  EXPECT_FALSE(hud.IsBusy());
  EXPECT_EQ(2000u, hud.GetDisplayedScore());
  EXPECT_EQ(2000u, hud.GetTargetScore());
  EXPECT_EQ("2,000", TextOf(hud.GetScoreText()));
  Step(hud, 16);
  XSpriteSetInstance* pSet = Sprites(hud.GetEventSpriteSet());
  ASSERT_NE(nullptr, pSet);
  EXPECT_EQ(0, pSet->EditSpriteVisibilities()[0]);
}

TEST_F(ScoreHudRuvaTest, TheAppearanceReadsTheTeamsPointsAndAHiddenPanelWithoutEventsRests) {
  const XVector3 at{-400.0f, 0.0f, 0.0f};
  m_pScoring->PushNotification(RuvaScoringMan::kOutcomeFairway, &at);
  ScoreHudRuva& hud = Make<ScoreHudRuva>();
  Step(hud, 16);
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
  Step(hud, 16);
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
