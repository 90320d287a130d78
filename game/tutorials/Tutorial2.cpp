/*
 * Drives the lesson as a chain of small steps: the installed step is polled, returns while its
 * condition does not hold, and then installs its successor with SetStep. The utility parts share
 * one shape: a pop-up, a replay by creature 1, a dropped crate, then creature 0's turn, which ends
 * when the live count of that crate kind reaches zero. Order matters, because the ammunition,
 * button mask, weapon choice and rope flag set in one step carry over into later ones. Replay
 * segments 0 to 5 are used in ascending order.
 */
#include "tutorials/Tutorial2.h"

#include "base/PlobsVAZUnit.h"
#include "battle/NinjaRope.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "course/HazardsService.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "golf/WeaponsService.h"
#include "hud/HudMan2.h"
#include "hud/HudService.h"
#include "input/GameInputService.h"

ZYM_DEFINE_CLASS_FULL(Tutorial2, XEntityClass, BaseTutorial, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6A1C0F33, 0x52B4,
                      0x4E0D, 0x9A27, 0x3C51E8D40B18);
ZYM_INTERFACE_MAP(Tutorial2, ZYM_INTERFACE(IXSerializable));

namespace {
// These are the first argument of DropAt. The crate kinds below are its second argument and also
// the key for LiveCrates, so a step that waits for a crate must count the same kind that was
// dropped.
constexpr uint32_t kCrate = 0, kMine = 2;
constexpr uint32_t kWeaponCrate = 0, kUtilityCrate = 1, kHealthCrate = 2;

// A count of zero ends a collecting step, so the crate has to be dropped before that step is
// installed; otherwise the step would finish on its first update. The count does not tell who
// removed the crate.
uint32_t LiveCrates(uint32_t kind) { return HazardsService::Instance().GetLiveCrateCount(kind); }
}  // namespace

// The replay file is requested before the first step is installed, since later steps start its
// segments by number. Without a camera or a replay service that part is skipped and the lesson
// still starts.
Tutorial2::Tutorial2() {
  if (Camera* pCamera = TheCamera()) pCamera->SetZoomLevelIndex(0);
  if (GameInputService* pReplay = GameInputService::Replays())
    pReplay->LoadReplayFile(kReplayFile, "./Replays/Tut2", kReplaySegments);
  SetStep(&Tutorial2::UpdateIntro1);
}

// The flag is global and outlives the lesson. If the lesson is destroyed between UpdateTask3_5 and
// UpdateTask3_6, this is what turns the tweaks back on.
Tutorial2::~Tutorial2() { g_bApplyRopeTweaks = true; }

// AmmunitionFor(kRope) gives weapon 38 its 255 rounds and sets 0, 45, 40 and 41 to zero. An id
// outside the list would empty all five; kProd is not listed, so its store is left alone.
void Tutorial2::AmmunitionFor(int32_t weapon) {
  for (int32_t w : {kRope, kBazooka, kParachute, kJetPack, kTeleport}) SetAmmo(w, w == weapon ? 255 : 0);
}

// An alternate of -1 means none, so calling this on every update does nothing until a switch
// happens. The weapon is taken from both the creature and the weapons service before -1 is
// reported back.
void Tutorial2::DropAlternate(uint32_t plob) {
  if (GetAlternateWeapon() == -1) return;
  if (Plob* p = GetPlob(plob)) p->SetWeapon(Plob::kNone);
  if (WeaponsService* pWeapons = WeaponsService::Running()) pWeapons->DeselectWeapon();
  AlternateWeaponSelected(-1);
}

// The old choice is replaced by -1 before the panel shows again, because the calling steps judge
// the choice by GetPanelChoice and must not meet the rejected weapon a second time.
void Tutorial2::ReopenPanel() {
  PanelSelectionMade(-1);
  SelectWeapon(-1);
  ShowWeaponsPanel(true);
}

// ---- Damage, mines and crates ------------------------------------------------------

