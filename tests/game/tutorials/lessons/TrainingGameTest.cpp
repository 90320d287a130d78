// The training games set up as the training screen sets them up: the
// lesson scripts read from the project's script folder (their landscape
// seeds, trigger points and weapons), and the first lesson played to its
// end twice on that set-up: the first completion pays, unlocks and shows the
// summary, the second gives nothing and goes back to the front end.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "TestDataPaths.h"
#include "core/ParserMan.h"
#include "data/LandRefData.h"
#include "data/ScriptMan.h"
#include "flow/GameFlow.h"
#include "game/tutorials/lessons/TutorialTestSupport.h"
#include "tasks/ClassFactory.h"
#include "tutorials/BaseTutorial.h"
#include "tutorials/Tutorial1.h"

namespace {

using tutorialtest::TutorialFixture;

class TrainingGameTest : public TutorialFixture {
 protected:
  void SetUp() override {
    TutorialFixture::SetUp();
    const std::string dir = vistest::MapCommonFolder();
    std::filesystem::create_directory_symlink(ZYM_SCRIPT_DATA_DIR, dir + "/Scripts");
    m_pParser = ZymCreate<ParserMan>();
    m_pScripts = ZymCreate<ScriptMan>();
    // The first lesson's own level, as levelmaker draws it.
    std::string error;
    m_Field = LevelDescription();
    ASSERT_TRUE(m_Field.Parse(battlematch::ReadFile(ZYM_LEVEL_DESCRIPTION_DIR "/Tutorial/Tutorial1.txt"), &error))
        << error;
  }
  void TearDown() override {
    TutorialFixture::TearDown();
    m_pScripts = nullptr;
    m_pParser = nullptr;
  }
  // The lesson's game data as the training screen leaves it, with the
  // player's team and the demonstration team in slots 0 and 1.
  bool SetUpTraining(uint32_t index) {
    BeginGameData();
    bool bDone = false;
    m_Log = vistest::Logged([&] { bDone = BaseTutorial::SetUpTrainingGame(index); });
    if (!bDone) return false;
    for (uint8_t side : {1, 2}) {
      TeamData* pTeam = AddTeam(side);
      pTeam->SetNumPlobs(1);
      EXPECT_TRUE(m_pData->AppendGameSlot(pTeam, 0, "Team"));
    }
    m_pData->CompleteFrontendToGameData();
    return true;
  }
  static uint32_t Triggers() {
    uint32_t n = 0;
    for (uint32_t i = 0; i < CommonGameData::GetNumObjectPlacements(); ++i)
      n += CommonGameData::GetObjectPlacement(i)->m_nKind == BaseTutorial::kPlacementTrigger;
    return n;
  }
  // Tutorial1 from its first pop-up to its end, every lesson played.
  void PlayFirstLesson() {
    ASSERT_TRUE(RunTo(&Tutorial1::UpdateTask1_5));
    for (uint32_t t = 0; t < 3; ++t) {
      const BaseTutorial::Trigger& trigger = m_pTutorial->GetTrigger(t);
      Creature(0)->SetPosition(trigger.m_fX + 0.5f, trigger.m_fY, true);
      Step();
    }
    ASSERT_TRUE(RunTo(&Tutorial1::UpdateTask2_2));
    TheCamera()->m_vOffset.x += 3.0f;
    ASSERT_TRUE(RunTo(&Tutorial1::UpdateTask2_3, 3));
    TheCamera()->m_uZoomLevel = 2;
    ASSERT_TRUE(RunTo(&Tutorial1::UpdateTask2_4, 3));
    TheCamera()->m_uZoomLevel = 0;
    for (int32_t weapon : {0, 2, 7, 5, 6}) {
      ASSERT_TRUE(RunTo(&Tutorial1::UpdateTask3_2));
      m_pTutorial->Pad().m_uReleased |= BaseTutorial::kButtonClubPanal;
      ASSERT_TRUE(RunTo(&Tutorial1::UpdateTask3_3, 3));
      m_pTutorial->PanelSelectionMade(weapon);
      Steps(2);
      for (int i = 0; i < 4000 && m_pTutorial->GetBmask() != (0x1BF8 | 0x180); ++i) Step();
      if (TargetMan* pTarget = TargetMan::c_pTheInstance) pTarget->EndTargeting();
      m_pWeapons->RemoveAllTargets();
      Step();
    }
    ASSERT_TRUE(RunTo(&BaseTutorial::UpdateNull, 10));
  }

