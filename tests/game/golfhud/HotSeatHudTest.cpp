#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#include "GolfHudTestSupport.h"
#include "XMath/XMatrix43.h"
#include "Xrm/XMeshInstance.h"
#include "data/CommonGameData.h"
#include "golfhud/HotSeatHud.h"
#include "online/api/NetworkFallback.h"
#include "turns/TurnLogic.h"

namespace {

std::string V(const XVector3& v) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.9g, %.9g, %.9g)", v.x, v.y, v.z);
  return text;
}

class HotSeatHudTest : public golfhudtest::GolfHudFixture {
 protected:
  void SetUp() override {
    GolfHudFixture::SetUp();
    if (HasFatalFailure()) return;
    // The carriers fly in over different times; the locator is scaled
    // unevenly so that the idle pulse shows which axis is which.
    LoadMesh("LocatorTransitions", {{"InL", 0.25f}, {"InR", 0.5f}, {"OutL", 0.25f}, {"OutR", 0.125f}, {"Idle", 1.0f}},
             18, {{"locator1", XVector3{2.0f, 5.0f, 0.0f}, XVector3{1.5f, 2.0f, 1.0f}}});
    LoadMesh("Gloom", {{"In", 0.25f}, {"Out", 0.25f}}, 20);
    m_Texts.m_Texts["Se.AreYouReady"] = "Ready?";
    m_Texts.m_Texts["TEXT.Round"] = "Round";
    m_Texts.m_Texts["Text.ButtonCross"] = "X";
    m_Texts.m_Texts["Text.Continue"] = "Go";
    m_pTurn = ZymCreate<TurnLogic>();
  }
  void TearDown() override {
    m_pTurn = nullptr;
    GolfHudFixture::TearDown();
  }
  void SetGameType(uint32_t type) { m_pData->GetGameData().m_nRuvaGameType = type; }
  // One step of the element and of its meshes' clips; the number of steps
  // until the element reaches the state.
  void Frame(HotSeatHud& hud) {
    Step(hud, 16);
    for (IXResourceInstance* p : {hud.GetFirstCarrier(), hud.GetSecondCarrier(), hud.GetGloom()})
      if (p) static_cast<XMeshInstance*>(p)->Update(0.016f);
  }
  int FramesUntil(HotSeatHud& hud, uint32_t state) {
    for (int i = 0; i < 200; ++i) {
      if (hud.GetState() == state) return i;
      Frame(hud);
    }
    return -1;
  }
  static bool Visible(IXResourceInstance* p) { return p && p->GetVisibility(); }
  static XVector3 Locator(IXResourceInstance* pCarrier) {
    XMatrix43 m;
    EXPECT_GE(static_cast<XMeshInstance*>(pCarrier)->QueryNodeTransform("locator1", m), 0);
    return XVector3{m.m41, m.m42, m.m43};
  }
  ZymPtr<TurnLogic> m_pTurn;
};

TEST_F(HotSeatHudTest, TheSidesNameAndQuestionFlyInAndThePromptWaitsForBothCarriers) {
  SetGameType(CommonGameData::kRuvaGameType_HotSeat);
  m_pData->GetGameData().m_nCurrentTeam = 1;
  HotSeatHud& hud = Make<HotSeatHud>();
  for (IXResourceInstance* p : {hud.GetFirstLine(), hud.GetSecondLine(), hud.GetPrompt(), hud.GetGloom(),
                                hud.GetFirstCarrier(), hud.GetSecondCarrier()}) {
    ASSERT_NE(nullptr, p);
    EXPECT_FALSE(Visible(p));
  }
  hud.Show(BaseHud::kTransition_Animated);
  EXPECT_EQ("Bob", TextOf(hud.GetFirstLine()));
  EXPECT_EQ("Ready?", TextOf(hud.GetSecondLine()));
  const uint8_t* c = CommonGameData::GetGameSlotColour(1);
  for (IXResourceInstance* pLine : {hud.GetFirstLine(), hud.GetSecondLine()}) {
    EXPECT_EQ((XColor4ub{c[0], c[1], c[2], c[3]}), ColourOf(pLine));
    EXPECT_EQ(24.0f, pLine->GetScale().x);
  }
  for (IXResourceInstance* p :
       {hud.GetFirstLine(), hud.GetSecondLine(), hud.GetGloom(), hud.GetFirstCarrier(), hud.GetSecondCarrier()})
    EXPECT_TRUE(Visible(p));
  EXPECT_FALSE(Visible(hud.GetPrompt()));
  // The lines ride their carriers' locators while they fly.
  Frame(hud);
  const XVector3 first = Locator(hud.GetFirstCarrier());
  const XVector3 second = Locator(hud.GetSecondCarrier());
  EXPECT_EQ(V(XVector3{first.x, first.y + 30.0f, first.z}), V(hud.GetFirstLine()->GetPosition()));
  EXPECT_EQ(V(XVector3{second.x, second.y - 20.0f, second.z}), V(hud.GetSecondLine()->GetPosition()));
  // The longer clip, "InR" (half a second), sets the landing; only then
  // does the prompt show.
  const int frames = FramesUntil(hud, BaseRuvaHudElement::kShown);
  ASSERT_GT(frames, 0);
  EXPECT_GE(frames + 1, 0.5f / 0.016f - 1.0f);
  EXPECT_LE(frames + 1, 0.5f / 0.016f + 3.0f);
  EXPECT_TRUE(Visible(hud.GetPrompt()));
  EXPECT_EQ("X Go", TextOf(hud.GetPrompt()));
  // Shown, the first line takes six times its locator's scale, x and y
  // apart.
  Frame(hud);
  const XVector3 scale = hud.GetFirstLine()->GetScale();
  EXPECT_FLOAT_EQ(1.5f / 2.0f, scale.x / scale.y);
  EXPECT_GT(scale.x, 6.0f * 1.5f - 0.001f);
  EXPECT_EQ(1.0f, scale.z);

  // Going: the prompt at once, the rest once both carriers have flown out.
  hud.Hide(BaseHud::kTransition_Animated);
  EXPECT_EQ(BaseRuvaHudElement::kDisappearing, hud.GetState());
  EXPECT_FALSE(Visible(hud.GetPrompt()));
  EXPECT_TRUE(Visible(hud.GetFirstLine()));
  EXPECT_GT(FramesUntil(hud, BaseRuvaHudElement::kHidden), 0);
  for (IXResourceInstance* p : {hud.GetFirstLine(), hud.GetSecondLine(), hud.GetPrompt(), hud.GetGloom(),
                                hud.GetFirstCarrier(), hud.GetSecondCarrier()})
    EXPECT_FALSE(Visible(p));
}