void Tutorial2::UpdateIntro1() {
  HudService& hud = HudService::Instance();
  hud.EnableHudComponent(HudMan2::kComponent_Wind, true);
  hud.EnableHudComponent(HudMan2::kComponent_TrackerArrows, true);
  hud.EnableHudComponent(HudMan2::kComponent_Unused5, true);
  SetPlobRestorePos(11);
  TrackPlob(1, true);
  ShowPopUp("TUTText.Tut2.D2");
  SetStep(&Tutorial2::UpdateIntro3);
}

void Tutorial2::UpdateIntro3() {
  if (!PopupSelected()) return;
  TrackPlob(1, true);
  SelectWeapon(kProd);
  StartReplay(0, kDemoPlayer, false);
  SetPrompt("");
  SetStep(&Tutorial2::UpdateTask1_1);
}

void Tutorial2::UpdateTask1_1() {
  if (!WaitReplay()) return;
  SetPrompt("TUTText.Tut2.C1");
  // One point of damage is booked here and put into effect by ApplyPendingDamage below; the next
  // step then waits for the activity to end.
  if (Plob* p0 = GetPlob(0)) p0->AddPendingDamage(1, false, false);
  if (CreaturesService* pMan = CreaturesService::Running()) pMan->ApplyPendingDamage();
  SetStep(&Tutorial2::UpdateTask1_2);
}

void Tutorial2::UpdateTask1_2() {
  if (!IsActivityOver()) return;
  SetPrompt("TUTText.Tut2.C2");
  SetStep(&Tutorial2::UpdateTask1_3);
}

void Tutorial2::UpdateTask1_3() {
  // DropAt is polled: it is called again on each update until it returns true, and the step
  // changes only then.
  if (DropAt(kMine, 0, 0)) SetStep(&Tutorial2::UpdateTask1_4);
}

void Tutorial2::UpdateTask1_4() {
  // Both conditions are needed: more than 6000 ms of prompt time and no activity left. The prompt
  // is the one set in UpdateTask1_2, so the mine's drop falls within that time.
  if (GetPromptTime() <= 6000 || !IsActivityOver()) return;
  SetPrompt("TUTText.Tut2.C3");
  TrackPlob(1, true);
  SelectWeapon(kBazooka);
  StartReplay(1, kDemoPlayer, false);
  SetStep(&Tutorial2::UpdateTask1_5);
}

void Tutorial2::UpdateTask1_5() {
  TrackPlob(1, false);
  if (!WaitReplay()) return;
  // Damage still pending from the replayed shot is applied after the replay has ended, and
  // UpdateTask2_1 lets it settle before attention moves to creature 0.
  if (CreaturesService* pMan = CreaturesService::Running()) pMan->ApplyPendingDamage();
  SetPrompt("");
  SetStep(&Tutorial2::UpdateTask2_1);
}

void Tutorial2::UpdateTask2_1() {
  if (!IsActivityOver()) return;
  TrackPlob(0, false);
  SetStep(&Tutorial2::UpdateTask2_11);
}

void Tutorial2::UpdateTask2_11() {
  TrackPlob(0, false);
  if (!JustThisPlob(0, -1)) return;
  ShowPopUp("TUTText.Tut2.D3");
  SetStep(&Tutorial2::UpdateTask2_2);
}

void Tutorial2::UpdateTask2_2() {
  if (!PopupSelected()) return;
  SetPrompt("TUTText.Tut2.C4");
  SetStep(&Tutorial2::UpdateTask2_3);
}

void Tutorial2::UpdateTask2_3() {
  if (DropAt(kCrate, kHealthCrate, 1)) SetStep(&Tutorial2::UpdateTask2_4);
}

void Tutorial2::UpdateTask2_4() {
  if (DropAt(kCrate, kHealthCrate, 2)) SetStep(&Tutorial2::UpdateTask2_5);
}

void Tutorial2::UpdateTask2_5() {
  // Counting starts in UpdateTask2_6, after the third health crate. If it began after the first
  // drop, picking up that single crate would already bring the count to zero and end the exercise.
  if (!DropAt(kCrate, kHealthCrate, 3)) return;
  SetBmask(kMaskPlay);
  // This follows SetBmask because it takes the shoot button out of the mask just set. The steps
  // set the mask next in UpdateTask3_4.
  DisableBmask(kButtonShoot);
  TrackPlob(0, true);
  SetStep(&Tutorial2::UpdateTask2_6);
}

