// TurnLogic: the turn in play (states 5 to 9) and the routing of the
// player's input.
#include <cstdio>

#include "XMath/XVector2.h"
#include "ZymHelp/ZymAppBase.h"
#include "base/PlayEvents.h"
#include "battle/api/IBattleObjects.h"
#include "battle/api/IPracticeRange.h"
#include "camera/CameraMan.h"
#include "camera/CamerasService.h"
#include "camera/RuvaCamera.h"
#include "course/api/IHazards.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "frontend/api/IFrontEnd.h"
#include "golf/Round.h"
#include "golf/Weapon.h"
#include "golf/WeaponData.h"
#include "golf/WeaponsService.h"
#include "hud/api/IHud.h"
#include "input/GameInputService.h"
#include "input/RawInputTranslator.h"
#include "online/api/INetwork.h"
#include "scoring/StatsService.h"
#include "shell/api/IApplication.h"
#include "turns/GameKind.h"
#include "turns/TeamLogic.h"
#include "turns/TurnLogic.h"

namespace {

using K = GameKind;

void SetHud(uint32_t component, bool bOn) { g_Hud->EnableHudComponent(component, bOn); }

// The statistics counter of the seconds a turn used, and the one the turn's
// forced end adds to.
constexpr uint32_t kStatSecondsUsed = 4;
constexpr uint32_t kStatForcedEnd = 6;
// HUD component of the creature-switch marker.
constexpr uint32_t kHudSwitchMarker = 7;

// Pad bits of the turn.
constexpr uint32_t kPadFuseCycle = 0x200;
constexpr uint32_t kPadClubBag = 0x400;
constexpr uint32_t kPadUtilityBag = 0x1000;
constexpr uint32_t kPadHudButton = 0x10000;
constexpr uint32_t kPadPointerOff = 0x20000;
constexpr uint32_t kPadCameraReset = 0x200000;
constexpr uint32_t kPadNextPlob = 0x800000;
constexpr uint32_t kPadNameTags = 0x40000000;
// The five fuse keys take five bits in a row from here: fuse 1 is 0x2000000 and fuse 5 is
// 0x20000000, just below kPadNameTags. ProcessFuseKeys shifts this bit to find them.
constexpr uint32_t kPadFuse1 = 0x2000000;
// Movement and fire: any of them ends the right to switch creature.
constexpr uint32_t kPadMoveOrFire = 0x401878;
// Newly pressed bits 0, 1, 3 to 9 and 12, and released bits 10, 11 and
// 23, end the hot seat.
constexpr uint32_t kPadHotSeatPressed = 0x13FB;
constexpr uint32_t kPadHotSeatReleased = 0xC00 | kPadNextPlob;
// Released bits of the physical pad that close the briefing box.
constexpr uint32_t kPadBriefingClose = 0x400 | 0x800 | 0x8000 | 0x1000 | 0x10000 | 0x4;
// Quick keys on the second word.
constexpr uint32_t kPad2QuickKey10 = 0x400;
constexpr uint32_t kPad2QuickKey11 = 0x800;

// Weapon ids the turn logic tells apart.
constexpr uint32_t kGrenade = 2, kBananaBomb = 4, kDynamite = 5, kMine = 15, kTermite = 22, kSentryGun = 30;
constexpr uint32_t kElectromagnet = 37, kRope = 38, kJetPack = 40, kParachute = 45, kBridgeKit = 47;
// The value of m_uUtility while no utility is selected; the creature's m_uWeapon counts then.
constexpr uint32_t kNoUtility = 0xFFFFFFFFu;

// Ids that need a target once a quick key has selected them. WeaponChangedViaQuickKey marks the
// target as pending for these, and the next update of state 5 moves on to Targeting.
bool IsQuickKeyTargeted(uint32_t id) {
  switch (id) {
    case 1:
    case 6:
    case 18:
    case 19:
    case 24:
    case 25:
    case 27:
    case 29:
    case 36:
    case 41:
    case 46:
      return true;
    default:
      return false;
  }
}

Camera* GameCamera() { return CameraMan::GetTheCamera(); }

void ResetCameraOffset() {
  if (Camera* c = GameCamera()) c->ResetOffset();
}

// A missing creature counts as off screen, so StopFollowing resets the camera offset when there is
// none.
bool IsOnScreen(const Plob* p) { return p && g_App->IsOnScreen(p->GetPosition(), false); }

void AddTurnStat(uint32_t counter, uint32_t amount) { StatsService::Instance().AddTurnStat(counter, amount); }

// The localised text of the key, shown as commentary.
void ShowTextCommentary(const char* pKey) { PlayEvents::Commentary(g_FrontEnd->GetText(pKey)); }

uint32_t WeaponFeedback() { return WeaponsService::Instance().GetWeaponFeedback(); }

}  // namespace

