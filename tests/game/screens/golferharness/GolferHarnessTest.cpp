// A single-player golf game started from the golfer choice of the real
// game, through the harness: the chosen golfer's club ratings show as lit
// pips, as many on each bar as the club's rating; a golfer named on the
// keyboard joins the list selected; Start on the chosen golfer loads the
// hole with that golfer alone; the scorecard's next hole (its return screen
// 15) comes back through the next-hole screen to the next hole with the
// same golfer; every hole's introduction lines fit the help panel they are
// shown on; Escape in play opens the pause menu over the paused game
// without its HUD, and the options over it keep the game paused; and its
// Quit, once answered Yes, returns to the front end with the return screen
// the golfer choice recorded.
//
// The attract screen, which opens the profile task again when the front end
// comes back after a game, is not part of this program's front end yet: the
// body opens the profile task itself at that point, as that screen does.
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "TestDataPaths.h"
#include "Xrm/XSpriteSetInstance.h"
#include "Xrm/XTextInstance.h"
#include "data/CommonGameData.h"
#include "data/LandRefData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "flow/GameFlow.h"
#include "flow/LoadMan.h"
#include "flow/PauseUtil.h"
#include "frontend/FrontendMan.h"
#include "golfhud/HelpInfoHud.h"
#include "hud/HudMan2.h"
#include "hud/IntroCameraMan.h"
#include "profile/UserProfileMan.h"
#include "screens/golfers/PlobSelectScreen.h"
#include "screens/profile/UserProfileHomeScreen.h"
#include "screens/settings/Options_ZUB2Screen.h"
#include "turns/api/IGameLogic.h"
#include "widgets/SWKeyboard2.h"
#include "widgets/basescreens/GenericScreen.h"

