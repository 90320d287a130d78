/*
 * Checks the replay button's two reactions to the replay request: a pulse when it changes and a
 * throbbing icon while it stands. The tests write the request flag straight into a TurnLogic, and
 * the HUD element picks it up when it is stepped, so the expectations follow a Step. The throb
 * also depends on the game clock, which its test sets by hand through TaskMan.
 */
#include <gtest/gtest.h>

#include "GolfHudTestSupport.h"
#include "golfhud/ReplayHudRuva.h"
#include "tasks/TaskMan.h"
#include "turns/TurnLogic.h"

namespace {

class ReplayHudRuvaTest : public golfhudtest::GolfHudFixture {
 protected:
  void SetUp() override {
    GolfHudFixture::SetUp();
    if (HasFatalFailure()) return;
    m_pTurn = ZymCreate<TurnLogic>();
  }
  void TearDown() override {
    m_pTurn = nullptr;
    GolfHudFixture::TearDown();
  }
  void Request(bool bOn) { m_pTurn->m_bReplayRequested = bOn ? 1 : 0; }
  static float IconSize(const ReplayHudRuva& hud) {
    return Sprites(hud.GetSpriteSet())->EditSpriteSizes()[ReplayHudRuva::kIconSprite].x;
  }
  ZymPtr<TurnLogic> m_pTurn;
};

TEST_F(ReplayHudRuvaTest, TheButtonPulsesWhenTheRequestChangesAndNotForATwoWayToggle) {
  ReplayHudRuva& hud = Make<ReplayHudRuva>();
  hud.Show(BaseHud::kTransition_Immediate);
  ASSERT_NE(nullptr, Sprites(hud.GetSpriteSet()));
  // Both writes fall between two steps, so the element sees the same value as before and must not
  // pulse.
  Request(true);
  Request(false);
  Step(hud, 16);
  EXPECT_EQ(BaseRuvaHudElement::kShown, hud.GetState());
  EXPECT_FALSE(hud.IsReplayRequested());
  Request(true);
  Step(hud, 16);
  EXPECT_TRUE(hud.IsReplayRequested());
  EXPECT_EQ(BaseRuvaHudElement::kPulseOut, hud.GetState());
  // The first pulse has to finish, or the kPulseOut expected below could be left over from it.
  StepUntil(hud, BaseRuvaHudElement::kShown);
  Request(false);
  Step(hud, 16);
  EXPECT_FALSE(hud.IsReplayRequested());
  EXPECT_EQ(BaseRuvaHudElement::kPulseOut, hud.GetState());
  EXPECT_EQ(ReplayHudRuva::kIconSize, IconSize(hud));
}

TEST_F(ReplayHudRuvaTest, TheIconThrobsWhileRequestedAndRestsOtherwise) {
  ReplayHudRuva& hud = Make<ReplayHudRuva>();
  hud.Show(BaseHud::kTransition_Immediate);
  TaskMan* pTasks = TaskMan::c_pTheInstance;
  ASSERT_NE(nullptr, pTasks);
  Request(true);
  // These starting bounds lie outside the throb's range, so the first sample replaces both.
  float smallest = 100.0f, largest = 0.0f;
  for (uint32_t clock = 0; clock < 400; clock += 16) {
    pTasks->m_uGameClock = clock;
    Step(hud, 16);
    EXPECT_FLOAT_EQ(ReplayHudRuva::GetThrobSize(clock), IconSize(hud));
    smallest = std::min(smallest, IconSize(hud));
    largest = std::max(largest, IconSize(hud));
  }
  EXPECT_GE(smallest, 7.5f);
  EXPECT_LE(largest, 8.5f);
  EXPECT_LT(smallest, 7.6f);
  EXPECT_GT(largest, 8.4f);
  Request(false);
  pTasks->m_uGameClock = 40;
  Step(hud, 16);
  EXPECT_EQ(8.0f, IconSize(hud));
  Step(hud, 16);
  EXPECT_EQ(8.0f, IconSize(hud));
}

}  // namespace