// One row of weapon and utility ids for each quick key, in the order repeated presses go through
// them. A -1 ends a short row. Row 6 fills all five places and has no -1, so a scan must also stop
// at kQuickKeyRowLength.
const int32_t TurnLogic::iMappedQuickKeys[kNumQuickKeyRows][kQuickKeyRowLength] = {
    {0, 1, -1, -1, -1},   {2, 3, 4, 28, -1},    {7, 8, -1, -1, -1},   {9, 10, 17, 11, -1},
    {5, 15, 16, 32, -1},  {6, 36, -1, -1, -1},  {14, 44, 39, 31, 47}, {38, 45, 41, -1, -1},
    {20, -1, -1, -1, -1}, {33, -1, -1, -1, -1}, {18, 35, -1, -1, -1}, {42, 43, -1, -1, -1},
};

bool CanUseWeaponsPanel() {
  // The held weapon would keep the panel shut in a state 7 of its own; its
  // firing states end at Finished (5), so that lock never holds.
  const Plob* p = PlobMan::GetRunningCurrentPlob();
  // The bridge kit keeps the panel shut once a piece of it is down.
  if (p && p->m_uSelected == kBridgeKit && p->m_uGirderPieces <= 4) return false;
  // These uses must run to their end with the selection they began with.
  if (p && (p->m_eState == Plob::Teleporting || p->m_eState == Plob::UsingLightningStrike ||
            p->m_eState == Plob::UsingDrill))
    return false;
  // Without a practice range nothing more stands in the way; with one, the panel waits until it is
  // idle.
  return !g_PracticeRange->HasPracticeRange() || g_PracticeRange->IsPracticeRangeIdle();
}

// ---- Camera and panel -------------------------------------------------------

void TurnLogic::TrackCurrentPlob() {
  // Runs on each update of state 5 that gets past the common step. The camera is left where it is
  // for a phantom and during the girder and lightning strike states, where the creature is not
  // what the view should hold on to.
  const Plob* p = CurrentPlob();
  if (!p || p->IsPhantom() || p->m_eState == Plob::UsingGirder || p->m_eState == Plob::UsingLightningStrike) return;
  Camera* c = GameCamera();
  if (!c) return;
  const XVector3& at = p->GetPosition();
  c->SetTarget(at);
  c->StartFollowing();
  c->SetAnchor(at);
}

// Acts only on a camera in follow mode, so a mode chosen elsewhere survives. With bResetAlways
// false the offset is kept as long as the current creature is still in view.
void TurnLogic::StopFollowing(bool bResetAlways) {
  Camera* c = GameCamera();
  if (!c || c->m_uMode != Camera::kMode_Follow) return;
  c->SetCameraMode(Camera::kMode_Static);
  if (bResetAlways || !IsOnScreen(CurrentPlob())) c->ResetOffset();
}

// Mode 0 opens the bag on the weapons and 2 on the utilities, as ProcessPanelAndCursor asks for
// them. The flag makes a second call harmless, and targeting ends because the bag and the target
// cursor would compete for the same input.
void TurnLogic::OpenWeaponsPanel(uint32_t mode) {
  if (IsWeaponsPanelOpen()) return;
  m_uFlags |= kFlagWeaponsPanel;
  g_Hud->ShowClubBag(true, mode);
  g_BattleObjects->EndTargeting();
}

void TurnLogic::CloseWeaponsPanel() {
  if (!IsWeaponsPanelOpen()) return;
  m_uFlags &= ~kFlagWeaponsPanel;
  g_Hud->ShowClubBag(false, 0);
}

// ---- States 5 to 9 ------------------------------------------------------------

bool TurnLogic::HasTurnTimerRunOut() const {
  // In a chip-in game the round time rules: while some of it is left, a turn timer at 0 does not
  // end the turn.
  if (K::RuvaGameType() == K::kChipIn && m_fRoundTime > 0.0f) return false;
  return m_uTurnTimer == 0;
}

