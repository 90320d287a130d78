// The career course screen and the career hole choice: the course buttons
// with their new mark and the progress table, the hole cells and their
// facts panel with the lock overlay, a locked hole refused with sound 2, an
// open one leading to the golfer choice, the cursor remembered per course,
// and the front end's rebuild for return screen 20.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Xrm/XBitmapInstance.h"
#include "Xrm/XSpriteSetInstance.h"
#include "data/CommonGameData.h"
#include "frontend/BaseWindowImpl.h"
#include "frontend/ClsInfo.h"
#include "frontend/LimitedSizeText.h"
#include "game/frontend/TextTestSupport.h"
#include "game/screens/ScreensTestSupport.h"
#include "scoring/HoleProgressHelper.h"
#include "screens/career/CareerScreen.h"
#include "screens/career/HoleGridItem.h"
#include "screens/career/SelectHoleScreen.h"
#include "screens/golfers/PlobSelectScreen.h"
#include "widgets/EditMenuItem.h"
#include "widgets/GridList.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextButtonGridItem.h"

namespace {

class CareerTest : public screentest::ScreensFixture {
 protected:
  void SetUp() override {
    screentest::ScreensFixture::SetUp();
    if (HasFatalFailure()) return;
    LoadTexts({{"FEText.Course.A", "Alpha"},
               {"FEText.Course.B", "Bravo"},
               {"FEText.LevelPar", "Level"},
               {"FEText.Par", "Par"},
               {"FEText.CoinsCollected", "Coins"},
               {"FEText.CratesCollected", "Crates"},
               {"FEText.SkillScore", "Skill"},
               {"FEText.HolesUnlocked", "Holes unlocked"},
               {"FEText.HoleLockedHint", "Hole %HOLE% in %PAR% opens this."},
               {"FEText.CourseLockedHint", "The last of %COURSE% in %PAR% opens this."}});
    const char* names[] = {"FEText.Course.A", "FEText.Course.B", "FEText.Course.C", "FEText.Course.D"};
    for (uint32_t c = 0; c < 4; ++c) {
      RuvaCourseCatalogue::CourseInfo& info = *m_pData->GetCourseInfo(c);
      info.m_CourseName = XString(names[c]);
      info.m_CourseGraphicResource = XString("SG/Courses/course.tga");
      for (uint32_t h = 0; h < 18; ++h) {
        info.m_Par[h] = 3 + h % 3;
        info.m_ScoreThreshold[h] = 1000;
        info.m_InfoImage[h] = XString(h < 2 ? "SG/Holes/same.tga" : "SG/Holes/other.tga");
      }
    }
    CareerScreen::c_LastItem = 0;
    for (uint32_t& last : SelectHoleScreen::c_LastItem) last = 0;
    SelectHoleScreen::c_ChosenCourse = 0;
  }
  // The rows of a list box's menu: identifier, then the value of a
  // label-and-value row.
  static std::vector<std::string> Rows(ListBox* pList) {
    std::vector<std::string> out;
    ScrolledMenu* pMenu = pList ? pList->pMenu() : nullptr;
    for (uint32_t i = 0; pMenu && i < pMenu->CountItems(); ++i) {
      BaseMenuItem* p = pMenu->GetItem(i);
      std::string row = p->GetIdentifier().c_str();
      if (auto* pEdit = dynamic_cast<EditMenuItem*>(p)) row += "=" + std::string(pEdit->GetValueKey().c_str());
      out.push_back(row);
    }
    return out;
  }
  CareerScreen* PushCareer() {
    CareerScreen::ScreenStackPush();
    return dynamic_cast<CareerScreen*>(m_pManager->GetActiveScreen());
  }
  SelectHoleScreen* PushHoles(uint32_t course) {
    SelectHoleScreen::ScreenStackPush(course);
    return dynamic_cast<SelectHoleScreen*>(m_pManager->GetActiveScreen());
  }
};

TEST(CareerCurrentPar, TheCurrentParReadsLevelUnderOrOver) {
  struct Case {
    int32_t difference;
    uint32_t total;
    const char* text;
  } cases[] = {{0, 0, "(Level) 0"}, {0, 54, "(Level) 54"}, {-3, 51, "(-3) 51"}, {4, 58, "(+4) 58"}};
  for (const Case& c : cases)
    EXPECT_STREQ(c.text, CareerScreen::FormatCurrentPar(c.difference, c.total, XString("Level")).c_str());
}

TEST_F(CareerTest, CourseButtonsCarryTheNewMarkAndTheTableDescribesTheShownCourse) {
  // Course 2's hole 2 opened and not yet seen.
  m_Logic.Finish(1, 0, true);
  CareerScreen* pCareer = PushCareer();
  ASSERT_NE(nullptr, pCareer);
  GridList* pGrid = pCareer->GetGridList();
  ASSERT_NE(nullptr, pGrid);
  ASSERT_EQ(4u, pGrid->GetItemCount());
  auto* pFirst = dynamic_cast<TextButtonGridItem*>(pGrid->GetItem(0));
  ASSERT_NE(nullptr, pFirst);
  EXPECT_STREQ("Alpha", pFirst->GetText().c_str());
  EXPECT_FALSE(pGrid->GetItem(0)->QueryStatus(BaseGridItem::eStatusNew));
  EXPECT_TRUE(pGrid->GetItem(1)->QueryStatus(BaseGridItem::eStatusNew));
  // The screen only reads the mark: it is still there.
  EXPECT_EQ(RuvaUnlockRules::kUnlock_JustUnlocked, m_pData->GetHoleUnlockStatus(1, 1, false));

  EXPECT_EQ(0u, pCareer->GetShownCourse());
  EXPECT_EQ((std::vector<std::string>{"Overall Progress=0%", "Padding", "Objectives=0 / 72", "Holes Unlocked=1 / 18",
                                      "CurrentPar=(Level) 0", "Course Par=72", "Skill score=0"}),
            Rows(pCareer->GetInfoList()));
  EXPECT_STREQ("common:/RuvaScreens/SG/Courses/course.tga", pCareer->GetLoadedPicture().c_str());
  // The cursor onto the second course rebuilds the panel for it.
  pGrid->GetItem(1)->OnCursorOver();
  Drain();
  EXPECT_EQ(1u, pCareer->GetShownCourse());
  EXPECT_EQ("Holes Unlocked=1 / 18", Rows(pCareer->GetInfoList())[3]) << "hole 2 of course 2, without hole 1";
  // Choosing it pushes its hole choice.
  pGrid->GetItem(1)->OnCross();
  Drain();
  EXPECT_EQ((std::vector<std::string>{"CareerScreen", "SelectHoleScreen"}), Stack());
  EXPECT_EQ(1u, SelectHoleScreen::c_ChosenCourse);
}

TEST_F(CareerTest, TheCurrentParRowSumsTheBestStrokesAndTheirDifferenceFromTheFinishedHolesPar) {
  ZymPtr<HoleProgressHelper> pProgress(ZymCreate<HoleProgressHelper>());
  ASSERT_EQ(pProgress.Get(), HoleProgressHelper::c_pTheInstance);
  CareerScreen* pCareer = PushCareer();
  ASSERT_NE(nullptr, pCareer);
  // Course 1's holes 1 to 3 have par 3, 4 and 5; each step finishes one of
  // them, on top of the steps before. An unfinished hole's par never counts.
  struct Step {
    const char* name;
    uint32_t hole;
    uint32_t strokes;
    const char* row;
  } steps[] = {
      {"hole 1 under par", 0, 2, "CurrentPar=(-1) 2"},
      {"hole 2 over par, level overall", 1, 5, "CurrentPar=(Level) 7"},
      {"hole 3 three over", 2, 8, "CurrentPar=(+3) 15"},
      {"a worse result keeps the best", 2, 9, "CurrentPar=(+3) 15"},
      {"hole 3 again at par", 2, 5, "CurrentPar=(Level) 12"},
  };
  EXPECT_EQ("CurrentPar=(Level) 0", Rows(pCareer->GetInfoList())[4]) << "nothing finished";
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    pProgress->UpdateProgress(s.strokes, 0, 0, s.hole);
    pCareer->UpdateCourseInfo();
    const std::vector<std::string> rows = Rows(pCareer->GetInfoList());
    ASSERT_EQ(7u, rows.size());
    EXPECT_EQ(s.row, rows[4]);
    EXPECT_EQ("Course Par=72", rows[5]);
  }
  // Another course's results stay out of it.
  pProgress->UpdateProgress(9, 0, 1, 0);
  pCareer->UpdateCourseInfo();
  EXPECT_EQ("CurrentPar=(Level) 12", Rows(pCareer->GetInfoList())[4]);
  pCareer->CourseInfoRequired(1);
  EXPECT_EQ("CurrentPar=(+6) 9", Rows(pCareer->GetInfoList())[4]);
}

