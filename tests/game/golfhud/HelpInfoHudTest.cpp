#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "GolfHudTestSupport.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XNullDescriptor.h"
#include "frontend/FrontEndService.h"
#include "frontend/MultiLineText.h"
#include "golfhud/GolfHudService.h"
#include "golfhud/HelpInfoHud.h"
#include "golfhud/api/IGolfHud.h"

namespace {

// The front end's wrapped texts as the panel asks for them: each text is a
// real one made by the front end, its layout and words noted.
class WrappingFrontEnd : public elementstest::StringTable {
 public:
  struct Made {
    MultiLineText* pText;
    float lineHeight, lineGap;
    XVector2f position;
    uint8_t layer;
    bool bRolling;
    float areaHeight;
    bool bLoop;
    IXResourceInstance* pParent;
  };
  MultiLineText* CreateMultiLineText(float lineHeight, float lineGap, const XVector2f& position, uint8_t layer,
                                     bool bRolling, float areaHeight, uint32_t justification, bool bLoop,
                                     IXResourceInstance* pParent) override {
    MultiLineText* p = FrontEndService::Instance().CreateMultiLineText(lineHeight, lineGap, position, layer, bRolling,
                                                                       areaHeight, justification, bLoop, pParent);
    m_Made.push_back({p, lineHeight, lineGap, position, layer, bRolling, areaHeight, bLoop, pParent});
    return p;
  }
  void SetMultiLineText(MultiLineText* pText, const char* pKey, float width, uint32_t time) override {
    m_Keys.push_back(pKey ? pKey : "");
    m_fWidth = width;
    FrontEndService::Instance().SetMultiLineText(pText, pKey, width, time);
  }
  void SetMultiLineTextVisible(MultiLineText* pText, bool bVisible) override {
    FrontEndService::Instance().SetMultiLineTextVisible(pText, bVisible);
  }
  void DestroyMultiLineText(MultiLineText* pText) override {
    ++m_uDestroyed;
    FrontEndService::Instance().DestroyMultiLineText(pText);
  }
  std::vector<Made> m_Made;
  std::vector<std::string> m_Keys;
  float m_fWidth = 0.0f;
  uint32_t m_uDestroyed = 0;
};

// Room for the panel's node and the body's lines of several panels.
constexpr ZymConfigVar kHelpPools[] = {{"GRM.MaxMeshes", "8"}, {"GRM.MaxCustom", "8"}, {"GRM.MaxSpriteSets", "8"},
                                       {"GRM.MaxText", "64"},  {"GRM.MaxNulls", "8"},  {nullptr, nullptr}};

class HelpInfoHudTest : public golfhudtest::GolfHudFixture {
 protected:
  void SetUp() override {
    m_pPoolSettings = kHelpPools;
    GolfHudFixture::SetUp();
    if (HasFatalFailure()) return;
    m_Front.m_Texts["Help.Putt"] = "Putt gently";
    m_Front.m_Texts["Help.Wind"] = "Mind the wind";
    m_Front.m_Texts["Text.ButtonCross"] = "X";
    m_Front.m_Texts["Text.Continue"] = "Go on";
    ASSERT_EQ(ZYM_OK, XBitmapDescriptor::SetMaxInstances(8));
    LoadBitmap("RuvaInfoPlaceHolder", "bundles:/RuvaInfoPlaceHolder.bdl", 21);
    // The element's node, which the body's lines hang under.
    ZymPtr<XNullDescriptor> pNull(ZymCreate<XNullDescriptor>());
    pNull->SetResourceId("Null");
    LoadBundle("bundles:/Null.bdl", {{"Null", pNull.Get()}});
  }
  void TearDown() override {
    GolfHudFixture::TearDown();
    XBitmapDescriptor::SetMaxInstances(0);
  }
  static bool Visible(IXResourceInstance* p) { return p && p->GetVisibility(); }
  // Whether any line of the body shows.
  static bool BodyShows(const MultiLineText* pBody) {
    for (uint32_t i = 0; pBody && i < pBody->GetCreatedCount(); ++i)
      if (pBody->GetLine(i) && pBody->GetLine(i)->GetVisibility()) return true;
    return false;
  }
  WrappingFrontEnd m_Front;
  ScopedGameInterface<IFrontEnd> m_UseFront{g_FrontEnd, &m_Front};
};

TEST_F(HelpInfoHudTest, InitialisationLaysOutThePromptTitleBodyAndHiddenPicture) {
  HelpInfoHud& hud = Make<HelpInfoHud>();
  const float t = hud.GetTextScale();
  EXPECT_FLOAT_EQ(9.9f, t);
  EXPECT_EQ("X Go on", TextOf(hud.GetPrompt()));
  // The first body: gap 2, at the panel's top, 20th layer, three quarters
  // of the scaled panel high, "FEText.NoString" across the scaled width.
  ASSERT_EQ(1u, m_Front.m_Made.size());
  const WrappingFrontEnd::Made& first = m_Front.m_Made[0];
  EXPECT_FLOAT_EQ(t, first.lineHeight);
  EXPECT_FLOAT_EQ(2.0f, first.lineGap);
  EXPECT_FLOAT_EQ(412.0875f * 0.3f / 2.0f, first.position.y);
  EXPECT_EQ(20, first.layer);
  EXPECT_TRUE(first.bRolling && first.bLoop);
  EXPECT_FLOAT_EQ(0.75f * 412.0875f * 0.3f, first.areaHeight);
  ASSERT_NE(nullptr, hud.GetNode());
  EXPECT_EQ(hud.GetNode(), first.pParent);
  EXPECT_EQ(std::vector<std::string>{"FEText.NoString"}, m_Front.m_Keys);
  EXPECT_FLOAT_EQ(666.0f * 0.3f, m_Front.m_fWidth);
  ASSERT_NE(nullptr, hud.GetPicture());
  EXPECT_FALSE(Visible(hud.GetPicture()));
  EXPECT_EQ(HelpInfoHud::kShowPrompt, hud.GetDisplayFlags());
}

TEST_F(HelpInfoHudTest, SetupPlacesTheTextAreaByPictureAndPrompt) {
  const float h = 412.0875f * 0.3f;
  const struct {
    const char* picture;
    unsigned flags;
    uint32_t displayFlags;
    bool bPicture, bPrompt;
    float top;     // the text area's top edge r
    float bottom;  // the prompt line y
  } cases[] = {
      {"HUD/ButtonA.tga", 4, 12, true, true, (h - 50.0f) / 2.0f, -h / 2.0f},
      {nullptr, 4, 4, false, true, (h + 100.0f) / 2.0f, -h / 2.0f},
      {"", 0, 0, false, false, (h + 100.0f) / 2.0f, -h / 2.0f - 2.0f * 9.9f},
      // A picture flag asked for without a picture is cleared.
      {nullptr, 12, 4, false, true, (h + 100.0f) / 2.0f, -h / 2.0f},
      {"HUD/ButtonA.tga", 0, 8, true, false, (h - 50.0f) / 2.0f, -h / 2.0f - 2.0f * 9.9f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    HelpInfoHud& hud = Make<HelpInfoHud>();
    const float t = hud.GetTextScale();
    m_Front.m_Made.clear();
    hud.Setup("Help.Putt", c.picture, c.flags);
    EXPECT_EQ(c.displayFlags, hud.GetDisplayFlags());
    EXPECT_EQ(c.bPicture, Visible(hud.GetPicture()));
    EXPECT_EQ(c.bPrompt, Visible(hud.GetPrompt()));
    // The title carries the text, in orange at 1.5 times the text scale.
    EXPECT_EQ("Putt gently", TextOf(hud.GetTitle()));
    EXPECT_EQ((XColor4ub{255, 180, 0, 255}), ColourOf(hud.GetTitle()));
    EXPECT_FLOAT_EQ(1.5f * t, hud.GetTitle()->GetScale().x);
    EXPECT_FLOAT_EQ(h / 2.0f, hud.GetTitle()->GetPosition().y);
    // Flags other than the first element's 4 make the body again.
    if (c.displayFlags == HelpInfoHud::kShowPrompt) {
      EXPECT_TRUE(m_Front.m_Made.empty());
      continue;
    }
    ASSERT_EQ(1u, m_Front.m_Made.size());
    const WrappingFrontEnd::Made& body = m_Front.m_Made[0];
    EXPECT_EQ(hud.GetBody(), body.pText);
    EXPECT_FLOAT_EQ(0.0f, body.lineGap);
    EXPECT_FLOAT_EQ(c.top - 110.0f, body.position.y);
    EXPECT_FLOAT_EQ(c.top - 110.0f - c.bottom - t, body.areaHeight);
    EXPECT_EQ("Help.Putt", m_Front.m_Keys.back());
  }
}

TEST_F(HelpInfoHudTest, TheSameFlagsKeepTheBodyAndOnlyChangeItsText) {
  HelpInfoHud& hud = Make<HelpInfoHud>();
  hud.Setup("Help.Putt", "HUD/ButtonA.tga", 4);
  MultiLineText* pBody = hud.GetBody();
  const uint32_t destroyed = m_Front.m_uDestroyed;
  hud.Setup("Help.Wind", "HUD/ButtonB.tga", 4);
  EXPECT_EQ(pBody, hud.GetBody());
  EXPECT_EQ(destroyed, m_Front.m_uDestroyed);
  EXPECT_EQ("Help.Wind", m_Front.m_Keys.back());
  EXPECT_EQ("Mind the wind", TextOf(hud.GetTitle()));
  // Dropping the picture changes the flags: the old body goes with its
  // lines, off the element's node.
  const uint32_t children = hud.GetNode()->GetNumChildren();
  const uint32_t lines = pBody->GetCreatedCount();
  ASSERT_GT(lines, 0u);
  hud.Setup("Help.Wind", nullptr, 4);
  EXPECT_EQ(destroyed + 1, m_Front.m_uDestroyed);
  EXPECT_NE(nullptr, hud.GetBody());
  EXPECT_EQ(children - lines + hud.GetBody()->GetCreatedCount(), hud.GetNode()->GetNumChildren());
}

TEST_F(HelpInfoHudTest, EveryAppearanceWaitsFiveStepsThenPopsInWithTitleAndPromptButNoBody) {
  HelpInfoHud& hud = Make<HelpInfoHud>();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    hud.Setup("Help.Putt", round == 0 ? "HUD/ButtonA.tga" : nullptr, 4);
    hud.Show(BaseHud::kTransition_Animated);
    EXPECT_EQ(BaseRuvaHudElement::kAppearing, hud.GetState());
    EXPECT_TRUE(Visible(hud.GetNode()));
    EXPECT_TRUE(Visible(hud.GetTitle()));
    EXPECT_TRUE(Visible(hud.GetPrompt()));
    EXPECT_EQ(round == 0, Visible(hud.GetPicture()));
    EXPECT_FALSE(BodyShows(hud.GetBody()));
    // Five steps of delay and a step that starts the pop leave the scale
    // where it was; then it moves.
    const float before = hud.GetScale();
    for (int i = 0; i < 6; ++i) Step(hud, 16);
    EXPECT_EQ(before, hud.GetScale());
    Step(hud, 16);
    EXPECT_NE(before, hud.GetScale());
    StepUntil(hud, BaseRuvaHudElement::kShown);
    hud.Hide(BaseHud::kTransition_Immediate);
    EXPECT_EQ(BaseRuvaHudElement::kHidden, hud.GetState());
    for (IXResourceInstance* p : {hud.GetNode(), hud.GetTitle(), hud.GetPrompt(), hud.GetPicture()})
      EXPECT_FALSE(Visible(p));
  }
}

// The HUD manager's DisplayInfoText reaches the panel in slot 16 through
// the golf HUD service, and puts the slot into the current mask.
class HelpInfoWiringTest : public HelpInfoHudTest {
 protected:
  void TearDown() override {
    if (m_bHudUp) m_pHud->CleanUp();
    HelpInfoHudTest::TearDown();
  }
  ScopedGameInterface<IGolfHud> m_UseGolfHud{g_GolfHud, &GolfHudService::Instance()};
  bool m_bHudUp = false;
};

TEST_F(HelpInfoWiringTest, DisplayInfoTextSetsThePanelUp) {
  m_pHud->Initialize();
  m_bHudUp = true;
  auto* pHelp = dynamic_cast<HelpInfoHud*>(m_pHud->GetElement(HudMan2::kComponent_HelpInfo));
  ASSERT_NE(nullptr, pHelp);
  m_pHud->DisplayInfoText("Help.Wind", "HUD/ButtonB.tga", 4);
  EXPECT_EQ("Mind the wind", TextOf(pHelp->GetTitle()));
  EXPECT_EQ(12u, pHelp->GetDisplayFlags());
  EXPECT_NE(0u, m_pHud->GetCurrentMask() & (1u << HudMan2::kComponent_HelpInfo));
  m_pHud->HideInfoText();
  EXPECT_EQ(0u, m_pHud->GetCurrentMask() & (1u << HudMan2::kComponent_HelpInfo));
}

}  // namespace
