// The golf challenge road of the real game, driven by keys through the
// harness: from the foyer, Single Player, Challenges and Skill Shot reach
// the challenge hole choice; once the career hole that opens the first
// skill shot has been played at par, its cell is open, and choosing it
// leads to the golfer choice, whose Start loads the challenge game (game
// type 3 on the record's course and extra hole). Leaving the course from
// the pause menu rebuilds the road: foyer, single-player menu, challenge
// type and challenge hole choice, with the cursor on the cell chosen.
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "TestDataPaths.h"
#include "data/CommonGameData.h"
#include "flow/GameFlow.h"
#include "frontend/FrontendMan.h"
#include "frontend/ScreenStack.h"
#include "scoring/HoleProgressHelper.h"
#include "screens/career/RuvaChallengeHoleScreen.h"
#include "screens/career/RuvaChallengeTypeScreen.h"
#include "screens/golfers/PlobCustomisationScreen.h"
#include "screens/golfers/PlobSelectScreen.h"
#include "screens/golfers/SelectItemScreen.h"
#include "screens/profile/UserProfileHomeScreen.h"
#include "widgets/GridList.h"
#include "widgets/basescreens/GenericScreen.h"

namespace {

using ChallengeScreens = std::vector<std::string>;
constexpr uint32_t kChallengeBudget = 1500;
constexpr uint32_t kChallengeSettle = 8;

struct ChallengeSeen {
  int m_nStatus = -1;
  ChallengeScreens m_Road;
  bool m_bLockedBeforePlay = false;
  uint32_t m_uCells = 0;
  uint32_t m_uRecordCourse = 99, m_uRecordHole = 99;
  bool m_bGolferChoice = false;
  bool m_bInGame = false;
  uint32_t m_uType = 99, m_uCourse = 99, m_uHole = 99, m_uReturn = 99;
  bool m_bBack = false;
  ChallengeScreens m_Stack;
  uint32_t m_uCursor = 99;
  uint32_t m_uChosen = 99;
  std::vector<uint32_t> m_Categories;
  uint32_t m_uDrivers = 0;
  bool m_bBackToGolfers = false;
  bool m_bNothingMissing = false;
  bool m_bVoiceAsked = false;
  std::vector<std::string> m_VoicesHeard;
  uint32_t m_uVoiceFocused = 0;
};
ChallengeSeen g_Road;

uint32_t ChallengeFlowState() { return GameFlow::c_pTheInstance ? GameFlow::c_pTheInstance->m_nState : 0; }

bool ChallengeUntilState(FrontEndHarness& harness, uint32_t state) {
  for (uint32_t i = 0; i < kChallengeBudget && ChallengeFlowState() != state; ++i) harness.Step();
  return ChallengeFlowState() == state;
}

template <class T>
T* ChallengeUntilScreen(FrontEndHarness& harness) {
  for (uint32_t i = 0; i < kChallengeBudget; ++i) {
    FrontendMan* pMan = FrontendMan::c_pTheInstance;
    if (T* p = pMan ? dynamic_cast<T*>(pMan->GetActiveScreen()) : nullptr) {
      // The camera's pan to the screen ends before it takes keys.
      for (uint32_t j = 0; j < kChallengeBudget && pMan->IsChanging(); ++j) harness.Step();
      harness.Step(kChallengeSettle);
      return dynamic_cast<T*>(pMan->GetActiveScreen());
    }
    harness.Step();
  }
  return nullptr;
}

bool ChallengeLogged(FrontEndHarness& harness, const std::string& text) {
  for (const std::string& line : harness.GetLog().GetLines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// The speech banks of the sounds played since the log line.
std::vector<std::string> ChallengeSoundsSince(FrontEndHarness& harness, uint64_t fromLine) {
  std::vector<std::string> banks;
  const auto& lines = harness.GetLog().GetLines();
  const uint64_t first = harness.GetLog().GetLineCount() - lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (first + i < fromLine) continue;
    for (const char* pBank : {"English/", "French/", "Italian/", "German/", "Spanish/"})
      if (lines[i].find(std::string("Audio/") + pBank) != std::string::npos) banks.push_back(pBank);
  }
  return banks;
}

void ChallengePress(FrontEndHarness& harness, FrontEndHarness::Key key) {
  harness.Type(key);
  harness.Step(kChallengeSettle);
}

// The profile as after the career's third hole of the first course played
// at its par: that hole opens the first skill shot challenge.
void PlayThirdHoleAtPar() {
  HoleProgressHelper* pProgress = HoleProgressHelper::c_pTheInstance;
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  const RuvaCourseCatalogue::CourseInfo* pCourse = pData ? pData->GetCourseInfo(0) : nullptr;
  if (!pProgress || !pCourse) return;
  pProgress->UpdateProgressTotal(0, 2);
  pProgress->UpdateProgress(pCourse->m_Par[2], HoleProgressHelper::kTypeProgress_Par, 0, 2);
}

void DriveChallenges(FrontEndHarness& harness) {
  // Past the attract screen to the foyer.
  for (uint32_t i = 0; i < kChallengeBudget && harness.GetScreenLog().empty(); ++i) harness.Step();
  harness.Step(80);
  harness.Type(FrontEndHarness::kReturn);
  for (uint32_t i = 0; i < kChallengeBudget && !ChallengeLogged(harness, "Front end builds screen RuvaFoyerScreen");
       ++i)
    harness.Step();
  harness.Step(40);

  // Single Player, Challenges (the second button), Skill Shot (the first).
  const size_t start = harness.GetScreenLog().size();
  ChallengePress(harness, FrontEndHarness::kReturn);
  harness.Step(20);
  ChallengePress(harness, FrontEndHarness::kDown);
  ChallengePress(harness, FrontEndHarness::kReturn);
  if (!ChallengeUntilScreen<RuvaChallengeTypeScreen>(harness)) return;
  ChallengePress(harness, FrontEndHarness::kReturn);
  auto* pHoles = ChallengeUntilScreen<RuvaChallengeHoleScreen>(harness);
  const ChallengeScreens& log = harness.GetScreenLog();
  g_Road.m_Road.assign(log.begin() + long(start), log.end());
  if (!pHoles || !pHoles->GetGridList()) return;
  g_Road.m_uCells = pHoles->GetGridList()->GetItemCount();
  BaseGridItem* pFirst = pHoles->GetGridList()->GetItem(0);
  g_Road.m_bLockedBeforePlay = pFirst && pFirst->QueryStatus(BaseGridItem::eStatusLocked);

  // Back, the third career hole played at par, and Skill Shot again: the
  // cell is open now. The cursor is left on the second cell, as an earlier
  // visit would leave it; Left brings it to the first.
  ChallengePress(harness, FrontEndHarness::kEscape);
  if (!ChallengeUntilScreen<RuvaChallengeTypeScreen>(harness)) return;
  PlayThirdHoleAtPar();
  RuvaChallengeHoleScreen::ms_uLastItem[0] = 1;
  ChallengePress(harness, FrontEndHarness::kReturn);
  pHoles = ChallengeUntilScreen<RuvaChallengeHoleScreen>(harness);
  if (!pHoles || pHoles->GetChallengeCount() == 0) return;
  ChallengePress(harness, FrontEndHarness::kLeft);
  g_Road.m_uChosen = pHoles->GetGridList() ? pHoles->GetGridList()->GetCurrentIndex() : 99;
  g_Road.m_uRecordCourse = pHoles->GetChallengeCourse(0);
  g_Road.m_uRecordHole = pHoles->GetChallengeHole(0);
  ChallengePress(harness, FrontEndHarness::kReturn);
  PlobSelectScreen* pSelect = ChallengeUntilScreen<PlobSelectScreen>(harness);
  g_Road.m_bGolferChoice = pSelect != nullptr;
  if (!pSelect) return;

  // A golfer named on the keyboard, then Start.
  pSelect->AddNewGolfer();
  harness.Step(kChallengeSettle);
  harness.Type(FrontEndHarness::kR);
  harness.Type(FrontEndHarness::kReturn);
  harness.Step(kChallengeSettle);
  // The golfer's customisation on Square, its drivers, and back.
  pSelect->CustomisePlob();
  if (auto* pCustom = ChallengeUntilScreen<PlobCustomisationScreen>(harness)) {
    for (uint32_t i = 0; pCustom->GetGridList() && i < pCustom->GetGridList()->GetItemCount(); ++i)
      g_Road.m_Categories.push_back(pCustom->GetGridList()->GetItem(i)->GetGridIdentifier());
    pCustom->GetGridList()->SetCurrentItem(0);
    harness.Step(kChallengeSettle);
    ChallengePress(harness, FrontEndHarness::kReturn);
    if (auto* pItems = ChallengeUntilScreen<SelectItemScreen>(harness)) {
      g_Road.m_uDrivers = pItems->GetGridList() ? pItems->GetGridList()->GetItemCount() : 0;
      ChallengePress(harness, FrontEndHarness::kEscape);
    }
    // The voices: the equipped one speaks when previewed, the next one
    // when chosen (a purchase question, were there one, answered No).
    if ((pCustom = ChallengeUntilScreen<PlobCustomisationScreen>(harness)) && pCustom->GetGridList()) {
      pCustom->GetGridList()->SetCurrentItemByID(10);
      harness.Step(kChallengeSettle);
      const uint64_t mark = harness.GetLog().GetLineCount();
      ChallengePress(harness, FrontEndHarness::kReturn);
      if (auto* pVoices = ChallengeUntilScreen<SelectItemScreen>(harness)) {
        ChallengePress(harness, FrontEndHarness::kRight);
        ChallengePress(harness, FrontEndHarness::kReturn);
        g_Road.m_bVoiceAsked = GenericScreen::IsInStack(SelectItemScreen::kBuyAlert);
        GenericScreen::SetOptionEx(2);
        harness.Step(kChallengeSettle);
        g_Road.m_VoicesHeard = ChallengeSoundsSince(harness, mark);
        g_Road.m_uVoiceFocused = pVoices->GetFocusedID();
        ChallengePress(harness, FrontEndHarness::kEscape);
      }
      if (ChallengeUntilScreen<PlobCustomisationScreen>(harness)) ChallengePress(harness, FrontEndHarness::kEscape);
    }
  }
  pSelect = ChallengeUntilScreen<PlobSelectScreen>(harness);
  g_Road.m_bBackToGolfers = pSelect != nullptr;
  if (!pSelect) return;
  pSelect->SetCursorByName("StartGame");
  harness.Step(kChallengeSettle);
  harness.Type(FrontEndHarness::kReturn);
  if (!ChallengeUntilState(harness, GameFlow::kState_InGame)) return;
  harness.Step(kChallengeSettle);
  g_Road.m_bInGame = true;
  g_Road.m_uType = CommonGameData::GetRuvaGameType();
  g_Road.m_uCourse = CommonGameData::GetCurrentCourse();
  g_Road.m_uHole = CommonGameData::GetCurrentHole();
  if (CommonGameData::c_pTheInstance) g_Road.m_uReturn = CommonGameData::c_pTheInstance->GetReturnScreen();

  // Leave Course: the pause menu's Quit, answered Yes.
  UserProfileHomeScreen* pMenu = nullptr;
  for (uint32_t i = 0; i < kChallengeBudget / 10 && !pMenu; ++i) {
    harness.Type(FrontEndHarness::kSpace);
    harness.Step(10);
    harness.Type(FrontEndHarness::kEscape);
    harness.Step(kChallengeSettle);
    pMenu = FrontendMan::c_pTheInstance
                ? dynamic_cast<UserProfileHomeScreen*>(FrontendMan::c_pTheInstance->GetActiveScreen())
                : nullptr;
  }
  if (!pMenu) return;
  pMenu->OnQuit();
  harness.Step(kChallengeSettle);
  GenericScreen::SetOptionEx(1);
  harness.Step(kChallengeSettle);
  if (!ChallengeUntilState(harness, GameFlow::kState_Frontend)) return;
  pHoles = ChallengeUntilScreen<RuvaChallengeHoleScreen>(harness);
  g_Road.m_bBack = pHoles != nullptr;
  if (!pHoles) return;
  FrontendMan* pMan = FrontendMan::c_pTheInstance;
  for (int32_t i = 0; i < pMan->GetStackSize(); ++i) g_Road.m_Stack.push_back(pMan->GetStackEntry(i)->GetName());
  g_Road.m_uCursor = pHoles->GetGridList() ? pHoles->GetGridList()->GetCurrentIndex() : 99;
  g_Road.m_bNothingMissing =
      !ChallengeLogged(harness, "could not be found") && !ChallengeLogged(harness, "did not load");
}

class ChallengeHarnessRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (g_Road.m_nStatus >= 0) return;
    g_Road.m_nStatus =
        FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, [](FrontEndHarness& harness) { DriveChallenges(harness); });
  }
};