void Tutorial2::UpdateTask2_6() {
  TrackPlob(0, false);
  if (LiveCrates(kHealthCrate) != 0) return;
  ShowPopUp("TUTText.Tut2.D4");
  SetPlobRestorePos(12);
  SetStep(&Tutorial2::UpdateTask3_1);
}

void Tutorial2::UpdateTask3_1() {
  if (PopupSelected()) SetStep(&Tutorial2::UpdateTask3_2);
}

void Tutorial2::UpdateTask3_2() {
  if (!DropAt(kCrate, kUtilityCrate, 4)) return;
  SetPrompt("TUTText.Tut2.C5");
  SetStep(&Tutorial2::UpdateTask3_3);
}

void Tutorial2::UpdateTask3_3() {
  TrackPlob(0, false);
  if (LiveCrates(kUtilityCrate) != 0) return;
  ShowPopUp("TUTText.Tut2.D6");
  // The rope's store is filled ahead of the demonstration and kept for the player's turn, until
  // UpdateTask4_5 hands over to the parachute.
  AmmunitionFor(kRope);
  SetStep(&Tutorial2::UpdateTask3_4);
}

// ---- Rope ------------------------------------------------------------------------------

void Tutorial2::UpdateTask3_4() {
  if (!PopupSelected()) return;
  PositionPlob(9, 1);
  SetBmask(0);
  SetStep(&Tutorial2::UpdateTask3_5);
}

void Tutorial2::UpdateTask3_5() {
  if (!JustThisPlob(1, kRope)) return;
  SetPrompt("");
  // The tweaks go off before the rope is selected and the replay starts, so the whole
  // demonstration runs without them. UpdateTask3_6 is the matching switch back on; keep the two
  // paired.
  g_bApplyRopeTweaks = false;
  TrackPlob(1, true);
  SelectWeapon(kRope);
  SetStep(&Tutorial2::UpdateTask3_51);
}

void Tutorial2::UpdateTask3_51() {
  TrackPlob(1, true);
  // Creature 1 is tracked for more than 3000 ms, counted from the empty prompt of UpdateTask3_5,
  // before the play mask is set and the replay begins.
  if (GetPromptTime() <= 3000) return;
  SetBmask(kMaskPlay);
  StartReplay(2, kDemoPlayer, false);
  SetStep(&Tutorial2::UpdateTask3_6);
}

void Tutorial2::UpdateTask3_6() {
  TrackPlob(1, true);
  if (!WaitReplay()) return;
  SetBmask(0);
  g_bApplyRopeTweaks = true;
  SetStep(&Tutorial2::UpdateTask3_7);
}

void Tutorial2::UpdateTask3_7() {
  if (!DropAt(kCrate, kUtilityCrate, 5)) return;
  ShowPopUp("TUTText.Tut2.D7");
  SetStep(&Tutorial2::UpdateTask4_1);
}

void Tutorial2::UpdateTask4_1() {
  if (!PopupSelected()) return;
  SetBmask(kMaskPlay);
  SetStep(&Tutorial2::UpdateTask4_2);
}

void Tutorial2::UpdateTask4_2() {
  if (!JustThisPlob(0, -1)) return;
  SetPrompt("TUTText.Tut2.C6");
  SetStep(&Tutorial2::UpdateTask4_3);
}

void Tutorial2::UpdateTask4_3() {
  TrackPlob(0, false);
  UpdateWeaponsPanel(kRope);
  // A choice of -1 means nothing is chosen yet. With 40 chosen the panel is reopened and the step
  // stays; with 38 the reopening is skipped and the last line moves on. The choice is read afresh
  // there because ReopenPanel has changed it.
  const int32_t choice = GetPanelChoice();
  if (choice != -1 && choice != kRope) ReopenPanel();
  if (IsWeaponsPanelVisible()) SetBmask(kMaskPanelOpen);
  if (GetPanelChoice() == kRope) SetStep(&Tutorial2::UpdateTask4_4);
}

void Tutorial2::UpdateTask4_4() {
  SetBmask(kMaskPlay);
  SetPrompt("");
  // Cleared in a step that runs once, so that UpdateTask4_5 starts from "rope not in use" and can
  // detect the first use.
  m_bRopePrompt = 0;
  AlternateWeaponSelected(-1);
  SetStep(&Tutorial2::UpdateTask4_5);
}

