// The landscape set-up in the real game, through the harness (a program of
// its own: the game starts once per process): an offline test game on a
// landscape of type 0 shows the set-up screen ("NewLandscape" in the screen
// log) and waits; Start on the tool bar (Right to the Start button, then
// Return) raises the preview task's start flag and the game begins. Games on
// landscapes of types 1 and 2 begin without the screen.
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "TestDataPaths.h"
#include "data/CommonGameData.h"
#include "data/LandRefData.h"
#include "flow/GameFlow.h"
#include "frontend/FrontendMan.h"
#include "screens/LandscapeScreenWrapper.h"
#include "screens/NewLandscapeScreen.h"
#include "turns/GameLogic.h"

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
};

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
    for (uint32_t i = 0; i < NewLandscapeScreen::kStart; ++i) {
      harness.Type(FrontEndHarness::kRight);
      harness.Step(2);
    }
    harness.Type(FrontEndHarness::kReturn);
    for (uint32_t i = 0; i < kStartBudget && !InGame(); ++i) {
      if (LandscapeScreenWrapper::c_pTheInstance && LandscapeScreenWrapper::c_pTheInstance->GetStartFlag())
        run.m_bStartFlag = true;
      harness.Step();
    }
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