TEST_F(ChallengeHarnessRun, SinglePlayerChallengesAndSkillShotReachTheChallengeHoles) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Road.m_nStatus);
  EXPECT_EQ((ChallengeScreens{"RuvaSinglePlayerScreen", "RuvaChallengeTypeScreen", "RuvaChallengeHoleScreen"}),
            g_Road.m_Road);
  // The game's data holds four skill shot challenges, one per course; on a
  // fresh profile the first is locked.
  EXPECT_EQ(4u, g_Road.m_uCells);
  EXPECT_TRUE(g_Road.m_bLockedBeforePlay);
}

TEST_F(ChallengeHarnessRun, StartOnTheOpenCellLoadsTheSkillShotOnTheRecordsHole) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Road.m_nStatus);
  EXPECT_EQ(0u, g_Road.m_uChosen);
  ASSERT_TRUE(g_Road.m_bGolferChoice);
  ASSERT_TRUE(g_Road.m_bInGame);
  EXPECT_EQ(3u, g_Road.m_uType);
  EXPECT_EQ(0u, g_Road.m_uRecordCourse);
  EXPECT_EQ(18u, g_Road.m_uRecordHole);
  EXPECT_EQ(g_Road.m_uRecordCourse, g_Road.m_uCourse);
  EXPECT_EQ(g_Road.m_uRecordHole, g_Road.m_uHole);
  EXPECT_EQ(21u, g_Road.m_uReturn);
}

