// The landscape set-up in the real game, through the harness (a program of
// its own: the game starts once per process): an offline test game on a
// landscape of type 0 shows the set-up screen ("NewLandscape" in the screen
// log) and waits; Start on the tool bar (Right to the Start button, then
// Return) raises the preview task's start flag and the game begins. Games on
// landscapes of types 1 and 2 begin without the screen. Before Start, the
// set-up saves its landscape through the save window (Save, "r" typed,
// Return: "r.lds" in the user folder), generates another, and loads the
// saved one back through the selection window (Load, its entry clicked):
// the seed, theme, objects and land are the saved ones again, and the game
// Start begins is played on that land.
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "TestDataPaths.h"
#include "ZymHelp/ZymUserDocPath.h"
#include "data/CommonGameData.h"
#include "data/LandRefData.h"
#include "flow/GameFlow.h"
#include "frontend/FrontendMan.h"
#include "landscape/LandscapeMan.h"
#include "screens/landscape/LandscapeScreenWrapper.h"
#include "screens/landscape/NewLandscapeScreen.h"
#include "turns/GameLogic.h"
#include "widgets/BaseMenuItem.h"
#include "widgets/FileSaveWindow.h"
#include "widgets/FileSelectionWindow.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"

namespace {

constexpr uint32_t kLoadBudget = 1500;
constexpr uint32_t kStartBudget = 600;

struct GameRun {
  LandRefType m_eType = kLandRefType_ElectRand;
  bool m_bLoaded = false;
  bool m_bScreen = false;
  bool m_bWaitedOnScreen = false;
  bool m_bStartFlag = false;
  bool m_bInGame = false;
  // Save and load on the set-up screen.
  bool m_bSaveWindow = false;
  bool m_bSavedFile = false;
  bool m_bGeneratedOther = false;
  bool m_bLoadWindow = false;
  std::vector<std::string> m_Listed;
  int32_t m_nFileLoadResult = -1;
  bool m_bSameAsSaved = false;
  // The game begins on the land loaded.
  bool m_bPlaysTheLoadedLand = false;
};

// What the set-up's landscape is: seed, theme, number of placed objects,
// placements and collision mask.
struct LandState {
  uint32_t m_uSeed = 0;
  uint32_t m_uTheme = 0;
  uint32_t m_uObjects = 0;
  std::vector<uint32_t> m_Placements;
  std::vector<uint32_t> m_Mask;
  bool operator==(const LandState&) const = default;
};

LandState Current() {
  LandState state;
  if (const LandRefData* pRef = CommonGameData::GetLandRefData()) state.m_uSeed = pRef->GetLandscapeSeed();
  state.m_uTheme = CommonGameData::GetTheme();
  state.m_uObjects = CommonGameData::GetLandRefNumPlacedObjects();
  for (uint32_t i = 0; i < CommonGameData::GetNumObjectPlacements(); ++i)
    if (const CommonGameData::ObjectPlacement* p = CommonGameData::GetObjectPlacement(i)) {
      state.m_Placements.push_back(p->m_nKind);
      state.m_Placements.push_back((uint32_t)(int32_t)p->m_fX);
      state.m_Placements.push_back((uint32_t)(int32_t)p->m_fY);
    }
  if (LandscapeMan* pLand = LandscapeMan::c_pTheInstance) {
    const PCLandscape& land = pLand->GetLandscape();
    for (uint32_t c = 0; c < land.GetMaskSize() / 64; ++c)
      for (uint32_t row = 0; row < 16; ++row) state.m_Mask.push_back(land.GetMaskWord(c, row));
  }
  return state;
}

NewLandscapeScreen* SetUpScreen() {
  FrontendMan* pMan = FrontendMan::c_pTheInstance;
  return pMan ? dynamic_cast<NewLandscapeScreen*>(pMan->GetActiveScreen()) : nullptr;
}

// Moves the tool bar's cursor from one button to another.
void MoveAlongTools(FrontEndHarness& harness, uint32_t from, uint32_t to) {
  const FrontEndHarness::Key key = to > from ? FrontEndHarness::kRight : FrontEndHarness::kLeft;
  for (uint32_t i = from; i != to; i = to > from ? i + 1 : i - 1) {
    harness.Type(key);
    harness.Step(2);
  }
}

// Steps until the preview has settled again after a change.
void Settle(FrontEndHarness& harness) {
  harness.Step(10);
  LandscapeScreenWrapper* pWrapper = LandscapeScreenWrapper::c_pTheInstance;
  for (uint32_t i = 0; i < kLoadBudget && pWrapper && (!pWrapper->IsSettled() || pWrapper->IsLoading()); ++i)
    harness.Step();
  harness.Step(10);
}

// From Theme on the tool bar: Save as "r", Generate, Load "r.lds"; the
// cursor ends on Load.
void SaveAndLoad(FrontEndHarness& harness, GameRun& run) {
  MoveAlongTools(harness, NewLandscapeScreen::kTheme, NewLandscapeScreen::kSave);
  harness.Type(FrontEndHarness::kReturn);
  harness.Step(4);
  NewLandscapeScreen* pScreen = SetUpScreen();
  run.m_bSaveWindow = pScreen && pScreen->GetSaveWindow();
  const LandState saved = Current();
  harness.Type(FrontEndHarness::kR);
  harness.Step(2);
  harness.Type(FrontEndHarness::kReturn);
  harness.Step(4);
  run.m_bSavedFile =
      std::filesystem::exists(std::string(ZymGetUserDocPath()) + "r.lds") && pScreen && !pScreen->IsFileDialogOpen();

  MoveAlongTools(harness, NewLandscapeScreen::kSave, NewLandscapeScreen::kGenerate);
  harness.Type(FrontEndHarness::kReturn);
  Settle(harness);
  run.m_bGeneratedOther = !(Current() == saved);

  MoveAlongTools(harness, NewLandscapeScreen::kGenerate, NewLandscapeScreen::kLoad);
  harness.Type(FrontEndHarness::kReturn);
  harness.Step(4);
  pScreen = SetUpScreen();
  FileSelectionWindow* pWindow = pScreen ? pScreen->GetSelectWindow() : nullptr;
  run.m_bLoadWindow = pWindow != nullptr;
  if (pWindow)
    for (const XString& name : pWindow->GetFileNames()) run.m_Listed.push_back(name.c_str());
  // The keyboard types while a file window is open: the entry is clicked.
  ScrolledMenu* pMenu = pWindow && pWindow->GetListBox() ? pWindow->GetListBox()->pMenu() : nullptr;
  if (BaseMenuItem* pEntry = pMenu && pMenu->CountItems() ? pMenu->GetItem(0) : nullptr) {
    const XVector3 at = pEntry->GraphicAbsolutePosition();
    harness.MoveMouse(at.x, at.y);
    harness.Step(2);
    harness.Click(FrontEndHarness::kLeftButton);
  }
  // The land as the file brings it back, before the preview dresses it
  // again (edges and objects drawn over it from the seed).
  LandscapeMan* pLand = LandscapeMan::c_pTheInstance;
  for (uint32_t i = 0; i < kLoadBudget && pLand && pLand->GetFileLoadResult() <= LandscapeMan::kFileLoadPending; ++i)
    harness.Step();
  if (pLand) run.m_nFileLoadResult = pLand->GetFileLoadResult();
  run.m_bSameAsSaved = Current() == saved;
  Settle(harness);
}

std::vector<GameRun> g_Runs;
int g_nStatus = -1;

bool ScreenLogged(const FrontEndHarness& harness, size_t from) {
  const std::vector<std::string>& screens = harness.GetScreenLog();
  for (size_t i = from; i < screens.size(); ++i)
    if (screens[i] == "NewLandscape") return true;
  return false;
}

bool InGame() { return GameLogic::c_pTheInstance && GameLogic::c_pTheInstance->IsInGame(); }

void Play(FrontEndHarness& harness, LandRefType type) {
  GameRun run;
  run.m_eType = type;
  GameFlow* pFlow = GameFlow::c_pTheInstance;
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pFlow || !pData) return;
  pData->SetupScriptGame(GameFlow::kTestScript);
  // A single-player game keeps the landscape type it is given.
  pData->SetSinglePlayerMode(1);
  CommonGameData::SetLandscapeType(type);
  const size_t screensBefore = harness.GetScreenLog().size();
  pFlow->ChangeStateRequest(GameFlow::kRequest_LoadGame);
  for (uint32_t i = 0; i < kLoadBudget && !InGame() && !ScreenLogged(harness, screensBefore); ++i) harness.Step();
  run.m_bLoaded = GameLogic::c_pTheInstance != nullptr;
  run.m_bScreen = ScreenLogged(harness, screensBefore);
  if (run.m_bScreen) {
    // The game waits on the screen.
    // The game waits on the screen while the preview is made.
    LandscapeScreenWrapper* pWrapper = LandscapeScreenWrapper::c_pTheInstance;
    harness.Step(60);
    for (uint32_t i = 0; i < kLoadBudget && pWrapper && !pWrapper->IsSettled(); ++i) harness.Step();
    harness.Step(10);
    run.m_bWaitedOnScreen = pWrapper && pWrapper == LandscapeScreenWrapper::c_pTheInstance && pWrapper->IsSettled() &&
                            !pWrapper->GetStartFlag() && !InGame();
    SaveAndLoad(harness, run);
    const LandState before = Current();
    MoveAlongTools(harness, NewLandscapeScreen::kLoad, NewLandscapeScreen::kStart);
    harness.Type(FrontEndHarness::kReturn);
    for (uint32_t i = 0; i < kStartBudget && !InGame(); ++i) {
      if (LandscapeScreenWrapper::c_pTheInstance && LandscapeScreenWrapper::c_pTheInstance->GetStartFlag())
        run.m_bStartFlag = true;
      harness.Step();
    }
    const LandState after = Current();
    run.m_bPlaysTheLoadedLand = InGame() && after.m_uSeed == before.m_uSeed && after.m_uTheme == before.m_uTheme &&
                                after.m_Mask == before.m_Mask;
  } else {
    for (uint32_t i = 0; i < kStartBudget && !InGame(); ++i) harness.Step();
  }
  run.m_bInGame = InGame();
  g_Runs.push_back(run);
  pFlow->ChangeStateRequest(GameFlow::kRequest_Frontend);
  for (uint32_t i = 0; i < kLoadBudget && pFlow->m_nState != GameFlow::kState_Frontend; ++i) harness.Step();
  harness.Step(10);
}

class LandscapeHarnessRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (g_nStatus >= 0) return;
    g_nStatus = FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, [](FrontEndHarness& harness) {
      for (LandRefType type : {kLandRefType_ElectRand, kLandRefType_QuickRand, kLandRefType_FixedRand})
        Play(harness, type);
    });
  }
};

TEST_F(LandscapeHarnessRun, TheSetUpSavesItsLandscapeUnderATypedNameAndLoadsItBackFromTheList) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_nStatus);
  ASSERT_FALSE(g_Runs.empty());
  const GameRun& run = g_Runs[0];
  ASSERT_TRUE(run.m_bScreen);
  EXPECT_TRUE(run.m_bSaveWindow);
  EXPECT_TRUE(run.m_bSavedFile);
  EXPECT_TRUE(run.m_bGeneratedOther);
  EXPECT_TRUE(run.m_bLoadWindow);
  EXPECT_EQ(run.m_Listed, std::vector<std::string>{"r.lds"});
  EXPECT_EQ(run.m_nFileLoadResult, LandscapeMan::kFileLoaded);
  EXPECT_TRUE(run.m_bSameAsSaved);
  EXPECT_TRUE(run.m_bPlaysTheLoadedLand);
}

TEST_F(LandscapeHarnessRun, Type0ShowsTheSetUpScreenAndStartBeginsTheGameTypes1And2BeginWithoutIt) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_nStatus);
  ASSERT_EQ(g_Runs.size(), 3u);
  for (const GameRun& run : g_Runs) {
    SCOPED_TRACE(int(run.m_eType));
    const bool bScreen = run.m_eType == kLandRefType_ElectRand;
    EXPECT_TRUE(run.m_bLoaded);
    EXPECT_EQ(run.m_bScreen, bScreen);
    if (bScreen) {
      EXPECT_TRUE(run.m_bWaitedOnScreen);
      EXPECT_TRUE(run.m_bStartFlag);
    }
    EXPECT_TRUE(run.m_bInGame);
  }
}

}  // namespace