// Looks at active creatures of all teams. Damage that is pending ends an untimed turn in state 5
// and holds ApplyingWeapon back until it has been dealt.
bool TurnLogic::AnyPlobHasPendingDamage() {
  CreaturesService* pPlobs = CreaturesService::Running();
  for (uint32_t i = 0; pPlobs && i < pPlobs->GetNumPlobs(); ++i) {
    const Plob* p = pPlobs->GetPlob(i);
    if (p && p->IsActive() && p->m_iPendingDamage != 0) return true;
  }
  return false;
}

// The step shared by states 5 to 9. It may change m_eMainState, so a caller that goes on
// afterwards must check that its own state still holds.
void TurnLogic::UpdateMain_TurnCommon() {
  const uint32_t feedback = CreaturesService::Instance().GetPlobFeedback();
  // This branch does not return. Feedback 5, for example, has bits 4 and 1 set: the retreat starts
  // here and the test below ends the turn in the same call.
  if (feedback & 4) {
    if (Plob* p = CurrentPlob()) p->ClearEndTurnRequest();
    StartMain_RetreatTime();
  }
  if ((feedback & 3) || HasTurnTimerRunOut()) {
    // The held weapon must stop firing before the turn ends, or it would carry a half-made shot
    // out of the turn.
    if (WeaponsService* pWeapons = WeaponsService::Running())
      if (Weapon* pHeld = pWeapons->GetWeapon()) pHeld->CancelFiring();
    AddTurnStat(kStatForcedEnd, 5);
    StartMain_EndingTurn();
    return;
  }
  // Standard golf is left out of this test; in the other game types a met win condition ends the
  // turn at once.
  if (K::RuvaGameType() != K::kStandard && ProcessWinCondition(false)) StartMain_EndingTurn();
}

void TurnLogic::UpdateMain_InTurn() {
  UpdateMain_TurnCommon();
  // The common step may have ended the turn; the rest belongs to state 5.
  if (m_eMainState != InTurn) return;
  UpdateCurrentTimer();
  if (K::RuvaGameType() != K::kKeepieUppies && TeamLogic::c_pTheInstance)
    TeamLogic::c_pTheInstance->UpdateCurrentTeamTimer();
  TrackCurrentPlob();
  Plob* p = CurrentPlob();
  const bool bWalked = p && (p->m_uFlags & Plob::kFlagWalked);
  if (p) p->ClearWalked();
  // A creature that walks out of view brings the camera back to it. A view the player has scrolled
  // is respected, except when a local human is the one walking, who has to see where the creature
  // goes.
  if (bWalked && !IsOnScreen(p)) {
    const Camera* c = GameCamera();
    const bool bFreeLook = c && (c->m_uFlags & Camera::kFlag_Scrolled);
    const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
    const bool bLocalHuman = pTeams && pTeams->IsTeamLocal(p->m_uTeam) && !p->IsAI();
    if (!bFreeLook || bLocalHuman) ResetCameraOffset();
  }
  // Set by a quick key that chose a targeted weapon. The state changes in the middle of this
  // update, which is why the last test below asks for InTurn again.
  if (m_uFlags & kFlagTargetPending) {
    m_uFlags &= ~kFlagTargetPending;
    m_eMainState = Targeting;
    m_uSubState = 0;
    g_BattleObjects->StartTargeting();
  }
  if (WeaponFeedback() & 5) {
    StartMain_UsingWeapon();
  } else if (p && g_Network->IsMatchActive() && !g_Network->IsTeamPresent(p->m_uTeam)) {
    // The team's peer has left: nobody will confirm a surrender for it, so
    // the creature gives the turn up at once (a surrender in hand waits for
    // its own fire, left alone), and says so once.
    if (p->m_eState != Plob::Surrendering && !(p->m_uFlags & Plob::kFlagTurnOver)) {
      XString text = g_FrontEnd->GetText("Net.PeepDown");
      text.Replace("PLAYER", CommonGameData::GetGameSlotTitle(p->m_uTeam));
      PlayEvents::Commentary(text);
      std::printf("TurnLogic: commentary \"%s\"\n", text.c_str());
      p->ForceSurrender();
    }
  }
  // The idle clock runs only while the creature stands idle with the bag closed. Anything else
  // sets it to 0 and clears both flags, so the bored speech can come again in the next idle
  // stretch.
  if (bWalked || !p || p->m_eState != Plob::Idle || IsWeaponsPanelOpen()) {
    m_uIdleTime = 0;
    m_uFlags &= ~(kFlagBoredSpeech | kFlagIdle2Seconds);
  } else {
    m_uIdleTime += kStep;
  }
  PlayCountdownTimerSounds();
  const bool bHuman = p && !p->IsAI();
  if (m_uIdleTime >= 2000 && bHuman) m_uFlags |= kFlagIdle2Seconds;
  // Said once for each idle stretch, from 10000 ms on, and not for a creature the computer plays.
  if (m_uIdleTime > 9999 && bHuman && !(m_uFlags & kFlagBoredSpeech)) {
    Say(p, 18);
    m_uFlags |= kFlagBoredSpeech;
  }
  // An impatience time of 0 means off. It is used up even if another speech was playing and
  // nothing was said. Without a creature the idle clock is 0, so p is set whenever this test
  // passes.
  if (m_uImpatienceTime != 0 && m_uImpatienceTime < m_uIdleTime) {
    const bool bSpeaking = CreaturesService::Instance().IsPlobSpeechPlaying();
    if (!bSpeaking) Say(p, 19);
    m_uImpatienceTime = 0;
  }
  // An untimed turn has no clock to end it, so pending damage does.
  if (IsUntimed() && m_eMainState == InTurn && AnyPlobHasPendingDamage()) StartMain_RetreatTime();
}

