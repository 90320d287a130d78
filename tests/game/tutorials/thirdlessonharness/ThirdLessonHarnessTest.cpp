// The third lesson in the real game, through the harness: set up as the
// training screen sets it up, against a computer team; its four pages show
// on the alert screen and are answered by taps of Return, and only then
// does the turn logic begin the ordinary game. Every resource the run names
// is made from the project's data.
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
#include "profile/UserProfileMan.h"
#include "turns/TurnLogic.h"
#include "tutorials/BaseTutorial.h"
#include "tutorials/Tutorial3.h"
#include "widgets/basescreens/GenericScreen.h"

namespace {

constexpr uint32_t kLoadBudget = 1500;
constexpr uint32_t kSettleSteps = 8;
constexpr uint32_t kLessonBudget = 3000;

struct ThirdLesson {
  int m_nStatus = -1;
  bool m_bPages = false;
  uint32_t m_uAnswers = 0;
  bool m_bWaitedForPages = true;
  bool m_bDone = false;
  uint32_t m_uMainState = 0;
  // Where the lesson's water stands against its land.
  WaterLine m_Water;
  bool m_bWaterMeasured = false;
  std::vector<std::string> m_Missing;
};

ThirdLesson PlayThirdLesson() {
  ThirdLesson seen;
  seen.m_nStatus = FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, [&](FrontEndHarness& harness) {
    CommonGameData* pData = CommonGameData::c_pTheInstance;
    if (!pData || !GameFlow::c_pTheInstance || !BaseTutorial::SetUpTrainingGame(2)) return;
    for (uint32_t slot = 0; slot < 2; ++slot) {
      ZymPtr<TeamData> pTeam = UserProfileMan::CreateTeam();
      if (!pTeam) return;
      pTeam->SetAlliedGroup(slot);
      pTeam->SetNumPlobs(1);
      pTeam->SetControl(slot == 0 ? 0 : 1);
      if (!pData->AppendGameSlot(pTeam.Get(), 0, "Team")) return;
    }
    GameFlow::c_pTheInstance->ChangeStateRequest(GameFlow::kRequest_LoadGame);
    for (uint32_t i = 0; i < kLoadBudget && !Tutorial3::GetInstance(); ++i) harness.Step();
    Tutorial3* pLesson = Tutorial3::GetInstance();
    seen.m_bPages = pLesson != nullptr;
    if (!pLesson) return;
    for (uint32_t i = 0; i < kLessonBudget && !pLesson->IsDone(); ++i) {
      const TurnLogic* pTurns = TurnLogic::c_pTheInstance;
      if (pTurns && pTurns->GetMainState() >= TurnLogic::PreTurn) seen.m_bWaitedForPages = false;
      if (GenericScreen::IsOnScreen() && i % kSettleSteps == 0) {
        harness.Type(FrontEndHarness::kReturn);
        ++seen.m_uAnswers;
      }
      harness.Step();
    }
    seen.m_bDone = pLesson->IsDone();
    seen.m_bWaterMeasured = seen.m_Water.Measure();
    for (uint32_t i = 0; i < kLoadBudget; ++i) {
      const TurnLogic* pTurns = TurnLogic::c_pTheInstance;
      if (pTurns && pTurns->GetMainState() >= TurnLogic::InTurn) break;
      harness.Step();
    }
    if (const TurnLogic* pTurns = TurnLogic::c_pTheInstance) seen.m_uMainState = pTurns->GetMainState();
    harness.ReadLog();
    for (const std::string& line : harness.GetLog().GetLines())
      if (line.find("could not be found") != std::string::npos || line.find("did not load") != std::string::npos)
        seen.m_Missing.push_back(line);
    GameFlow::c_pTheInstance->ChangeStateRequest(GameFlow::kRequest_Quit);
  });
  return seen;
}

TEST(ThirdLessonHarnessTest, TheThirdLessonsPagesAreAnsweredByKeysAndThenTheGameBegins) {
  ThirdLesson seen = PlayThirdLesson();
  ASSERT_EQ(seen.m_nStatus, FrontEndHarness::kStatus_Done);
  EXPECT_TRUE(seen.m_bPages);
  EXPECT_EQ(BaseTutorial::c_uLastTutorialPlayed, 3u);
  EXPECT_TRUE(seen.m_bDone);
  EXPECT_EQ(seen.m_uAnswers, Tutorial3::kPages);
  EXPECT_TRUE(seen.m_bWaitedForPages) << "no turn before the last page was answered";
  EXPECT_GE(seen.m_uMainState, (uint32_t)TurnLogic::InTurn) << "the ordinary game began";
  EXPECT_LT(seen.m_uMainState, (uint32_t)TurnLogic::EndingGame1);
  // The lesson's land stands clear of its water, as a player sees it.
  EXPECT_TRUE(seen.m_bWaterMeasured);
  EXPECT_EQ(seen.m_Water.Fault(), "");
  for (const std::string& line : seen.m_Missing) ADD_FAILURE() << line;
}

}  // namespace
