// The three lessons on a training match: the first's walking goals, looking
// step, weapons panel and the five weapon lessons up to the outro and the
// completion; the second's crates, rope tweaks, utility lessons and the
// ammunition left at its end; the third's pages and credits.
#include <gtest/gtest.h>
#include <vector>

#include "battle/NinjaRope.h"
#include "course/Crate.h"
#include "game/tutorials/lessons/TutorialTestSupport.h"
#include "hud/PanelHud.h"
#include "turns/TurnLogic.h"
#include "tutorials/Tutorial1.h"
#include "tutorials/Tutorial2.h"
#include "tutorials/Tutorial3.h"
#include "tutorials/TutorialWeaponsPanel.h"

namespace {

using tutorialtest::TriggerSpot;
using tutorialtest::TutorialFixture;

// Thirteen trigger points of the first lesson over the field: three walking
// goals, eight target drops, two firing positions.
std::vector<TriggerSpot> FirstLessonSpots() {
  // The fields are x, y, kind and contents. The third goal is the one of kind 1, which MoveTo
  // approaches with a half-unit offset.
  std::vector<TriggerSpot> spots = {{150, 60, 0, -1}, {250, 60, 0, -1}, {350, 60, 1, 0}};
  // Target drops take indices 3 to 10, at x = 380, 390 and so on up to 450.
  for (int32_t i = 0; i < 8; ++i) spots.push_back({380 + 10 * i, 40, 0, -1});
  // The firing positions must stay last, at indices 11 and 12, because the trigger points are
  // reached by index and these spots become placements in the same order.
  spots.push_back({120, 40, 0, -1});
  spots.push_back({160, 40, 0, -1});
  return spots;
}

// Helpers that drive a lesson already started with StartLesson, which sets the m_pTutorial,
// m_pCrates and m_pWeapons they use. The helpers with ASSERT lines return only from themselves on
// a failure, so a test that goes on afterwards has to ask HasFatalFailure first.
class TutorialLessonsTest : public TutorialFixture {
 protected:
  // Creature 0 put on trigger point t.
  void MoveTo(uint32_t t) {
    const BaseTutorial::Trigger& trigger = m_pTutorial->GetTrigger(t);
    // A kind-1 trigger is entered half a unit beside its point, the others exactly on it. The move
    // alone changes nothing in the lesson: it notices the new position on the next Step.
    Creature(0)->SetPosition(trigger.m_fX + (trigger.m_uKind == 1 ? 0.5f : 0.0f), trigger.m_fY, true);
  }
  // The crates of a kind taken away, as if collected.
  void CollectCrates(uint32_t kind) {
    // Empty slots and crates not in use are skipped, so a call with no crate of the kind out does
    // nothing.
    for (uint32_t i = 0; i < CrateMan::kCratesPerKind; ++i)
      if (Crate* p = m_pCrates->GetCrate(kind, i); p && p->IsInUse()) m_pCrates->RemoveCrate(kind, i);
    // The live count may fall only after some updates. These steps also run the lesson, so it can
    // already have moved on when this returns. After 50 steps the wait ends without a failure of
    // its own.
    for (int i = 0; i < 50 && m_pCrates->GetLiveCount(kind); ++i) Step();
  }
  // The weapons-panel button released on the lesson's pad for its next step.
  void PressPanelButton() { m_pTutorial->Pad().m_uReleased |= BaseTutorial::kButtonClubPanal; }
  // Tutorial1 from its start to the choice of a weapon lesson.
  void FirstLessonToPanel() {
    ASSERT_TRUE(RunTo(&Tutorial1::UpdateTask1_5));
    EXPECT_EQ(m_pTutorial->GetBmask(), 0x1050 | 0x180);
    // The goals are visited in index order, one step each, since a goal ahead of the current one
    // does not count.
    for (uint32_t t = 0; t < 3; ++t) {
      MoveTo(t);
      Step();
    }
    ASSERT_TRUE(RunTo(&Tutorial1::UpdateTask2_2));
    // A look of 2.3 squares to 5.29, enough to end the looking step, where 2.2 (4.84) is not.
    TheCamera()->m_vOffset.y += 2.3f;
    ASSERT_TRUE(RunTo(&Tutorial1::UpdateTask2_3, 3));
    // The player zooms out and in again.
    TheCamera()->SetZoomLevelIndex(2);
    // The field is written as well as the setter called, so the level reads 2 before the next
    // step, however the setter applies its index.
    TheCamera()->m_uZoomLevel = 2;
    ASSERT_TRUE(RunTo(&Tutorial1::UpdateTask2_4, 5));
    TheCamera()->SetZoomLevelIndex(0);
    TheCamera()->m_uZoomLevel = 0;
    ASSERT_TRUE(RunTo(&Tutorial1::UpdateTask3_2));
    // On this first arrival the mask is narrow, 0x0580. The same step is met with 0x1FF8 once a
    // weapon lesson has been played.
    EXPECT_EQ(m_pTutorial->GetBmask(), 0x0400 | 0x180);
  }
  // One weapon lesson chosen on the panel and played: the targets all fall.
  template <class T>
  void PlayLesson(int32_t weapon, void (T::*last)()) {
    // Returns at once when the lesson already stands at the choice, and otherwise answers the
    // pop-ups on the way there.
    ASSERT_TRUE(RunTo(&Tutorial1::UpdateTask3_2));
    // The release has to be on the pad before the step that reads it, so it is set ahead of RunTo.
    PressPanelButton();
    ASSERT_TRUE(RunTo(&Tutorial1::UpdateTask3_3, 3));
    m_pTutorial->PanelSelectionMade(weapon);
    ASSERT_TRUE(RunTo(last, 4000)) << weapon;
    EXPECT_EQ(m_pTutorial->GetBmask(), 0x1BF8 | 0x180) << weapon;
    EXPECT_EQ(m_pTutorial->GetCurrentPlobIndex(), 0);
    // The cursor may not exist, hence the check. Targeting is ended and leftover targets are
    // removed so that nothing of this lesson reaches into the next.
    if (TargetMan* pTarget = TargetMan::c_pTheInstance) pTarget->EndTargeting();
    m_pWeapons->RemoveAllTargets();
    // This one step takes the lesson out of its last state. The caller then finds it at
    // UpdateTask3_2, or at UpdateOutro1 after the fifth weapon.
    Step();
  }
};

TEST_F(TutorialLessonsTest, FirstLessonCountsOnlyTheCurrentWalkingGoal) {
  Tutorial1* p = StartLesson<Tutorial1>(FirstLessonSpots());
  ASSERT_NE(p, nullptr);
  // Already set before the first step here, while the second lesson sets its number only at its
  // end.
  EXPECT_EQ(BaseTutorial::c_uLastTutorialPlayed, 1u);
  ASSERT_TRUE(RunTo(&Tutorial1::UpdateTask1_5));
  MoveTo(1);
  // Several steps are run, so that a late reaction to the wrong goal would show as well.
  Steps(3);
  EXPECT_TRUE(p->IsAt(&Tutorial1::UpdateTask1_5)) << "the second goal before the first does not count";
  MoveTo(0);
  Step();
  EXPECT_TRUE(p->IsAt(&Tutorial1::UpdateTask1_6));
  MoveTo(2);
  Steps(3);
  EXPECT_TRUE(p->IsAt(&Tutorial1::UpdateTask1_6));
  MoveTo(1);
  Step();
  EXPECT_TRUE(p->IsAt(&Tutorial1::UpdateTask1_7));
  // The restore position follows the goal last reached, here trigger 1.
  EXPECT_FLOAT_EQ(p->GetRestorePosition().x, p->GetTrigger(1).m_fX);
}

TEST_F(TutorialLessonsTest, FirstLessonLookingStepEndsOnAVerticalLookFarEnough) {
  Tutorial1* p = StartLesson<Tutorial1>(FirstLessonSpots());
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(RunTo(&Tutorial1::UpdateTask1_5));
  for (uint32_t t = 0; t < 3; ++t) {
    MoveTo(t);
    Step();
  }
  ASSERT_TRUE(RunTo(&Tutorial1::UpdateTask2_2));
  EXPECT_EQ(p->GetAmask(), 0xffff);
  TheCamera()->m_vOffset.y += 2.2f;  // 4.84: not yet
  Steps(2);
  EXPECT_TRUE(p->IsAt(&Tutorial1::UpdateTask2_2));
  // The pushes add up, 2.2 + 0.1 = 2.3, so the two checks enclose the limit on the squared look
  // between 4.84 and 5.29.
  TheCamera()->m_vOffset.y += 0.1f;  // 5.29
  Step();
  EXPECT_TRUE(p->IsAt(&Tutorial1::UpdateTask2_3));
}

TEST_F(TutorialLessonsTest, FirstLessonReopensThePanelForADoneOrForeignWeapon) {
  Tutorial1* p = StartLesson<Tutorial1>(FirstLessonSpots());
  ASSERT_NE(p, nullptr);
  FirstLessonToPanel();
  if (HasFatalFailure()) return;
  PressPanelButton();
  Step();
  ASSERT_TRUE(p->IsAt(&Tutorial1::UpdateTask3_3));
  EXPECT_EQ(p->GetBmask(), 0x0878 | 0x180);
  // The two refusals have different grounds: weapon 16 has 255 rounds but no lesson, while the
  // grenade has a lesson but no rounds left.
  struct Case {
    const char* name;
    int32_t weapon;
    uint8_t ammo;
  } cases[] = {{"a weapon outside the five", 16, 255}, {"a lesson done", Tutorial1::kGrenade, 0}};
  for (const Case& c : cases) {
    BaseTutorial::SetAmmo(c.weapon, c.ammo);
    p->PanelSelectionMade(c.weapon);
    // The choice is only noted by PanelSelectionMade; the lesson judges it on this step.
    Step();
    EXPECT_TRUE(p->IsAt(&Tutorial1::UpdateTask3_2)) << c.name;
    EXPECT_EQ(p->GetBmask(), 0x0400 | 0x180) << c.name;
    EXPECT_TRUE(p->IsWeaponsPanelVisible()) << c.name;
    EXPECT_STREQ(p->GetPendingPrompt().c_str(), "TUTText.Tut1.C7") << c.name;
    // No button press is needed here: the panel is still visible, and answering the prompt leads
    // back to the selection, ready for the next case.
    ASSERT_TRUE(RunTo(&Tutorial1::UpdateTask3_3, 3));
  }
  // The panel lists the weapons with ammunition in the panel's order; the
  // player moves to the bazooka and fires.
  TutorialWeaponsPanel* pPanel = p->GetWeaponsPanel();
  ASSERT_NE(pPanel, nullptr);
  Step();
  ASSERT_GT(pPanel->GetEntryCount(), 0u);
  bool bListed = false;
  for (uint32_t i = 0; i < pPanel->GetEntryCount(); ++i) {
    EXPECT_NE(pPanel->GetEntry(i), Tutorial1::kGrenade) << "no ammunition, not listed";
    bListed = bListed || pPanel->GetEntry(i) == Tutorial1::kBazooka;
  }
  ASSERT_TRUE(bListed);
  GamePad pad;
  // Weapon 0 is the bazooka. The entry count bounds the walk, so it ends after one pass even if
  // the bazooka is never highlighted.
  for (uint32_t i = 0; i < pPanel->GetEntryCount() && pPanel->GetEntry(pPanel->GetHighlight()) != 0; ++i) {
    pad.m_uPressed = TutorialWeaponsPanel::kMoveRight;
    pPanel->TakeInput(pad);
  }
  // The move is cleared before the shot, or the same input would also ask the highlight to move
  // on. Moving is read from the pressed buttons, choosing from the released ones.
  pad.m_uPressed = 0;
  pad.m_uReleased = TutorialWeaponsPanel::kShoot;
  pPanel->TakeInput(pad);
  // The panel closes and keeps the choice inside TakeInput, before the lesson has been stepped;
  // the step below starts the weapon lesson.
  EXPECT_FALSE(p->IsWeaponsPanelVisible());
  EXPECT_EQ(p->GetPanelChoice(), Tutorial1::kBazooka);
  Step();
  EXPECT_TRUE(p->IsAt(&Tutorial1::UpdateTaskBazooka_1));
  // The lesson's bit is set when the weapon is chosen, not when its targets have fallen.
  EXPECT_EQ(static_cast<Tutorial1*>(p)->GetLessonBits(), 1u);
  EXPECT_EQ(p->GetBmask() & BaseTutorial::kButtonShoot, 0);
}

// The panel order has no grenade (its golf ball takes the place): the
// lesson's panel lists it after the order's weapons, while it has rounds.
TEST_F(TutorialLessonsTest, FirstLessonsPanelListsTheGrenadeAfterThePanelOrder) {
  Tutorial1* p = StartLesson<Tutorial1>(FirstLessonSpots());
  ASSERT_NE(p, nullptr);
  FirstLessonToPanel();
  if (HasFatalFailure()) return;
  PressPanelButton();
  Step();
  ASSERT_TRUE(p->IsAt(&Tutorial1::UpdateTask3_3));
  TutorialWeaponsPanel* pPanel = p->GetWeaponsPanel();
  ASSERT_NE(pPanel, nullptr);
  Step();
  // Every weapon the panel order holds comes first, in its order; the
  // grenade after them.
  const uint32_t count = pPanel->GetEntryCount();
  // The count itself stands for "not found", since valid entries run from 0 to count - 1.
  uint32_t grenade = count;
  for (uint32_t i = 0; i < count; ++i)
    if (pPanel->GetEntry(i) == Tutorial1::kGrenade) grenade = i;
  ASSERT_LT(grenade, count) << "the grenade is listed";
  ASSERT_GT(grenade, 0u);
  // Each neighbouring pair must have rising indices in the panel order. The last weapon before the
  // grenade needs no check of its own against 0, as it has to exceed an index that is at least 0.
  for (uint32_t i = 1; i < grenade; ++i) {
    const int before = PanelHud::GetIndexOfWeapon((unsigned)pPanel->GetEntry(i - 1));
    EXPECT_GE(before, 0) << i;
    EXPECT_LT(before, PanelHud::GetIndexOfWeapon((unsigned)pPanel->GetEntry(i))) << i;
  }
  // Its lesson done, it leaves the open panel's list at once.
  BaseTutorial::SetAmmo(Tutorial1::kGrenade, 0);
  // One step is enough for the open panel to rebuild its list; it does not have to be closed and
  // opened again.
  Step();
  EXPECT_EQ(pPanel->GetEntryCount(), count - 1);
  for (uint32_t i = 0; i < pPanel->GetEntryCount(); ++i) EXPECT_NE(pPanel->GetEntry(i), Tutorial1::kGrenade);
}

TEST_F(TutorialLessonsTest, FirstLessonEndsAfterTheFifthWeaponLessonAndPaysOnce) {
  Tutorial1* p = StartLesson<Tutorial1>(FirstLessonSpots());
  ASSERT_NE(p, nullptr);
  // Current and completed are both 0, so this lesson is the next one due; that is what lets it pay
  // and unlock.
  UserProfileMan::SetCurrentTutorial(0);
  UserProfileMan::SetCompletedTutorials(0);
  // Credits are compared as a difference, so the test does not depend on what the profile starts
  // with.
  const uint32_t credits = UserProfileMan::GetCreditsAvailable();
  FirstLessonToPanel();
  if (HasFatalFailure()) return;
  PlayLesson(Tutorial1::kBazooka, &Tutorial1::UpdateTaskBazooka_9);
  EXPECT_TRUE(p->IsAt(&Tutorial1::UpdateTask3_2));
  EXPECT_EQ(BaseTutorial::GetAmmo(Tutorial1::kBazooka), 0) << "a lesson done cannot be chosen again";
  // The earlier mask 0x1BF8 with 0x0400 added, the bit that was open when the panel was first
  // asked for.
  EXPECT_EQ(p->GetBmask(), 0x1FF8);
  PlayLesson(Tutorial1::kShotgun, &Tutorial1::UpdateTaskShotgun_9);
  PlayLesson(Tutorial1::kGrenade, &Tutorial1::UpdateTaskGrenade_6);
  PlayLesson(Tutorial1::kDynamite, &Tutorial1::UpdateTaskDynamite_6);
  PlayLesson(Tutorial1::kAirStrike, &Tutorial1::UpdateTaskAirStrike_7);
  EXPECT_EQ(p->GetLessonBits(), Tutorial1::kAllLessons);
  EXPECT_TRUE(p->IsAt(&Tutorial1::UpdateOutro1)) << "the outro follows the fifth lesson";
  Step();
  EXPECT_EQ(BaseTutorial::GetAmmo(Tutorial1::kAirStrike), 255) << "no C7A after the fifth";
  EXPECT_EQ(TopAlert(), "TUTText.Tut1.D6");
  // The summary waits for the outro's pop-up to be answered, which RunTo does below.
  EXPECT_EQ(m_Screens.m_uSummaryPushes, 0u);
  ASSERT_TRUE(RunTo(&BaseTutorial::UpdateNull, 10));
  EXPECT_EQ(m_Screens.m_uSummaryPushes, 1u);
  EXPECT_EQ(UserProfileMan::GetCreditsAvailable() - credits, 20u);
  EXPECT_EQ(UserProfileMan::GetCompletedTutorials(), 1);
}

TEST_F(TutorialLessonsTest, SecondLessonRunsToItsEndLeavingNoAmmunition) {
  std::vector<TriggerSpot> spots;
  for (int32_t i = 0; i < 15; ++i) spots.push_back({150 + 20 * i, 40, 0, -1});
  Tutorial2* p = StartLesson<Tutorial2>(spots);
  ASSERT_NE(p, nullptr);
  // RunTo passes over states it is not asked for, but a state already left is not met again by
  // waiting, so the list also checks the order.
  for (auto s :
       {&Tutorial2::UpdateTask1_1, &Tutorial2::UpdateTask1_2, &Tutorial2::UpdateTask1_3, &Tutorial2::UpdateTask1_4,
        &Tutorial2::UpdateTask1_5, &Tutorial2::UpdateTask2_1, &Tutorial2::UpdateTask2_11, &Tutorial2::UpdateTask2_2,
        &Tutorial2::UpdateTask2_3, &Tutorial2::UpdateTask2_5})
    ASSERT_TRUE(RunTo(s, 1000));
  ASSERT_TRUE(RunTo(&Tutorial2::UpdateTask2_6, 4000));
  EXPECT_EQ(m_pCrates->GetLiveCount(Crate::kKindHealth), 3u);
  EXPECT_EQ(p->GetBmask() & BaseTutorial::kButtonShoot, 0);
  CollectCrates(Crate::kKindHealth);
  ASSERT_TRUE(RunTo(&Tutorial2::UpdateTask3_3, 2000));
  EXPECT_EQ(m_pCrates->GetLiveCount(Crate::kKindUtility), 1u);
  CollectCrates(Crate::kKindUtility);
  ASSERT_TRUE(RunTo(&Tutorial2::UpdateTask3_51, 2000));
  EXPECT_EQ(BaseTutorial::GetAmmo(Tutorial2::kRope), 255);
  EXPECT_EQ(BaseTutorial::GetAmmo(Tutorial2::kBazooka), 0);
  EXPECT_FALSE(g_bApplyRopeTweaks) << "off for the rope's demonstration";
  ASSERT_TRUE(RunTo(&Tutorial2::UpdateTask3_7, 2000));
  EXPECT_TRUE(g_bApplyRopeTweaks);
  ASSERT_TRUE(RunTo(&Tutorial2::UpdateTask4_3, 2000));
  // A utility other than the lesson's is undone and the panel shown again.
  p->PanelSelectionMade(Tutorial2::kJetPack);
  Step();
  EXPECT_TRUE(p->IsAt(&Tutorial2::UpdateTask4_3));
  EXPECT_TRUE(p->IsWeaponsPanelVisible());
  EXPECT_EQ(p->GetBmask(), 0x0878 | 0x180);
  p->PanelSelectionMade(Tutorial2::kRope);
  // The right utility is taken within a few steps, without another press of the panel button.
  ASSERT_TRUE(RunTo(&Tutorial2::UpdateTask4_5, 3));
  // The rope lesson waits for its crate, wherever the creature goes.
  ASSERT_EQ(m_pCrates->GetLiveCount(Crate::kKindUtility), 1u);
  Steps(30);
  EXPECT_TRUE(p->IsAt(&Tutorial2::UpdateTask4_5));
  CollectCrates(Crate::kKindUtility);
  // No step is needed in between: the steps CollectCrates runs while the crate goes have already
  // moved the lesson on.
  EXPECT_TRUE(p->IsAt(&Tutorial2::UpdateTask5_1));
  EXPECT_EQ(BaseTutorial::GetAmmo(Tutorial2::kParachute), 255);
  ASSERT_TRUE(RunTo(&Tutorial2::UpdateTask5_7, 4000));
  PressPanelButton();
  ASSERT_TRUE(RunTo(&Tutorial2::UpdateTask5_8, 3));
  p->PanelSelectionMade(Tutorial2::kParachute);
  ASSERT_TRUE(RunTo(&Tutorial2::UpdateTask5_9, 3));
  CollectCrates(Crate::kKindUtility);
  ASSERT_TRUE(RunTo(&Tutorial2::UpdateTask6_6, 4000));
  PressPanelButton();
  ASSERT_TRUE(RunTo(&Tutorial2::UpdateTask6_7, 3));
  p->PanelSelectionMade(Tutorial2::kJetPack);
  ASSERT_TRUE(RunTo(&Tutorial2::UpdateTask6_8, 3));
  CollectCrates(Crate::kKindUtility);
  ASSERT_TRUE(RunTo(&Tutorial2::UpdateTask7_8, 4000));
  EXPECT_EQ(BaseTutorial::GetAmmo(Tutorial2::kTeleport), 255);
  PressPanelButton();
  ASSERT_TRUE(RunTo(&Tutorial2::UpdateTask7_9, 3));
  p->PanelSelectionMade(Tutorial2::kTeleport);
  ASSERT_TRUE(RunTo(&Tutorial2::UpdateTask7_10, 3));
  Steps(20);
  EXPECT_TRUE(p->IsAt(&Tutorial2::UpdateTask7_10)) << "waits for the weapon crate";
  CollectCrates(Crate::kKindWeapon);
  EXPECT_TRUE(p->IsAt(&Tutorial2::UpdateOutro1));
  // The rounds are gone as soon as the outro begins, before its pop-ups are answered.
  for (int32_t w : {38, 0, 45, 40, 41}) EXPECT_EQ(BaseTutorial::GetAmmo(w), 0) << w;
  EXPECT_NE(BaseTutorial::c_uLastTutorialPlayed, 2u);
  ASSERT_TRUE(RunTo(&BaseTutorial::UpdateNull, 10));
  EXPECT_EQ(BaseTutorial::c_uLastTutorialPlayed, 2u);
}

TEST_F(TutorialLessonsTest, SecondLessonSwitchesTheRopeTweaksBackOnWhenItEndsEarly) {
  std::vector<TriggerSpot> spots;
  for (int32_t i = 0; i < 15; ++i) spots.push_back({150 + 20 * i, 40, 0, -1});
  ASSERT_NE(StartLesson<Tutorial2>(spots), nullptr);
  ASSERT_TRUE(RunTo(&Tutorial2::UpdateTask2_6, 4000));
  CollectCrates(Crate::kKindHealth);
  ASSERT_TRUE(RunTo(&Tutorial2::UpdateTask3_3, 2000));
  CollectCrates(Crate::kKindUtility);
  // This state lies between UpdateTask3_51, where the tweaks are off, and UpdateTask3_7, where
  // they are on again, so the match is ended while they are off.
  ASSERT_TRUE(RunTo(&Tutorial2::UpdateTask3_6, 2000));
  ASSERT_FALSE(g_bApplyRopeTweaks);
  // The flag is a global that outlives the match, so ending the lesson has to restore it. EndMatch
  // also clears the fixture's pointers, and the lesson must not be used after it.
  EndMatch();
  EXPECT_TRUE(g_bApplyRopeTweaks);
}

class ThirdLessonTest : public TutorialFixture {};

TEST_F(ThirdLessonTest, FourPagesShowBeforeTheGameAndThePauseMenuCountsAsAnAnswer) {
  // A plain BaseTutorial supplies the match, and Tutorial3 is added beside it. RunTo would ask the
  // plain one for its state, so this test goes on with Step and Answer alone.
  ASSERT_NE(StartLesson<BaseTutorial>({}), nullptr);
  Tutorial3* p = Add<Tutorial3>(m_pTaskMan->GetRootTask());
  ASSERT_EQ(Tutorial3::GetInstance(), p);
  EXPECT_EQ(BaseTutorial::c_uLastTutorialPlayed, 3u);
  TutorialsService& turn = TutorialsService::Instance();
  Step();
  EXPECT_EQ(TopAlert(), "TUTText.Tut3.D1") << "the first page shows on the first update";
  EXPECT_TRUE(turn.IsTutorialWaiting());
  // Any option but select leaves the page waiting.
  GenericScreen::SetOptionEx(2);
  // The page number counts the pages shown so far: it is 1 with the first page up and stays there
  // while the page is unanswered.
  Steps(3);
  EXPECT_EQ(p->GetPage(), 1u);
  Answer();
  Step();
  EXPECT_EQ(TopAlert(), "TUTText.Tut3.D2");
  Answer();
  Step();
  EXPECT_EQ(TopAlert(), "TUTText.Tut3.D3");
  Answer();
  Step();
  EXPECT_EQ(TopAlert(), "TUTText.Tut3.D4");
  EXPECT_TRUE(turn.IsTutorialWaiting());
  // The pause menu hides the last page: the pages end unanswered.
  TutorialsService::Instance().HideTutorialPopUps();
  // The alert is gone at once, without a step; the lesson finds that out on the steps below.
  EXPECT_EQ(TopAlert(), "");
  Steps(2);
  EXPECT_TRUE(p->IsDone());
  EXPECT_FALSE(turn.IsTutorialWaiting());
}

TEST_F(ThirdLessonTest, AWonThirdLessonPaysSixtyCreditsOnce) {
  BeginGameData();
  AddTeam(1);
  TaskObject* pRoot = StartTree(3);
  m_pData->SetSinglePlayerMode(6);
  Tutorial3* p = nullptr;
  vistest::Logged([&] { p = Add<Tutorial3>(pRoot); });
  ASSERT_NE(p, nullptr);
  // Payment needs the current index, counted from 0, to equal the number completed: 2 and 2 pays
  // 60, while 2 with 3 and 1 with 2 are lessons already done and pay nothing.
  struct Case {
    uint8_t current, completed;
    uint32_t paid;
  } cases[] = {{2, 2, 60}, {2, 3, 0}, {1, 2, 0}};
  for (const Case& c : cases) {
    UserProfileMan::SetCurrentTutorial(c.current);
    UserProfileMan::SetCompletedTutorials(c.completed);
    const uint32_t before = UserProfileMan::GetCreditsAvailable();
    TurnLogic::AwardSinglePlayerCredits();
    EXPECT_EQ(UserProfileMan::GetCreditsAvailable() - before, c.paid) << int(c.current) << " " << int(c.completed);
  }
  // The last case left current at 1 and completed at 2, so nothing is unlocked. With current set
  // to 2 the numbers match, and completed rises to 3.
  BaseTutorial::UnlockNext();
  EXPECT_EQ(UserProfileMan::GetCompletedTutorials(), 2) << "tutorial 3 after 2 completed is unlocked only in order";
  UserProfileMan::SetCurrentTutorial(2);
  BaseTutorial::UnlockNext();
  EXPECT_EQ(UserProfileMan::GetCompletedTutorials(), 3);
}

}  // namespace
