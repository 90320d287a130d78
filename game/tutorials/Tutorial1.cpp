/*
 * Runs the first lesson as a chain of small steps: each member function does its work or returns
 * to be called again, and SetStep stores which one the next logic step calls. Walking, looking and
 * zooming come first in a fixed order, then a weapon choice that loops until every lesson bit in
 * m_uLessonBits is set. Each weapon lesson takes the same route: targets drop, creature 1 is
 * swapped in and plays a recorded demonstration, new targets drop, and creature 0 is swapped back
 * for PlayerTurn. Steps pass state through the base class's prompt, button mask, trigger and
 * pop-up, so their order matters.
 */
#include "tutorials/Tutorial1.h"

#include "base/PlobsVAZUnit.h"
#include "battle/BattleObjectsService.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "creatures/Plob.h"
#include "golf/Round.h"
#include "golf/WeaponsService.h"
#include "hud/HudMan2.h"
#include "hud/HudService.h"
#include "input/GameInputService.h"

ZYM_DEFINE_CLASS_FULL(Tutorial1, XEntityClass, BaseTutorial, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6A1C0F32, 0x52B4,
                      0x4E0D, 0x9A27, 0x3C51E8D40B17);
ZYM_INTERFACE_MAP(Tutorial1, ZYM_INTERFACE(IXSerializable));

namespace {
// A practice target.
constexpr uint32_t kTarget = 1;
// Trigger 11: creature 0's firing position; 12: creature 1's for the
// shotgun and dynamite.
constexpr uint32_t kFiringPoint = 11;
constexpr uint32_t kFarFiringPoint = 12;
}  // namespace

// Camera and replay service are both optional here; without them the zoom or the replay file is
// skipped and the chain still starts at UpdateIntro1.
Tutorial1::Tutorial1() {
  if (Camera* pCamera = TheCamera()) pCamera->SetZoomLevelIndex(0);
  if (GameInputService* pReplay = GameInputService::Replays())
    pReplay->LoadReplayFile(kReplayFile, "./Replays/Tut1", kReplaySegments);
  SetStep(&Tutorial1::UpdateIntro1);
  c_uLastTutorialPlayed = 1;
}

Tutorial1::~Tutorial1() = default;

// ---- Walking, looking and zooming ------------------------------------------------

void Tutorial1::UpdateIntro1() {
  ShowPopUp("TUTText.Tut1.D0");
  // The restore point is set before any movement is allowed and then follows the player's
  // progress: trigger 0 here, trigger 1 once it is reached, and the firing point after the walk.
  SetPlobRestorePos(0);
  SetStep(&Tutorial1::UpdateIntro2);
}

// A pop-up is opened by one step and awaited by the next. ShowPopUp therefore runs once, while
// PopupSelected is asked on every logic step until it returns true.
void Tutorial1::UpdateIntro2() {
  TrackPlob(1, true);
  if (!PopupSelected()) return;
  StartReplay(0, kDemoPlayer, false);
  SetStep(&Tutorial1::UpdateTask1_1);
}

void Tutorial1::UpdateTask1_1() {
  TrackPlob(1, true);
  if (WaitReplay()) SetStep(&Tutorial1::UpdateTask1_2);
}

void Tutorial1::UpdateTask1_2() {
  ShowPopUp("TUTText.Tut1.D1");
  SetStep(&Tutorial1::UpdateTask1_3);
}

void Tutorial1::UpdateTask1_3() {
  TrackPlob(0, true);
  if (PopupSelected()) SetStep(&Tutorial1::UpdateTask1_4);
}

void Tutorial1::UpdateTask1_4() {
  SetPrompt("TUTText.Tut1.C1");
  TrackPlob(0, true);
  SetTrigger(0);
  // SetBmask adds the zoom buttons, so 0x1050 becomes 0x11D0. This mask stays in force through the
  // looking and zooming tasks, until UpdateTask3_1 replaces it.
  SetBmask(kMaskWalk);
  SetStep(&Tutorial1::UpdateTask1_5);
}

void Tutorial1::UpdateTask1_5() {
  if (!HasReachedTrigger()) return;
  SetPrompt("TUTText.Tut1.C2");
  SetTrigger(1);
  SetStep(&Tutorial1::UpdateTask1_6);
}

