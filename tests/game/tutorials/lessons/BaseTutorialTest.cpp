// The lesson framework on a training match: masks and pop-ups, the
// demonstration replays, the prompt's timing, trigger points, the drop
// sequence, the drowned creature's restore and the completion's credits.
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "game/tutorials/lessons/TutorialTestSupport.h"
#include "hud/HudCommentary.h"
#include "hud/HudMan2.h"
#include "input/GamePad.h"
#include "input/VPadStatus.h"
#include "tutorials/BaseTutorial.h"
#include "tutorials/Tutorial1.h"

namespace {

using tutorialtest::TriggerSpot;
using tutorialtest::TutorialFixture;

// Drives real lessons on a small training match and checks what they do to the pad, the prompt,
// the creature and the player's profile. A test starts a lesson with its trigger placements, acts
// on it through its own methods, then advances the match in logic steps and reads the result back.
// Anything timed, such as a slide, a replay or a drop, moves on only as steps run, so the number
// of steps between an action and its check matters. Waits for a state to arrive are loops with an
// upper bound, so a lesson that stalls fails the test rather than hanging it.
class BaseTutorialTest : public TutorialFixture {};

// A pad with every button held and released and every axis deflected.
GamePad FullPad() {
  GamePad pad;
  pad.m_uHeld = pad.m_uReleased = pad.m_uPressed = 0xFFFF;
  for (int8_t& a : pad.m_Axes) a = 100;
  return pad;
}

// SetBmask adds the zoom bits 0x180 to whatever it is given: 0x1050 | 0x180 = 0x11D0. Before the
// first call the mask reads as a plain 0, without those bits.
TEST_F(BaseTutorialTest, MasksAlwaysLetZoomThroughAndAPopUpLeavesOnlyZoomUntilAnswered) {
  BaseTutorial* p = StartLesson<BaseTutorial>({});
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetBmask(), 0);
  p->SetBmask(0);
  EXPECT_EQ(p->GetBmask(), 0x180);
  p->SetBmask(0x1050);
  EXPECT_EQ(p->GetBmask(), 0x11D0);
  // The axis mask has one bit per axis: 0x02 is bit 1, so axis 1 alone keeps its 100 and the other
  // five become 0.
  p->SetAmask(0x02);
  GamePad pad = FullPad();
  p->MaskInput(pad);
  EXPECT_EQ(pad.m_uHeld, 0x11D0u);
  EXPECT_EQ(pad.m_uReleased, 0x11D0u);
  EXPECT_EQ(pad.m_uPressed, 0xFFFFu) << "newly pressed buttons are not masked";
  const std::vector<int8_t> axes(pad.m_Axes, pad.m_Axes + VPadStatus::kNumAxes);
  EXPECT_EQ(axes, (std::vector<int8_t>{0, 100, 0, 0, 0, 0}));

  p->ShowPopUp("TUTText.Tut1.D0");
  EXPECT_EQ(TopAlert(), "TUTText.Tut1.D0");
  EXPECT_EQ(p->GetBmask(), 0x180);
  EXPECT_FALSE(p->PopupSelected()) << "not answered yet";
  // Polling before the answer must not restore the mask early; PopupSelected puts it back only on
  // the call that finds the pop-up answered.
  EXPECT_EQ(p->GetBmask(), 0x180);
  Answer();
  EXPECT_TRUE(p->PopupSelected());
  EXPECT_EQ(p->GetBmask(), 0x11D0) << "the mask before the pop-up comes back";
  EXPECT_EQ(TopAlert(), "");
  // With nothing showing the answer is there at once.
  EXPECT_TRUE(p->PopupSelected());
}

