// The first lesson in the real game, through the harness: set up as the
// training screen sets it up (the lesson's script, single-player mode 6,
// logic type 1, the player's team and the demonstration team in slots 0
// and 1), the game flow loads it and the lesson's logic runs: its first
// pop-up shows on the alert screen, waiting for the player.
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

#include "FrontEndHarness.h"
#include "TestDataPaths.h"
#include "ai/BaseTutorial.h"
#include "ai/Tutorial1.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "flow/GameFlow.h"
#include "profile/UserProfileMan.h"
#include "widgets/GenericScreen.h"

namespace {

constexpr uint32_t kLoadBudget = 1500;
constexpr uint32_t kSettleSteps = 8;

struct Observed {
  int m_nStatus = -1;
  bool m_bSetUp = false;
  bool m_bLessonRuns = false;
  uint32_t m_uLastPlayed = 0;
  bool m_bPopUp = false;
  bool m_bAlertShown = false;
};

Observed PlayFirstLesson() {
  Observed seen;
  seen.m_nStatus = FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, [&](FrontEndHarness& harness) {
    CommonGameData* pData = CommonGameData::c_pTheInstance;
    if (!pData || !GameFlow::c_pTheInstance) return;
    seen.m_bSetUp = BaseTutorial::SetUpTrainingGame(0);
    for (uint32_t slot = 0; slot < 2; ++slot) {
      ZymPtr<TeamData> pTeam = UserProfileMan::CreateTeam();
      if (!pTeam) return;
      pTeam->SetAlliedGroup(slot);
      pTeam->SetNumPlobs(1);
      pTeam->SetControl(0);
      seen.m_bSetUp = pData->AppendGameSlot(pTeam.Get(), 0, "Team") && seen.m_bSetUp;
    }
    GameFlow::c_pTheInstance->ChangeStateRequest(GameFlow::kRequest_LoadGame);
    for (uint32_t i = 0; i < kLoadBudget && !BaseTutorial::GetInstance(); ++i) harness.Step();
    BaseTutorial* pLesson = BaseTutorial::GetInstance();
    seen.m_bLessonRuns = pLesson != nullptr;
    seen.m_uLastPlayed = BaseTutorial::c_uLastTutorialPlayed;
    if (!pLesson) return;
    for (uint32_t i = 0; i < kLoadBudget && !pLesson->IsPopUpShowing(); ++i) harness.Step();
    seen.m_bPopUp = pLesson->IsAt(&Tutorial1::UpdateIntro2) && pLesson->IsPopUpShowing();
    harness.Step(kSettleSteps);
    seen.m_bAlertShown = GenericScreen::IsOnScreen();
    GameFlow::c_pTheInstance->ChangeStateRequest(GameFlow::kRequest_Quit);
  });
  return seen;
}

TEST(TrainingHarnessTest, TheFirstLessonLoadsAndShowsItsFirstPopUp) {
  Observed seen = PlayFirstLesson();
  ASSERT_EQ(seen.m_nStatus, FrontEndHarness::kStatus_Done);
  EXPECT_TRUE(seen.m_bSetUp);
  EXPECT_TRUE(seen.m_bLessonRuns);
  EXPECT_EQ(seen.m_uLastPlayed, 1u);
  EXPECT_TRUE(seen.m_bPopUp);
  EXPECT_TRUE(seen.m_bAlertShown);
}

}  // namespace