void Tutorial1::UpdateTask1_6() {
  if (!HasReachedTrigger()) return;
  SetPrompt("TUTText.Tut1.C3");
  // From here a drowned creature 0 comes back at the trigger it has just reached, not at the start
  // of the walk.
  SetPlobRestorePos(1);
  SetTrigger(2);
  SetStep(&Tutorial1::UpdateTask1_7);
}

void Tutorial1::UpdateTask1_7() {
  if (HasReachedTrigger()) SetStep(&Tutorial1::UpdateTask1_8);
}

// JustThisPlob spreads its work over several calls, so everything below the check waits for it to
// finish and then runs once. The -1 passes no weapon, as the weapon lessons have not begun.
void Tutorial1::UpdateTask1_8() {
  if (!JustThisPlob(0, -1)) return;
  SetPlobRestorePos(kFiringPoint);
  SetTrigger(-1);
  ShowPopUp("TUTText.Tut1.D2");
  SetPrompt("");
  SetStep(&Tutorial1::UpdateTask1_9);
}

void Tutorial1::UpdateTask1_9() {
  TrackPlob(0, true);
  if (!PopupSelected()) return;
  ShowPopUp("TUTText.Tut1.D3");
  SetStep(&Tutorial1::UpdateTask2_1);
}

void Tutorial1::UpdateTask2_1() {
  if (!PopupSelected()) return;
  SetPrompt("TUTText.Tut1.C4");
  // The axis mask starts at 0, so this is the point from which the look axes get through. The
  // offset stored next is the reference that UpdateTask2_2 measures the player's look against.
  SetAmask(0xffff);
  if (Camera* pCamera = TheCamera()) m_vSavedLook = pCamera->m_vOffset;
  SetStep(&Tutorial1::UpdateTask2_2);
}

void Tutorial1::UpdateTask2_2() {
  Camera* pCamera = TheCamera();
  if (!pCamera) return;
  const float dx = m_vSavedLook.x - pCamera->m_vOffset.x;
  const float dy = m_vSavedLook.y - pCamera->m_vOffset.y;
  // Compares squared distance, which saves a square root: the look must move about 2.24 units in x
  // and y together. A move of (1, 1) gives 2 and keeps waiting; (2, 1) gives 5 and passes. The z
  // offset is not counted.
  if (dx * dx + dy * dy < 5.0f) return;
  SetPrompt("TUTText.Tut1.C5");
  // Puts the zoom back to level 0, so the player has to zoom to level 2 for the next step and then
  // return to 0 for the one after, whatever was pressed earlier.
  pCamera->SetZoomLevelIndex(0);
  SetStep(&Tutorial1::UpdateTask2_3);
}

void Tutorial1::UpdateTask2_3() {
  Camera* pCamera = TheCamera();
  if (!pCamera || pCamera->m_uZoomLevel != 2) return;
  SetPrompt("TUTText.Tut1.C6");
  SetStep(&Tutorial1::UpdateTask2_4);
}

void Tutorial1::UpdateTask2_4() {
  Camera* pCamera = TheCamera();
  if (!pCamera || pCamera->m_uZoomLevel != 0) return;
  SetPrompt("");
  ShowPopUp("TUTText.Tut1.D4");
  SetStep(&Tutorial1::UpdateTask2_5);
}

void Tutorial1::UpdateTask2_5() {
  if (!PopupSelected()) return;
  ShowPopUp("TUTText.Tut1.D5");
  // Cleared once, before the first choice. The loop through UpdateTask3_2 must not pass here
  // again, or finished lessons would be forgotten.
  m_uLessonBits = 0;
  SetStep(&Tutorial1::UpdateTask3_1);
}

void Tutorial1::UpdateTask3_1() {
  if (!PopupSelected()) return;
  SetPrompt("TUTText.Tut1.C7");
  SetBmask(kMaskPanel);
  HudService::Instance().EnableHudComponent(HudMan2::kComponent_TrackerArrows, true);
  SetStep(&Tutorial1::UpdateTask3_2);
}

// ---- Choosing a lesson ----------------------------------------------------------------