TEST_F(BaseTutorialTest, AReplayedPadPassesUnmaskedAndAMissingDemonstrationIsSkipped) {
  BaseTutorial* p = StartLesson<BaseTutorial>({});
  ASSERT_NE(p, nullptr);
  // One segment of one step: a record for one player.
  std::vector<uint8_t> file(4 + 4 + ReplayMan::kRecordSize, 0);
  // The buffer is two 4-byte fields, each given the value 1 through its first byte, and then a
  // single record that begins at offset 8. The vector's length has to match this layout, since the
  // loader is given its size.
  file[0] = 1;
  file[4] = 1;
  file[8] = 1;
  file[8 + ReplayMan::kSourceOffset] = 3;
  ASSERT_EQ(m_pReplay->LoadSegmentedReplay(file.data(), (uint32_t)file.size()), ZYM_OK);
  p->StartReplay(0, 1, false);
  ASSERT_EQ(m_pReplay->GetState(), (uint32_t)ReplayMan::kState_Replaying);
  EXPECT_FALSE(p->IsReplaySkipped());
  // WaitReplay is polled by a lesson step: it returns false as long as the segment plays and true
  // once the lesson may go on. During that time MaskInput leaves the pad alone, so recorded
  // buttons reach the creature even if the lesson's masks would block them.
  EXPECT_FALSE(p->WaitReplay());
  GamePad pad = FullPad();
  p->MaskInput(pad);
  EXPECT_EQ(pad.m_uHeld, 0xFFFFu);
  EXPECT_EQ(pad.m_Axes[3], 100);
  for (int i = 0; i < 10 && m_pReplay->GetState() == ReplayMan::kState_Replaying; ++i) Step();
  EXPECT_TRUE(p->WaitReplay());

  // Segment 5 was never recorded: the lesson goes on at the next wait.
  p->StartReplay(5, 1, false);
  // The skip is remembered in a flag that the next WaitReplay consumes: it returns true at once
  // and clears the flag, so a later demonstration is not taken for skipped as well.
  EXPECT_TRUE(p->IsReplaySkipped());
  EXPECT_TRUE(p->WaitReplay());
  EXPECT_FALSE(p->IsReplaySkipped());
}

// A prompt change has two halves, the old text sliding out and the new one sliding in, so the
// shown prompt lags behind the one last set. Larger heights lie further out of view.
TEST_F(BaseTutorialTest, AnUnchangedPromptKeepsItsTimeAndNewOnesSlideInAfterTheOldOneLeft) {
  BaseTutorial* p = StartLesson<BaseTutorial>({});
  ASSERT_NE(p, nullptr);
  p->SetPrompt("First words");
  const uint32_t set = Clock();
  EXPECT_TRUE(p->IsPromptChanging());
  Steps(40);
  EXPECT_FALSE(p->IsPromptChanging());
  EXPECT_STREQ(p->GetShownPrompt().c_str(), "First words");
  EXPECT_STREQ(p->GetPromptLine(0).c_str(), "First words");
  EXPECT_NEAR(p->GetPromptHeight(), BaseTutorial::kPromptShown, 1.0f);
  // Lesson steps may set their prompt again on each update, so the same text must neither restart
  // the slide nor reset the time. The time still counts from the first call, 40 steps ago.
  p->SetPrompt("First words");
  EXPECT_FALSE(p->IsPromptChanging());
  EXPECT_EQ(p->GetPromptTime(), Clock() - set) << "the same prompt again keeps its time";
  p->SetPrompt("Second words");
  Step();
  EXPECT_STREQ(p->GetShownPrompt().c_str(), "First words") << "the old prompt first slides out";
  EXPECT_GT(p->GetPromptHeight(), BaseTutorial::kPromptShown + 10.0f);
  Steps(40);
  EXPECT_STREQ(p->GetShownPrompt().c_str(), "Second words");
  // One step plus forty steps of 16 ms make 656 ms since the second prompt was set, hence the
  // limit of 657. A time still running from the first prompt would be about 1296 ms.
  EXPECT_LT(p->GetPromptTime(), 41u * 16u + 1u);
  p->SetPrompt("");
  Steps(40);
  EXPECT_STREQ(p->GetPromptLine(0).c_str(), "");
}

TEST_F(BaseTutorialTest, APromptSetWhileTheCommentaryShowsWaitsForItToEnd) {
  BaseTutorial* p = StartLesson<BaseTutorial>({});
  ASSERT_NE(p, nullptr);
  HudMan2* pHud = nullptr;
  vistest::Logged([&] { pHud = Add<HudMan2>(m_pTaskMan->GetRootTask()); });
  ASSERT_NE(pHud, nullptr);
  auto* pCommentary = dynamic_cast<HudCommentary*>(pHud->GetElement(HudMan2::kComponent_Commentary));
  ASSERT_NE(pCommentary, nullptr);
  vistest::Logged([&] { pHud->ApplyCommentary(XString("Incoming!"), true, true); });
  for (int i = 0; i < 100 && !pCommentary->IsShowing(); ++i) Step();
  ASSERT_TRUE(pCommentary->IsShowing());
  p->SetPrompt("Walk on");
  // Sixty steps are more than the forty in which a prompt slides fully in when nothing holds it
  // back, so a prompt still out of view here is being held by the commentary.
  Steps(60);
  ASSERT_TRUE(pCommentary->IsShowing()) << "the commentary still shows";
  // Each update puts it back out of view, above the HUD's 320 units.
  EXPECT_GT(p->GetPromptHeight(), 320.0f) << "the prompt stays out of view";
  vistest::Logged([&] { pCommentary->Flush(true); });
  Steps(60);
  EXPECT_FALSE(pCommentary->IsShowing());
  EXPECT_STREQ(p->GetShownPrompt().c_str(), "Walk on");
  EXPECT_NEAR(p->GetPromptHeight(), BaseTutorial::kPromptShown, 1.0f) << "then it slides in";
}