// The turn clock runs on while the player aims. The cursor itself is moved by
// ProcessPanelAndCursor, which also leads back to state 5.
void TurnLogic::UpdateMain_Targeting() {
  UpdateMain_TurnCommon();
  if (m_eMainState != Targeting) return;
  UpdateCurrentTimer();
  PlayCountdownTimerSounds();
}

// The turn clock is not advanced here, so a weapon in use costs no turn time, though the common
// step still ends the turn on a timer that is already at 0.
void TurnLogic::UpdateMain_UsingWeapon() {
  UpdateMain_TurnCommon();
  if (m_eMainState != UsingWeapon) return;
  const uint32_t feedback = WeaponFeedback();
  // Bit 1 wins over bit 2. With bit 2 alone the damage is dealt first, in ApplyingWeapon, which
  // starts at sub-state 3 and then decides how the turn goes on.
  if (feedback & 1) {
    StartMain_RetreatTime();
  } else if (feedback & 2) {
    m_eMainState = ApplyingWeapon;
    m_uSubState = 3;
    g_BattleObjects->EndTargeting();
    if (m_iOwnDamage == 0 && m_iOtherDamage == 0) EnemySpeech(29);
  }
}

// Entered from state 5 once the weapon reports feedback. The comparison with kStandard relies on
// the order of the game types' values.
void TurnLogic::StartMain_UsingWeapon() {
  m_uFlags |= kFlagWeaponUsed;
  m_eMainState = UsingWeapon;
  m_uSubState = 0;
  SetHud(kHudWeaponIcon, false);
  StopFollowing(false);
  if (K::RuvaGameType() <= K::kStandard) StopCountdownTimerSounds();
  m_uTicksPlayed = 0;
}

void TurnLogic::StartMain_RetreatTime() {
  const uint32_t golfType = K::RuvaGameType();
  const SchemeData* pScheme = K::Scheme();
  const int32_t turnTime = (int32_t)K::SchemeTurnTime();
  // The seconds used must be worked out before the timer is set to the retreat time below. With a
  // turn time of 45 and 12300 ms left, 12 seconds remain and 33 are stored. The 99999 of an
  // untimed turn makes the difference negative, which is stored as 0.
  const int32_t left = IsUntimed() && golfType <= K::kStandard ? 99999 : (int32_t)(m_uTurnTimer / 1000u);
  const int32_t used = turnTime - left;
  StatsService::Instance().SetTurnStat(kStatSecondsUsed, used > 0 ? (uint32_t)used : 0u);
  m_eMainState = RetreatTime;
  m_uSubState = 0;
  Plob* p = CurrentPlob();
  // A selected utility goes before the weapon, so a creature on the rope gets the rope's retreat
  // time whatever weapon it holds.
  const uint32_t weapon = p ? (p->m_uUtility != kNoUtility ? p->m_uUtility : p->m_uWeapon) : 0;
  uint32_t seconds = pScheme ? pScheme->GetRetreatTime() : 0;
  // These fixed times override the scheme's. Other weapons keep the scheme's retreat time, which
  // is 0 without a scheme.
  if (weapon == kDynamite || weapon == kMine || weapon == kSentryGun || weapon == kElectromagnet)
    seconds = 5;
  else if (weapon == kTermite)
    seconds = 10;
  else if (weapon == kRope)
    seconds = pScheme ? pScheme->GetRopeRetreatTime() : 0;
  // The remaining game types keep the timer they have.
  if (golfType <= K::kStandard || golfType == K::kChipIn || golfType == K::kKeepieUppies) SetTurnTimerSeconds(seconds);
  if (p) p->ClearWalked();
  SetHud(kHudReticle, false);
  SetHud(kHudClubBag, false);
  SetHud(kHudPowerBar, false);
  if (!g_Hud->IsBallControlKeptOn()) SetHud(kHudBallControl, false);
  if (K::LogicType() == K::kLogicGolf) StatsService::Instance().CheckForShotExecution();
}