void Tutorial1::UpdateTask3_2() {
  // This step is entered both from the introduction and after each finished lesson, so it must not
  // assume a particular mask: the first way in leaves kMaskPanel, PlayerTurn leaves kMaskAll.
  TrackPlob(0, false);
  UpdateWeaponsPanel(kBazooka);
  if (!IsWeaponsPanelVisible()) return;
  // A round from the previous turn may still be live when the panel opens. The panel is then
  // closed again and the step stays current, so no new lesson starts over a running shot.
  if (WeaponsService::Instance().GetCurrentActiveRound()) {
    ShowWeaponsPanel(false);
    return;
  }
  // With the zoom buttons the mask becomes 0x09F8: fire and the moves work the panel, while the
  // panel button 0x400 is held back.
  SetBmask(kMaskPanelOpen);
  SetPrompt("TUTText.Tut1.C8");
  SetStep(&Tutorial1::UpdateTask3_3);
}

// Runs its choice only after the panel has closed, then looks up the chosen weapon. No choice, a
// weapon outside the table or one without ammunition falls through to the end and reopens the
// panel.
void Tutorial1::UpdateTask3_3() {
  if (IsWeaponsPanelVisible()) return;
  struct Lesson {
    int32_t m_iWeapon;
    uint32_t m_uBit;
    Step m_pFirst;
  };
  // Each row ties a weapon to its own bit and first step; the five bits together make 0x1F. A new
  // lesson needs an unused bit and a matching kAllLessons. The casts to the base class's step type
  // are valid because the steps are called on a Tutorial1 object.
  const Lesson lessons[] = {
      {kBazooka, 0x01, static_cast<Step>(&Tutorial1::UpdateTaskBazooka_1)},
      {kGrenade, 0x02, static_cast<Step>(&Tutorial1::UpdateTaskGrenade_1)},
      {kShotgun, 0x04, static_cast<Step>(&Tutorial1::UpdateTaskShotgun_1)},
      {kDynamite, 0x08, static_cast<Step>(&Tutorial1::UpdateTaskDynamite_1)},
      {kAirStrike, 0x10, static_cast<Step>(&Tutorial1::UpdateTaskAirStrike_1)},
  };
  const int32_t choice = GetPanelChoice();
  for (const Lesson& lesson : lessons) {
    // PlayerTurn sets a finished weapon's ammunition to 0, so this test also stops a lesson from
    // being taken twice.
    if (choice != lesson.m_iWeapon || GetAmmo(lesson.m_iWeapon) == 0) continue;
    SetPrompt("TUTText.Tut1.C10");
    m_pStep = lesson.m_pFirst;
    // The bit is set when the lesson starts, not when it ends, so PlayerTurn of the last lesson
    // already sees the full set.
    m_uLessonBits |= lesson.m_uBit;
    DisableBmask(kButtonShoot);
    // The other lessons call SetBmask(0) themselves after their first drop. The air strike's first
    // step does not, so its buttons are shut off here, leaving zoom only.
    if (lesson.m_iWeapon == kAirStrike) SetBmask(0);
    return;
  }
  SetPrompt("TUTText.Tut1.C7");
  SetBmask(kMaskPanel);
  SetStep(&Tutorial1::UpdateTask3_2);
  SelectWeapon(-1);
  ShowWeaponsPanel(true);
}

// ---- The player's turn --------------------------------------------------------------

void Tutorial1::PlayerTurn(int32_t weapon, const char* pHint) {
  TrackPlob(0, false);
  if (GetPromptTime() > 3000) SetPrompt(pHint);
  // While the target cursor is up the player is still aiming, so neither the targets nor a retry
  // are considered yet.
  if (weapon == kAirStrike && BattleObjectsService::Instance().IsTargetCursorActive()) return;
  WeaponsService* pWeapons = WeaponsService::Running();
  if (pWeapons && pWeapons->GetNumActiveWeaponTargets() != 0) {
    // An air strike is launched from the cursor, so a strike that leaves targets standing needs
    // targeting started again once everything has settled. The other weapons just wait for the
    // next shot.
    if (weapon == kAirStrike && IsActivityOver()) StartTargeting();
    return;
  }
  if (m_uLessonBits == kAllLessons) {
    SetStep(&Tutorial1::UpdateOutro1);
    return;
  }
  SetBmask(kMaskAll);
  SetPrompt("TUTText.Tut1.C7A");
  SetAmmo(weapon, 0);
  SetStep(&Tutorial1::UpdateTask3_2);
}