// A placement gives the column, the row counted from the top, a line flag and a radius in pixels,
// where -1 selects the default of 2 world units. World y grows upwards, so row 100 becomes (image
// height - 100) times the units per pixel. The radius is stored squared: 2 units give 4.
TEST_F(BaseTutorialTest, TriggersAreReachedWithinTheirRadiusOrRightOfTheirLine) {
  // Two units around a point; a radius of 10 pixels; a line at column 200.
  BaseTutorial* p = StartLesson<BaseTutorial>({{150, 100, 0, -1}, {150, 100, 0, 10}, {200, 0, 1, 0}});
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->GetTriggerCount(), 3u);
  const BaseLandscape& land = LandscapeMan::c_pTheInstance->GetLandscape();
  const float x = 150.0f * land.GetWorldUnitsPerPixelAcross();
  const float y = (float)(land.GetImageHeight() - 100) * land.GetWorldUnitsPerPixelDown();
  EXPECT_FLOAT_EQ(p->GetTrigger(0).m_fX, x);
  EXPECT_FLOAT_EQ(p->GetTrigger(0).m_fY, y);
  EXPECT_FLOAT_EQ(p->GetTrigger(0).m_fRadiusSq, 4.0f);
  const float r = 10.0f * land.GetWorldUnitsPerPixelAcross();
  EXPECT_FLOAT_EQ(p->GetTrigger(1).m_fRadiusSq, r * r);
  Plob* p0 = Creature(0);
  // The diagonal case proves a circle rather than a box: 1.5 and 1.5 are each below 2, yet 2.25 +
  // 2.25 = 4.5 exceeds the squared radius of 4. The last case stands exactly on the point, so only
  // the missing trigger can make it false.
  struct Case {
    int32_t trigger;
    float dx, dy;
    bool reached;
  } cases[] = {
      {0, 1.9f, 0.0f, true},     {0, 0.0f, -1.9f, true},     {0, 1.5f, 1.5f, false},  {0, 2.1f, 0.0f, false},
      {1, r - 0.1f, 0.0f, true}, {1, r + 0.1f, 0.0f, false}, {-1, 0.0f, 0.0f, false},  // no current trigger
  };
  for (const Case& c : cases) {
    p->SetTrigger(c.trigger);
    p0->SetPosition(x + c.dx, y + c.dy, true);
    EXPECT_EQ(p->HasReachedTrigger(), c.reached) << c.trigger << " " << c.dx << " " << c.dy;
  }
  const float line = 200.0f * land.GetWorldUnitsPerPixelAcross();
  p->SetTrigger(2);
  // The heights of 1000 and -1000 are far from the placement's row, so a check that also used y
  // would fail on the second position.
  p0->SetPosition(line - 0.1f, 1000.0f, true);
  EXPECT_FALSE(p->HasReachedTrigger());
  p0->SetPosition(line + 0.1f, -1000.0f, true);
  EXPECT_TRUE(p->HasReachedTrigger()) << "a line counts by x alone";
}

TEST_F(BaseTutorialTest, TriggerPlacementsOffAnyLevelAreRefused) {
  // A level or script file may hold any number: those that are not a pixel
  // of a level are left out, the others keep their order.
  BaseTutorial* p = StartLesson<BaseTutorial>({{10, 20, 0, -1}, {2000000000, 20, 0, -1}, {30, -2000000000, 0, -1}});
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetTriggerCount(), 1u);
  EXPECT_FLOAT_EQ(p->GetTrigger(0).m_fX, 10.0f * kUnit);
  EXPECT_NE(m_Log.find("off any level"), std::string::npos) << m_Log;
}