namespace {

constexpr uint32_t kSettleSteps = 8;
constexpr uint32_t kLoadBudget = 1500;

// What one game loaded with.
struct Loaded {
  bool m_bInGame = false;
  // The loading screen's mode once the game is up (0: down).
  uint32_t m_uLoadingMode = 99;
  uint32_t m_uTeams = 0, m_uPlobs = 0, m_uCourse = 99, m_uHole = 99, m_uReturn = 99;
  std::string m_Golfer, m_Level;
};

// A help text and the width its title line takes on the help panel.
struct TitleSeen {
  std::string m_Key;
  float m_fWidth = 0.0f;
};

struct Observed {
  int m_nStatus = -1;
  bool m_bSelectScreen = false;
  // The preview's three bars: the ratings they show and the pips a frame
  // drew lit on each.
  bool m_bPipsDrawn = false;
  float m_aRatings[3] = {};
  uint32_t m_aLitPips[3] = {};
  // The hole introductions' titles, and one long text's for comparison.
  std::vector<TitleSeen> m_Titles;
  float m_fLongTitle = 0.0f;
  std::string m_FirstGolfer, m_Control;
  bool m_bKeyboard = false, m_bKeyboardGone = false;
  Loaded m_First, m_Second;
  std::vector<std::string> m_ScreensBetween;
  bool m_bPauseMenu = false, m_bPaused = false, m_bHudOff = false;
  bool m_bResumed = false;
  bool m_bOptionsPaused = false, m_bBackToPause = false;
  bool m_bQuitToFrontEnd = false;
  bool m_bReturn20Logged = false;
};
Observed g_Seen;

uint32_t FlowState() { return GameFlow::c_pTheInstance ? GameFlow::c_pTheInstance->m_nState : 0; }

bool StepUntilState(FrontEndHarness& harness, uint32_t state) {
  for (uint32_t i = 0; i < kLoadBudget; ++i) {
    if (FlowState() == state) return true;
    harness.Step();
  }
  return FlowState() == state;
}

// The pixel a pip's middle shows on: the pip's place in its sprite set
// through the set's placement in the front end.
bool PipPixel(FrontEndHarness& harness, XSpriteSetInstance* pPips, uint32_t pip, int32_t& x, int32_t& y) {
  XMatrix43 world;
  const XCoord3f* pPlaces = pPips->EditSpritePositions();
  if (!pPlaces || pPips->GetAccumulatedMatrix(world) < 0) return false;
  const XCoord3f& p = pPlaces[pip];
  const XVector3 at = {p.x * world.m11 + p.y * world.m21 + p.z * world.m31 + world.m41,
                       p.x * world.m12 + p.y * world.m22 + p.z * world.m32 + world.m42, 0.0f};
  float column = 0, row = 0;
  if (!harness.FrontEndToPixel(at, column, row)) return false;
  x = int32_t(column);
  y = int32_t(row);
  return true;
}

// The pips lit on each of the preview's bars in a drawn frame: a lit pip's
// middle is bright gold, an empty one's the panel's dark blue through its
// faint outline.
void LookAtPips(FrontEndHarness& harness, PlobSelectScreen* pSelect) {
  PlobPreview& preview = pSelect->GetPreview();
  XSpriteSetInstance* pPips = preview.GetPips();
  FrontEndHarness::Frame frame;
  if (!pPips || !harness.DrawFrame(frame)) return;
  g_Seen.m_bPipsDrawn = true;
  for (uint32_t bar = 0; bar < PlobPreview::kNumBars; ++bar) {
    g_Seen.m_aRatings[bar] = preview.GetShown(bar);
    for (uint32_t i = 0; i < PlobPreview::kPipsPerBar; ++i) {
      int32_t x = 0, y = 0;
      if (!PipPixel(harness, pPips, bar * PlobPreview::kPipsPerBar + i, x, y)) continue;
      const uint8_t* p = frame.At(x, y);
      if (p && p[0] >= 180 && p[1] >= 120 && p[2] <= 140) ++g_Seen.m_aLitPips[bar];
    }
  }
}

// Every hole's introduction lines, each shown on the hole's help panel as
// its title: the width each title takes there.
void MeasureIntroductionTitles() {
  HudMan2* pHud = HudMan2::c_pTheInstance;
  auto* pHelp = pHud ? dynamic_cast<HelpInfoHud*>(pHud->GetElement(HudMan2::kComponent_HelpInfo)) : nullptr;
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pHelp || !pData) return;
  auto width = [&](const char* pKey) {
    pHelp->Setup(pKey, "", HelpInfoHud::kShowPrompt);
    auto* pTitle = dynamic_cast<XTextInstance*>(pHelp->GetTitle());
    return pTitle ? pTitle->GetWidth() : -1.0f;
  };
  for (uint32_t course = 0; course < RuvaCourseCatalogue::kNumCourses; ++course) {
    const RuvaCourseCatalogue::CourseInfo* pCourse = pData->GetCourseInfo(course);
    for (uint32_t hole = 0; pCourse && hole < RuvaCourseCatalogue::kNumHoleSlots; ++hole) {
      const IntroCamInfo& intro = pCourse->m_IntroCam[hole];
      for (uint32_t i = 0; i < intro.m_nNumInfoText && i < IntroCamInfo::kMaxInfoTexts; ++i)
        g_Seen.m_Titles.push_back(TitleSeen{intro.m_InfoText[i].c_str(), width(intro.m_InfoText[i].c_str())});
    }
  }
  g_Seen.m_fLongTitle = width("FEText.Course.EnglandDesc");
}

Loaded Observe() {
  Loaded seen;
  seen.m_bInGame = FlowState() == GameFlow::kState_InGame;
  seen.m_uLoadingMode = LoadMan::c_pTheInstance ? LoadMan::c_pTheInstance->m_nMode : 98;
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pData) return seen;
  seen.m_uTeams = CommonGameData::GetGameSlotCount();
  if (TeamData* pTeam = seen.m_uTeams ? CommonGameData::GetGameSlotTeam(0) : nullptr) {
    seen.m_uPlobs = pTeam->GetNumPlobs();
    if (pTeam->GetTitle()) seen.m_Golfer = pTeam->GetTitle()->GetName().c_str();
  }
  seen.m_uCourse = CommonGameData::GetCurrentCourse();
  seen.m_uHole = CommonGameData::GetCurrentHole();
  seen.m_uReturn = pData->GetReturnScreen();
  if (LandRefData* pLand = CommonGameData::GetLandRefData()) seen.m_Level = pLand->GetLandscapeFile().c_str();
  return seen;
}

