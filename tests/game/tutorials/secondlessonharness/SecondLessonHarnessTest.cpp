// The second lesson in the real game, through the harness: set up as the
// training screen sets it up, its pop-ups answered by taps of Return, it
// plays its first demonstrations from the built replay file (the prod and
// the bazooka at the dropped mine), brings the demonstration creature out
// and asks the player to collect the health crates. Every resource the run
// names is made from the project's data.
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
#include "tutorials/Tutorial2.h"
#include "widgets/basescreens/GenericScreen.h"

namespace {

constexpr uint32_t kLoadBudget = 1500;
constexpr uint32_t kLessonBudget = 6000;
constexpr uint32_t kSettleSteps = 8;

struct Observed {
  int m_nStatus = -1;
  bool m_bLessonRuns = false;
  uint32_t m_uSegments = 0;
  uint32_t m_uAnswers = 0;
  bool m_bCratesTask = false;
  // Where the lesson's water stands against its land.
  WaterLine m_Water;
  bool m_bWaterMeasured = false;
  std::vector<std::string> m_Missing;
};

Observed PlaySecondLesson() {
  Observed seen;
  seen.m_nStatus = FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, [&](FrontEndHarness& harness) {
    CommonGameData* pData = CommonGameData::c_pTheInstance;
    if (!pData || !GameFlow::c_pTheInstance || !BaseTutorial::SetUpTrainingGame(1)) return;
    for (uint32_t slot = 0; slot < 2; ++slot) {
      ZymPtr<TeamData> pTeam = UserProfileMan::CreateTeam();
      if (!pTeam) return;
      pTeam->SetAlliedGroup(slot);
      pTeam->SetNumPlobs(1);
      pTeam->SetControl(0);
      if (!pData->AppendGameSlot(pTeam.Get(), 0, "Team")) return;
    }
    GameFlow::c_pTheInstance->ChangeStateRequest(GameFlow::kRequest_LoadGame);
    for (uint32_t i = 0; i < kLoadBudget && !BaseTutorial::GetInstance(); ++i) harness.Step();
    BaseTutorial* pLesson = BaseTutorial::GetInstance();
    seen.m_bLessonRuns = pLesson != nullptr;
    if (!pLesson) return;
    if (ReplayMan* pReplay = ReplayMan::c_pTheInstance) seen.m_uSegments = pReplay->GetSegmentCount();
    // Up to the first crate the player is to collect.
    for (uint32_t i = 0; i < kLessonBudget && !pLesson->IsAt(&Tutorial2::UpdateTask2_6); ++i) {
      if (pLesson->IsPopUpShowing() && GenericScreen::IsOnScreen() && i % kSettleSteps == 0) {
        harness.Type(FrontEndHarness::kReturn);
        ++seen.m_uAnswers;
      }
      harness.Step();
    }
    seen.m_bCratesTask = pLesson->IsAt(&Tutorial2::UpdateTask2_6);
    seen.m_bWaterMeasured = seen.m_Water.Measure();
    harness.ReadLog();
    for (const std::string& line : harness.GetLog().GetLines())
      if (line.find("could not be found") != std::string::npos || line.find("did not load") != std::string::npos)
        seen.m_Missing.push_back(line);
    GameFlow::c_pTheInstance->ChangeStateRequest(GameFlow::kRequest_Quit);
  });
  return seen;
}

TEST(SecondLessonHarnessTest, TheSecondLessonRunsByKeysToTheCratesWithItsResourcesMade) {
  Observed seen = PlaySecondLesson();
  ASSERT_EQ(seen.m_nStatus, FrontEndHarness::kStatus_Done);
  EXPECT_TRUE(seen.m_bLessonRuns);
  EXPECT_EQ(seen.m_uSegments, 6u) << "the lesson's demonstrations, as the build records them";
  EXPECT_TRUE(seen.m_bCratesTask);
  EXPECT_EQ(seen.m_uAnswers, 2u) << "the introduction and the crates' pop-up";
  // The lesson's land stands clear of its water, as a player sees it.
  EXPECT_TRUE(seen.m_bWaterMeasured);
  EXPECT_EQ(seen.m_Water.Fault(), "");
  // Every resource the run asks for is made from the project's data.
  for (const std::string& line : seen.m_Missing) ADD_FAILURE() << line;
}

}  // namespace
