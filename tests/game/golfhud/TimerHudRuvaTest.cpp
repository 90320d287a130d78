/*
 * Checks how the timer panel picks and prints its time. MyMilliSecToString turns milliseconds into
 * minutes, seconds and hundredths; the game type decides whether the panel shows the turn's
 * countdown, the round time or the team's own time. The tests put values into TurnLogic and
 * TeamLogic, then step the panel, which leaves its text alone while hidden.
 */
#include <gtest/gtest.h>

#include "GolfHudTestSupport.h"
#include "data/CommonGameData.h"
#include "golfhud/TimerHudRuva.h"
#include "turns/TeamLogic.h"
#include "turns/TurnLogic.h"

namespace {

TEST(MyMilliSecToStringTest, RoundsToTheHundredthAndCarriesIntoSecondsAndMinutes) {
  const struct {
    float milliseconds;
    const char* text;
  } cases[] = {
      {9994.0f, "00:09.99"},
      {9996.0f, "00:10.00"},
      {59996.0f, "01:00.00"},
      {65250.0f, "01:05.25"},
      {600000.0f, "10:00.00"},
      {4.9f, "00:00.00"},
      {5.0f, "00:00.01"},
      {119994.0f, "01:59.99"},
      // The last second of a countdown goes below zero: it reads zero.
      {-1.0f, "00:00.00"},
      {-999.0f, "00:00.00"},
      {0.0f, "00:00.00"},
  };
  for (const auto& c : cases) {
    XString text;
    MyMilliSecToString(c.milliseconds, text);
    EXPECT_STREQ(c.text, text.c_str()) << c.milliseconds;
  }
}

class TimerHudRuvaTest : public golfhudtest::GolfHudFixture {};

TEST_F(TimerHudRuvaTest, TheCountdownShowsOneSecondLessThanTheTurnTimer) {
  ZymPtr<TurnLogic> pTurn = ZymCreate<TurnLogic>();
  TimerHudRuva& timer = Make<TimerHudRuva>();
  ASSERT_NE(nullptr, timer.GetTimeText());
  for (uint32_t type : {(uint32_t)CommonGameData::kRuvaGameType_Career, (uint32_t)CommonGameData::kRuvaGameType_HotSeat,
                        (uint32_t)CommonGameData::kRuvaGameType_TimeAttack}) {
    m_pData->GetGameData().m_nRuvaGameType = type;
    pTurn->SetTurnTimerSeconds(45);
    // The turn timer holds one second more than was set: 45 gives 46, and the panel takes that
    // second off again to print 00:45.00.
    ASSERT_FLOAT_EQ(46.0f, pTurn->GetCurrentTimer());
    timer.Show(BaseHud::kTransition_Immediate);
    Step(timer, 16);
    EXPECT_EQ("00:45.00", TextOf(timer.GetTimeText())) << type;
  }
}

TEST_F(TimerHudRuvaTest, ChipInShowsTheRoundTimeAndKeepieUppiesTheTeamsTime) {
  ZymPtr<TurnLogic> pTurn = ZymCreate<TurnLogic>();
  ZymPtr<TeamLogic> pTeams = ZymCreate<TeamLogic>();
  pTurn->SetTurnTimerSeconds(45);
  pTurn->m_fRoundTime = 83450.0f;
  // Ten updates have to add up to 0.16 s, about 16 ms each.
  for (int i = 0; i < 10; ++i) pTeams->UpdateCurrentTeamTimer();
  const struct {
    uint32_t type;
    const char* text;
  } cases[] = {
      {CommonGameData::kRuvaGameType_ChipIn, "01:23.45"},
      {CommonGameData::kRuvaGameType_KeepieUppies, "00:00.16"},
      {CommonGameData::kRuvaGameType_Targets, "00:45.00"},
  };
  TimerHudRuva& timer = Make<TimerHudRuva>();
  timer.Show(BaseHud::kTransition_Immediate);
  // The panel stays shown while the type changes, so it must read the type anew at each step.
  for (const auto& c : cases) {
    m_pData->GetGameData().m_nRuvaGameType = c.type;
    Step(timer, 16);
    EXPECT_EQ(c.text, TextOf(timer.GetTimeText())) << c.type;
  }
}

TEST_F(TimerHudRuvaTest, TheTextAndClockComeWithTheAppearanceAndTheTimeStaysWhileHidden) {
  ZymPtr<TurnLogic> pTurn = ZymCreate<TurnLogic>();
  pTurn->SetTurnTimerSeconds(30);
  TimerHudRuva& timer = Make<TimerHudRuva>();
  Step(timer, 16);
  // Hidden: nothing is written.
  EXPECT_EQ("", TextOf(timer.GetTimeText()));
  timer.Show(BaseHud::kTransition_Animated);
  EXPECT_FALSE(timer.GetTimeText()->GetVisibility());
  StepUntil(timer, BaseRuvaHudElement::kShown);
  EXPECT_TRUE(timer.GetTimeText()->GetVisibility());
  EXPECT_EQ("00:30.00", TextOf(timer.GetTimeText()));
  timer.Hide(BaseHud::kTransition_Animated);
  EXPECT_FALSE(timer.GetTimeText()->GetVisibility());
  // Set while the panel is still on its way out, so this time is written; the 5 set after kHidden
  // is not.
  pTurn->SetTurnTimerSeconds(12);
  StepUntil(timer, BaseRuvaHudElement::kHidden);
  EXPECT_EQ("00:12.00", TextOf(timer.GetTimeText()));
  pTurn->SetTurnTimerSeconds(5);
  Step(timer, 16);
  EXPECT_EQ("00:12.00", TextOf(timer.GetTimeText()));
}

TEST_F(TimerHudRuvaTest, APulseFromShownGrowsTheBar) {
  TimerHudRuva& timer = Make<TimerHudRuva>();
  timer.Show(BaseHud::kTransition_Immediate);
  // The pulse state is entered within the call; growth is looked for after one step.
  timer.DoPulseEffect();
  EXPECT_EQ(BaseRuvaHudElement::kPulseOut, timer.GetState());
  Step(timer, 16);
  EXPECT_GT(timer.GetScale(), 1.0f);
}

}  // namespace