bool Logged(FrontEndHarness& harness, const std::string& text) {
  for (const std::string& line : harness.GetLog().GetLines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// Space (the game's Cross, which skips) until the introduction is over and
// its banner gone.
void SkipIntroduction(FrontEndHarness& harness) {
  for (uint32_t i = 0; i < kLoadBudget / 10; ++i) {
    const IntroCameraMan* pIntro = IntroCameraMan::c_pTheInstance;
    if (!g_InGame->IsShotBannerVisible() && (!pIntro || !pIntro->IsSequenceInProgress())) break;
    harness.Type(FrontEndHarness::kSpace);
    harness.Step(10);
  }
  harness.Step(kSettleSteps);
}

void Drive(FrontEndHarness& harness) {
  // Past the attract screen as a player gets past it: a key once its
  // second is up, the profile storage opens and the foyer comes up. The
  // golfer choice then stands alone on the stack.
  for (uint32_t i = 0; i < kLoadBudget && harness.GetScreenLog().empty(); ++i) harness.Step();
  harness.Step(80);
  harness.Type(FrontEndHarness::kReturn);
  for (uint32_t i = 0; i < kLoadBudget && !Logged(harness, "Front end builds screen RuvaFoyerScreen"); ++i)
    harness.Step();
  harness.Step(kSettleSteps);
  FrontendMan::c_pTheInstance->ScreenStackClear();
  harness.Step(kSettleSteps);
  PlobSelectScreen::c_LastItem = 0;
  PlobSelectScreen::ScreenStackPushSinglePlayer(1, 0, 0, 20);
  // The stack waits while the profile task reads the user folder.
  PlobSelectScreen* pSelect = nullptr;
  for (uint32_t i = 0; i < kLoadBudget && !pSelect; ++i) {
    harness.Step();
    pSelect = FrontendMan::c_pTheInstance
                  ? dynamic_cast<PlobSelectScreen*>(FrontendMan::c_pTheInstance->GetActiveScreen())
                  : nullptr;
  }
  // The camera's pan to the screen ends before it takes keys.
  for (uint32_t i = 0; i < kLoadBudget && FrontendMan::c_pTheInstance && FrontendMan::c_pTheInstance->IsChanging(); ++i)
    harness.Step();
  harness.Step(kSettleSteps);
  g_Seen.m_bSelectScreen = pSelect != nullptr;
  if (!pSelect) return;
  g_Seen.m_Control = pSelect->GetPreview().GetRowValue("Control").c_str();
  // The bars glide to the golfer's ratings and the selection's flash ends.
  harness.Step(60);
  LookAtPips(harness, pSelect);

  // A new golfer named on the keyboard: the keys reach the box through the
  // input translator's text entry, Return accepts.
  pSelect->AddNewGolfer();
  harness.Step(kSettleSteps);
  g_Seen.m_bKeyboard = SWKeyboard2::c_pTheInstance != nullptr;
  harness.Type(FrontEndHarness::kR);
  harness.Type(FrontEndHarness::kSpace);
  harness.Type(FrontEndHarness::kR);
  harness.Type(FrontEndHarness::kReturn);
  harness.Step(kSettleSteps);
  g_Seen.m_bKeyboardGone = SWKeyboard2::c_pTheInstance == nullptr;
  g_Seen.m_FirstGolfer = pSelect->GetDetails(pSelect->GetSelection()).m_Name.c_str();

  // Start, with the new golfer selected.
  pSelect->SetCursorByName("StartGame");
  harness.Step(kSettleSteps);
  harness.Type(FrontEndHarness::kReturn);

  if (!StepUntilState(harness, GameFlow::kState_InGame)) return;
  harness.Step(kSettleSteps);
  g_Seen.m_First = Observe();
  MeasureIntroductionTitles();

  // The scorecard's Next Hole: return screen 15 and back to the front end.
  const size_t screensBefore = harness.GetScreenLog().size();
  if (CommonGameData::c_pTheInstance) CommonGameData::c_pTheInstance->SetReturnScreen(15);
  GameFlow::c_pTheInstance->ChangeStateRequest(GameFlow::kRequest_Frontend);
  // The attract screen, passed once, opens the profile storage again by
  // itself, and its rebuild pushes the next-hole screen.
  if (!StepUntilState(harness, GameFlow::kState_Frontend)) return;
  if (!StepUntilState(harness, GameFlow::kState_InGame)) return;
  harness.Step(kSettleSteps);
  g_Seen.m_Second = Observe();
  const std::vector<std::string>& screens = harness.GetScreenLog();
  g_Seen.m_ScreensBetween.assign(screens.begin() + long(screensBefore), screens.end());

  // Escape in play: the pause menu over the paused game. The hole's
  // introduction and its help texts are skipped first: no pause while its
  // banner shows.
  SkipIntroduction(harness);
  harness.Type(FrontEndHarness::kEscape);
  harness.Step(kSettleSteps);
  g_Seen.m_bPauseMenu = UserProfileHomeScreen::IsOnScreen() && Logged(harness, "Front end builds screen Home Profile");
  g_Seen.m_bPaused = PauseUtil::IsPaused();
  g_Seen.m_bHudOff = HudMan2::c_pTheInstance && !HudMan2::c_pTheInstance->IsHudEnabled();

  // The options over the pause keep the game paused; Escape comes back to
  // the pause menu.
  if (auto* pPause = dynamic_cast<UserProfileHomeScreen*>(FrontendMan::c_pTheInstance->GetActiveScreen())) {
    pPause->OnOptions();
    harness.Step(kSettleSteps);
    g_Seen.m_bOptionsPaused = dynamic_cast<Options_ZUB2Screen*>(FrontendMan::c_pTheInstance->GetActiveScreen()) &&
                              PauseUtil::IsPaused() && UserProfileHomeScreen::IsOnScreen();
    harness.Type(FrontEndHarness::kEscape);
    harness.Step(kSettleSteps);
    g_Seen.m_bBackToPause =
        dynamic_cast<UserProfileHomeScreen*>(FrontendMan::c_pTheInstance->GetActiveScreen()) && PauseUtil::IsPaused();
  }

  // Escape again resumes; a second Escape opens it again.
  harness.Type(FrontEndHarness::kEscape);
  harness.Step(kSettleSteps);
  g_Seen.m_bResumed = !UserProfileHomeScreen::IsOnScreen() && !PauseUtil::IsPaused();
  SkipIntroduction(harness);
  harness.Type(FrontEndHarness::kEscape);
  harness.Step(kSettleSteps);
  auto* pMenu = FrontendMan::c_pTheInstance
                    ? dynamic_cast<UserProfileHomeScreen*>(FrontendMan::c_pTheInstance->GetActiveScreen())
                    : nullptr;
  if (!pMenu) return;
  // Quit, then Yes on its prompt.
  pMenu->OnQuit();
  harness.Step(kSettleSteps);
  GenericScreen::SetOptionEx(1);
  harness.Step(kSettleSteps);
  if (!StepUntilState(harness, GameFlow::kState_Frontend)) return;
  g_Seen.m_bQuitToFrontEnd = true;
  harness.Step(kSettleSteps * 5);
  g_Seen.m_bReturn20Logged = Logged(harness, "Front end returns from the game to return screen 20");
}

class GolferHarnessRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (g_Seen.m_nStatus >= 0) return;
    g_Seen.m_nStatus = FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, [](FrontEndHarness& harness) { Drive(harness); });
  }
};

