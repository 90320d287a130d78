// The golf foyer and the single-player menu: the button column fitted to
// the widest label, the foyer's deaf first ten updates, its quit question,
// the buttons' pushes, and the single-player menu's way back.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "frontend/ClsInfo.h"
#include "game/screens/ScreensTestSupport.h"
#include "input/VPadStatus.h"
#include "screens/career/CareerScreen.h"
#include "screens/foyer/RuvaFoyerScreen.h"
#include "screens/foyer/RuvaSinglePlayerScreen.h"
#include "widgets/BackButton.h"
#include "widgets/GridList.h"
#include "widgets/TextButtonGridItem.h"
#include "widgets/basescreens/GenericScreen.h"

namespace {

class GolfMenusTest : public screentest::ScreensFixture {
 protected:
  void TearDown() override {
    GenericScreen::KillEx();
    screentest::ScreensFixture::TearDown();
  }
  void SetUp() override {
    screentest::ScreensFixture::SetUp();
    if (HasFatalFailure()) return;
    // The alert screen, as the front-end manager makes it.
    GenericScreen::GetInstanceEx();
  }
  RuvaFoyerScreen* PushFoyer() {
    RuvaFoyerScreen::ScreenStackPush();
    return dynamic_cast<RuvaFoyerScreen*>(m_pManager->GetActiveScreen());
  }
  // The labels of the foyer's five buttons, given as texts of these
  // lengths ("x" repeated).
  void LabelLengths(const std::vector<size_t>& lengths) {
    std::vector<std::pair<std::string, std::string>> texts;
    for (size_t i = 0; i < lengths.size(); ++i)
      texts.push_back({RuvaFoyerScreen::kButtons[i].m_pKey, std::string(lengths[i], 'x')});
    LoadTexts(texts);
  }
  std::vector<std::string> Buttons(GridList* pGrid) {
    std::vector<std::string> out;
    for (uint32_t i = 0; pGrid && i < pGrid->GetItemCount(); ++i)
      out.push_back(pGrid->GetItem(i)->GetIdentifier().c_str());
    return out;
  }
  // Cross on the button as the focus routing delivers it; the callback
  // runs from the queue.
  void Choose(GridList* pGrid, const char* pIdentifier) {
    for (uint32_t i = 0; pGrid && i < pGrid->GetItemCount(); ++i)
      if (pGrid->GetItem(i)->GetIdentifier() == pIdentifier) pGrid->GetItem(i)->OnCross();
    Drain();
  }
};

TEST_F(GolfMenusTest, TheFoyerColumnIsTheWidestLabelPlus25AndMovesRightByHalfTheExtra) {
  // Every character of the test font is one unit wide at scale 1; labels
  // are measured at 18.
  struct Case {
    std::vector<size_t> lengths;
    float width;
  } cases[] = {
      {{0, 0, 0, 0, 0}, 25.0f},
      {{1, 0, 0, 0, 0}, 43.0f},
      {{3, 10, 2, 7, 4}, 205.0f},
      {{5, 5, 5, 5, 12}, 241.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    LabelLengths(c.lengths);
    RuvaFoyerScreen* pFoyer = PushFoyer();
    ASSERT_NE(nullptr, pFoyer);
    GridList* pGrid = pFoyer->GetGridList();
    ASSERT_NE(nullptr, pGrid);
    EXPECT_FLOAT_EQ(c.width, pGrid->GetSize().x);
    EXPECT_FLOAT_EQ(204.0f, pGrid->GetSize().y);
    EXPECT_FLOAT_EQ(30.0f + c.width / 2.0f, pGrid->RelativePosition().x);
    EXPECT_FLOAT_EQ(143.0f, pGrid->RelativePosition().y);
    EXPECT_EQ((std::vector<std::string>{"Single Player", "Multi Player", "Options", "Leaderboards", "Quit"}),
              Buttons(pGrid));
    m_pManager->ScreenStackClear();
    m_pManager->ScreenStackForceTransition(false);
  }
  // All-empty labels: 25 wide at x = 42.5.
  EXPECT_FLOAT_EQ(25.0f, RuvaFoyerScreen::ColumnWidth(std::vector<float>(5, 0.0f).data(), 5));
  EXPECT_FLOAT_EQ(42.5f, RuvaFoyerScreen::ColumnPosition(25.0f).x);
  const float negative[] = {-30.0f, -1.0f};
  EXPECT_FLOAT_EQ(25.0f, RuvaFoyerScreen::ColumnWidth(negative, 2)) << "a negative width never counts";
}

TEST_F(GolfMenusTest, TheFoyerIgnoresItsButtonsForTenUpdatesAndLongerWhileTheMouseIsHeld) {
  RuvaFoyerScreen* pFoyer = PushFoyer();
  ASSERT_NE(nullptr, pFoyer);
  GridList* pGrid = pFoyer->GetGridList();
  EXPECT_EQ(10, pFoyer->GetInputCountdown());
  Run(9);
  Choose(pGrid, "Options");
  Choose(pGrid, "Quit");
  EXPECT_TRUE(m_Screens.m_Calls.empty());
  EXPECT_EQ((std::vector<std::string>{"RuvaFoyerScreen"}), Stack()) << "no options screen pushed";
  EXPECT_FALSE(GenericScreen::IsInStack(RuvaFoyerScreen::kQuitAlert));
  Run(1);
  EXPECT_EQ(0, pFoyer->GetInputCountdown());
  Choose(pGrid, "Leaderboards");
  EXPECT_EQ((std::vector<std::string>{"leaderboards"}), m_Screens.m_Calls);
  Choose(pGrid, "Options");
  EXPECT_EQ((std::vector<std::string>{"RuvaFoyerScreen", "RuvaOptionsScreen"}), Stack());

  // A rebuilt foyer starts again; the left button held stops the count.
  m_pManager->ScreenStackClear();
  m_pManager->ScreenStackForceTransition(false);
  pFoyer = PushFoyer();
  ASSERT_NE(nullptr, pFoyer);
  const_cast<GamePad&>(pFoyer->GetPad()).m_uHeld |= VPadStatus::kLMB;
  Run(20);
  EXPECT_EQ(10, pFoyer->GetInputCountdown());
  const_cast<GamePad&>(pFoyer->GetPad()).m_uHeld &= ~VPadStatus::kLMB;
  Run(10);
  EXPECT_EQ(0, pFoyer->GetInputCountdown());
}

TEST_F(GolfMenusTest, QuitAsksAndNoGivesTheCursorBackToTheGrid) {
  RuvaFoyerScreen* pFoyer = PushFoyer();
  ASSERT_NE(nullptr, pFoyer);
  Run(10);
  Choose(pFoyer->GetGridList(), "Quit");
  EXPECT_TRUE(GenericScreen::IsInStack(RuvaFoyerScreen::kQuitAlert));
  GenericScreen::SetOptionEx(2);
  Run();
  EXPECT_FALSE(GenericScreen::IsInStack(RuvaFoyerScreen::kQuitAlert));
  EXPECT_TRUE(pFoyer->GetGridList()->HasCursorOver());
  EXPECT_EQ((std::vector<std::string>{"RuvaFoyerScreen"}), Stack());
}

// The quit question started on Yes, so Return pressed twice ended the
// game, and Escape did not answer it: it starts on No, and Escape, which
// reaches the button with the cursor and every window above it, answers
// No.
TEST_F(GolfMenusTest, TheQuitQuestionStartsOnNoAndBackAnswersNo) {
  RuvaFoyerScreen* pFoyer = PushFoyer();
  ASSERT_NE(nullptr, pFoyer);
  Run(10);
  Choose(pFoyer->GetGridList(), "Quit");
  ASSERT_TRUE(GenericScreen::IsInStack(RuvaFoyerScreen::kQuitAlert));
  GenericScreen* pAlerts = GenericScreen::GetInstance();
  ASSERT_NE(nullptr, pAlerts);
  ASSERT_NE(nullptr, pAlerts->GetChoices());
  BaseGridItem* pCurrent = pAlerts->GetChoices()->GetCurrentItem();
  ASSERT_NE(nullptr, pCurrent);
  EXPECT_STREQ("Option1", pCurrent->GetIdentifier().c_str());
  for (BaseWindow* p = pCurrent; p; p = p->GetParent()) p->OnCircle();
  Drain();
  Run();
  EXPECT_FALSE(GenericScreen::IsInStack(RuvaFoyerScreen::kQuitAlert));
  EXPECT_TRUE(pFoyer->GetGridList()->HasCursorOver());
  EXPECT_EQ((std::vector<std::string>{"RuvaFoyerScreen"}), Stack());
}

TEST_F(GolfMenusTest, SinglePlayerLeadsToTheCareerAndGoesBackToTheFoyer) {
  RuvaFoyerScreen* pFoyer = PushFoyer();
  ASSERT_NE(nullptr, pFoyer);
  Run(10);
  Choose(pFoyer->GetGridList(), "Single Player");
  auto* pSingle = dynamic_cast<RuvaSinglePlayerScreen*>(m_pManager->GetActiveScreen());
  ASSERT_NE(nullptr, pSingle);
  EXPECT_EQ((std::vector<std::string>{"RuvaFoyerScreen", "RuvaSinglePlayerScreen"}), Stack());
  EXPECT_EQ((std::vector<std::string>{"Career", "Challenges", "TrophyRoom"}), Buttons(pSingle->GetGridList()));
  EXPECT_STREQ("Text.SinglePlayer", pSingle->GetTitleString().c_str());
  // No countdown here: the buttons answer at once.
  Choose(pSingle->GetGridList(), "Challenges");
  EXPECT_EQ((std::vector<std::string>{"RuvaFoyerScreen", "RuvaSinglePlayerScreen", "RuvaChallengeTypeScreen"}),
            Stack());
  m_pManager->ScreenStackPop();
  Drain();
  pSingle = dynamic_cast<RuvaSinglePlayerScreen*>(m_pManager->GetActiveScreen());
  ASSERT_NE(nullptr, pSingle);
  // Down past the last button reaches the back button; Circle anywhere goes back.
  pSingle->GetGridList()->SetCurrentItem(2);
  pSingle->GetGridList()->OnDown();
  Drain();
  EXPECT_TRUE(pSingle->DoesBackButtonHaveFocus());
  ASSERT_NE(nullptr, pSingle->GetRootWindow());
  pSingle->GetRootWindow()->OnCircle();
  Drain();
  EXPECT_EQ((std::vector<std::string>{"RuvaFoyerScreen"}), Stack());
  auto* pBack = dynamic_cast<RuvaFoyerScreen*>(m_pManager->GetActiveScreen());
  ASSERT_NE(nullptr, pBack);
  EXPECT_EQ(10, pBack->GetInputCountdown()) << "a rebuilt foyer counts again";

  Run(10);
  Choose(pBack->GetGridList(), "Single Player");
  pSingle = dynamic_cast<RuvaSinglePlayerScreen*>(m_pManager->GetActiveScreen());
  ASSERT_NE(nullptr, pSingle);
  Choose(pSingle->GetGridList(), "Career");
  EXPECT_NE(nullptr, dynamic_cast<CareerScreen*>(m_pManager->GetActiveScreen()));
  EXPECT_EQ((std::vector<std::string>{"RuvaFoyerScreen", "RuvaSinglePlayerScreen", "CareerScreen"}), Stack());
}

TEST_F(GolfMenusTest, TheFoyersOptionsAndTheTrophyRoomPushTheirScreens) {
  RuvaFoyerScreen* pFoyer = PushFoyer();
  ASSERT_NE(nullptr, pFoyer);
  Run(10);
  Choose(pFoyer->GetGridList(), "Single Player");
  auto* pSingle = dynamic_cast<RuvaSinglePlayerScreen*>(m_pManager->GetActiveScreen());
  ASSERT_NE(nullptr, pSingle);
  Choose(pSingle->GetGridList(), "TrophyRoom");
  EXPECT_EQ((std::vector<std::string>{"RuvaFoyerScreen", "RuvaSinglePlayerScreen", "TrophyScreen"}), Stack());
}

}  // namespace