// Returns false until the swap to creature 0 is complete, and callers repeat it each logic step.
// Only then does the player get control, with kMaskPlay: 0x1BF8 lacks the panel button 0x400, so
// the lesson's weapon cannot be changed from the panel.
bool Tutorial1::SwapBack(int32_t weapon) {
  if (!JustThisPlob(0, weapon)) return false;
  TrackPlob(0, false);
  SelectWeapon(weapon);
  SetBmask(kMaskPlay);
  SetPrompt("TUTText.Tut1.C14");
  return true;
}

// ---- Bazooka ----------------------------------------------------------------------------

void Tutorial1::UpdateTaskBazooka_1() {
  // DropAt returns false until the drop is done and is called again each step. Every drop has a
  // step of its own, since a second one in the same function would make the finished first drop
  // start over.
  if (!DropAt(kTarget, 0, 3)) return;
  SetBmask(0);
  // The trigger comes first and the creature second: creature 1 goes to trigger 11.
  PositionPlob(kFiringPoint, 1);
  SetStep(&Tutorial1::UpdateTaskBazooka_1_1);
}

void Tutorial1::UpdateTaskBazooka_1_1() {
  if (JustThisPlob(1, kBazooka)) SetStep(&Tutorial1::UpdateTaskBazooka_2);
}

void Tutorial1::UpdateTaskBazooka_2() {
  TrackPlob(1, true);
  HudService::Instance().EnableHudComponent(HudMan2::kComponent_Wind, true);
  // The wind is set before replay segment 1 and changed to 0 before segment 2, so the two
  // demonstrations are flown in different conditions. The 0 then stays for the player's own turn.
  SetWindSpeed(-0.5f);
  SetPrompt("TUTText.Tut1.C11");
  SetStep(&Tutorial1::UpdateTaskBazooka_3);
}

void Tutorial1::UpdateTaskBazooka_3() {
  if (GetPromptTime() < 5000) return;
  SetPrompt("TUTText.Tut1.C12");
  StartReplay(1, kDemoPlayer, false);
  SetStep(&Tutorial1::UpdateTaskBazooka_4);
}

void Tutorial1::UpdateTaskBazooka_4() {
  TrackPlob(1, true);
  if (!WaitReplay()) return;
  SetPrompt("TUTText.Tut1.C13");
  SetWindSpeed(0.0f);
  StartReplay(2, kDemoPlayer, false);
  SetStep(&Tutorial1::UpdateTaskBazooka_5);
}

void Tutorial1::UpdateTaskBazooka_5() {
  TrackPlob(1, true);
  if (WaitReplay()) SetStep(&Tutorial1::UpdateTaskBazooka_6);
}

void Tutorial1::UpdateTaskBazooka_6() {
  if (DropAt(kTarget, 0, 3)) SetStep(&Tutorial1::UpdateTaskBazooka_7);
}

// The player's turn uses the targets at triggers 3 and 4. Creature 0 is placed before SwapBack
// brings it in.
void Tutorial1::UpdateTaskBazooka_7() {
  if (!DropAt(kTarget, 0, 4)) return;
  PositionPlob(kFiringPoint, 0);
  SetStep(&Tutorial1::UpdateTaskBazooka_8);
}

void Tutorial1::UpdateTaskBazooka_8() {
  if (SwapBack(kBazooka)) SetStep(&Tutorial1::UpdateTaskBazooka_9);
}

void Tutorial1::UpdateTaskBazooka_9() { PlayerTurn(kBazooka, "TUTText.Tut1.C15"); }

// ---- Grenade ----------------------------------------------------------------------------

void Tutorial1::UpdateTaskGrenade_1() {
  if (!DropAt(kTarget, 0, 5)) return;
  SetBmask(0);
  PositionPlob(kFiringPoint, 1);
  SetStep(&Tutorial1::UpdateTaskGrenade_1_1);
}