TEST_F(GolferHarnessRun, ANewGolferTypedOnTheKeyboardIsAddedAndSelected) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  ASSERT_TRUE(g_Seen.m_bSelectScreen);
  EXPECT_TRUE(g_Seen.m_bKeyboard);
  EXPECT_TRUE(g_Seen.m_bKeyboardGone);
  EXPECT_EQ("r r", g_Seen.m_FirstGolfer);
}

// The pips were cut from an empty corner of the front end's sheet and drew
// nothing: the Power, Charge and Difficulty rows showed no value at all.
TEST_F(GolferHarnessRun, TheGolfersClubRatingsShowAsLitPips) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  ASSERT_TRUE(g_Seen.m_bSelectScreen);
  ASSERT_TRUE(g_Seen.m_bPipsDrawn);
  float total = 0.0f;
  for (uint32_t bar = 0; bar < PlobPreview::kNumBars; ++bar) {
    SCOPED_TRACE("bar " + std::to_string(bar));
    // Whole ratings: a partial pip would be neither lit nor empty.
    ASSERT_EQ(std::floor(g_Seen.m_aRatings[bar]), g_Seen.m_aRatings[bar]);
    EXPECT_EQ(uint32_t(g_Seen.m_aRatings[bar]), g_Seen.m_aLitPips[bar]);
    total += g_Seen.m_aRatings[bar];
  }
  EXPECT_GT(total, 0.0f) << "the golfer's club has ratings to show";
}