void Tutorial2::UpdateTask4_5() {
  TrackPlob(0, false);
  DropAlternate(0);
  if (const Plob* p0 = GetPlob(0)) {
    // The flag remembers which prompt was set last, so a prompt is set on a change and not on
    // every update. With the flag at 0, using the rope sets C8 and the flag to 1; further updates
    // on the rope do nothing; letting go sets C7 and returns it to 0.
    if (p0->IsUsingUtility() && !m_bRopePrompt) {
      SetPrompt("TUTText.Tut2.C8");
      m_bRopePrompt = 1;
    } else if (!p0->IsUsingUtility() && m_bRopePrompt) {
      SetPrompt("TUTText.Tut2.C7");
      m_bRopePrompt = 0;
    }
  }
  if (LiveCrates(kUtilityCrate) != 0) return;
  SetBmask(0);
  SetPrompt("");
  ShowPopUp("TUTText.Tut2.D9");
  AmmunitionFor(kParachute);
  SetPlobRestorePos(5);
  SetStep(&Tutorial2::UpdateTask5_1);
}

// ---- Parachute -------------------------------------------------------------------------

void Tutorial2::UpdateTask5_1() {
  if (!PopupSelected()) return;
  ShowPopUp("TUTText.Tut2.D10");
  SetStep(&Tutorial2::UpdateTask5_2);
}

void Tutorial2::UpdateTask5_2() {
  if (!PopupSelected()) return;
  // The wind is set before the demonstration and no later step sets it again, so creature 0
  // practises with the same value.
  SetWindSpeed(0.5f);
  SetStep(&Tutorial2::UpdateTask5_3);
}

void Tutorial2::UpdateTask5_3() {
  if (!JustThisPlob(1, kParachute)) return;
  TrackPlob(1, true);
  SelectWeapon(kParachute);
  SetBmask(kMaskPlay);
  StartReplay(3, kDemoPlayer, false);
  SetPrompt("");
  SetStep(&Tutorial2::UpdateTask5_4);
}

void Tutorial2::UpdateTask5_4() {
  TrackPlob(1, true);
  // Unlike the rope's turn, an alternate weapon is dropped here only while the utility is in use.
  if (const Plob* p1 = GetPlob(1))
    if (p1->IsUsingUtility()) DropAlternate(1);
  if (!WaitReplay()) return;
  SetBmask(0);
  SetStep(&Tutorial2::UpdateTask5_5);
}

void Tutorial2::UpdateTask5_5() {
  if (!DropAt(kCrate, kUtilityCrate, 6)) return;
  // Creature 0 is put at trigger 5, the restore position chosen in UpdateTask4_5, once the crate
  // is down and before its turn is awaited.
  if (Plob* p0 = GetPlob(0)) p0->SetPosition(GetTrigger(5).m_fX, GetTrigger(5).m_fY, true);
  SetStep(&Tutorial2::UpdateTask5_6);
}

void Tutorial2::UpdateTask5_6() {
  if (!JustThisPlob(0, -1)) return;
  SetBmask(kMaskPlay);
  SetPrompt("TUTText.Tut2.C9");
  SetStep(&Tutorial2::UpdateTask5_7);
}

// Forms a loop with UpdateTask5_8: this step waits for the panel to show, the next for it to
// close.
void Tutorial2::UpdateTask5_7() {
  TrackPlob(0, false);
  SetBmask(kMaskPanel);
  UpdateWeaponsPanel(kParachute);
  if (!IsWeaponsPanelVisible()) return;
  SetBmask(kMaskPanelOpen);
  SetStep(&Tutorial2::UpdateTask5_8);
}

void Tutorial2::UpdateTask5_8() {
  if (IsWeaponsPanelVisible()) return;
  if (GetPanelChoice() == kParachute) {
    SetBmask(kMaskPlay);
    SetPrompt("TUTText.Tut2.C10");
    SetStep(&Tutorial2::UpdateTask5_9);
    return;
  }
  // Reached with a wrong weapon and also when the panel closed with no choice (-1), so the player
  // cannot get past the panel without the parachute.
  ReopenPanel();
  SetStep(&Tutorial2::UpdateTask5_7);
}