void Tutorial1::UpdateTaskGrenade_1_1() {
  if (!JustThisPlob(1, kGrenade)) return;
  TrackPlob(1, true);
  SelectWeapon(kGrenade);
  // Creature, camera and weapon are ready before the recording starts. The button mask of 0 does
  // not hold the demonstration back, because MaskInput leaves the pad untouched while a replay
  // plays.
  StartReplay(3, kDemoPlayer, false);
  SetPrompt("");
  SetStep(&Tutorial1::UpdateTaskGrenade_2);
}

void Tutorial1::UpdateTaskGrenade_2() {
  TrackPlob(1, true);
  if (WaitReplay()) SetStep(&Tutorial1::UpdateTaskGrenade_3);
}

void Tutorial1::UpdateTaskGrenade_3() {
  if (DropAt(kTarget, 0, 5)) SetStep(&Tutorial1::UpdateTaskGrenade_4);
}

void Tutorial1::UpdateTaskGrenade_4() {
  if (!DropAt(kTarget, 0, 6)) return;
  PositionPlob(kFiringPoint, 0);
  SetStep(&Tutorial1::UpdateTaskGrenade_5);
}

void Tutorial1::UpdateTaskGrenade_5() {
  if (SwapBack(kGrenade)) SetStep(&Tutorial1::UpdateTaskGrenade_6);
}

void Tutorial1::UpdateTaskGrenade_6() { PlayerTurn(kGrenade, "TUTText.Tut1.C16"); }

// ---- Shotgun ----------------------------------------------------------------------------

void Tutorial1::UpdateTaskShotgun_1() {
  if (DropAt(kTarget, 0, 3)) SetStep(&Tutorial1::UpdateTaskShotgun_2);
}

void Tutorial1::UpdateTaskShotgun_2() {
  if (!DropAt(kTarget, 0, 7)) return;
  SetBmask(0);
  PositionPlob(kFarFiringPoint, 1);
  SetStep(&Tutorial1::UpdateTaskShotgun_2_1);
}

void Tutorial1::UpdateTaskShotgun_2_1() {
  if (!JustThisPlob(1, kShotgun)) return;
  TrackPlob(1, true);
  SelectWeapon(kShotgun);
  StartReplay(4, kDemoPlayer, false);
  SetPrompt("");
  SetStep(&Tutorial1::UpdateTaskShotgun_3);
}

void Tutorial1::UpdateTaskShotgun_3() {
  TrackPlob(1, true);
  if (WaitReplay()) SetStep(&Tutorial1::UpdateTaskShotgun_4);
}

// The demonstration's two spots, triggers 3 and 7, are filled again, then 4 and 8 are added, so
// the player faces a larger set than the demonstration did.
void Tutorial1::UpdateTaskShotgun_4() {
  if (DropAt(kTarget, 0, 3)) SetStep(&Tutorial1::UpdateTaskShotgun_5);
}

void Tutorial1::UpdateTaskShotgun_5() {
  if (DropAt(kTarget, 0, 7)) SetStep(&Tutorial1::UpdateTaskShotgun_6);
}

void Tutorial1::UpdateTaskShotgun_6() {
  if (DropAt(kTarget, 0, 4)) SetStep(&Tutorial1::UpdateTaskShotgun_7);
}

void Tutorial1::UpdateTaskShotgun_7() {
  if (!DropAt(kTarget, 0, 8)) return;
  PositionPlob(kFiringPoint, 0);
  SetPrompt("");
  SetStep(&Tutorial1::UpdateTaskShotgun_8);
}

void Tutorial1::UpdateTaskShotgun_8() {
  if (SwapBack(kShotgun)) SetStep(&Tutorial1::UpdateTaskShotgun_9);
}

void Tutorial1::UpdateTaskShotgun_9() { PlayerTurn(kShotgun, "TUTText.Tut1.C17"); }

// ---- Dynamite ---------------------------------------------------------------------------

void Tutorial1::UpdateTaskDynamite_1() {
  if (!DropAt(kTarget, 0, 9)) return;
  SetBmask(0);
  PositionPlob(kFarFiringPoint, 1);
  SetStep(&Tutorial1::UpdateTaskDynamite_1_1);
}

void Tutorial1::UpdateTaskDynamite_1_1() {
  if (!JustThisPlob(1, kDynamite)) return;
  TrackPlob(1, true);
  SelectWeapon(kDynamite);
  StartReplay(5, kDemoPlayer, false);
  SetStep(&Tutorial1::UpdateTaskDynamite_2);
}

