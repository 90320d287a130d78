// The golf options column and the information screens: the column's width
// and place, its buttons and their screens; the credits' logo that rides
// above the first credits line and then squeezes away without a jump; the
// how-to-play index kept at x = 30 and its topic pages.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XS/XImage.h"
#include "XS/XOglTextureMap.h"
#include "XS/XTexFont.h"
#include "Xrm/XBitmapDescriptor.h"
#include "frontend/ClsInfo.h"
#include "game/screens/SettingsScreensTestSupport.h"
#include "screens/help/CreditsScreen.h"
#include "screens/help/HelpIndexScreen.h"
#include "screens/help/HelpTopicScreen.h"
#include "screens/settings/RuvaOptionsScreen.h"
#include "screens/settings/SoundScreen.h"
#include "screens/settings/VideoScreen.h"
#include "widgets/BackButton.h"
#include "widgets/GridList.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextButtonGridItem.h"

namespace infotest {

// A picture resource of the name over an 8 x 8 white image.
ZymPtr<XBitmapDescriptor> Picture(const char* pName) {
  // The pieces form one chain: the image is the map's texture, the map is appended to the font's
  // texture stages, and the descriptor takes the font as its sprite shader. The logo and the help
  // picture of the fixture both come from here.
  ZymPtr<XImage> pImage(ZymCreate<XImage>());
  pImage->SetFormat(kImageFormat_A8R8G8B8);
  pImage->SetWidth(8);
  pImage->SetHeight(8);
  pImage->Initialize();
  ZymPtr<XTexFont> pFont(ZymCreate<XTexFont>());
  ZymPtr<XOglTextureMap> pMap(ZymCreate<XOglTextureMap>());
  pMap->SetEnable(true);
  pMap->SetTexture(pImage.Get());
  pFont->GetTextureStages().Append(pMap.Get());
  ZymPtr<XBitmapDescriptor> p(ZymCreate<XBitmapDescriptor>());
  p->SetResourceId(pName);
  p->SetSectionId(1);
  p->SetStoredSceneIndex(24);
  p->SetSpriteShader(pFont.Get());
  p->SetImageSize(8, 8);
  p->SetFrameGrid(1, 1, 8, 8, 1);
  return p;
}

// Each test begins with both pictures served from their bundles, a RuvaBaseScreen at the bottom of
// the stack and the how-to-play cursor at 0, so a pushed screen always has one beneath it to pop
// back to.
class InformationScreensTest : public screentest::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so its outcome is asked
    // for here before screens are pushed on a half-built fixture.
    if (HasFatalFailure()) return;
    m_pLogo = Picture("FEPlobsLogo");
    m_pHelpPicture = Picture("HelpTopicPlaceHolder");
    LoadBundle("bundles:/RuvaCreditsBundle.bdl", {{"FEPlobsLogo", m_pLogo.Get()}});
    LoadBundle("bundles:/HelpPictures.bdl", {{"HelpTopicPlaceHolder", m_pHelpPicture.Get()}});
    BaseScreen::ScreenStackPushT(ClsInfo<RuvaBaseScreen>(), "RuvaBaseScreen");
    // The index is static and outlives the screens; the how-to-play test leaves it at 5, so it is
    // put back to keep the tests independent of their order.
    HelpIndexScreen::c_uCurrentIndex = 0;
  }
  // The name is read from the top stack entry, not from the screen: p only tells whether a screen
  // is active. With no screen, manager or entry the answer is an empty string.
  static std::string Name(BaseScreen* p) {
    FrontendMan* pMan = FrontendMan::c_pTheInstance;
    ScreenStack* pTop = pMan ? pMan->GetStackEntry(pMan->GetStackSize() - 1) : nullptr;
    return p && pTop ? pTop->GetName() : "";
  }

  // The bundles are given raw pointers taken from these two, so the fixture holds the pictures for
  // as long as the test runs.
  ZymPtr<XBitmapDescriptor> m_pLogo;
  ZymPtr<XBitmapDescriptor> m_pHelpPicture;
};