TEST_F(BaseTutorialTest, PlacementsBeyondTheSixteenthAreIgnoredWithALogLine) {
  std::vector<TriggerSpot> spots;
  // The columns are 10 times the index, so trigger 15 at column 150 shows that the first sixteen
  // were kept in order and that the last two did not overwrite them.
  for (int32_t i = 0; i < 18; ++i) spots.push_back({10 * i, 50, 0, -1});
  BaseTutorial* p = StartLesson<BaseTutorial>(spots);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetTriggerCount(), 16u);
  EXPECT_FLOAT_EQ(p->GetTrigger(15).m_fX, 150.0f * kUnit);
  EXPECT_NE(m_Log.find("beyond the sixteenth"), std::string::npos) << m_Log;
}

// Drop is a sequence polled once a step until it returns true. It forces the current creature's
// buttons to clear the landing spot, places the object, then waits before it reports the end.
TEST_F(BaseTutorialTest, ADropWalksTheCreatureOffForAtMostASecondAndEndsTwoSecondsAfterTheDrop) {
  BaseTutorial* p = StartLesson<BaseTutorial>({}, 200);
  ASSERT_NE(p, nullptr);
  Plob* p0 = Creature(0);
  // The drop point is where the creature stands, a little to its left.
  const XVector3 at = p0->GetPosition();
  // The drop point is one unit to the left, so the way out is to the right, which fixes the forced
  // button the test expects.
  const float dropX = at.x - 1.0f;
  const uint32_t start = Clock();
  uint32_t lastForced = 0, droppedAt = 0, endedAt = 0;
  uint16_t forced = 0;
  for (int i = 0; i < 400 && !endedAt; ++i) {
    const bool bDone = p->Drop(1, 0, dropX, at.y);
    if (p->GetForcedButtons()) {
      forced = p->GetForcedButtons();
      lastForced = Clock();
    }
    // The first moment a target is active counts as the drop. The two-second wait is measured from
    // here, and the 100 ms of slack allow for about six steps of 16 ms.
    if (!droppedAt && m_pWeapons->GetNumActiveWeaponTargets() == 1) droppedAt = Clock();
    if (bDone) endedAt = Clock();
    Step();
  }
  EXPECT_EQ(forced, BaseTutorial::kButtonMoveRight) << "walked away from the drop point";
  EXPECT_LE(lastForced - start, 1000u);
  ASSERT_NE(droppedAt, 0u);
  ASSERT_NE(endedAt, 0u);
  EXPECT_GE(endedAt - droppedAt, 2000u);
  EXPECT_LT(endedAt - droppedAt, 2100u);
  // The sequence must leave nothing behind: a button still forced would keep the creature walking,
  // and a step other than 0 would start the next sequence in the middle.
  EXPECT_EQ(p->GetForcedButtons(), 0);
  EXPECT_EQ(p->GetSequenceStep(), 0u);
}

TEST_F(BaseTutorialTest, ADrownedCreatureComesBackWithFullHealthAndItsWeaponAndTheStepGoesOn) {
  // The first walking goal lies far off: the lesson waits there.
  Tutorial1* p = StartLesson<Tutorial1>({{450, 20, 0, -1}, {300, 50, 0, -1}});
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(RunTo(&Tutorial1::UpdateTask1_5));
  p->SelectWeapon(Tutorial1::kGrenade);
  p->SetPlobRestorePos(1);
  Plob* p0 = Creature(0);
  // The drowning is staged by writing the creature's fields directly: low health, the drowned mark
  // and no longer in play. Health of 3 makes the return to 100 visible.
  p0->m_iHitPoints = 3;
  p0->m_uDrowned = 2;
  p0->SetActive(false);
  Step();
  Step();
  EXPECT_EQ(TopAlert(), "TUTText.Drown1");
  EXPECT_TRUE(p->IsAt(&Tutorial1::UpdateTask1_5)) << "the restore holds the step";
  Answer();
  Steps(5);
  EXPECT_EQ(p->GetRestoreStep(), 0u);
  EXPECT_TRUE(p0->IsActive());
  EXPECT_EQ(p0->m_iHitPoints, 100);
  // The weapon is checked twice because the lesson keeps its own selection apart from the
  // creature's, and the restore has to bring both back into agreement.
  EXPECT_EQ(p->GetSelectedWeapon(), Tutorial1::kGrenade);
  EXPECT_EQ(p0->m_uSelected, (uint32_t)Tutorial1::kGrenade);
  EXPECT_NEAR(p0->GetPosition().x, p->GetRestorePosition().x, 0.5f);
  EXPECT_TRUE(p->IsAt(&Tutorial1::UpdateTask1_5));
}

