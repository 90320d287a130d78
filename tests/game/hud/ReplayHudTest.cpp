// The replay prompt: its text and place at the bottom right of the HUD's
// safe rectangle, shown and hidden whatever the method, placed again on
// every show, and harmless without a font.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "ElementsTestSupport.h"
#include "Xrm/XTextInstance.h"
#include "hud/HudMan2.h"
#include "hud/ReplayHud.h"
#include "shell/api/ApplicationFallback.h"

using namespace elementstest;

namespace {

// A HUD projection that the test moves, and a front end twice the HUD's
// scale moved by (1000, 0).
class MovableHud : public ApplicationFallback {
 public:
  const XFrustum* GetHUDFrustum() override { return &m_Frustum; }
  void HUDToFE(XVector2f* pPoints, int count) override {
    for (int i = 0; i < count; ++i) pPoints[i] = XVector2f{pPoints[i].x * 2.0f + 1000.0f, pPoints[i].y * 2.0f};
  }
  XFrustum m_Frustum = {-240.0f, 240.0f, -136.0f, 136.0f, 0.1f, 1000.0f, true};
};

class ReplayHudTest : public ElementsFixture {
 protected:
  void SetUp() override {
    ElementsFixture::SetUp();
    m_Texts.m_Texts["Text.ReplaySkip"] = "A";
    m_Texts.m_Texts["Text.ButtonCross"] = "B";
    m_pMan = ZymCreate<HudMan2>();
    m_pMan->OnEvent(HudDefs2::kEvent_CamerasSetUp);
  }
  void TearDown() override {
    // The prompt's text goes with the element, before the resources do.
    m_pPrompt.reset();
    m_pMan = nullptr;
    ElementsFixture::TearDown();
  }
  // Where the prompt belongs for the manager's current safe rectangle.
  XVector3 Expected() const {
    const HudMan2::SafeRect& rect = m_pMan->GetSafeRect();
    return XVector3{rect.m_fRight * 2.0f + 1000.0f, (rect.m_fBottom + 15.0f) * 2.0f, 0.0f};
  }
  static void ExpectAt(IXResourceInstance* pText, const XVector3& at) {
    EXPECT_FLOAT_EQ(pText->GetPosition().x, at.x);
    EXPECT_FLOAT_EQ(pText->GetPosition().y, at.y);
    EXPECT_EQ(pText->GetPosition().z, 0.0f);
  }
  static void ExpectScale(IXResourceInstance* pText) {
    EXPECT_EQ(pText->GetScale().x, 10.0f);
    EXPECT_EQ(pText->GetScale().y, 10.0f);
    EXPECT_EQ(pText->GetScale().z, 10.0f);
  }

  MovableHud m_Hud;
  ScopedGameInterface<IApplication> m_UseHud{g_App, &m_Hud};
  ZymPtr<HudMan2> m_pMan;
  std::unique_ptr<ReplayHud> m_pPrompt = std::make_unique<ReplayHud>();
  ReplayHud& m_Prompt = *m_pPrompt;
};

TEST_F(ReplayHudTest, ThePromptReadsTheSkipTextThenTheButtonAndWaitsHidden) {
  LoadFont();
  m_Prompt.Initialize();
  EXPECT_EQ(m_Texts.m_Asked, (std::vector<std::string>{"Text.ReplaySkip", "Text.ButtonCross"}));
  auto* pText = static_cast<XTextInstance*>(m_Prompt.GetText());
  ASSERT_NE(pText, nullptr);
  // "A B" in the test font's glyphs: 'A' 1, the space 0, 'B' 2.
  EXPECT_EQ(pText->GetGlyphCodes(), (std::vector<uint16_t>{1, 0, 2}));
  EXPECT_FALSE(pText->GetVisibility());
  EXPECT_EQ(pText->GetSceneIndex(), 33);
  EXPECT_EQ(pText->GetJustification(), kTextJustification_Right);
  ExpectScale(pText);
  ExpectAt(pText, Expected());
}

TEST_F(ReplayHudTest, ShowPlacesThePromptAgainAndHideHidesItWhateverTheMethod) {
  LoadFont();
  m_Prompt.Initialize();
  IXResourceInstance* pText = m_Prompt.GetText();
  ASSERT_NE(pText, nullptr);
  const XVector3 first = Expected();
  for (BaseHud::TransitionMethodEnum method : {BaseHud::kTransition_Immediate, BaseHud::kTransition_Animated}) {
    SCOPED_TRACE(method);
    // The projection changes while the prompt is hidden.
    m_Hud.m_Frustum.Right += 100.0f;
    m_Hud.m_Frustum.Top -= 50.0f;
    m_pMan->OnEvent(HudDefs2::kEvent_CamerasSetUp);
    pText->SetScale(XVector3{3.0f, 3.0f, 3.0f}, false);
    m_Prompt.Show(method);
    EXPECT_TRUE(pText->GetVisibility());
    ExpectAt(pText, Expected());
    ExpectScale(pText);
    m_Prompt.Show(method);
    EXPECT_TRUE(pText->GetVisibility());
    m_Prompt.Hide(method);
    EXPECT_FALSE(pText->GetVisibility());
    m_Prompt.Hide(method);
    EXPECT_FALSE(pText->GetVisibility());
  }
  EXPECT_NE(pText->GetPosition().x, first.x);
  EXPECT_NE(pText->GetPosition().y, first.y);
}

TEST_F(ReplayHudTest, WithoutAManagerThePromptSitsAboveTheOrigin) {
  m_pMan = nullptr;
  const XVector3 at = ReplayHud::GetPromptPosition();
  EXPECT_EQ(at.x, 1000.0f);
  EXPECT_EQ(at.y, 30.0f);
}

TEST_F(ReplayHudTest, WithoutAFontNothingIsShownAndNothingFails) {
  vistest::Logged([&] { m_Prompt.Initialize(); });
  EXPECT_EQ(m_Prompt.GetText(), nullptr);
  m_Prompt.Show(BaseHud::kTransition_Animated);
  m_Prompt.LogicUpdate();
  m_Prompt.Hide(BaseHud::kTransition_Immediate);
  m_Prompt.OnSnapshotRestore();
  m_Prompt.CleanUp();
  EXPECT_EQ(m_Prompt.GetText(), nullptr);
}

}  // namespace