// A networked match whose match runs or not.
class Match : public NetworkFallback {
 public:
  bool m_bActive = false;
  bool IsMatchActive() override { return m_bActive; }
};

// The banner announces the side whose turn comes on every peer of a
// networked match; where that side is played on another machine, this
// machine's keys do not answer it, so its prompt says that the player waits
// for the others instead of offering to continue.
TEST_F(HotSeatHudTest, ThePromptOffersToGoOnOnlyWhereTheSideIsPlayed) {
  Match match;
  ScopedGameInterface<INetwork> useMatch(g_Network, &match);
  m_Texts.m_Texts["WiFi.Wait.OtherPlayers"] = "Waiting";
  SetGameType(CommonGameData::kRuvaGameType_HotSeat);
  m_pData->GetGameData().m_nCurrentTeam = 1;
  struct Case {
    const char* name;
    bool bMatch;
    uint32_t control;
    const char* prompt;
  };
  const Case cases[] = {
      {"hot seat, played here", false, 0, "X Go"},
      {"hot seat, the computer's side", false, 2, "X Go"},
      {"network, this peer's side", true, 0, "X Go"},
      {"network, another peer's side", true, 1, "Waiting"},
  };
  HotSeatHud& hud = Make<HotSeatHud>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    match.m_bActive = c.bMatch;
    m_pData->GetGameData().m_Slots[1].m_nControl = c.control;
    hud.Show(BaseHud::kTransition_Animated);
    ASSERT_GT(FramesUntil(hud, BaseRuvaHudElement::kShown), 0);
    EXPECT_EQ("Bob", TextOf(hud.GetFirstLine()));
    EXPECT_TRUE(Visible(hud.GetPrompt()));
    EXPECT_EQ(c.prompt, TextOf(hud.GetPrompt()));
    hud.Hide(BaseHud::kTransition_Animated);
    ASSERT_GT(FramesUntil(hud, BaseRuvaHudElement::kHidden), 0);
  }
}

TEST_F(HotSeatHudTest, ASkillShotChallengeFliesInTheRoundLineAlone) {
  SetGameType(CommonGameData::kRuvaGameType_SkillShot);
  m_pTurn->m_iChallengeStage = 2;
  HotSeatHud& hud = Make<HotSeatHud>();
  hud.Show(BaseHud::kTransition_Animated);
  EXPECT_EQ("Round 2", TextOf(hud.GetFirstLine()));
  EXPECT_EQ("", TextOf(hud.GetSecondLine()));
  EXPECT_TRUE(Visible(hud.GetFirstLine()));
  EXPECT_TRUE(Visible(hud.GetFirstCarrier()));
  for (IXResourceInstance* p : {hud.GetSecondLine(), hud.GetSecondCarrier(), hud.GetGloom(), hud.GetPrompt()})
    EXPECT_FALSE(Visible(p));
  // Only "InL" (a quarter second) is waited for, and no prompt follows.
  const int frames = FramesUntil(hud, BaseRuvaHudElement::kShown);
  ASSERT_GT(frames, 0);
  EXPECT_LE(frames + 1, 0.25f / 0.016f + 3.0f);
  for (int i = 0; i < 5; ++i) Frame(hud);
  EXPECT_FALSE(Visible(hud.GetPrompt()));
  EXPECT_FALSE(Visible(hud.GetGloom()));
}

}  // namespace