  ZymPtr<ParserMan> m_pParser;
  ZymPtr<ScriptMan> m_pScripts;
  // The game's flow, whose pending request says whether the game is left.
  ZymPtr<GameFlow> m_pFlow = ZymCreate<GameFlow>();
};

TEST_F(TrainingGameTest, EachLessonsScriptGivesItsSeedTriggersAndWeapons) {
  struct Case {
    uint32_t index;
    uint32_t seed;
    const char* level;
    uint32_t triggers;
    const char* lesson;
  } cases[] = {
      {0, 0, "Tutorial/Tutorial1", 13, "Tutorial1"},
      {1, 1, "Tutorial/Tutorial2", 15, "Tutorial2"},
      {2, 2000, "Tutorial/Tutorial3", 0, "Tutorial3"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(SetUpTraining(c.index)) << c.index;
    EXPECT_EQ(CommonGameData::GetLandscapeSeed(), c.seed) << c.index;
    EXPECT_STREQ(CommonGameData::GetLandRefData()->GetLandscapeFile().c_str(), c.level);
    EXPECT_EQ(CommonGameData::GetLandRefData()->GetLandscapeType(), (uint32_t)kLandRefType_ImageFull);
    EXPECT_EQ(CommonGameData::GetLogicType(), (uint32_t)CommonGameData::kLogicType_Tutorial);
    EXPECT_EQ(m_pData->GetSinglePlayerMode(), 6u);
    EXPECT_EQ(UserProfileMan::GetCurrentTutorial(), c.index);
    EXPECT_EQ(Triggers(), c.triggers) << c.index;
    EXPECT_LE(Triggers(), BaseTutorial::kMaxTriggers);
    // The game makes the lesson of the seed by its class name.
    ZymPtr<TaskObject> pLesson;
    pLesson.Attach(ClassFactory::CreateTask(c.lesson));
    EXPECT_NE(pLesson.Get(), nullptr) << c.lesson;
  }
  ASSERT_TRUE(SetUpTraining(0));
  for (int32_t w : {0, 2, 5, 6, 7}) EXPECT_NE(BaseTutorial::GetAmmo(w), 0) << w;
  EXPECT_EQ(BaseTutorial::GetAmmo(8), 0) << "the uzi has no lesson";
  EXPECT_FALSE(SetUpTraining(3));
}

TEST_F(TrainingGameTest, TheFirstLessonPaysOnceUnlocksTheNextAndShowsTheSummary) {
  UserProfileMan::SetCompletedTutorials(0);
  const uint32_t credits = UserProfileMan::GetCreditsAvailable();
  ASSERT_TRUE(SetUpTraining(0));
  ASSERT_NE(BuildLesson<Tutorial1>(), nullptr);
  ASSERT_EQ(m_pTutorial->GetTriggerCount(), 13u);
  ASSERT_NE(Creature(1), nullptr);
  PlayFirstLesson();
  if (HasFatalFailure()) return;
  EXPECT_EQ(UserProfileMan::GetCreditsAvailable() - credits, 20u);
  EXPECT_EQ(UserProfileMan::GetCompletedTutorials(), 1);
  EXPECT_EQ(m_Screens.m_uSummaryPushes, 1u);
  ASSERT_NE(m_Screens.m_pContinue, nullptr);
  m_Screens.m_pContinue();
  Steps(2);
  EXPECT_EQ(m_pFlow->m_nRequest, GameFlow::kRequest_Frontend) << "the summary's continue leads back to the front end";

  // The same lesson again: nothing more, straight back to the front end.
  m_pFlow->m_nRequest = GameFlow::kRequest_None;
  m_Screens.m_uSummaryPushes = 0;
  ASSERT_TRUE(SetUpTraining(0));
  ASSERT_NE(BuildLesson<Tutorial1>(), nullptr);
  PlayFirstLesson();
  if (HasFatalFailure()) return;
  Steps(2);
  EXPECT_EQ(UserProfileMan::GetCreditsAvailable() - credits, 20u);
  EXPECT_EQ(UserProfileMan::GetCompletedTutorials(), 1);
  EXPECT_EQ(m_Screens.m_uSummaryPushes, 0u);
  EXPECT_EQ(m_pFlow->m_nRequest, GameFlow::kRequest_Frontend);
}

}  // namespace