void Tutorial2::UpdateTask5_9() {
  TrackPlob(0, false);
  if (const Plob* p0 = GetPlob(0))
    if (p0->IsUsingUtility()) DropAlternate(0);
  if (LiveCrates(kUtilityCrate) != 0) return;
  SetPrompt("");
  ShowPopUp("TUTText.Tut2.D12");
  AmmunitionFor(kJetPack);
  SetPlobRestorePos(6);
  // DropAlternate would return early when no alternate is set, so its clearing calls are repeated
  // here without that test; the parachute must be gone before the jet pack part.
  if (Plob* p0 = GetPlob(0)) p0->SetWeapon(Plob::kNone);
  if (WeaponsService* pWeapons = WeaponsService::Running()) pWeapons->DeselectWeapon();
  AlternateWeaponSelected(-1);
  SetStep(&Tutorial2::UpdateTask6_1);
}

// ---- Jet pack --------------------------------------------------------------------------

void Tutorial2::UpdateTask6_1() {
  if (!PopupSelected()) return;
  PositionPlob(10, 1);
  SetStep(&Tutorial2::UpdateTask6_2);
}

void Tutorial2::UpdateTask6_2() {
  if (!JustThisPlob(1, kJetPack)) return;
  SetPrompt("");
  TrackPlob(1, true);
  SelectWeapon(kJetPack);
  // No mask is set here: the play mask from UpdateTask5_8 is still the last one set.
  StartReplay(4, kDemoPlayer, false);
  SetStep(&Tutorial2::UpdateTask6_3);
}

void Tutorial2::UpdateTask6_3() {
  TrackPlob(1, true);
  if (!WaitReplay()) return;
  SetBmask(0);
  SetStep(&Tutorial2::UpdateTask6_4);
}

void Tutorial2::UpdateTask6_4() {
  if (DropAt(kCrate, kUtilityCrate, 7)) SetStep(&Tutorial2::UpdateTask6_5);
}

void Tutorial2::UpdateTask6_5() {
  if (!JustThisPlob(0, -1)) return;
  SetBmask(kMaskPlay);
  TrackPlob(0, false);
  SetPrompt("TUTText.Tut2.C11");
  SetStep(&Tutorial2::UpdateTask6_6);
}

void Tutorial2::UpdateTask6_6() {
  UpdateWeaponsPanel(kJetPack);
  if (!IsWeaponsPanelVisible()) return;
  SetBmask(kMaskPanelOpen);
  SetStep(&Tutorial2::UpdateTask6_7);
}

void Tutorial2::UpdateTask6_7() {
  if (IsWeaponsPanelVisible()) return;
  if (GetPanelChoice() == kJetPack) {
    // The alternate is cleared before the jet pack is selected, because UpdateTask6_8 calls
    // DropAlternate on every update and a leftover alternate would take the weapon away at once.
    AlternateWeaponSelected(-1);
    SelectWeapon(kJetPack);
    SetBmask(kMaskPlay);
    SetPrompt("TUTText.Tut2.C12");
    SetStep(&Tutorial2::UpdateTask6_8);
    return;
  }
  ReopenPanel();
  SetStep(&Tutorial2::UpdateTask6_6);
}

void Tutorial2::UpdateTask6_8() {
  TrackPlob(0, false);
  DropAlternate(0);
  if (LiveCrates(kUtilityCrate) != 0) return;
  SetPrompt("");
  SelectWeapon(-1);
  ShowPopUp("TUTText.Tut2.D13");
  AmmunitionFor(kTeleport);
  SetPlobRestorePos(13);
  SetStep(&Tutorial2::UpdateTask7_1);
}

// ---- Teleport and ending ---------------------------------------------------------------

void Tutorial2::UpdateTask7_1() {
  if (!PopupSelected()) return;
  PositionPlob(14, 1);
  SetStep(&Tutorial2::UpdateTask7_2);
}