// In these cases the reward comes only when the current lesson's index equals the number
// completed. With 0 and 0 it pays 20 credits and the count becomes 1; with 0 and 1, or 2 and 0,
// credits and count stay as they were. The match counts as won in each case.
TEST_F(BaseTutorialTest, OnlyTheFirstInOrderCompletionPaysUnlocksAndShowsTheSummary) {
  struct Case {
    const char* name;
    uint8_t current, completed;
    bool first;
  } cases[] = {
      {"first completion of the first", 0, 0, true},
      {"played again", 0, 1, false},
      {"out of order", 2, 0, false},
  };
  for (const Case& c : cases) {
    Tutorial1* p = StartLesson<Tutorial1>({});
    ASSERT_NE(p, nullptr);
    UserProfileMan::SetCurrentTutorial(c.current);
    UserProfileMan::SetCompletedTutorials(c.completed);
    const uint32_t credits = UserProfileMan::GetCreditsAvailable();
    // The counter is cleared for each case, so a push from an earlier case is not counted again.
    m_Screens.m_uSummaryPushes = 0;
    p->TutorialCompleted();
    EXPECT_TRUE(CommonGameData::c_pTheInstance->GetSinglePlayerWon()) << c.name;
    EXPECT_EQ(UserProfileMan::GetCreditsAvailable() - credits, c.first ? 20u : 0u) << c.name;
    EXPECT_EQ(m_Screens.m_uSummaryPushes, c.first ? 1u : 0u) << c.name;
    EXPECT_EQ(UserProfileMan::GetCompletedTutorials(), c.first ? c.completed + 1 : c.completed) << c.name;
    // Without a summary the lesson goes straight to saving. With one it waits, and moves to the
    // save step only when the summary's continue callback runs.
    EXPECT_EQ(p->IsAt(&BaseTutorial::UpdateSaveGame1), !c.first) << c.name;
    if (c.first) {
      ASSERT_NE(m_Screens.m_pContinue, nullptr);
      m_Screens.m_pContinue();
      EXPECT_TRUE(p->IsAt(&BaseTutorial::UpdateSaveGame1)) << c.name;
    }
  }
}

TEST_F(BaseTutorialTest, TheTurnLogicAsksTheRunningLesson) {
  TutorialsService& turn = TutorialsService::Instance();
  // The odd starting value of 9 shows that the wind was really written by the lesson. Before a
  // lesson runs, the credits query returns false, which tells the caller there is no answer to
  // use.
  float wind = 9.0f;
  uint32_t credits = 0;
  EXPECT_FALSE(turn.GetTutorialCredits(credits));
  Tutorial1* p = StartLesson<Tutorial1>({});
  ASSERT_NE(p, nullptr);
  p->SetWindSpeed(-0.5f);
  EXPECT_TRUE(turn.GetTutorialWind(wind));
  EXPECT_EQ(wind, -0.5f);
  EXPECT_TRUE(turn.GetTutorialCredits(credits));
  EXPECT_EQ(credits, 20u);
  EXPECT_FALSE(turn.IsTutorial3Running());
}

// The lesson takes the turn logic's place: it puts the camera into its
// aiming stage, the one stage where the camera takes the look axes and the
// zoom taps the looking lesson asks for.
TEST_F(BaseTutorialTest, TheLessonPutsTheCameraIntoItsAimingStage) {
  Tutorial1* p = StartLesson<Tutorial1>({});
  ASSERT_NE(p, nullptr);
  RuvaCamera* pCamera = CameraMan::GetTheCamera();
  ASSERT_NE(pCamera, nullptr);
  EXPECT_EQ(pCamera->GetStage(), (uint32_t)RuvaCamera::kStage_Aim);
  // The first check reads the stage before the test runs any step of its own; these ten steps show
  // that it also lasts through updates.
  Steps(10);
  EXPECT_EQ(pCamera->GetStage(), (uint32_t)RuvaCamera::kStage_Aim) << "no turn logic moves it on";
}

}  // namespace