// The width is 18 per character of the widest label plus 25: "How To Play" has 11 characters,
// giving 223, and "Videoeinstellungen" has 18, giving 349. The column has to grow to the right
// while its left side stays put.
TEST_F(InformationScreensTest, TheOptionsColumnFitsItsWidestLabelAndStartsAtThirty) {
  struct Case {
    const char* m_pName;
    std::vector<std::pair<std::string, std::string>> m_Texts;
    float m_fWidest;  // characters of the widest label (one unit each)
  } cases[] = {
      {"English",
       {{"FEText.Video", "Video"},
        {"FEText.Audio", "Audio"},
        {"FEText.Controls", "Controls"},
        {"FEText.HowToPlay", "How To Play"},
        {"FEText.Credits", "Credits"}},
       11},
      {"long",
       {{"FEText.Video", "Videoeinstellungen"},
        {"FEText.Audio", "Ton"},
        {"FEText.Controls", "Steuerung"},
        {"FEText.HowToPlay", "Spiel"},
        {"FEText.Credits", "Mitwirkende"}},
       18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    LoadTexts(c.m_Texts);
    RuvaOptionsScreen::ScreenStackPush();
    RuvaOptionsScreen* p = Active<RuvaOptionsScreen>();
    ASSERT_NE(nullptr, p);
    GridList* pGrid = p->GetGridList();
    ASSERT_NE(nullptr, pGrid);
    const float w = c.m_fWidest * 18.0f + 25.0f;
    EXPECT_FLOAT_EQ(w, RuvaOptionsScreen::ColumnWidth());
    EXPECT_FLOAT_EQ(w, pGrid->GetSize().x);
    // The grid's position is its centre, so half the width is taken off to get the side. In
    // English the centre is at 141.5, and 141.5 - 111.5 = 30.
    EXPECT_FLOAT_EQ(30.0f, pGrid->RelativePosition().x - w / 2.0f) << "the left side";
    ASSERT_EQ(5u, pGrid->GetItemCount());
    const char* names[] = {"Video", "Audio", "Controls", "How To Play", "Credits"};
    // Identifiers do not follow the language: the second button is still "Audio" when its label
    // reads "Ton".
    for (uint32_t i = 0; i < 5; ++i) EXPECT_STREQ(names[i], pGrid->GetItem(i)->GetIdentifier().c_str());
    // Down past the last moves to the back button.
    pGrid->SetCurrentItem(4);
    pGrid->OnDown();
    Drain();
    EXPECT_TRUE(p->DoesBackButtonHaveFocus());
    // The options screen is popped so that the next case builds a new column from its own texts.
    m_pManager->ScreenStackPop();
  }
}

// The case numbers are positions in the options column, counted from 0; position 2, Controls, is
// not among them. The expected names are those of the stack entries, so the index appears as
// "HelpIndex" and not under its class name.
TEST_F(InformationScreensTest, TheOptionsButtonsPushTheirScreens) {
  struct Case {
    uint32_t m_uButton;
    const char* m_pScreen;
  } cases[] = {{0, "VideoScreen"}, {1, "SoundScreen"}, {3, "HelpIndex"}, {4, "CreditsScreen"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pScreen);
    RuvaOptionsScreen::ScreenStackPush();
    RuvaOptionsScreen* p = Active<RuvaOptionsScreen>();
    ASSERT_NE(nullptr, p);
    // The depth is taken with the options screen already on the stack, so one more means that the
    // button pushed a single screen.
    const int32_t depth = m_pManager->GetStackSize();
    p->GetGridList()->GetItem(c.m_uButton)->OnCross();
    Drain();
    EXPECT_EQ(depth + 1, m_pManager->GetStackSize());
    EXPECT_EQ(c.m_pScreen, Name(m_pManager->GetActiveScreen()));
    // Two pops, one for the screen the button opened and one for the options screen, bring the
    // stack back to where the case began.
    m_pManager->ScreenStackPop();
    m_pManager->ScreenStackPop();
  }
}

TEST_F(InformationScreensTest, TheCreditsLogoRidesAboveLineFiveThenSqueezesAwayWithoutAJump) {
  // More lines than the panel shows, so that they roll.
  std::string credits = "Plobs";
  // The doubled backslash puts a backslash and an n into the text, not a line break; the credits
  // screen splits the text at that pair.
  for (int i = 0; i < 30; ++i) credits += "\\nName " + std::to_string(i);
  LoadTexts({{"FEText.FullCredits", credits}});
  CreditsScreen::ScreenStackPush();
  CreditsScreen* p = Active<CreditsScreen>();
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(1, m_App.m_nCameraSetUps) << "the front-end cameras are set up again";
  EXPECT_TRUE(p->DoesBackButtonHaveFocus());
  ASSERT_NE(nullptr, p->GetLogo());
  ASSERT_NE(nullptr, p->GetPanel());
  const auto lineY = [&] { return p->GetPanel()->GetPosition().y + p->GetCreditsText().GetLinePosition(5).y; };
  // Five empty lines come first: "Plobs" is line 5.
  ASSERT_NE(nullptr, p->GetCreditsText().GetLine(5));
  EXPECT_EQ(5u, p->GetCreditsText().GetLine(5)->GetTextLength());
  for (uint32_t i = 0; i < 5; ++i)
    EXPECT_EQ(0u, p->GetCreditsText().GetLine(i) ? p->GetCreditsText().GetLine(i)->GetTextLength() : 0u) << i;
  // The logo stands 56 above the line, which is the 16 of its start height plus its vertical scale
  // of 40.
  EXPECT_FLOAT_EQ(lineY() + 56.0f, p->GetLogo()->GetPosition().y);
  EXPECT_FLOAT_EQ(lineY() + 16.0f, p->GetLogoStartHeight());
  EXPECT_FLOAT_EQ(80.0f, p->GetLogo()->GetScale().x);
  EXPECT_FLOAT_EQ(40.0f, p->GetLogo()->GetScale().y);
  // Roll the credits: the logo's height never jumps while it rides and
  // squeezes, and once hidden it stays hidden.
  float last = p->GetLogo()->GetPosition().y;
  float biggestJump = 0.0f;
  bool bSqueezed = false;
  uint32_t step = 0;
  // The step limit turns a logo that does not finish into a failed assertion instead of an endless
  // loop; 6000 steps of 16 advance the time by 96000 at most.
  for (; step < 6000 && !p->IsLogoFinished(); ++step) {
    p->LogicUpdate(m_uTime += 16);
    const float y = p->GetLogo()->GetPosition().y;
    biggestJump = std::max(biggestJump, std::fabs(y - last));
    last = y;
    // The squeeze has to be caught while rolling: at the end the logo is hidden, which alone would
    // not tell squeezing from simply vanishing.
    if (p->GetLogo()->GetScale().y < 40.0f) bSqueezed = true;
  }
  ASSERT_TRUE(p->IsLogoFinished()) << "after " << step << " steps";
  EXPECT_TRUE(bSqueezed);
  EXPECT_LT(biggestJump, 1.0f);
  EXPECT_FALSE(p->GetLogo()->GetVisibility());
  // Placing the logo once more after it has finished must not make it visible again.
  p->PositionAndScaleLogo(true);
  EXPECT_FALSE(p->GetLogo()->GetVisibility()) << "hidden for good";
}

// Topic indices count from 0 while text keys and picture files count from 1, so index 5 stands for
// HelpTitle6, HelpTopic6 and Topic06.tga.
TEST_F(InformationScreensTest, TheHowToPlayIndexKeepsItsLeftSideAndTopicSixUsesItsMacText) {
  LoadTexts({{"FEText.HelpTitle1", "Start"},
             {"FEText.HelpTitle6", "The keys of the keyboard"},
             {"FEText.HelpTopic6", "Pad buttons"},
             {"FEText.HelpTopic6Mac", "Keyboard keys"},
             {"FEText.HelpTopic1", "First line\\n\\nAfter an empty line"}});
  EXPECT_EQ(21u, HelpIndexScreen::TopicCount());
  // Both HelpTopic6 and HelpTopic6Mac are loaded, so this shows that the Mac text wins and not
  // merely that it fills a gap.
  EXPECT_STREQ("Keyboard keys", HelpIndexScreen::TopicText(5).c_str());
  EXPECT_STREQ("FEText.HelpTopic7", HelpIndexScreen::TopicText(6).c_str()) << "a key without a text shows itself";
  HelpIndexScreen::ScreenStackPush();
  HelpIndexScreen* p = Active<HelpIndexScreen>();
  ASSERT_NE(nullptr, p);
  GridList* pGrid = p->GetGridList();
  ASSERT_NE(nullptr, pGrid);
  ASSERT_EQ(21u, pGrid->GetItemCount());
  // The title has 24 characters, so the width is 432 + 25 = 457. A title without a text shows its
  // key, and even "FEText.HelpTitle21" has just 18 characters, so this one stays the widest.
  const float w = 24.0f * 18.0f + 25.0f;  // "The keys of the keyboard"
  EXPECT_FLOAT_EQ(w, pGrid->GetSize().x);
  EXPECT_FLOAT_EQ(30.0f, pGrid->RelativePosition().x - w / 2.0f);
  // Topic 6 opens with its Mac text, and the index remembers it.
  pGrid->SetCurrentItem(5);
  pGrid->GetItem(5)->OnCross();
  Drain();
  HelpTopicScreen* pTopic = Active<HelpTopicScreen>();
  ASSERT_NE(nullptr, pTopic);
  EXPECT_STREQ("Keyboard keys", pTopic->GetText().c_str());
  EXPECT_STREQ("The keys of the keyboard", pTopic->GetTitle().c_str());
  EXPECT_EQ(5u, pTopic->GetTopicIndex());
  EXPECT_STREQ("common:/FrontEnd/HowToPlay/Topic06.tga", HelpTopicScreen::PicturePath(5).c_str());
  EXPECT_EQ(5u, HelpIndexScreen::c_uCurrentIndex);
  m_pManager->ScreenStackPop();
  // The index is fetched again after the pop, so the cursor is checked on the screen now on top
  // and not through the pointer from before the topic page.
  p = Active<HelpIndexScreen>();
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(5u, p->GetGridList()->GetCurrentIndex()) << "back on the same topic";
}

TEST_F(InformationScreensTest, ATopicPageShowsEachLineAsARowAndAnEmptyLineAsABlank) {
  // The page is pushed directly with title, text and topic index, so the rows depend on this text
  // alone: "First line", an empty row and "After an empty line" make three.
  HelpTopicScreen::ScreenStackPush(XString("Start"), XString("First line\\n\\nAfter an empty line"), 0);
  HelpTopicScreen* p = Active<HelpTopicScreen>();
  ASSERT_NE(nullptr, p);
  ASSERT_NE(nullptr, p->GetTextList());
  ScrolledMenu* pMenu = p->GetTextList()->pMenu();
  ASSERT_NE(nullptr, pMenu);
  ASSERT_EQ(3u, pMenu->CountItems());
  EXPECT_TRUE(p->DoesBackButtonHaveFocus());
  ASSERT_NE(nullptr, p->GetPicture());
  EXPECT_FLOAT_EQ(190.0f, p->GetPicture()->GetPosition().y);
  const int32_t depth = m_pManager->GetStackSize();
  p->PopStack();
  EXPECT_EQ(depth - 1, m_pManager->GetStackSize());
}

}  // namespace infotest