TEST_F(CareerTest, ALockedHoleIsRefusedWithSoundTwoAndAnOpenOneGoesToTheGolferChoice) {
  m_Logic.Finish(0, 0, false);
  SelectHoleScreen* pHoles = PushHoles(0);
  ASSERT_NE(nullptr, pHoles);
  GridList* pGrid = pHoles->GetGridList();
  ASSERT_NE(nullptr, pGrid);
  ASSERT_EQ(18u, pGrid->GetItemCount());
  for (uint32_t i = 0; i < 18; ++i) {
    auto* pCell = dynamic_cast<HoleGridItem*>(pGrid->GetItemByID(i));
    ASSERT_NE(nullptr, pCell) << i;
    EXPECT_EQ(i, pCell->GetCode());
    EXPECT_EQ(i >= 2, pCell->QueryStatus(BaseGridItem::eStatusLocked)) << i;
  }
  const std::string refused = itemtest::SoundsIn(vistest::Logged([] { FrontendMan::PlaySound(2); }));
  ASSERT_FALSE(refused.empty());
  const std::string played = itemtest::SoundsIn(vistest::Logged([&] {
    pGrid->GetItemByID(5)->OnCross();
    Drain();
  }));
  // The cell's own select sound, then the refusal.
  ASSERT_GE(played.size(), refused.size());
  EXPECT_EQ(refused, played.substr(played.size() - refused.size()));
  EXPECT_TRUE(m_Screens.m_Calls.empty());
  EXPECT_EQ((std::vector<std::string>{"SelectHoleScreen"}), Stack());
  IXResourceInstance* pRootGraphic = pHoles->GetRootWindow()->GetWindowPart().GetResource();
  ASSERT_NE(nullptr, pRootGraphic);
  EXPECT_TRUE(pRootGraphic->GetVisibility());
  const std::string open = itemtest::SoundsIn(vistest::Logged([&] {
    pGrid->GetItemByID(1)->OnCross();
    Drain();
  }));
  EXPECT_EQ(std::string::npos, open.find(refused)) << "an open hole is not refused";
  EXPECT_EQ((std::vector<std::string>{"SelectHoleScreen", "PlobSelectScreen"}), Stack());
  EXPECT_EQ((std::vector<uint32_t>{1, 0, 1, 20}),
            (std::vector<uint32_t>{PlobSelectScreen::c_GameType, PlobSelectScreen::c_uCourse, PlobSelectScreen::c_uHole,
                                   PlobSelectScreen::c_ReturnScreen}))
      << "a career game of the chosen hole, coming back to the hole choice";
  EXPECT_FALSE(pRootGraphic->GetVisibility()) << "the panel goes at once";
}

