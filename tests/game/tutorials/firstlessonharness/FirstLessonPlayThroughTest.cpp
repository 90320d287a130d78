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
// weapons, the strike icon, the backdrop) keys what its clips move. While
// the player walks, the drawn frames show the flag of the goal walked to and
// a prompt that reads over the sky and its clouds. With FIRST_LESSON_SHOTS
// naming a folder, the frames looked at are written there as BMP files.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
// A frame drawn every so many logic steps, over their time, as a slow
// machine draws: what moves by the clock on screen (the loading screen's
// wipe opening over the lesson) moves on as the player would see it.
constexpr uint32_t kDrawEvery = 25;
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

// WCAG relative luminance of an sRGB pixel, and the contrast ratio of two.
double Luminance(const uint8_t* p) {
  double l[3];
  for (int i = 0; i < 3; ++i) {
    const double c = p[i] / 255.0;
    l[i] = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  }
  return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
}
double Contrast(const uint8_t* a, const uint8_t* b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What the player sees while walking to the marks, looked at once in each
// walking step when the creature has walked a while: the frame drawn, the
// goal's flag (the level's red cloth hanging right of the pole's top, 7 to
// 14 units over the ground at the goal's column) in it when the goal's
// column is in view, and the prompt readable: the frame drawn again with
// the prompt lines hidden gives the pixels the prompt draws, and enough of
// them must stand 4.5 to 1 against what lies under them, over the sky as
// over a white cloud (white letters alone do not).
class GoalLook {
 public:
  static constexpr uint32_t kLookStep = 90;
  // The cloth's colour in the level, and how near a drawn pixel must be.
  static constexpr int kCloth[3] = {214, 40, 40};
  static constexpr int kClothSlack = 40;
  static constexpr uint32_t kLeastClothPixels = 100;
  // The share of the prompt's pixels that must stand 4.5 to 1 against what
  // lies under them, and how far a channel must change to count a pixel as
  // the prompt's.
  static constexpr double kLeastReadableShare = 0.3;
  static constexpr int kChanged = 40;

  void Check(FrontEndHarness& harness, BaseTutorial& lesson) {
    const BaseTutorial::Step step = lesson.GetStep();
    int goal = -1;
    if (step == static_cast<BaseTutorial::Step>(&Tutorial1::UpdateTask1_5)) goal = 0;
    if (step == static_cast<BaseTutorial::Step>(&Tutorial1::UpdateTask1_6)) goal = 1;
    if (step == static_cast<BaseTutorial::Step>(&Tutorial1::UpdateTask1_7)) goal = 2;
    m_uSteps = goal == m_nGoal ? m_uSteps + 1 : 0;
    m_nGoal = goal;
    if (goal < 0 || m_uSteps != kLookStep) return;
    ++m_uLooks;
    char text[240];
    FrontEndHarness::Frame shown, hidden;
    const Camera* pCamera = CameraMan::GetTheCamera();
    float cx = 0.0f, cy = 0.0f, hw = 0.0f, hh = 0.0f;
    if (!pCamera || !pCamera->GetViewRectangle(cx, cy, hw, hh) || !harness.DrawFrame(shown)) {
      Miss(std::string(NameOf(step)) + ": no frame drawn");
      return;
    }
    if (const char* pFolder = std::getenv("FIRST_LESSON_SHOTS")) {
      std::snprintf(text, sizeof text, "%s/goal%d-%u.bmp", pFolder, goal, ++m_uShots);
      harness.SaveScreenshot(text);
    }
    // The goal's flag, where its column is in view.
    const BaseTutorial::Trigger& t = lesson.GetTrigger((uint32_t)goal);
    const BaseLandscape& land = LandscapeMan::c_pTheInstance->GetLandscape();
    const float ground = land.GetYCastDown(t.m_fX, t.m_fY + 10.0f, land.GetWorldHeight());
    if (std::fabs(t.m_fX - cx) < hw - 10.0f) {
      ++m_uFlagLooks;
      const float perX = shown.m_uWidth / (2.0f * hw), perY = shown.m_uHeight / (2.0f * hh);
      const int32_t x0 = (int32_t)((t.m_fX - (cx - hw)) * perX), x1 = (int32_t)((t.m_fX + 8.0f - (cx - hw)) * perX);
      const int32_t y0 = (int32_t)((ground + 6.0f - (cy - hh)) * perY);
      const int32_t y1 = (int32_t)((ground + 15.0f - (cy - hh)) * perY);
      uint32_t cloth = 0;
      for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
          if (const uint8_t* p = shown.At(x, y))
            if (std::abs(p[0] - kCloth[0]) <= kClothSlack && std::abs(p[1] - kCloth[1]) <= kClothSlack &&
                std::abs(p[2] - kCloth[2]) <= kClothSlack)
              ++cloth;
      if (cloth < kLeastClothPixels) {
        std::snprintf(text, sizeof text,
                      "%s: %u pixels of the goal's flag at (%.1f, %.1f) in columns %d to %d, rows %d to %d",
                      NameOf(step), cloth, t.m_fX, ground, x0, x1, y0, y1);
        Miss(text);
      }
    }
    // The prompt, once it has slid in.
    if (std::fabs(lesson.GetPromptHeight() - BaseTutorial::kPromptShown) > 1.0f) {
      Miss(std::string(NameOf(step)) + ": the prompt is not in");
      return;
    }
    for (uint32_t i = 0; i < BaseTutorial::kPromptLines; ++i)
      if (IXResourceInstance* p = lesson.GetPromptLineInstance(i)) p->SetVisibility(false);
    const bool bDrawn = harness.DrawFrame(hidden);
    for (uint32_t i = 0; i < BaseTutorial::kPromptLines; ++i)
      if (IXResourceInstance* p = lesson.GetPromptLineInstance(i)) p->SetVisibility(true);
    if (!bDrawn || hidden.m_uWidth != shown.m_uWidth || hidden.m_uHeight != shown.m_uHeight) {
      Miss(std::string(NameOf(step)) + ": no frame drawn without the prompt");
      return;
    }
    // The prompt stands in the top quarter of the view.
    uint32_t changed = 0, readable = 0;
    for (int32_t y = (int32_t)(shown.m_uHeight * 3 / 4); y < (int32_t)shown.m_uHeight; ++y)
      for (int32_t x = 0; x < (int32_t)shown.m_uWidth; ++x) {
        const uint8_t *a = shown.At(x, y), *b = hidden.At(x, y);
        if (std::abs(a[0] - b[0]) <= kChanged && std::abs(a[1] - b[1]) <= kChanged && std::abs(a[2] - b[2]) <= kChanged)
          continue;
        ++changed;
        if (Contrast(a, b) >= 4.5) ++readable;
      }
    if (changed == 0 || readable < kLeastReadableShare * changed) {
      std::snprintf(text, sizeof text, "%s: %u of the prompt's %u pixels stand 4.5 to 1 against what lies under them",
                    NameOf(step), readable, changed);
      Miss(text);
    }
  }

  const std::string& GetMiss() const { return m_Miss; }
  uint32_t GetLooks() const { return m_uLooks; }
  uint32_t GetFlagLooks() const { return m_uFlagLooks; }

 private:
  void Miss(const std::string& why) {
    if (m_Miss.empty()) m_Miss = why;
  }
  int m_nGoal = -1;
  uint32_t m_uSteps = 0, m_uLooks = 0, m_uFlagLooks = 0, m_uShots = 0;
  std::string m_Miss;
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
  GoalLook m_Goals;
};

// The key script played against the running lesson; false, with the line
// and the reason, at the first action that cannot be played.
bool PlayScript(FrontEndHarness& harness, const LessonKeyScript& script, LessonRun& run) {
  BaseTutorial* pLesson = BaseTutorial::GetInstance();
  // Every step of the script is watched for what the camera shows.
  auto advance = [&](uint32_t count = 1) {
    for (uint32_t i = 0; i < count; ++i) {
      harness.Step();
      if (BaseTutorial::GetInstance() != pLesson) continue;
      run.m_View.Check(*pLesson);
      run.m_Goals.Check(harness, *pLesson);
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
  const auto play = [&](FrontEndHarness& harness) {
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
  };
  const int status = FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, play, kDrawEvery);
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
    // The goal's flag and a readable prompt in the frames drawn while
    // walking.
    EXPECT_EQ(pRun->m_Goals.GetMiss(), "");
    EXPECT_GT(pRun->m_Goals.GetLooks(), 0u);
    EXPECT_GT(pRun->m_Goals.GetFlagLooks(), 0u);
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