void TurnLogic::UpdateMain_RetreatTime() {
  UpdateMain_TurnCommon();
  if (m_eMainState != RetreatTime) return;
  UpdateCurrentTimer();
  Round* pRound = WeaponsService::Instance().GetCurrentActiveRound();
  const Plob* p = CurrentPlob();
  const bool bChipIn = K::RuvaGameType() == K::kChipIn;
  // The retreat lasts only as long as the shot is in flight, the creature is unhurt and time is
  // left. Untimed play and chip-in leave on the first update that reaches this test.
  if (!pRound || !pRound->IsInFlight() || (p && p->m_iPendingDamage != 0) || HasTurnTimerRunOut() || IsUntimed() ||
      bChipIn)
    StartMain_EndingTurn();
}

void TurnLogic::UpdateMain_ApplyingWeapon() {
  // Sub-state 3 waits until the damage is dealt and none is pending; 4 is handled on the next
  // update and either starts the retreat or gives the creature its turn back. The common step
  // comes last, and only if the state still holds, so it cannot act on a state that has just
  // begun.
  if (m_uSubState == 3) {
    if (UpdateSub_ApplyingDamage() && !AnyPlobHasPendingDamage()) m_uSubState = 4;
  } else if (m_uSubState == 4) {
    if (WeaponFeedback() & 1)
      StartMain_RetreatTime();
    else
      StartMain_InTurn();
  }
  if (m_eMainState == ApplyingWeapon) UpdateMain_TurnCommon();
}

// ---- Quick keys -------------------------------------------------------------

void TurnLogic::HandleQuickKeyPress(uint32_t key) {
  // The key is a row of iMappedQuickKeys and must be below kNumQuickKeyRows.
  if (key >= kNumQuickKeyRows || !CanUseWeaponsPanel()) return;
  const TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  // In a networked match only the peer that owns the current team may change its weapon.
  if (g_Network->IsMatchActive() && pTeams && !pTeams->IsCurrentTeamLocal()) return;
  if (m_eMainState != InTurn && m_eMainState != Targeting) return;
  // A quick key also works while aiming: the old target is dropped and play returns to state 5,
  // even if no id of the row can then be applied.
  g_BattleObjects->EndTargeting();
  m_eMainState = InTurn;
  Plob* p = CurrentPlob();
  CreaturesService* pPlobs = CreaturesService::Running();
  if (!p || !pPlobs) return;
  const int32_t* row = iMappedQuickKeys[key];
  uint32_t length = 0;
  while (length < kQuickKeyRowLength && row[length] >= 0) ++length;
  const int32_t current = (int32_t)(p->m_uUtility != kNoUtility ? p->m_uUtility : p->m_uWeapon);
  uint32_t start = 0;
  uint32_t tries = length;
  // With row 1 (2, 3, 4, 28) and id 4 held, start is 3 and tries is 3, so 28, 2 and 3 are tried in
  // that order. If the row holds only the current id, tries is 0 and nothing changes. If the
  // current id is not in the row, all of it is tried from the front.
  for (uint32_t i = 0; i < length; ++i)
    if (row[i] == current) {
      // Go round from the id after the current one, never back to it.
      start = i + 1;
      tries = length - 1;
      break;
    }
  WeaponsService* pWeapons = WeaponsService::Running();
  bool bApplied = false;
  for (uint32_t n = 0; n < tries && !bApplied; ++n) {
    const uint32_t id = (uint32_t)row[(start + n) % length];
    // Ids the creature cannot fire are passed over. An id that is refused when applied leaves
    // bApplied false, and the next one is tried.
    if (!pWeapons || !pWeapons->CurrentPlobCanFire(id)) continue;
    pPlobs->SetPendingWeaponUtility((int32_t)id);
    if (id < kNumWeaponIds) {
      char text[64];
      std::snprintf(text, sizeof text, "Text.%s", gf_GetWeaponName(id));
      ShowTextCommentary(text);
    }
    m_uFlags &= ~kFlagPlobSwitch;
    bApplied = pPlobs->ApplyPendingWeaponUtility();
  }
  if (!bApplied) return;
  if (pWeapons) pWeapons->InvalidateTarget();
  WeaponChangedViaQuickKey();
}