TEST_F(CareerTest, TheFactsPanelShowsTheLockAndTheHolePictureLoadsOnlyWhenItChanges) {
  SelectHoleScreen* pHoles = PushHoles(0);
  ASSERT_NE(nullptr, pHoles);
  // Built on hole 1: open, its picture loaded once.
  EXPECT_FALSE(pHoles->IsLockShown());
  EXPECT_EQ(1u, pHoles->GetImageLoads());
  EXPECT_STREQ("SG/Holes/same.tga", pHoles->GetShownImage().c_str());
  ASSERT_NE(nullptr, pHoles->GetHolePicture());
  EXPECT_EQ(SelectHoleScreen::kWhite, pHoles->GetHolePicture()->GetColor());
  EXPECT_EQ((std::vector<std::string>{"TextValueItem=3", "Padding", "TextValueItem=0 / 0", "Padding",
                                      "TextValueItem=0 / 0", "Padding", "TextValueItem=0 / 1000"}),
            Rows(pHoles->GetFactsList()));
  // Hole 2 is locked and shares the picture: darkened with the lock, not
  // loaded again; its facts are grey.
  pHoles->UpdateHoleInfo(1);
  EXPECT_TRUE(pHoles->IsLockShown());
  EXPECT_TRUE(pHoles->GetLockFrame()->GetVisibility());
  EXPECT_TRUE(pHoles->GetLockIcon()->GetVisibility());
  EXPECT_EQ(SelectHoleScreen::kLockedPicture, pHoles->GetHolePicture()->GetColor());
  EXPECT_EQ(1u, pHoles->GetImageLoads());
  ScrolledMenu* pMenu = pHoles->GetFactsList()->pMenu();
  EXPECT_EQ(SelectHoleScreen::kGrey, pMenu->GetItem(0)->GetColour());
  pHoles->UpdateHoleInfo(2);
  EXPECT_EQ(2u, pHoles->GetImageLoads());
  EXPECT_STREQ("SG/Holes/other.tga", pHoles->GetShownImage().c_str());
  // No objective met: no tick, sprite 1 hidden.
  for (uint32_t i = 0; i < SelectHoleScreen::kNumIcons; ++i) EXPECT_FALSE(pHoles->IsTickShown(i)) << i;
  ASSERT_NE(nullptr, pHoles->GetObjectiveIcons());
  EXPECT_EQ(0, pHoles->GetObjectiveIcons()->EditSpriteVisibilities()[1]);
}

