#include <gtest/gtest.h>

#include "GolfHudTestSupport.h"
#include "data/CommonGameData.h"
#include "golfhud/HoleInfoHud.h"

namespace {

class HoleInfoHudTest : public golfhudtest::GolfHudFixture {
 protected:
  void SetUp() override {
    GolfHudFixture::SetUp();
    if (HasFatalFailure()) return;
    m_Texts.m_Texts["FEText.Par"] = "Par";
    m_Texts.m_Texts["Text.Gshot"] = "Shot";
    CommonGameData::GameData& data = m_pData->GetGameData();
    data.m_nCurrentCourse = 2;
    data.m_nCurrentHole = 6;
    data.m_nCurrentTeam = 0;
    m_pData->GetCourseInfo(2)->m_Par[6] = 4;
    m_pData->GetCourseInfo(2)->m_Par[0] = 3;
  }
  void SetGameType(uint32_t type) { m_pData->GetGameData().m_nRuvaGameType = type; }
};

TEST_F(HoleInfoHudTest, TheStandardGameSignsItsScoreAndTheOtherGamesShowTheTitleOnly) {
  const struct {
    uint32_t type;
    uint32_t strokes;
    const char* name;
  } cases[] = {
      {CommonGameData::kRuvaGameType_HotSeat, 4, "Ann 0"},  {CommonGameData::kRuvaGameType_HotSeat, 2, "Ann -2"},
      {CommonGameData::kRuvaGameType_HotSeat, 5, "Ann +1"}, {CommonGameData::kRuvaGameType_Career, 5, "Ann"},
      {CommonGameData::kRuvaGameType_SkillShot, 2, "Ann"},
  };
  HoleInfoHud& hud = Make<HoleInfoHud>();
  for (const auto& c : cases) {
    SetGameType(c.type);
    m_Game.m_Strokes[{0, 6}] = c.strokes;
    hud.Populate();
    EXPECT_EQ(c.name, TextOf(hud.GetNameText())) << c.strokes;
    EXPECT_EQ("Par 4 Shot 0", TextOf(hud.GetParText()));
  }
  // The score sums every hole played on the course.
  SetGameType(CommonGameData::kRuvaGameType_HotSeat);
  m_Game.m_Strokes[{0, 6}] = 5;
  m_Game.m_Strokes[{0, 0}] = 6;
  hud.Populate();
  EXPECT_EQ("Ann +4", TextOf(hud.GetNameText()));
  // The side whose turn it is.
  m_pData->GetGameData().m_nCurrentTeam = 1;
  hud.Populate();
  EXPECT_EQ("Bob 0", TextOf(hud.GetNameText()));
}

TEST_F(HoleInfoHudTest, TheCardShowsTheHoleBelowTheChallengesAndTheCourseInThem) {
  const struct {
    uint32_t type;
    const char* number;
  } cases[] = {
      {CommonGameData::kRuvaGameType_Career, "7"},
      {CommonGameData::kRuvaGameType_HotSeat, "7"},
      {CommonGameData::kRuvaGameType_SkillShot, "3"},
      {CommonGameData::kRuvaGameType_KeepieUppies, "3"},
  };
  HoleInfoHud& hud = Make<HoleInfoHud>();
  for (const auto& c : cases) {
    SetGameType(c.type);
    Step(hud, 16);
    EXPECT_EQ(c.number, TextOf(hud.GetHoleText())) << c.type;
  }
}

TEST_F(HoleInfoHudTest, TheChallengesNeverBringTheBannerIntoView) {
  for (uint32_t type = CommonGameData::kRuvaGameType_SkillShot; type <= CommonGameData::kRuvaGameType_KeepieUppies;
       ++type) {
    SetGameType(type);
    HoleInfoHud& hud = Make<HoleInfoHud>();
    hud.Show(BaseHud::kTransition_Animated);
    float lowest = hud.GetBannerPosition().y;
    for (int i = 0; i < 500; ++i) {
      if (i == 100 || i == 300) hud.OnEvent(HudDefs2::kEvent_NewTurn);
      if (i == 200) hud.OnEvent(HudDefs2::kEvent_PauseLeft);
      Step(hud, 16);
      lowest = std::min(lowest, hud.GetBannerPosition().y);
    }
    EXPECT_EQ(BaseRuvaHudElement::kShown, hud.GetState());
    EXPECT_GE(lowest, HoleInfoHud::kBannerOutOfView) << type;
  }
}

TEST_F(HoleInfoHudTest, TheBannerComesInAtEachTurnAndLeavesFiveSecondsLater) {
  SetGameType(CommonGameData::kRuvaGameType_HotSeat);
  HoleInfoHud& hud = Make<HoleInfoHud>();
  hud.Show(BaseHud::kTransition_Animated);
  StepUntil(hud, BaseRuvaHudElement::kShown);
  EXPECT_EQ(HoleInfoHud::kBannerTime, hud.GetBannerTimer());
  EXPECT_EQ(-HoleInfoHud::kBannerInView, hud.GetBannerTarget().y);
  for (int i = 0; i < 312; ++i) Step(hud, 16);
  EXPECT_EQ(8u, hud.GetBannerTimer());
  EXPECT_EQ(-HoleInfoHud::kBannerInView, hud.GetBannerTarget().y);
  Step(hud, 16);
  EXPECT_EQ(0u, hud.GetBannerTimer());
  EXPECT_EQ(HoleInfoHud::kBannerOutOfView, hud.GetBannerTarget().y);
  // A tenth of the way each step.
  const float before = hud.GetBannerPosition().y;
  Step(hud, 16);
  EXPECT_FLOAT_EQ(before + (HoleInfoHud::kBannerOutOfView - before) * 0.1f, hud.GetBannerPosition().y);
  for (int i = 0; i < 200; ++i) Step(hud, 16);
  EXPECT_NEAR(HoleInfoHud::kBannerOutOfView, hud.GetBannerPosition().y, 0.01f);
  EXPECT_EQ(HoleInfoHud::kBannerX, hud.GetBannerPosition().x);

  hud.OnEvent(HudDefs2::kEvent_NewTurn);
  EXPECT_EQ(HoleInfoHud::kBannerTime, hud.GetBannerTimer());
  for (int i = 0; i < 200; ++i) Step(hud, 16);
  EXPECT_NEAR(-HoleInfoHud::kBannerInView, hud.GetBannerPosition().y, 0.01f);
  // A new turn while the card is not shown leaves the banner at rest.
  hud.Hide(BaseHud::kTransition_Immediate);
  hud.OnEvent(HudDefs2::kEvent_NewTurn);
  EXPECT_EQ(0u, hud.GetBannerTimer());
}

TEST_F(HoleInfoHudTest, TheParAndTheNumberFollowTheHoleEveryStep) {
  SetGameType(CommonGameData::kRuvaGameType_Career);
  m_Texts.m_Texts["Text.Gshot"] = "Shot";
  HoleInfoHud& hud = Make<HoleInfoHud>();
  Step(hud, 16);
  EXPECT_EQ("Par 4 Shot 0", TextOf(hud.GetParText()));
  m_pData->GetGameData().m_nCurrentHole = 0;
  Step(hud, 16);
  EXPECT_EQ("Par 3 Shot 0", TextOf(hud.GetParText()));
  EXPECT_EQ("1", TextOf(hud.GetHoleText()));
}

}  // namespace