void TurnLogic::WeaponChangedViaQuickKey() {
  g_BattleObjects->EndTargeting();
  SetHud(kHudWeaponIcon, false);
  m_uFlags &= ~kFlagWeaponsPanel;
  const Plob* p = CurrentPlob();
  if (!p) return;
  // Only marked here; the next update of state 5 starts the targeting.
  if (IsQuickKeyTargeted(p->m_uWeapon)) m_uFlags |= kFlagTargetPending;
  // The icon was switched off above and comes back only for these three utilities.
  if (p->m_uUtility == kRope || p->m_uUtility == kJetPack || p->m_uUtility == kParachute) SetHud(kHudWeaponIcon, true);
}

// ---- Input --------------------------------------------------------------------

void TurnLogic::ProcessInput(uint32_t time, uint32_t mask, uint32_t player) {
  // 1. The physical pad: name tags and the camera offset.
  m_PhysicalPad.GetPhysicalInput(mask, player, this);
  // Each release moves one step on: both entries set, then only the second, then none, then both
  // again. The HUD component is on in the first two and off in the third.
  if (m_PhysicalPad.m_uReleased & kPadNameTags) {
    if (m_bNameTags[0] && m_bNameTags[1]) {
      m_bNameTags[0] = 0;
      SetHud(kHudNameTag1, true);
    } else if (m_bNameTags[1]) {
      m_bNameTags[1] = 0;
      SetHud(kHudNameTag1, false);
    } else {
      m_bNameTags[0] = m_bNameTags[1] = 1;
      SetHud(kHudNameTag1, true);
    }
  }
  if (m_PhysicalPad.m_uReleased & kPadCameraReset) ResetCameraOffset();
  // 2. A stored replay plays faster while its buttons are held.
  if (GameInputService::Instance()->IsReplaying() && m_uReplayStep == 0) {
    // The later tests win, so 0x800 and 0x200 held together give 8. With none held the scale goes
    // back to 1.
    const uint32_t held = m_PhysicalPad.m_uHeld;
    float scale = 1.0f;
    if (held & 0x800) scale = 2.0f;
    if (held & 0x400) scale = 4.0f;
    if (held & 0x200) scale = 8.0f;
    if (ZymHelp::ZymAppBase* pApp = ZymHelp::ZymAppBase::c_pTheInstance) pApp->SetTimeScale(scale);
  }
  // 3. The current player's pad.
  m_VirtualPad.GetVirtualInput(mask, m_uPlayerId, this);
  const GamePad& pad = m_VirtualPad;
  // 4. The HUD's pointer.
  const RawInputTranslator* pRaw = RawInputTranslator::GetInstance();
  const bool bPointerOff = (pad.m_uHeld & kPadPointerOff) || (pRaw && !pRaw->IsTrackingMouse()) ||
                           (pad.m_uHeld & (0x200 | 0x400 | 0x800 | 0x40000 | 0x1000));
  if (bPointerOff) {
    g_Hud->CheckHudMouseClick(false, 0.0f, 0.0f, false);
  } else {
    // The pad's mouse position is in front-end coordinates; FEToHUD converts it in place before
    // the HUD tests it.
    XVector2f at{(float)pad.m_nMouseX, (float)pad.m_nMouseY};
    g_App->FEToHUD(&at, 1);
    g_Hud->CheckHudMouseClick(true, at.x, at.y, (pad.m_uHeld & kPadHudButton) != 0);
  }
  // 5. The creature switch.
  ProcessCreatureSwitch();
  // 6. The hot seat ends on the player's input and takes nothing else.
  if (m_eMainState == HotSeat) {
    // Skill shot targets that are still opening hold the hot seat, and input is ignored until they
    // are done.
    const bool bOpening = K::RuvaGameType() == K::kSkillShot && g_Hazards->AreSkillShotTargetsOpening();
    const bool bInput = (pad.m_uPressed & kPadHotSeatPressed) || (pad.m_uReleased & kPadHotSeatReleased) ||
                        pad.m_uHeld2 || pad.m_uPressed2 || pad.m_uReleased2;
    // The return below keeps the input that ends the hot seat from also moving the creature or
    // firing its weapon.
    if (!bOpening && bInput) StartMain_InTurn_Once_Only();
    return;
  }
  // 7. What the creature and the held weapon may read. They, the bag, the
  // HUD and the course objects read the current player's pad, as the turn
  // does: in a networked match that player is the one the playing peer's
  // pad (or its relay) reaches, which need not be the first.
  uint32_t plobMask = CreatureMask(mask);
  // Read after the creature switch, which may have changed the player.
  const uint32_t current = m_uPlayerId;
  // 8 to 10. The briefing box, the target cursor and the golf bag.
  if (ProcessPanelAndCursor(time, plobMask, current)) plobMask |= 1;
  // 11. Fuses.
  if (m_eMainState == InTurn) ProcessFuseKeys();
  // 12. The open bag takes the input.
  if (IsWeaponsPanelOpen()) {
    // The bag gets the unchanged mask; bit 0 is then set so that the creature and its weapon do
    // not act on the same input.
    g_Hud->HudProcessInput(time, mask, current);
    plobMask |= 1;
  }
  // 13. Weapons, quick keys, the practice range and the replay toggle.
  if (WeaponsService* pWeapons = WeaponsService::Running()) pWeapons->ProcessInput(time, plobMask, current);
  // These reach the last two rows of the table: 18 and 35, then 42 and 43.
  if (pad.m_uReleased2 & kPad2QuickKey10) HandleQuickKeyPress(10);
  if (pad.m_uReleased2 & kPad2QuickKey11) HandleQuickKeyPress(11);
  // Set after the weapons have read the mask, so this bit reaches only the creatures.
  if (g_PracticeRange->IsPracticeRangeMenuUp()) plobMask |= 1;
  if ((pad.m_uReleased & kPadFuseCycle) || g_Hud->IsHudComponentClicked(kHudReplayPrompt, 1)) m_bReplayRequested ^= 1;
  // 14. The creatures, the cameras, the statistics and the course objects.
  if (CreaturesService* pPlobs = CreaturesService::Running()) pPlobs->ProcessPlobInput(time, plobMask, current);
  // The cameras and statistics take the caller's player and mask, so they still respond when the
  // creature's input is withheld.
  CamerasService::Instance().ProcessCameraInput(time, mask, player);
  StatsService::Instance().ProcessStatsInput(time, mask, player);
  g_Hazards->ForwardInputToInteractiveObjects(time, mask, current);
}