TEST_F(CareerTest, ALockedHoleSaysUnderThePanelWhatOpensIt) {
  m_Logic.Finish(0, 0, false);
  SelectHoleScreen* pHoles = PushHoles(0);
  ASSERT_NE(nullptr, pHoles);
  LimitedSizeText* pHint = pHoles->GetLockHint();
  ASSERT_NE(nullptr, pHint);
  auto shown = [&] { return pHint->GetTextInstance() && pHint->GetTextInstance()->GetVisibility(); };
  // Hole 1, and hole 2 opened by hole 1 within par: nothing to say.
  EXPECT_FALSE(shown());
  pHoles->UpdateHoleInfo(1);
  EXPECT_FALSE(shown());
  // Hole 3 waits for hole 2 (par 4) within its par; hole 4 for hole 3 (par
  // 5).
  pHoles->UpdateHoleInfo(2);
  EXPECT_TRUE(shown());
  EXPECT_EQ("Hole 2 in 4 opens this.", texttest::Shown(pHint->GetTextInstance()));
  pHoles->UpdateHoleInfo(3);
  EXPECT_EQ("Hole 3 in 5 opens this.", texttest::Shown(pHint->GetTextInstance()));
  pHoles->UpdateHoleInfo(0);
  EXPECT_FALSE(shown());
  // A course's first hole waits for the previous course's last (par 5).
  EXPECT_STREQ("The last of Alpha in 5 opens this.", SelectHoleScreen::LockHint(1, 0).c_str());
}

TEST_F(CareerTest, MetObjectivesLightTheirIconsAndTicksAndAllFourMakeTheHoleComplete) {
  ZymPtr<HoleProgressHelper> pProgress(ZymCreate<HoleProgressHelper>());
  ASSERT_EQ(pProgress.Get(), HoleProgressHelper::c_pTheInstance);
  // Hole 1 of course 1: no coins and no crates on it (both met at 0 of
  // 0), a skill score past its threshold, and par not yet reached.
  pProgress->UpdateProgress(1200, 3, 0, 0);
  SelectHoleScreen* pHoles = PushHoles(0);
  ASSERT_NE(nullptr, pHoles);
  EXPECT_EQ((std::vector<std::string>{"TextValueItem=3", "Padding", "TextValueItem=0 / 0", "Padding",
                                      "TextValueItem=0 / 0", "Padding", "TextValueItem=1200 / 1000"}),
            Rows(pHoles->GetFactsList()));
  const bool ticks[] = {false, false, true, true, true};
  for (uint32_t i = 0; i < SelectHoleScreen::kNumIcons; ++i) EXPECT_EQ(ticks[i], pHoles->IsTickShown(i)) << i;
  XColor4ub* pColours = pHoles->GetObjectiveIcons()->EditSpriteColors();
  EXPECT_EQ(SelectHoleScreen::kGrey, pColours[0]);
  EXPECT_EQ(SelectHoleScreen::kWhite, pColours[2]);
  EXPECT_EQ(SelectHoleScreen::kWhite, pColours[4]);
  auto* pCell = pHoles->GetGridList()->GetItemByID(0);
  ASSERT_NE(nullptr, pCell);
  EXPECT_FALSE(pCell->QueryStatus(BaseGridItem::eStatusComplete)) << "par not reached";

  // At par too: every objective met, and the cell shows the hole complete.
  pProgress->UpdateProgress(3, 0, 0, 0);
  m_pManager->ScreenStackClear();
  m_pManager->ScreenStackForceTransition(false);
  pHoles = PushHoles(0);
  ASSERT_NE(nullptr, pHoles);
  EXPECT_TRUE(pHoles->IsTickShown(0));
  EXPECT_TRUE(pHoles->GetGridList()->GetItemByID(0)->QueryStatus(BaseGridItem::eStatusComplete));
  EXPECT_FALSE(pHoles->GetGridList()->GetItemByID(1)->QueryStatus(BaseGridItem::eStatusComplete));
  m_pManager->ScreenStackClear();
  m_pManager->ScreenStackForceTransition(false);
}

