// The first lesson in the real game played to its end by a player's keys:
// set up as the training screen sets it up (the lesson's script,
// single-player mode 6, logic type 1, the player's team and the
// demonstration team in slots 0 and 1), the game flow loads it and the
// checked-in key script plays it through: it answers the pop-ups, walks to
// the marks, looks and zooms, picks each weapon on the lesson's panel and
// hits the practice targets. The first completion awards the lesson's
// credits once, unlocks the next lesson and pushes the summary screen; a
// second run, played by the same keys, awards nothing and pushes nothing.
// Nothing the lesson uses is missing, and every mesh it animates (the held
// weapons, the strike icon, the backdrop) keys what its clips move.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "LessonKeyScript.h"
#include "TestDataPaths.h"
#include "battle/TargetMan.h"
#include "camera/Camera.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "flow/GameFlow.h"
#include "frontend/FrontendMan.h"
#include "landscape/LandscapeMan.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "tutorials/BaseTutorial.h"
#include "tutorials/Tutorial1.h"
#include "widgets/basescreens/GenericScreen.h"

namespace {

constexpr const char* kKeyScript = ZYM_TEST_SOURCE_DIR "/game/tutorials/firstlessonharness/FirstLesson.keys";
constexpr uint32_t kLoadBudget = 1500;
constexpr uint32_t kSettleSteps = 8;
// Steps for the summary screen to come up, and for the game to leave for
// the front end.
constexpr uint32_t kEndBudget = 1500;
// The descriptor name of the single-player summary screen.
constexpr const char* kSummaryScreen = "Post Campaign";

// The lesson's steps by the names the key script gives them.
struct NamedStep {
  const char* m_pName;
  BaseTutorial::Step m_pStep;
};
#define LESSON_STEP(name) \
  { #name, static_cast < BaseTutorial::Step>(&Tutorial1::Update##name) }
const NamedStep kSteps[] = {
    LESSON_STEP(Intro1),          LESSON_STEP(Intro2),          LESSON_STEP(Task1_1),
    LESSON_STEP(Task1_2),         LESSON_STEP(Task1_3),         LESSON_STEP(Task1_4),
    LESSON_STEP(Task1_5),         LESSON_STEP(Task1_6),         LESSON_STEP(Task1_7),
    LESSON_STEP(Task1_8),         LESSON_STEP(Task1_9),         LESSON_STEP(Task2_1),
    LESSON_STEP(Task2_2),         LESSON_STEP(Task2_3),         LESSON_STEP(Task2_4),
    LESSON_STEP(Task2_5),         LESSON_STEP(Task3_1),         LESSON_STEP(Task3_2),
    LESSON_STEP(Task3_3),         LESSON_STEP(TaskBazooka_1),   LESSON_STEP(TaskBazooka_1_1),
    LESSON_STEP(TaskBazooka_2),   LESSON_STEP(TaskBazooka_3),   LESSON_STEP(TaskBazooka_4),
    LESSON_STEP(TaskBazooka_5),   LESSON_STEP(TaskBazooka_6),   LESSON_STEP(TaskBazooka_7),
    LESSON_STEP(TaskBazooka_8),   LESSON_STEP(TaskBazooka_9),   LESSON_STEP(TaskGrenade_1),
    LESSON_STEP(TaskGrenade_1_1), LESSON_STEP(TaskGrenade_2),   LESSON_STEP(TaskGrenade_3),
    LESSON_STEP(TaskGrenade_4),   LESSON_STEP(TaskGrenade_5),   LESSON_STEP(TaskGrenade_6),
    LESSON_STEP(TaskShotgun_1),   LESSON_STEP(TaskShotgun_2),   LESSON_STEP(TaskShotgun_2_1),
    LESSON_STEP(TaskShotgun_3),   LESSON_STEP(TaskShotgun_4),   LESSON_STEP(TaskShotgun_5),
    LESSON_STEP(TaskShotgun_6),   LESSON_STEP(TaskShotgun_7),   LESSON_STEP(TaskShotgun_8),
    LESSON_STEP(TaskShotgun_9),   LESSON_STEP(TaskDynamite_1),  LESSON_STEP(TaskDynamite_1_1),
    LESSON_STEP(TaskDynamite_2),  LESSON_STEP(TaskDynamite_3),  LESSON_STEP(TaskDynamite_4),
    LESSON_STEP(TaskDynamite_5),  LESSON_STEP(TaskDynamite_6),  LESSON_STEP(TaskAirStrike_1),
    LESSON_STEP(TaskAirStrike_2), LESSON_STEP(TaskAirStrike_3), LESSON_STEP(TaskAirStrike_4),
    LESSON_STEP(TaskAirStrike_5), LESSON_STEP(TaskAirStrike_6), LESSON_STEP(TaskAirStrike_7),
    LESSON_STEP(Outro1),          LESSON_STEP(Outro2),          LESSON_STEP(Outro3),
};
#undef LESSON_STEP

const char* NameOf(BaseTutorial::Step step) {
  for (const NamedStep& s : kSteps)
    if (s.m_pStep == step) return s.m_pName;
  return "(another step)";
}

bool StepOf(const std::string& name, BaseTutorial::Step& step) {
  for (const NamedStep& s : kSteps)
    if (name == s.m_pName) {
      step = s.m_pStep;
      return true;
    }
  return false;
}

// Whether the camera showed the player what a step asks about: creature 0
// in view at every step while it walks to the marks (once the camera has
// had time to come round: it closes a share of the way each step), and
// the air strike's practice targets in the middle half of the view when
// the player confirms the target cursor (the last step of each aiming), so
// that the player sees them with the land and the sky about them rather
// than at the view's edge.
class ViewWatch {
 public:
  static constexpr uint32_t kSettleSteps = 120;

  void Check(const BaseTutorial& lesson) {
    const BaseTutorial::Step step = lesson.GetStep();
    const bool bWalking = step == static_cast<BaseTutorial::Step>(&Tutorial1::UpdateTask1_5) ||
                          step == static_cast<BaseTutorial::Step>(&Tutorial1::UpdateTask1_6) ||
                          step == static_cast<BaseTutorial::Step>(&Tutorial1::UpdateTask1_7);
    const bool bAiming = step == static_cast<BaseTutorial::Step>(&Tutorial1::UpdateTaskAirStrike_7) &&
                         TargetMan::c_pTheInstance && TargetMan::c_pTheInstance->IsTargeting();
    m_uWalkSteps = bWalking ? m_uWalkSteps + 1 : 0;
    // An aiming just ended: the view of its last step is the one the
    // player confirmed the cursor in.
    if (m_bWasAiming && !bAiming) {
      ++m_uAimings;
      if (!m_LastAimView.empty() && m_AimMiss.empty()) m_AimMiss = m_LastAimView;
    }
    m_bWasAiming = bAiming;
    if (!bAiming && !(bWalking && m_uWalkSteps >= kSettleSteps)) return;
    const Camera* pCamera = CameraMan::GetTheCamera();
    float cx = 0.0f, cy = 0.0f, hw = 0.0f, hh = 0.0f;
    if (!pCamera || !pCamera->GetViewRectangle(cx, cy, hw, hh)) {
      if (m_Miss.empty()) m_Miss = std::string(NameOf(step)) + ": no camera view";
      return;
    }
    // Inside the view's middle (share 1: anywhere in it).
    auto inView = [&](float x, float y, float share = 1.0f) {
      return std::fabs(x - cx) <= share * hw && std::fabs(y - cy) <= share * hh;
    };
    char text[200];
    if (bWalking) {
      ++m_uWalkChecks;
      const PlobMan* pMan = PlobMan::c_pTheInstance;
      const Plob* p = pMan && pMan->GetNumPlobs() > 0 ? pMan->GetPlob(0) : nullptr;
      if (!m_Miss.empty()) return;
      if (!p) {
        m_Miss = std::string(NameOf(step)) + ": no creature 0";
      } else if (!inView(p->GetPosition().x, p->GetPosition().y)) {
        std::snprintf(text, sizeof text,
                      "%s: the creature at (%.1f, %.1f) outside the view (%.1f +- %.1f, %.1f +- %.1f)", NameOf(step),
                      p->GetPosition().x, p->GetPosition().y, cx, hw, cy, hh);
        m_Miss = text;
      }
      return;
    }
    // The air strike's two practice targets stand on the land under marks
    // 5 and 6.
    m_LastAimView.clear();
    const BaseLandscape& land = LandscapeMan::c_pTheInstance->GetLandscape();
    for (uint32_t mark : {5u, 6u}) {
      const BaseTutorial::Trigger& t = lesson.GetTrigger(mark);
      const float y = land.GetYCastDown(t.m_fX, t.m_fY + 10.0f, land.GetWorldHeight());
      if (inView(t.m_fX, y, 0.5f) || !m_LastAimView.empty()) continue;
      std::snprintf(text, sizeof text,
                    "air strike confirmed with the target at (%.1f, %.1f) outside the middle of the view (%.1f +- "
                    "%.1f, %.1f +- %.1f)",
                    t.m_fX, y, cx, hw, cy, hh);
      m_LastAimView = text;
    }
  }

  // The first step at which the creature was out of view while walking,
  // and the first aiming confirmed with a target out of view.
  const std::string& GetMiss() const { return m_Miss; }
  const std::string& GetAimMiss() const { return m_AimMiss; }
  uint32_t GetWalkChecks() const { return m_uWalkChecks; }
  uint32_t GetAimings() const { return m_uAimings; }

 private:
  uint32_t m_uWalkSteps = 0, m_uWalkChecks = 0, m_uAimings = 0;
  bool m_bWasAiming = false;
  std::string m_Miss, m_AimMiss, m_LastAimView;
};

// What one run of the lesson came to.
struct LessonRun {
  bool m_bLessonRuns = false;
  // The line of the key script that could not be played (0: all played),
  // and why.
  uint32_t m_uFailedLine = 0;
  std::string m_Failure;
  bool m_bCompleted = false;
  uint32_t m_uCreditsBefore = 0, m_uCreditsAfter = 0;
  uint32_t m_uUnlockedBefore = 0, m_uUnlockedAfter = 0;
  bool m_bSummaryPushed = false;
  bool m_bBackInFrontEnd = false;
  ViewWatch m_View;
};

// The key script played against the running lesson; false, with the line
// and the reason, at the first action that cannot be played.
bool PlayScript(FrontEndHarness& harness, const LessonKeyScript& script, LessonRun& run) {
  BaseTutorial* pLesson = BaseTutorial::GetInstance();
  // Every step of the script is watched for what the camera shows.
  auto advance = [&](uint32_t count = 1) {
    for (uint32_t i = 0; i < count; ++i) {
      harness.Step();
      if (BaseTutorial::GetInstance() == pLesson) run.m_View.Check(*pLesson);
    }
  };
  auto fail = [&](const LessonKeyScript::Action& a, const std::string& why) {
    run.m_uFailedLine = a.m_uLine;
    run.m_Failure = std::string(LessonKeyScript::KindName(a.m_eKind)) + ": " + why + " (the lesson is at " +
                    NameOf(pLesson->GetStep()) + ")";
    return false;
  };
  for (const LessonKeyScript::Action& a : script.GetActions()) {
    if (BaseTutorial::GetInstance() != pLesson) return fail(a, "the lesson has gone");
    switch (a.m_eKind) {
      case LessonKeyScript::kWait:
        advance(a.m_uCount);
        break;
      case LessonKeyScript::kKey:
        for (uint32_t k = 0; k <= FrontEndHarness::kLastKey; ++k)
          if (a.m_uKeys & (1u << k)) harness.KeyDown(FrontEndHarness::Key(k));
        advance(a.m_uCount);
        for (uint32_t k = 0; k <= FrontEndHarness::kLastKey; ++k)
          if (a.m_uKeys & (1u << k)) harness.KeyUp(FrontEndHarness::Key(k));
        advance();
        break;
      case LessonKeyScript::kAnswer: {
        uint32_t i = 0;
        for (; i < a.m_uCount && !(pLesson->IsPopUpShowing() && GenericScreen::IsOnScreen()); ++i) advance();
        if (i == a.m_uCount) return fail(a, "no pop-up came");
        advance(kSettleSteps);
        // Answered, the lesson goes on to its next step.
        const BaseTutorial::Step waiting = pLesson->GetStep();
        harness.Type(FrontEndHarness::kReturn);
        for (i = 0; i < kSettleSteps && pLesson->GetStep() == waiting; ++i) advance();
        if (pLesson->GetStep() == waiting) return fail(a, "the pop-up was not answered");
        break;
      }
      case LessonKeyScript::kUntil:
      case LessonKeyScript::kHold: {
        BaseTutorial::Step step = nullptr;
        if (!StepOf(a.m_Step, step)) return fail(a, "the lesson has no step " + a.m_Step);
        for (uint32_t k = 0; k <= FrontEndHarness::kLastKey; ++k)
          if (a.m_uKeys & (1u << k)) harness.KeyDown(FrontEndHarness::Key(k));
        for (uint32_t i = 0; i < a.m_uCount && pLesson->GetStep() != step; ++i) advance();
        for (uint32_t k = 0; k <= FrontEndHarness::kLastKey; ++k)
          if (a.m_uKeys & (1u << k)) harness.KeyUp(FrontEndHarness::Key(k));
        if (pLesson->GetStep() != step) return fail(a, "the lesson did not reach " + a.m_Step);
        break;
      }
    }
  }
  return true;
}

// One run: the training set-up, the lesson loaded, the script played, the
// summary screen (when one comes) continued, and the game back in the
// front end.
LessonRun PlayOnce(FrontEndHarness& harness, const LessonKeyScript& script) {
  LessonRun run;
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pData || !GameFlow::c_pTheInstance || !BaseTutorial::SetUpTrainingGame(0)) return run;
  for (uint32_t slot = 0; slot < 2; ++slot) {
    ZymPtr<TeamData> pTeam = UserProfileMan::CreateTeam();
    if (!pTeam) return run;
    pTeam->SetAlliedGroup(slot);
    pTeam->SetNumPlobs(1);
    pTeam->SetControl(0);
    if (!pData->AppendGameSlot(pTeam.Get(), 0, "Team")) return run;
  }
  run.m_uCreditsBefore = UserProfileMan::GetCreditsAvailable();
  run.m_uUnlockedBefore = UserProfileMan::GetCompletedTutorials();
  harness.ReadLog();
  const size_t screensBefore = harness.GetScreenLog().size();
  GameFlow::c_pTheInstance->ChangeStateRequest(GameFlow::kRequest_LoadGame);
  for (uint32_t i = 0; i < kLoadBudget && !BaseTutorial::GetInstance(); ++i) harness.Step();
  BaseTutorial* pLesson = BaseTutorial::GetInstance();
  run.m_bLessonRuns = pLesson != nullptr;
  if (!pLesson) return run;
  if (!PlayScript(harness, script, run)) return run;
  // The last pop-up answered, the lesson is complete.
  run.m_bCompleted = pLesson->IsAt(&BaseTutorial::UpdateNull) || pLesson->IsAt(&BaseTutorial::UpdateSaveGame1);
  run.m_uCreditsAfter = UserProfileMan::GetCreditsAvailable();
  run.m_uUnlockedAfter = UserProfileMan::GetCompletedTutorials();
  // The summary screen, when pushed, is continued with Return; then the
  // game goes back to the front end.
  bool bContinued = false;
  for (uint32_t i = 0; i < kEndBudget && BaseTutorial::GetInstance(); ++i) {
    harness.Step();
    harness.ReadLog();
    const std::vector<std::string>& screens = harness.GetScreenLog();
    for (size_t s = screensBefore; s < screens.size(); ++s)
      if (screens[s] == kSummaryScreen) run.m_bSummaryPushed = true;
    // Once shown, the summary is continued with one tap of Return (each
    // continue asks for a save of the profile).
    if (run.m_bSummaryPushed && !bContinued) {
      harness.Step(kSettleSteps);
      harness.Type(FrontEndHarness::kReturn);
      bContinued = true;
    }
  }
  run.m_bBackInFrontEnd = BaseTutorial::GetInstance() == nullptr;
  return run;
}

TEST(FirstLessonPlayThroughTest, TheKeyScriptFinishesTheLessonCreditsOnceAndUnlocksTheNext) {
  LessonKeyScript script;
  std::string error;
  ASSERT_TRUE(script.Load(kKeyScript, error)) << error;
  LessonRun first, second;
  std::vector<std::string> screens, missing;
  bool bOpened = false;
  const int status = FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, [&](FrontEndHarness& harness) {
    // The profile storage opened as the front end opens it when the player
    // leaves the title screen (the summary's continue saves the profile);
    // the screens it stacks are cleared.
    UserProfileWiz::Open();
    for (uint32_t i = 0; i < kLoadBudget && UserProfileWiz::IsBusy(); ++i) harness.Step();
    bOpened = !UserProfileWiz::IsBusy();
    harness.Step(kSettleSteps);
    if (FrontendMan* pMan = FrontendMan::c_pTheInstance) pMan->ScreenStackClear();
    harness.Step(kSettleSteps);
    first = PlayOnce(harness, script);
    if (first.m_bBackInFrontEnd) second = PlayOnce(harness, script);
    harness.ReadLog();
    screens = harness.GetScreenLog();
    for (const std::string& line : harness.GetLog().GetLines())
      if (line.find("could not be found") != std::string::npos || line.find("did not load") != std::string::npos ||
          line.find("with no attributes") != std::string::npos)
        missing.push_back(line);
    GameFlow::c_pTheInstance->ChangeStateRequest(GameFlow::kRequest_Quit);
  });
  ASSERT_EQ(status, FrontEndHarness::kStatus_Done);
  EXPECT_TRUE(bOpened);
  for (const LessonRun* pRun : {&first, &second}) {
    SCOPED_TRACE(pRun == &first ? "first run" : "second run");
    EXPECT_TRUE(pRun->m_bLessonRuns);
    EXPECT_EQ(pRun->m_uFailedLine, 0u) << pRun->m_Failure;
    EXPECT_TRUE(pRun->m_bCompleted);
    EXPECT_TRUE(pRun->m_bBackInFrontEnd);
    // The player saw the creature walk to the marks and the targets while
    // aiming the air strike.
    EXPECT_EQ(pRun->m_View.GetMiss(), "");
    EXPECT_GT(pRun->m_View.GetWalkChecks(), 0u);
    EXPECT_EQ(pRun->m_View.GetAimMiss(), "");
    EXPECT_GT(pRun->m_View.GetAimings(), 0u);
  }
  // The first completion: the lesson's credits once, the second lesson
  // open, the summary shown.
  EXPECT_EQ(first.m_uCreditsAfter, first.m_uCreditsBefore + Tutorial1::kCredits);
  EXPECT_EQ(first.m_uUnlockedBefore, 0u);
  EXPECT_EQ(first.m_uUnlockedAfter, 1u);
  EXPECT_TRUE(first.m_bSummaryPushed);
  // Again: nothing more.
  EXPECT_EQ(second.m_uCreditsBefore, first.m_uCreditsAfter);
  EXPECT_EQ(second.m_uCreditsAfter, second.m_uCreditsBefore);
  EXPECT_EQ(second.m_uUnlockedAfter, 1u);
  EXPECT_FALSE(second.m_bSummaryPushed);
  for (const std::string& line : missing) ADD_FAILURE() << line;
  if (::testing::Test::HasFailure())
    for (const std::string& s : screens) std::printf("screen %s\n", s.c_str());
}

}  // namespace
