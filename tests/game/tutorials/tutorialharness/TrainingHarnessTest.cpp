// The first lesson in the real game, through the harness: set up as the
// training screen sets it up (the lesson's script, single-player mode 6,
// logic type 1, the player's team and the demonstration team in slots 0
// and 1), the game flow loads it and the lesson's logic runs: its first
// pop-up shows on the alert screen and a tap of Return answers it, the
// walking demonstration plays from the built replay file, the next pop-up
// is answered by key too, and the lesson waits for the player to walk.
// Every resource the run names is made from the project's data.
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "TestDataPaths.h"
#include "WaterLine.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "flow/GameFlow.h"
#include "input/ReplayMan.h"
#include "profile/UserProfileMan.h"
#include "tutorials/BaseTutorial.h"
#include "tutorials/Tutorial1.h"
#include "widgets/basescreens/GenericScreen.h"

namespace {

constexpr uint32_t kLoadBudget = 1500;
constexpr uint32_t kSettleSteps = 8;
constexpr uint32_t kLessonBudget = 3000;

struct Observed {
  int m_nStatus = -1;
  bool m_bSetUp = false;
  bool m_bLessonRuns = false;
  uint32_t m_uLastPlayed = 0;
  bool m_bPopUp = false;
  bool m_bAlertShown = false;
  bool m_bAnswered = false;
  uint32_t m_uSegments = 0;
  uint32_t m_uAnswers = 0;
  bool m_bWalkingTask = false;
  // Where the lesson's water stands against its land.
  WaterLine m_Water;
  bool m_bWaterMeasured = false;
  // Every line of the run that says a resource was missing.
  std::vector<std::string> m_Missing;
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
    // The player answers with a tap of Return, as on any alert.
    harness.Type(FrontEndHarness::kReturn);
    for (uint32_t i = 0; i < kSettleSteps && pLesson->IsAt(&Tutorial1::UpdateIntro2); ++i) harness.Step();
    seen.m_bAnswered = !pLesson->IsAt(&Tutorial1::UpdateIntro2) && !GenericScreen::IsOnScreen();
    // The demonstration of walking plays from the lesson's replay file,
    // then each pop-up is answered with Return, up to the first task the
    // player does himself: walking to the first goal.
    if (ReplayMan* pReplay = ReplayMan::c_pTheInstance) seen.m_uSegments = pReplay->GetSegmentCount();
    for (uint32_t i = 0; i < kLessonBudget && !pLesson->IsAt(&Tutorial1::UpdateTask1_5); ++i) {
      if (pLesson->IsPopUpShowing() && GenericScreen::IsOnScreen() && i % kSettleSteps == 0) {
        harness.Type(FrontEndHarness::kReturn);
        ++seen.m_uAnswers;
      }
      harness.Step();
    }
    seen.m_bWalkingTask = pLesson->IsAt(&Tutorial1::UpdateTask1_5);
    seen.m_bWaterMeasured = seen.m_Water.Measure();
    harness.ReadLog();
    for (const std::string& line : harness.GetLog().GetLines())
      if (line.find("could not be found") != std::string::npos || line.find("did not load") != std::string::npos)
        seen.m_Missing.push_back(line);
    GameFlow::c_pTheInstance->ChangeStateRequest(GameFlow::kRequest_Quit);
  });
  return seen;
}

TEST(TrainingHarnessTest, TheFirstLessonRunsByKeysToTheWalkingTaskWithItsResourcesMade) {
  Observed seen = PlayFirstLesson();
  ASSERT_EQ(seen.m_nStatus, FrontEndHarness::kStatus_Done);
  EXPECT_TRUE(seen.m_bSetUp);
  EXPECT_TRUE(seen.m_bLessonRuns);
  EXPECT_EQ(seen.m_uLastPlayed, 1u);
  EXPECT_TRUE(seen.m_bPopUp);
  EXPECT_TRUE(seen.m_bAlertShown);
  EXPECT_TRUE(seen.m_bAnswered);
  EXPECT_EQ(seen.m_uSegments, 7u) << "the lesson's demonstrations, as the build records them";
  EXPECT_TRUE(seen.m_bWalkingTask);
  EXPECT_EQ(seen.m_uAnswers, 1u) << "the pop-up after the walking demonstration";
  // The lesson's land stands clear of its water, as a player sees it.
  EXPECT_TRUE(seen.m_bWaterMeasured);
  EXPECT_EQ(seen.m_Water.Fault(), "");
  // Every resource the run asks for is made from the project's data.
  for (const std::string& line : seen.m_Missing) ADD_FAILURE() << line;
}

}  // namespace