void TurnLogic::ProcessCreatureSwitch() {
  // The flag is the right to switch. It lasts until the creature moves or fires, changes its
  // weapon by quick key or sets a fuse.
  if (!(m_uFlags & kFlagPlobSwitch)) return;
  const GamePad& pad = m_VirtualPad;
  TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  CreaturesService* pPlobs = CreaturesService::Running();
  if ((pad.m_uPressed & kPadNextPlob) && pTeams && pPlobs) {
    const int32_t next = pTeams->GetNextPlob(false);
    if (next >= 0) {
      // The turn logic, the input service and the creatures must agree on the new creature and
      // player before CurrentPlob is used to reset its weapon.
      m_iCurrentPlob = next;
      m_uPlayerId = (uint32_t)pTeams->GetCurrentPlayerID();
      GameInputService::Instance()->SetCurrentPlayer(m_uPlayerId);
      pPlobs->SetCurrentPlob((uint32_t)next);
      if (Plob* p = CurrentPlob()) p->ResetHeldWeapon();
      SelectAvailableWeapon();
      SetHud(kHudSwitchMarker, true);
      TrackCurrentPlob();
    }
  }
  // Keys pressed in the hot seat do not cost the right to switch.
  if (m_eMainState != HotSeat && (pad.m_uHeld & kPadMoveOrFire)) m_uFlags &= ~kFlagPlobSwitch;
}