TEST_F(CareerTest, EachCourseRemembersItsHoleAndReturnScreen20RebuildsTheFourScreens) {
  for (uint32_t h = 0; h < 8; ++h) m_Logic.Finish(2, h, false);
  // Course 3, cursor to hole 7, leave; course 1 keeps its own.
  SelectHoleScreen* pHoles = PushHoles(2);
  ASSERT_NE(nullptr, pHoles);
  pHoles->GetGridList()->SetCurrentItem(6);
  pHoles->PopScreen();
  EXPECT_EQ(6u, SelectHoleScreen::c_LastItem[2]);
  EXPECT_EQ(0u, SelectHoleScreen::c_LastItem[0]);
  // The career screen remembers the course too.
  CareerScreen* pCareer = PushCareer();
  ASSERT_NE(nullptr, pCareer);
  pCareer->GetGridList()->SetCurrentItem(2);
  pCareer->PopScreen();
  EXPECT_EQ(2u, CareerScreen::c_LastItem);

  m_pData->SetReturnScreen(20);
  m_pManager->ReturnFromGame();
  EXPECT_EQ(0u, m_pData->GetReturnScreen());
  EXPECT_EQ((std::vector<std::string>{"RuvaFoyerScreen", "RuvaSinglePlayerScreen", "CareerScreen", "SelectHoleScreen"}),
            Stack());
  pHoles = dynamic_cast<SelectHoleScreen*>(m_pManager->GetActiveScreen());
  ASSERT_NE(nullptr, pHoles);
  EXPECT_EQ(2u, SelectHoleScreen::c_ChosenCourse);
  EXPECT_EQ(6u, pHoles->GetGridList()->GetCurrentIndex());
  EXPECT_STREQ("7", texttest::Shown(dynamic_cast<HoleGridItem*>(pHoles->GetGridList()->GetCurrentItem())
                                        ->GetLabelText(HoleGridItem::kMainLabelText))
                        .c_str());
  // Back to the career screen: the remembered course has the cursor.
  pHoles->PopScreen();
  pCareer = dynamic_cast<CareerScreen*>(m_pManager->GetActiveScreen());
  ASSERT_NE(nullptr, pCareer);
  EXPECT_EQ(2u, pCareer->GetGridList()->GetCurrentIndex());
  EXPECT_EQ(2u, pCareer->GetShownCourse());
}

TEST_F(CareerTest, EveryRebuildStartsFromTheFoyerAndTheSinglePlayerCodesPutTheMenuOnIt) {
  // The codes that continue a game (15, 18, 19, 23, 24) push the next-hole
  // screen, which starts the next hole: its own tests cover them.
  struct Case {
    uint32_t code;
    std::vector<std::string> stack;
  } cases[] = {
      {0, {"RuvaFoyerScreen"}},
      {4, {"RuvaFoyerScreen"}},
      {16, {"RuvaFoyerScreen", "RuvaSinglePlayerScreen", "CampaignScreen"}},
      {17, {"RuvaFoyerScreen", "RuvaSinglePlayerScreen", "TournamentScreen"}},
      {20, {"RuvaFoyerScreen", "RuvaSinglePlayerScreen", "CareerScreen", "SelectHoleScreen"}},
      {21, {"RuvaFoyerScreen", "RuvaSinglePlayerScreen", "RuvaChallengeTypeScreen", "RuvaChallengeHoleScreen"}},
      {22, {"RuvaFoyerScreen", "MultiHotSeatScreen", "MultiGameTypeScreen"}},
      {99, {"RuvaFoyerScreen"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    m_pData->SetReturnScreen(c.code);
    m_pManager->ReturnFromGame();
    EXPECT_EQ(c.stack, Stack());
    EXPECT_EQ(c.stack.back(), m_pManager->GetActiveScreen() ? m_pManager->GetActiveScreen()->GetClass()->GetName()
                                                            : std::string("<none>"));
    m_pManager->ScreenStackClear();
    m_pManager->ScreenStackForceTransition(false);
  }
}

}  // namespace