void Tutorial1::UpdateTaskDynamite_2() {
  TrackPlob(1, true);
  if (WaitReplay()) SetStep(&Tutorial1::UpdateTaskDynamite_3);
}

void Tutorial1::UpdateTaskDynamite_3() {
  if (DropAt(kTarget, 0, 9)) SetStep(&Tutorial1::UpdateTaskDynamite_4);
}

void Tutorial1::UpdateTaskDynamite_4() {
  if (!DropAt(kTarget, 0, 10)) return;
  PositionPlob(kFiringPoint, 0);
  SetPrompt("");
  SetStep(&Tutorial1::UpdateTaskDynamite_5);
}

void Tutorial1::UpdateTaskDynamite_5() {
  if (SwapBack(kDynamite)) SetStep(&Tutorial1::UpdateTaskDynamite_6);
}

void Tutorial1::UpdateTaskDynamite_6() { PlayerTurn(kDynamite, "TUTText.Tut1.C18"); }

// ---- Air strike -------------------------------------------------------------------------

void Tutorial1::UpdateTaskAirStrike_1() {
  if (!DropAt(kTarget, 0, 5)) return;
  PositionPlob(kFiringPoint, 1);
  SetStep(&Tutorial1::UpdateTaskAirStrike_2);
}

void Tutorial1::UpdateTaskAirStrike_2() {
  if (!JustThisPlob(1, kAirStrike)) return;
  SetPrompt("");
  TrackPlob(1, true);
  SelectWeapon(kAirStrike);
  StartTargeting();
  // Starts the cursor from creature 1's position, after StartTargeting and before the replay, so
  // the recorded cursor movement begins from a known place.
  if (Plob* p1 = GetPlob(1)) BattleObjectsService::Instance().SetTargetCursorPosition(p1->GetPosition());
  StartReplay(6, kDemoPlayer, false);
  SetStep(&Tutorial1::UpdateTaskAirStrike_3);
}

void Tutorial1::UpdateTaskAirStrike_3() {
  // Checked on every step of the replay: whenever the direction reads 1 it is toggled, which keeps
  // the demonstration strike on the other direction.
  if (WeaponsService* pWeapons = WeaponsService::Running())
    if (pWeapons->GetStrikeDirection() == 1) pWeapons->ToggleStrikeDirection();
  if (WaitReplay()) SetStep(&Tutorial1::UpdateTaskAirStrike_4);
}

void Tutorial1::UpdateTaskAirStrike_4() {
  if (DropAt(kTarget, 0, 5)) SetStep(&Tutorial1::UpdateTaskAirStrike_5);
}

void Tutorial1::UpdateTaskAirStrike_5() {
  if (!DropAt(kTarget, 0, 6)) return;
  PositionPlob(kFiringPoint, 0);
  SetPrompt("");
  SetStep(&Tutorial1::UpdateTaskAirStrike_6);
}

void Tutorial1::UpdateTaskAirStrike_6() {
  if (!SwapBack(kAirStrike)) return;
  // Targeting starts after SwapBack has selected the air strike and before PlayerTurn takes over,
  // which relies on the active cursor to know that the player is aiming.
  StartTargeting();
  SetStep(&Tutorial1::UpdateTaskAirStrike_7);
}

void Tutorial1::UpdateTaskAirStrike_7() { PlayerTurn(kAirStrike, "TUTText.Tut1.C19"); }

// ---- Ending -----------------------------------------------------------------------------

void Tutorial1::UpdateOutro1() {
  SetPrompt("");
  ShowPopUp("TUTText.Tut1.D6");
  SetStep(&Tutorial1::UpdateOutro2);
}

void Tutorial1::UpdateOutro2() {
  TrackPlob(1, true);
  if (!PopupSelected()) return;
  ShowPopUp("TUTText.Tut1.D7");
  SetStep(&Tutorial1::UpdateOutro3);
}

void Tutorial1::UpdateOutro3() {
  TrackPlob(0, true);
  if (!PopupSelected()) return;
  // The empty step is stored first, so completion is not triggered again from here and any step
  // that TutorialCompleted sets is not overwritten.
  SetStep(&BaseTutorial::UpdateNull);
  TutorialCompleted();
}
