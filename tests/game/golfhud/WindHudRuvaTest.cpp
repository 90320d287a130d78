/*
 * Checks the wind card against a TurnLogic the fixture makes: each test sets a wind there, steps
 * the card and reads back its text and sprite sizes. The first test maps winds to a digit, an
 * arrow and a facing, the second shows that the card writes only when the wind changes, and the
 * third ties the updates to showing and hiding.
 */
#include <gtest/gtest.h>

#include "GolfHudTestSupport.h"
#include "golfhud/WindHudRuva.h"
#include "turns/TurnLogic.h"

namespace {

class WindHudRuvaTest : public golfhudtest::GolfHudFixture {
 protected:
  void SetUp() override {
    GolfHudFixture::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so without this check the
    // turn would be made on a half-built fixture.
    if (HasFatalFailure()) return;
    m_pTurn = ZymCreate<TurnLogic>();
  }
  void TearDown() override {
    m_pTurn = nullptr;
    GolfHudFixture::TearDown();
  }
  ZymPtr<TurnLogic> m_pTurn;
};

// The digit is the wind's size times four, rounded up: 0.25 gives 1, 0.2501 gives 1.0004 and so 2,
// and -0.75 gives 3. Negative widths mirror the sprites; a wind of 0.000001 already brings up the
// digit and arrow but is too small to turn them, while 0.00002 does.
TEST_F(WindHudRuvaTest, TheDigitArrowAndFacingFollowTheWind) {
  const struct {
    float wind;
    const char* digit;
    bool bArrow;
    float arrowWidth;
    float pictureWidth;
  } cases[] = {
      {0.0f, "0", false, 5.0f, 22.0f},      {0.000001f, "1", true, 5.0f, 22.0f}, {0.00002f, "1", true, -5.0f, -22.0f},
      {0.25f, "1", true, -5.0f, -22.0f},    {0.2501f, "2", true, -5.0f, -22.0f}, {0.5f, "2", true, -5.0f, -22.0f},
      {0.75f, "3", true, -5.0f, -22.0f},    {0.7501f, "4", true, -5.0f, -22.0f}, {-0.75f, "3", true, 5.0f, 22.0f},
      {-0.000001f, "1", true, 5.0f, 22.0f}, {-1.0f, "4", true, 5.0f, 22.0f},
  };
  WindHudRuva& wind = Make<WindHudRuva>();
  wind.Show(BaseHud::kTransition_Immediate);
  XSpriteSetInstance* pSet = Sprites(wind.GetSpriteSet());
  ASSERT_NE(nullptr, pSet);
  ASSERT_EQ(11u, pSet->GetNumSprites());
  for (const auto& c : cases) {
    m_pTurn->SetWind(c.wind);
    Step(wind, 16);
    EXPECT_EQ(c.digit, TextOf(wind.GetStrengthInstance())) << c.wind;
    EXPECT_EQ(c.bArrow, pSet->EditSpriteVisibilities()[WindHudRuva::kArrowSprite] != 0) << c.wind;
    EXPECT_EQ(c.arrowWidth, pSet->EditSpriteSizes()[WindHudRuva::kArrowSprite].x) << c.wind;
    EXPECT_EQ(c.pictureWidth, pSet->EditSpriteSizes()[WindHudRuva::kPictureSprite].x) << c.wind;
  }
}

TEST_F(WindHudRuvaTest, AnUnchangedWindRewritesNothing) {
  WindHudRuva& wind = Make<WindHudRuva>();
  wind.Show(BaseHud::kTransition_Immediate);
  m_pTurn->SetWind(0.6f);
  Step(wind, 16);
  ASSERT_EQ("3", TextOf(wind.GetStrengthInstance()));
  // Marks written by hand stay while the wind stays.
  dynamic_cast<XTextInstance*>(wind.GetStrengthInstance())->SetUTF8String("x", nullptr);
  XSpriteSetInstance* pSet = Sprites(wind.GetSpriteSet());
  pSet->EditSpriteSizes()[WindHudRuva::kArrowSprite].x = 1.0f;
  Step(wind, 16);
  EXPECT_EQ("x", TextOf(wind.GetStrengthInstance()));
  EXPECT_EQ(1.0f, pSet->EditSpriteSizes()[WindHudRuva::kArrowSprite].x);
  // 0.61 still rounds up to 3 (from 2.44), so the digit alone would not call for a rewrite; the
  // hand-made marks vanish because the wind itself is compared.
  m_pTurn->SetWind(0.61f);
  Step(wind, 16);
  EXPECT_EQ("3", TextOf(wind.GetStrengthInstance()));
  EXPECT_EQ(-5.0f, pSet->EditSpriteSizes()[WindHudRuva::kArrowSprite].x);
}

TEST_F(WindHudRuvaTest, OnlyAShownCardFollowsTheWindAndAnAppearanceRedrawsIt) {
  WindHudRuva& wind = Make<WindHudRuva>();
  m_pTurn->SetWind(0.9f);
  Step(wind, 16);
  EXPECT_EQ("", TextOf(wind.GetStrengthInstance()));
  wind.Show(BaseHud::kTransition_Animated);
  // The appearance shows the wind at once, before the card settles.
  EXPECT_EQ("4", TextOf(wind.GetStrengthInstance()));
  EXPECT_TRUE(wind.GetStrengthInstance()->GetVisibility());
  // The completed appearance forgets the wind shown, so the step that
  // completes it writes the wind again.
  dynamic_cast<XTextInstance*>(wind.GetStrengthInstance())->SetUTF8String("x", nullptr);
  StepUntil(wind, BaseRuvaHudElement::kShown);
  EXPECT_EQ("4", TextOf(wind.GetStrengthInstance()));
  EXPECT_EQ(0.9f, wind.GetShownWind());
  wind.Hide(BaseHud::kTransition_Animated);
  EXPECT_FALSE(wind.GetStrengthInstance()->GetVisibility());
}

}  // namespace