void Tutorial2::UpdateTask7_2() {
  if (!JustThisPlob(1, kTeleport)) return;
  TrackPlob(1, true);
  SelectWeapon(kTeleport);
  // Targeting is started after the teleport is selected, and before the replay so that the
  // recorded input finds it running.
  StartTargeting();
  StartReplay(5, kDemoPlayer, false);
  SetStep(&Tutorial2::UpdateTask7_3);
}

void Tutorial2::UpdateTask7_3() {
  TrackPlob(1, true);
  if (!WaitReplay()) return;
  SetBmask(0);
  SetStep(&Tutorial2::UpdateTask7_4);
}

void Tutorial2::UpdateTask7_4() {
  ShowPopUp("TUTText.Tut2.D14");
  SetStep(&Tutorial2::UpdateTask7_5);
}

void Tutorial2::UpdateTask7_5() {
  if (PopupSelected()) SetStep(&Tutorial2::UpdateTask7_6);
}

void Tutorial2::UpdateTask7_6() {
  // This is a weapon crate, unlike the utility crates before it, and UpdateTask7_10 counts that
  // kind.
  if (DropAt(kCrate, kWeaponCrate, 8)) SetStep(&Tutorial2::UpdateTask7_7);
}

void Tutorial2::UpdateTask7_7() {
  if (!JustThisPlob(0, -1)) return;
  TrackPlob(0, true);
  SetBmask(kMaskPlay);
  SetPrompt("TUTText.Tut2.C13");
  SetStep(&Tutorial2::UpdateTask7_8);
}

void Tutorial2::UpdateTask7_8() {
  UpdateWeaponsPanel(kTeleport);
  if (!IsWeaponsPanelVisible()) return;
  SetBmask(kMaskPanelOpen);
  SetStep(&Tutorial2::UpdateTask7_9);
}

void Tutorial2::UpdateTask7_9() {
  if (IsWeaponsPanelVisible()) {
    const Plob* p0 = GetPlob(0);
    const uint32_t state = p0 ? p0->m_eState : 0;
    // A creature that jumps, falls or drowns with the panel open has the panel closed, and
    // UpdateTask7_8 waits for it to open again. No choice is judged on this path.
    if (state == Plob::Jumping || state == Plob::Falling || state == Plob::Drowning) {
      ShowWeaponsPanel(false);
      SetBmask(kMaskPlay);
      SetStep(&Tutorial2::UpdateTask7_8);
    }
    return;
  }
  if (GetPanelChoice() == kTeleport) {
    SelectWeapon(kTeleport);
    StartTargeting();
    SetBmask(kMaskPlay);
    SetPrompt("TUTText.Tut2.C14");
    SetStep(&Tutorial2::UpdateTask7_10);
    return;
  }
  ReopenPanel();
  SetStep(&Tutorial2::UpdateTask7_8);
}

void Tutorial2::UpdateTask7_10() {
  TrackPlob(0, false);
  // A teleport that misses the crate does not end the turn: once the creature is active, idle or
  // teleporting, and no teleport is in progress, targeting starts again for another try.
  if (const Plob* p0 = GetPlob(0))
    if (p0->IsActive() && (p0->m_eState & (Plob::Idle | Plob::Teleporting)) && !p0->IsTeleportInProgress())
      StartTargeting();
  if (LiveCrates(kWeaponCrate) != 0) return;
  for (int32_t w : {kRope, kBazooka, kParachute, kJetPack, kTeleport}) SetAmmo(w, 0);
  SetPrompt("");
  ShowPopUp("TUTText.Tut2.D15");
  SetPlobRestorePos(8);
  SetStep(&Tutorial2::UpdateOutro1);
}

void Tutorial2::UpdateOutro1() {
  if (!PopupSelected()) return;
  ShowPopUp("TUTText.Tut2.D16");
  SetStep(&Tutorial2::UpdateOutro2);
}

void Tutorial2::UpdateOutro2() {
  if (PopupSelected()) SetStep(&Tutorial2::UpdateOutro3);
}

void Tutorial2::UpdateOutro3() {
  // The idle step is installed before completion is reported, so this step does not run again and
  // report twice.
  SetStep(&BaseTutorial::UpdateNull);
  c_uLastTutorialPlayed = 2;
  TutorialCompleted();
}