TEST_F(ChallengeHarnessRun, TheGolferChoiceOpensTheCustomisationAndItsDriversGallery) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Road.m_nStatus);
  // The game's catalogue: drivers, irons, wedges, putters, balls, hats,
  // voices and control methods; never the utilities.
  EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3, 6, 8, 10, 11}), g_Road.m_Categories);
  EXPECT_EQ(5u, g_Road.m_uDrivers);
  // The voices gallery: the equipped voice greets, the next one speaks
  // when chosen; it opens with the first course's eighth hole, so it is
  // refused without a purchase question.
  ASSERT_GE(g_Road.m_VoicesHeard.size(), 2u);
  EXPECT_EQ("English/", g_Road.m_VoicesHeard.front());
  EXPECT_EQ("French/", g_Road.m_VoicesHeard.back());
  EXPECT_FALSE(g_Road.m_bVoiceAsked);
  EXPECT_TRUE(g_Road.m_bBackToGolfers);
}

TEST_F(ChallengeHarnessRun, NoResourceTheRoadLoadsIsMissing) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Road.m_nStatus);
  ASSERT_TRUE(g_Road.m_bBack);
  EXPECT_TRUE(g_Road.m_bNothingMissing);
}

TEST_F(ChallengeHarnessRun, LeavingTheCourseRebuildsTheRoadWithTheCursorOnTheChosenCell) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Road.m_nStatus);
  ASSERT_TRUE(g_Road.m_bBack);
  EXPECT_EQ((ChallengeScreens{"RuvaFoyerScreen", "RuvaSinglePlayerScreen", "RuvaChallengeTypeScreen",
                              "RuvaChallengeHoleScreen"}),
            g_Road.m_Stack);
  EXPECT_EQ(g_Road.m_uChosen, g_Road.m_uCursor);
}

}  // namespace