// A line wider than the panel ran off both sides of the window: the
// introductions were sentences where the panel shows one short title line.
TEST_F(GolferHarnessRun, EveryHoleIntroductionLineFitsTheHelpPanel) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  ASSERT_EQ(RuvaCourseCatalogue::kNumCourses * RuvaCourseCatalogue::kNumHoleSlots * 2, g_Seen.m_Titles.size());
  const float panel = HelpInfoHud::kPanelWidth * 0.3f;
  // The measure is a real one: a course's description is far too long.
  EXPECT_GT(g_Seen.m_fLongTitle, panel);
  for (const TitleSeen& title : g_Seen.m_Titles) {
    EXPECT_GT(title.m_fWidth, 0.0f) << title.m_Key;
    EXPECT_LE(title.m_fWidth, panel) << title.m_Key;
  }
}

TEST_F(GolferHarnessRun, StartLoadsTheChosenHoleWithTheChosenGolferAlone) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  ASSERT_TRUE(g_Seen.m_bSelectScreen);
  ASSERT_FALSE(g_Seen.m_FirstGolfer.empty());
  // The golfer's control method, from the shop catalogue and the English
  // texts.
  EXPECT_EQ("Hold and Release", g_Seen.m_Control);
  const Loaded& g = g_Seen.m_First;
  ASSERT_TRUE(g.m_bInGame);
  EXPECT_EQ(1u, g.m_uTeams);
  EXPECT_EQ(1u, g.m_uPlobs);
  EXPECT_EQ(g_Seen.m_FirstGolfer, g.m_Golfer);
  EXPECT_EQ(0u, g.m_uCourse);
  EXPECT_EQ(0u, g.m_uHole);
  EXPECT_EQ(20u, g.m_uReturn);
  EXPECT_FALSE(g.m_Level.empty());
  EXPECT_TRUE(g.m_uLoadingMode == LoadMan::kMode_None || g.m_uLoadingMode == LoadMan::kMode_WipeOpening)
      << "the loading screen is down or opening once the hole is up, not " << g.m_uLoadingMode;
}

TEST_F(GolferHarnessRun, TheScorecardsNextHoleGoesThroughTheNextHoleScreenToTheNextHole) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  const Loaded& g = g_Seen.m_Second;
  ASSERT_TRUE(g.m_bInGame);
  EXPECT_EQ((std::vector<std::string>{"NextHoleScreen"}), g_Seen.m_ScreensBetween);
  EXPECT_EQ(1u, g.m_uTeams);
  EXPECT_EQ(1u, g.m_uPlobs);
  EXPECT_EQ(g_Seen.m_FirstGolfer, g.m_Golfer);
  EXPECT_EQ(0u, g.m_uCourse);
  EXPECT_EQ(1u, g.m_uHole);
  EXPECT_NE(g_Seen.m_First.m_Level, g.m_Level);
}

TEST_F(GolferHarnessRun, EscapeInPlayPausesUnderThePauseMenuWithTheHudOff) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  EXPECT_TRUE(g_Seen.m_bPauseMenu);
  EXPECT_TRUE(g_Seen.m_bPaused);
  EXPECT_TRUE(g_Seen.m_bHudOff);
  EXPECT_TRUE(g_Seen.m_bOptionsPaused);
  EXPECT_TRUE(g_Seen.m_bBackToPause);
  EXPECT_TRUE(g_Seen.m_bResumed);
}

TEST_F(GolferHarnessRun, QuitAnsweredYesReturnsToTheFrontEndWithTheRecordedReturnScreen) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  EXPECT_TRUE(g_Seen.m_bQuitToFrontEnd);
  EXPECT_TRUE(g_Seen.m_bReturn20Logged);
}

}  // namespace