uint32_t TurnLogic::CreatureMask(uint32_t mask) const {
  // Bit 0 marks input that is withheld; if it is already set it stays set.
  if (mask & 1) return mask;
  bool bLive = m_eMainState == InTurn || m_eMainState == UsingWeapon || m_eMainState == RetreatTime;
  // After the turn the creature may still be moved in chip-in, and in untimed play until sub-state
  // 3.
  if (m_eMainState == EndingTurn && ((IsUntimed() && m_uSubState != 3) || K::RuvaGameType() == K::kChipIn))
    bLive = true;
  return bLive ? mask & ~1u : mask | 1u;
}

// The briefing box comes first, then the target cursor, then the bag, and the first one that is up
// takes the step. True is returned only while the cursor keeps the input, and the caller then
// withholds it from the creature.
bool TurnLogic::ProcessPanelAndCursor(uint32_t time, uint32_t mask, uint32_t player) {
  const GamePad& pad = m_VirtualPad;
  if (m_bBriefingBoxActive) {
    if (m_PhysicalPad.m_uReleased & kPadBriefingClose) {
      m_bBriefingBoxActive = 0;
      HideBriefingBox();
    }
    return false;
  }
  if (g_BattleObjects->IsTargetCursorActive()) {
    // Result 0 keeps aiming, 1 goes back to state 5, and 2 does so and opens the bag on the
    // weapons.
    switch (g_BattleObjects->ProcessTargetCursorInput(time, mask, player)) {
      case 0:
        return true;
      case 1:
        StartMain_InTurn();
        break;
      case 2:
        StartMain_InTurn();
        OpenWeaponsPanel(0);
        break;
      default:
        break;
    }
    return false;
  }
  if (m_eMainState != InTurn) return false;
  if (IsWeaponsPanelOpen()) {
    // The open bag is closed by the button of the kind it shows; the other button does nothing.
    const bool bUtility = g_Hud->GetClubBagSelectionType() == 1;
    const uint32_t button = bUtility ? kPadUtilityBag : kPadClubBag;
    if ((pad.m_uReleased & button) || g_Hud->IsHudComponentClicked(kHudClubBag, bUtility ? 2 : 1)) CloseWeaponsPanel();
    return false;
  }
  const Plob* p = CurrentPlob();
  // Only a creature standing idle can open the bag, not one that is walking, riding or using
  // something.
  if (!p || p->m_eState != Plob::Idle) return false;
  if ((pad.m_uReleased & kPadClubBag) || g_Hud->IsHudComponentClicked(kHudClubBag, 1))
    OpenWeaponsPanel(0);
  else if ((pad.m_uReleased & kPadUtilityBag) || g_Hud->IsHudComponentClicked(kHudClubBag, 2))
    OpenWeaponsPanel(2);
  return false;
}

void TurnLogic::ProcessFuseKeys() {
  const GamePad& pad = m_VirtualPad;
  WeaponsService* pWeapons = WeaponsService::Running();
  // The right to switch is lost only if the call reports that something was changed.
  if ((pad.m_uReleased & kPadFuseCycle) && pWeapons && pWeapons->CycleFuseTimeOrMagnetMode())
    m_uFlags &= ~kFlagPlobSwitch;
  Plob* p = CurrentPlob();
  if (!p) return;
  // A creature on the rope, jet pack or parachute still holds its weapon;
  // on foot the weapon or utility it has selected counts.
  const bool bRiding = (p->m_eState & (Plob::OnJetPack | Plob::OnNinjaRope | Plob::OnParachute)) != 0;
  const uint32_t weapon = bRiding ? p->m_uWeapon : p->GetWeaponUtilityID();
  // Only ids 2 to 4 take a fuse from these keys.
  if (weapon < kGrenade || weapon > kBananaBomb) return;
  for (uint32_t n = 1; n <= 5; ++n) {
    // For n = 3 the bit is 0x2000000 shifted by 2, which is 0x8000000, and the text key is
    // Com.Fuse3. If several keys go down together, the highest is set last and stays.
    if (!(pad.m_uPressed & (kPadFuse1 << (n - 1)))) continue;
    if (pWeapons) pWeapons->SetFuseTime(n);
    p->SetFuseSetting(n);
    char key[32];
    std::snprintf(key, sizeof key, "Com.Fuse%u", (unsigned)n);
    ShowTextCommentary(key);
    m_uFlags &= ~kFlagPlobSwitch;
  }
}
