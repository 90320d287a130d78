#include <gtest/gtest.h>

#include "GolfHudTestSupport.h"
#include "data/CommonGameData.h"
#include "golfhud/HoleInfoHud.h"
#include "online/api/NetworkFallback.h"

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

// A networked match whose match runs or not.
class BannerMatch : public NetworkFallback {
 public:
  bool m_bActive = false;
  bool IsMatchActive() override { return m_bActive; }
};

// On every peer of a networked match the banner names the side whose turn
// it is, and the club card and the power bar below it follow that side's
// stroke. Where the side is played on another peer, a third line says that
// this player waits for the others, the panel grows one line downward and
// as wide as that line, and the banner stays in view for the whole turn;
// where it is played here (or outside a networked match), the banner keeps
// its two lines and leaves after its five seconds.
TEST_F(HoleInfoHudTest, TheBannerSaysThePlayerWaitsWhileAnotherPeersSidePlays) {
  BannerMatch match;
  ScopedGameInterface<INetwork> useMatch(g_Network, &match);
  m_Texts.m_Texts["WiFi.Wait.OtherPlayers"] = "Waiting for the other players...";
  SetGameType(CommonGameData::kRuvaGameType_HotSeat);
  m_pData->GetGameData().m_nCurrentTeam = 1;
  struct Case {
    const char* name;
    bool bMatch;
    uint32_t control;
    bool bWaits;
  };
  const Case cases[] = {
      {"hot seat, played here", false, 0, false},
      {"hot seat, the computer's side", false, 2, false},
      {"network, this peer's side", true, 0, false},
      {"network, another peer's side", true, 1, true},
  };
  // The panel as it stands without the waiting line: its top row and its
  // bottom row, and the width of its middle.
  HoleInfoHud& hud = Make<HoleInfoHud>();
  // Every character of the font as wide as a space: half a text height.
  XTextInstance* pWait = dynamic_cast<XTextInstance*>(hud.GetWaitText());
  ASSERT_TRUE(pWait && pWait->GetFont() && pWait->GetFont()->GetFontPages().GetCount() > 0);
  XVector2f* pCells = pWait->GetFont()->GetFontPages()[0]->GetCharSizes().Edit(128);
  for (int c = 0; c < 128; ++c) pCells[c] = XVector2f{0.0625f, 0.125f};
  hud.Show(BaseHud::kTransition_Animated);
  StepUntil(hud, BaseRuvaHudElement::kShown);
  XSpriteSetInstance* pPanel = Sprites(hud.GetBannerSpriteSet());
  ASSERT_NE(nullptr, pPanel);
  const float plainTop = pPanel->EditSpritePositions()[1].y;
  const float plainBottom = pPanel->EditSpritePositions()[7].y;
  const float plainWidth = 2.0f * pPanel->EditSpriteSizes()[4].x;

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    match.m_bActive = c.bMatch;
    m_pData->GetGameData().m_Slots[1].m_nControl = c.control;
    hud.OnEvent(HudDefs2::kEvent_NewTurn);
    Step(hud, 16);
    // The side and its stroke read as ever.
    EXPECT_EQ("Bob 0", TextOf(hud.GetNameText()));
    EXPECT_EQ("Par 4 Shot 0", TextOf(hud.GetParText()));
    EXPECT_TRUE(hud.GetWaitText() && hud.GetWaitText()->GetVisibility());
    EXPECT_EQ(c.bWaits ? "Waiting for the other players..." : "", TextOf(hud.GetWaitText()));
    const float top = pPanel->EditSpritePositions()[1].y;
    const float bottom = pPanel->EditSpritePositions()[7].y;
    const float width = 2.0f * pPanel->EditSpriteSizes()[4].x;
    EXPECT_FLOAT_EQ(plainTop, top);
    if (c.bWaits) {
      // One line lower (1.5 text heights), and as wide as the line with
      // room on both sides.
      const float waitY = hud.GetWaitText()->GetPosition().y;
      EXPECT_FLOAT_EQ(hud.GetParText()->GetPosition().y - waitY, plainBottom - bottom);
      const float lineWidth = pWait->GetWidth();
      EXPECT_GT(lineWidth, plainWidth);
      EXPECT_GT(width, lineWidth);
    } else {
      EXPECT_FLOAT_EQ(plainBottom, bottom);
      EXPECT_FLOAT_EQ(plainWidth, width);
    }
    // Well past the banner's five seconds it is still in view only where
    // the player waits.
    for (int i = 0; i < 600; ++i) Step(hud, 16);
    EXPECT_NEAR(c.bWaits ? -HoleInfoHud::kBannerInView : HoleInfoHud::kBannerOutOfView, hud.GetBannerPosition().y,
                0.01f);
  }
}

// The waiting line lasts as long as the other peer's turn: when the turn
// comes to this peer's side the line goes, the panel shrinks back and the
// banner leaves after its five seconds.
TEST_F(HoleInfoHudTest, TheWaitingLineGoesWhenTheTurnComesToThisPeersSide) {
  BannerMatch match;
  match.m_bActive = true;
  ScopedGameInterface<INetwork> useMatch(g_Network, &match);
  m_Texts.m_Texts["WiFi.Wait.OtherPlayers"] = "Waiting for the other players...";
  SetGameType(CommonGameData::kRuvaGameType_HotSeat);
  m_pData->GetGameData().m_Slots[1].m_nControl = 1;
  m_pData->GetGameData().m_nCurrentTeam = 1;
  HoleInfoHud& hud = Make<HoleInfoHud>();
  hud.Show(BaseHud::kTransition_Animated);
  StepUntil(hud, BaseRuvaHudElement::kShown);
  XSpriteSetInstance* pPanel = Sprites(hud.GetBannerSpriteSet());
  ASSERT_NE(nullptr, pPanel);
  const float waitingBottom = pPanel->EditSpritePositions()[7].y;
  EXPECT_EQ("Waiting for the other players...", TextOf(hud.GetWaitText()));

  m_pData->GetGameData().m_nCurrentTeam = 0;
  hud.OnEvent(HudDefs2::kEvent_NewTurn);
  Step(hud, 16);
  EXPECT_EQ("Ann 0", TextOf(hud.GetNameText()));
  EXPECT_EQ("", TextOf(hud.GetWaitText()));
  EXPECT_GT(pPanel->EditSpritePositions()[7].y, waitingBottom);
  for (int i = 0; i < 600; ++i) Step(hud, 16);
  EXPECT_NEAR(HoleInfoHud::kBannerOutOfView, hud.GetBannerPosition().y, 0.01f);
}

}  // namespace
