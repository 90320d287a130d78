// The golf stroke of the creature: the power bar under the player's
// control, the release that grades the swing, the club's swing and the
// strike halfway through it; with the aiming, the walk to the ball, the
// preview request and the small ball at the creature's feet.
#include <cmath>
#include <cstdio>

#include "XBase/XTextStream.h"
#include "XMath/XVector2.h"
#include "XS/XGroup.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XMeshInstance.h"
#include "ai/api/IComputerPlayer.h"
#include "base/PlayEvents.h"
#include "base/PlobsVAZUnit.h"
#include "camera/CameraMan.h"
#include "camera/CamerasService.h"
#include "camera/PathDots.h"
#include "camera/RuvaCamera.h"
#include "course/api/IHazards.h"
#include "creatures/BallSkinAction.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "creatures/PowerBarRise.h"
#include "data/CommonGameData.h"
#include "data/RuvaScores.h"
#include "data/TeamData.h"
#include "frontend/api/IFrontEnd.h"
#include "golf/ClubMeterInfo.h"
#include "golf/Weapon.h"
#include "golf/WeaponMan.h"
#include "golf/WeaponsService.h"
#include "hud/api/IHud.h"
#include "input/GameInputService.h"
#include "input/RawInputTranslator.h"
#include "online/api/INetwork.h"
#include "physics/CollisionMan.h"
#include "scoring/StatsService.h"
#include "shell/api/IApplication.h"
#include "sound/BaseSound.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "turns/api/ITurns.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

namespace {

// These turn states decide about the preview dots: in the first StartPreviewShot only clears, in
// the second it may plan a flight, and in the third UpdateShotPreview wipes the turn's dots.
constexpr uint32_t kTurnStatePreTurn = 3;
constexpr uint32_t kTurnStateInTurn = 5;
constexpr uint32_t kTurnStateReplay = 13;
// Event bit of a struck ball.
constexpr uint32_t kEventBallStruck = 0;
constexpr uint32_t kPadUp = 0x8;
constexpr uint32_t kPadDown = 0x20;
constexpr uint32_t kPadMouse = 0x10000;
constexpr uint32_t kKamikazeWeapon = 17;
constexpr float kDegreesPerRadian = 57.2957795f;

void ShowCommentary(const char* pKey) { PlayEvents::Commentary(g_FrontEnd->GetText(pKey)); }

// The task manager's game clock is preferred; the caller's own time stands in when there is no
// task manager.
uint32_t TaskTime(uint32_t fallback) {
  return TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uGameClock : fallback;
}

bool IsReplayPlayingBack() { return GameInputService::Instance()->IsReplaying(); }

}  // namespace

void Plob::StopPowerUpSound() {
  if (m_pSounds[kPowerBarSound]) m_pSounds[kPowerBarSound]->Stop();
}

// Enters the power bar state with an empty bar. A second call while the bar is up does nothing, so
// a stroke under way is not restarted. From here UpdateState_RuvaPowerBar carries the stroke on.
void Plob::StartRuvaStroke() {
  if (m_eState == RuvaPowerBar) return;
  m_uFlags |= kFlagFirePressed;
  ShowCommentary("FEText.Shot");
  if (RuvaCamera* pCamera = CameraMan::GetTheCamera()) pCamera->StartTracking();
  ChangePlobState(RuvaPowerBar);
  // Set after ChangePlobState, so the stroke begins at its reset step whatever the state change
  // left here.
  m_uStateStep = kStrokeReset;
  LeaveFallAnim();
  if (m_pMesh) m_pMesh->StopAnim(false);
  if (WeaponsService* pWeapons = WeaponsService::Running())
    pWeapons->GetClubs()->SetClubAimAngle(pWeapons->GetCurrentClub(), m_fAimAngle);
  // Spin and aftertouch belong to one stroke and must not carry over from the last.
  m_fAftertouch = 0.0f;
  m_fSpin = 0.0f;
  // The arrows get their instances but no part of the stroke shows them.
  for (ZymPtr<BaseMesh>& pArrow : m_pArrowMeshes) {
    if (!pArrow) continue;
    pArrow->CreateMesh(7);
    if (pArrow->m_pMesh) pArrow->m_pMesh->SetVisibility(false);
  }
  const ClubMeterInfo* pMeter = CurrentClubMeter();
  // The bar gains the speed on each charging update, and while it rises the speed is then
  // multiplied by the factor. With a first step of 0.01 and a factor of 1.1 the levels run 0.01,
  // 0.021, 0.0331. The growth is per update, not per millisecond.
  m_fPowerBarLevel = 0.0f;
  m_fPowerBarDirection = 1.0f;
  const PowerBarRise rise(pMeter);
  m_fPowerBarSpeed = rise.GetFirstStep();
  m_fPowerBarAccel = rise.GetFactor();
  const TeamData* pTeam = CommonGameData::GetGameSlotTeam(m_uTeam);
  // A slot without a team gets the hold control.
  m_bTapTapControl = pTeam && pTeam->GetbRuvaTeamControlTapTap() ? 1 : 0;
  m_uAftertouchTime = m_uTime;
  g_Hud->EnableHudComponent(kHudReticle, false);
  // The snapshot is taken once the bar's values are set and before the first update, so the
  // recording begins with an empty bar.
  if (GameInputService* pReplay = GameInputService::Replays()) {
    pReplay->CreateReplaySnapshot(1);
    pReplay->StartReplayRecording(false);
  }
  // This first update only uses up the reset step; the bar can move from the next one.
  UpdateState_RuvaPowerBar(TaskTime(m_uTime));
}

// Runs one step of the stroke per call: reset, power bar, swing, strike. ReleaseRuvaStroke moves
// the power bar step to the swing, and the strike hands over to UpdateState_FiringWeapon. A
// tap-tap bar that sinks back to 0 leaves the stroke instead.
void Plob::UpdateState_RuvaPowerBar(uint32_t) {
  Weapon* pWeapon = HeldWeapon();
  switch (m_uStateStep) {
    case kStrokeReset:
      m_fFingerPowerLevel = 0.0f;
      m_uStateStep = kStrokePowerBar;
      return;
    case kStrokePowerBar:
      break;
    case kStrokeSwing:
      // The club's position runs from 0.5 with an empty bar to 0 with a full one, so a level of
      // 0.6 gives 0.2. The swing starts from the position the bar left the club in.
      if (pWeapon) pWeapon->PlaySwingAnimation(0.5f - 0.5f * m_fPowerBarLevel);
      // Clear only: asking for the shot type also removes the aim preview's dots, and no new
      // flight is planned.
      StartPreviewShot(PathDots::kShotType_Shot, true);
      m_uStateStep = kStrokeStrike;
      return;
    case kStrokeStrike:
      // The club strikes halfway through the creature's swing.
      if (!m_pMesh || m_pMesh->GetAnimTime() < 0.5f) return;
      // The state changes before the weapon is fired, so the next state update already watches the
      // weapon's progress.
      ChangePlobState(FiringWeapon);
      if (pWeapon) pWeapon->HandleFireButton(true);
      StatsService::Instance().SetShotEvent(m_uTeam, kEventBallStruck, true);
      PlayEvents::BallPanel(PlayEventListener::kBallPanel_Watch);
      SetDummyRuvaRoundVisibility(false, false);
      return;
    default:
      return;
  }

  // The pad's fire button and the on-screen ball control count as one button.
  const bool bPressed = (m_Pad.m_uHeld & kPadFire) != 0 || IsBallControlHeld();
  // With the hold control the bar charges while the button is down and letting go strokes. With
  // tap-tap it charges while the button is up and a press strokes, so a button still down from
  // starting the stroke keeps the bar at 0 until it is let go.
  const bool bCharging = m_bTapTapControl ? !bPressed : bPressed;
  if (!bCharging) {
    // Only a bar above 0 can be released; an empty one waits here, reported as 0 and with the club
    // at its 0.5 position.
    if (m_fPowerBarLevel > 0.0f) {
      ReleaseRuvaStroke();
      return;
    }
    PlayEvents::PowerLevel(m_fPowerBarLevel);
    if (pWeapon) pWeapon->SetSwingPosition(0.5f - 0.5f * m_fPowerBarLevel);
    return;
  }
  // The exact comparison works because the level is set to a literal 0 at the start, so this
  // catches the bar as it leaves 0.
  if (m_fPowerBarLevel == 0.0f) PlayEvents::StrokeCharging(true);
  float level = m_fPowerBarLevel + m_fPowerBarSpeed * m_fPowerBarDirection;
  // The ends must be hit exactly, since the tests below take 1 as full and 0 as empty.
  level = level < 0.0f ? 0.0f : (level > 1.0f ? 1.0f : level);
  m_fPowerBarLevel = level;
  bool bRelease = false;
  if (!m_bTapTapControl) {
    // With the hold control a full bar does not wait for the button: it releases in this same
    // update.
    if (m_fPowerBarLevel >= 1.0f) {
      m_fPowerBarLevel = 1.0f;
      bRelease = true;
    } else if (m_fPowerBarDirection > 0.0f) {
      m_fPowerBarSpeed *= m_fPowerBarAccel;
    }
  } else if (m_fPowerBarLevel >= 1.0f) {
    // The bar turns back at the top with its speed unchanged.
    m_fPowerBarDirection = -1.0f;
    m_fPowerBarLevel = 1.0f;
  } else if (m_fPowerBarLevel <= 0.0f) {
    // Only a falling tap-tap bar gets down here. The player let it run up and back without a
    // press, so the club returns to its start position and the stroke is given up without a shot.
    if (pWeapon) pWeapon->SetSwingPosition(0.5f);
    m_uStateStep = kStrokeReset;
    m_fPowerBarLevel = 0.0f;
    PlayEvents::PowerLevel(0.0f);
    LeaveRuvaStroke();
    return;
  } else if (m_fPowerBarDirection > 0.0f) {
    // The speed grows only on the way up; the way down keeps the speed reached at the top.
    m_fPowerBarSpeed *= m_fPowerBarAccel;
  }

  // The loop runs silent; only its pitch follows the bar.
  BaseSound* pSound = m_pSounds[kPowerBarSound].Get();
  // Playback of a replay leaves the sound alone. Otherwise the loop is started by the first update
  // that finds it silent, and the pitch follows from the next. The volume worked out with the
  // pitch is not used.
  if (!IsReplayPlayingBack() && pSound) {
    if (pSound->IsPlaying()) {
      float pitch = 1.0f, volume = 0.0f;
      RuvaScores::GetPowerUpPitchVolume(m_fPowerBarLevel, pitch, volume);
      pSound->SetPitch(1.5f * pitch);
      pSound->SetVolume(0.0f);
    } else if (m_eState == RuvaPowerBar) {
      pSound->SetPitch(1.0f);
      pSound->SetVolume(0.0f);
      pSound->Play(false);
    }
  }
  PlayEvents::PowerLevel(m_fPowerBarLevel);
  if (bRelease)
    ReleaseRuvaStroke();
  else if (pWeapon)
    pWeapon->SetSwingPosition(0.5f - 0.5f * m_fPowerBarLevel);
}

// Fixes the power of the shot. The level goes into m_fFingerPowerLevel, which GetSpinPower and the
// previews read, the quality goes to the statistics, and the step moves on so that the club swings
// at the next update.
void Plob::ReleaseRuvaStroke() {
  const float level = m_fPowerBarLevel;
  PlayEvents::PowerLevel(level);
  PlayEvents::StrokeCharging(false);
  StopPowerUpSound();
  m_fFingerPowerLevel = level;
  // The release only follows a bar above 0, so the ratio is defined.
  ClubMeterInfo* pMeter = CurrentClubMeter();
  StatsService* pEvents = StatsService::Events();
  if (pMeter && pEvents && level > 0.0f) {
    // The quality starts from the meter's output per unit of bar: an output of 0.45 at a level of
    // 0.5 gives a ratio of 0.9, which the meter then adjusts.
    const float output = pMeter->GetOutputPower(level);
    pEvents->SetShotQuality(m_uTeam, pMeter->AdjustPowerFromZero(output / level));
  }
  std::printf("m_fFingerPowerLevel %f\n", (double)level);
  m_uStateStep = kStrokeSwing;
  if (Weapon* pWeapon = HeldWeapon()) pWeapon->SetSwingPosition(0.5f - 0.5f * level);
}

// Gives up a stroke and returns the creature to Idle. Outside the power bar state it does nothing,
// so a ball already struck cannot be called back through it.
void Plob::LeaveRuvaStroke() {
  if (m_eState != RuvaPowerBar) return;
  ShowCommentary("FEText.LeaveShot");
  if (RuvaCamera* pCamera = CameraMan::GetTheCamera()) pCamera->StopTracking();
  ChangePlobState(Idle);
  StopPowerUpSound();
}

// Follows the held weapon until it has finished, then moves to InShot. Without a weapon the state
// reads as Idle, so the creature moves on at once.
void Plob::UpdateState_FiringWeapon() {
  EnableCollisions(CollisionMan::kClassLandscape);
  Weapon* pWeapon = HeldWeapon();
  const Weapon::WeaponState_t state = pWeapon ? pWeapon->GetState() : Weapon::Idle;
  // The flag makes the firing animation start once per shot; without it each update would start
  // the clip again. It is cleared below when the weapon is done.
  if (state == Weapon::Firing && !(m_uFlags & kFlagFireAnim)) {
    m_uFlags |= kFlagFireAnim;
    WeaponsService* pWeapons = WeaponsService::Running();
    const uint32_t club = pWeapons ? pWeapons->GetCurrentClub() : WeaponMan::kClubNone;
    // A club outside the table, or one whose entry is negative, plays no animation; the firing
    // goes on regardless.
    const int32_t anim = club < kNumClubs ? m_uFireWeaponAnimIdx[club] : -1;
    if (m_pMesh && anim >= 0) m_pMesh->PlayAnim((uint32_t)anim, 1.0f, false, false, 0.0f, false);
    return;
  }
  if (state == Weapon::PoweringUp || state == Weapon::Firing) return;
  WeaponsService* pWeapons = WeaponsService::Running();
  // This weapon's own state is not enough: the creature also waits until the weapons service
  // reports that nothing of it is still firing.
  if (pWeapon && pWeapon->GetWeaponId() == 8 && pWeapons && pWeapons->IsWeaponStillFiring()) return;
  m_uFlags &= ~kFlagFireAnim;
  m_fGravityFactor = 1.0f;
  ChangePlobState(InShot);
  const int32_t id = pWeapon ? pWeapon->GetWeaponId() : -1;
  // These weapons are put away once used. The id is -1 without a weapon, which matches none of
  // them, so the pointer is valid inside.
  if (id == 16 || id == 32 || id == 34) {
    pWeapon->HideWeapon();
    m_uFlags &= ~kFlagWeaponOut;
  }
}

bool Plob::IsBallControlHeld() const {
  // The on-screen button is pressed with this machine's mouse over this
  // machine's HUD: a networked match's other peers never see it, so there
  // only the fire button strokes.
  return !g_Network->IsMatchActive() && g_Hud->IsBallControlHeld();
}

// Moves the aim by the pad first and then, if allowed, by the mouse. It returns false on every
// path, so the result does not tell whether the aim moved; kFlagFirePressed is set when it did. A
// creature that walks by itself, is off the ground or is on a moving utility does not aim.
bool Plob::HandleInput_AimButtons() {
  if (m_eState & (OnJetPack | OnNinjaRope | UsingGirder)) return false;
  if (m_uFlags2 & (kFlag2WalkLeft | kFlag2WalkRight)) return false;
  if (!(m_uFlags & kFlagOnGround)) return false;
  float step = kAimStep;
  if (m_uWeapon == kKamikazeWeapon && m_uUtility != kUtilityRope) {
    // The shown aim follows at 2.5 degrees an update; the aim moves in 45s.
    m_fAimAngleShown = m_fAimAngleShown < -90.0f ? -90.0f : (m_fAimAngleShown > 90.0f ? 90.0f : m_fAimAngleShown);
    // While the shown aim trails by 2.5 degrees or more it takes one step and the input is
    // ignored. After a step of 45 degrees that lasts 18 updates, so a held button cannot run ahead
    // of what is shown.
    const float lag = m_fAimAngle - m_fAimAngleShown;
    if (lag >= 2.5f) {
      m_fAimAngleShown += 2.5f;
      return false;
    }
    if (lag <= -2.5f) {
      m_fAimAngleShown -= 2.5f;
      return false;
    }
    m_fAimAngleShown = m_fAimAngle;
    step = 45.0f;
  } else {
    m_fAimAngleShown = m_fAimAngle;
  }
  if (m_Pad.m_uHeld & kPadUp) {
    m_fAimAngle += step;
    // The target moves by the same amount as the aim, since the rope takes its firing angle from
    // the target.
    m_fAimAngleTarget += step;
    m_uFlags |= kFlagFirePressed;
  } else if (m_Pad.m_uHeld & kPadDown) {
    m_fAimAngle -= step;
    m_fAimAngleTarget -= step;
    m_uFlags |= kFlagFirePressed;
  }

  // The mouse aims through this machine's camera and window, which a
  // networked match's peers do not share: there the relayed button alone
  // would aim differently on every peer, so only the aim buttons aim.
  if (!(m_Pad.m_uHeld & kPadMouse) || g_Network->IsMatchActive() || g_Hud->IsHudMouseTaken()) return false;
  RawInputTranslator* pInput = RawInputTranslator::GetInstance();
  // A held ctrl-click keeps the mouse from aiming. The finished click is used up just below and
  // blocks one more update.
  if (pInput && pInput->m_bCtrlClickHeld) return false;
  if (pInput && pInput->m_bCtrlClicked) {
    pInput->m_bCtrlClicked = false;
    return false;
  }
  XVector3 hud = {0.0f, 0.0f, 0.0f};
  g_App->WorldToHUD(GetPosition(), hud, false);
  XVector2f mouse = {(float)m_Pad.m_nMouseX, (float)m_Pad.m_nMouseY};
  g_App->FEToHUD(&mouse, 1);
  const float ex = mouse.x - hud.x, ey = mouse.y - hud.y;
  // Closer than 10 HUD units to the creature the mouse gives no steady direction, so the aim
  // stays.
  if (std::sqrt(ex * ex + ey * ey + hud.z * hud.z) < 10.0f) return false;
  // Worked out, this scales the mouse by 256/254: 0 stays 0 and 240 becomes about 241.9. The next
  // line does the same for y over a height of 280.
  const float mx = ((mouse.x * 256.0f / 480.0f - 127.0f) * (1.0f / 127.0f) * 0.5f + 0.5f) * 480.0f;
  const float my = ((mouse.y * 256.0f / 280.0f - 127.0f) * (1.0f / 127.0f) * 0.5f + 0.5f) * 280.0f;
  // After the turn for the facing, a positive dx means that the mouse is in front of the creature,
  // whichever way it looks.
  float dx = hud.x - mx;
  if (m_eFacing == 1) dx = -dx;
  const float dy = hud.y - my;
  // Half the old aim and half the new one smooth the movement. From an aim of 0 towards 45 degrees
  // the updates give 22.5, then 33.75, and so on.
  const float angle = 0.5f * m_fAimAngle + 0.5f * (-std::atan2(dy, dx) * kDegreesPerRadian);
  m_fAimAngle = m_fAimAngleTarget = angle;
  m_uFlags |= kFlagFirePressed;
  // Aiming by mouse previews the shot at full power; the stroke's reset step sets the level back
  // to 0.
  m_fFingerPowerLevel = 1.0f;
  return false;
}

void Plob::GetAimOrigin(XVector3& out) const {
  const XVector3& p = GetPosition();
  out = XVector3{p.x, p.y + kShotOffset, p.z};
}

// The spin is scaled by what the club gives at the released level, so a weak stroke spins less
// where the meter's output is lower. Without a meter there is no spin.
float Plob::GetSpinPower() const {
  ClubMeterInfo* pMeter = CurrentClubMeter();
  return pMeter ? m_fSpin * pMeter->GetOutputPower(m_fFingerPowerLevel) : 0.0f;
}

// A box, not a circle: each axis is tested alone and z is ignored. An offset of 1.9 on both axes
// counts as near although the distance is about 2.7.
bool Plob::IsPlobNearBall() const {
  const XVector3& p = GetPosition();
  return std::fabs(p.x - m_vTargetPos.x) < 2.0f && std::fabs(p.y - m_vTargetPos.y) < 2.0f;
}

// Walks by holding a direction on the creature's own pad, so the walk runs through the usual
// input. The walk flags also keep HandleInput_AimButtons from aiming meanwhile.
void Plob::StartAutoWalkingToBall() {
  if (IsPlobNearBall()) return;
  ChangePlobState(Idle);
  // Emptied before the direction is set, so no button the player still holds mixes with the walk.
  m_Pad.Clear();
  const float x = GetPosition().x;
  // The factor comes from the horizontal distance alone, and the sign given to the speed below is
  // the direction.
  const float f = AutoWalkFactor(std::fabs(x - m_vTargetPos.x));
  if (m_vTargetPos.x < x) {
    m_uFlags2 |= kFlag2WalkLeft;
    m_Pad.m_uHeld |= kPadLeft;
    m_fWalkSpeed = -f * m_fWalkSpeedScale;
  } else {
    m_uFlags2 |= kFlag2WalkRight;
    m_Pad.m_uHeld |= kPadRight;
    m_fWalkSpeed = f * m_fWalkSpeedScale;
  }
  LogicUpdate(TaskTime(m_uTime));
  if (Weapon* pWeapon = HeldWeapon()) pWeapon->HideWeapon();
  // A negative id means that no activity is registered; the test keeps a second walk from
  // registering another. Phantom creatures register none.
  if (!IsPhantom() && m_iActivityId < 0 && ActivityMan::c_pTheInstance)
    m_iActivityId = ActivityMan::c_pTheInstance->Register("Auto Walking", 3, &m_Trackable);
}

namespace {

// The preview is the current, real, active creature's, and the shot
// planner's to make; an aim preview (type 0) only while the creature stands
// or its power bar rises.
bool MayPreview(const Plob& plob, uint32_t shotType) {
  PlobMan* pMan = PlobMan::c_pTheInstance;
  if (plob.IsPhantom() || !pMan || !pMan->IsCurrentPlob(&plob) || !g_ComputerPlayer->HasShotManager() ||
      !plob.IsActive() || !pMan->GetRealPlob())
    return false;
  return shotType != PathDots::kShotType_Preview || plob.m_eState == Plob::Idle ||
         (plob.m_eState == Plob::RuvaPowerBar && plob.m_uStateStep == Plob::kStrokePowerBar);
}

}  // namespace

// Returns true only when a new flight was asked for; clearing alone returns false. Before the turn
// it clears and forgets the last preview, during the turn it may plan, and in other turn states it
// touches nothing.
bool Plob::StartPreviewShot(uint32_t shotType, bool bClearOnly) {
  uint32_t turnState = 0;
  if (!g_Turns->GetTurnLogicState(turnState)) return false;
  if (turnState == kTurnStatePreTurn) {
    // This facing fits no creature, so UpdateShotPreview finds a difference and plans afresh once
    // the turn has begun.
    m_ShotPreview.m_uFacing = kNoPreviewFacing;
    bClearOnly = true;
  } else if (turnState != kTurnStateInTurn) {
    return false;
  } else if (!bClearOnly && !MayPreview(*this, shotType)) {
    return false;
  }
  CamerasService& cameras = CamerasService::Instance();
  // The dots of a real shot replace the aim preview as well as those of an earlier shot.
  if (shotType == PathDots::kShotType_Shot) cameras.ClearPathDots(GetPosition(), PathDots::kShotType_Preview);
  cameras.ClearPathDots(GetPosition(), shotType);
  if (bClearOnly) return false;
  const XVector3& p = GetPosition();
  // The values passed here are the ones UpdateShotPreview compares. A further input must also go
  // into ShotPreviewCache and that comparison, or the dots would not follow its changes.
  g_ComputerPlayer->PreviewWeapon(m_uWeapon, p.x, p.y, m_eFacing, m_fAimAngle, m_fFingerPowerLevel);
  return true;
}

// Draws the same flight again when something other than the aim has changed. The remembered
// preview stays as it is, since its inputs are the same.
bool Plob::RedrawShotPreview() {
  uint32_t turnState = 0;
  if (!g_Turns->GetTurnLogicState(turnState) || turnState != kTurnStateInTurn ||
      !MayPreview(*this, PathDots::kShotType_Preview))
    return false;
  const XVector3& p = GetPosition();
  CamerasService::Instance().ClearPathDots(p, PathDots::kShotType_Preview);
  g_ComputerPlayer->RedrawPreview(m_uWeapon, p.x, p.y, m_eFacing, m_fAimAngle, m_fFingerPowerLevel);
  return true;
}

// Plans a new flight only when weapon, facing, aim, power or position differ from the remembered
// ones, and redraws the old one when only the hazards changed or the preview was marked stale.
void Plob::UpdateShotPreview() {
  uint32_t turnState = 0;
  const bool bTurnState = g_Turns->GetTurnLogicState(turnState);
  if (IsReplayPlayingBack() || (bTurnState && turnState == kTurnStateReplay)) {
    CamerasService::Instance().ClearTurnsPathDots();
    return;
  }
  // Once the bar is released the swing has cleared the dots, and no aim preview may bring them
  // back.
  if (m_eState == RuvaPowerBar && m_uStateStep != kStrokePowerBar) return;
  const XVector3& p = GetPosition();
  const ShotPreviewCache& c = m_ShotPreview;
  // The hazards are asked every step (asking takes their notes). Their
  // notes come from the dots drawn, which a peer that draws no preview
  // lacks, so they never decide anything but a new flight for the dots.
  const bool bRedraw = g_Hazards->HaveHazardsChanged() || m_bShotPreviewStale;
  // The mark has been read into bRedraw and is used up whether or not the redraw succeeds. In that
  // expression the hazards come first, so a set mark does not skip asking them.
  m_bShotPreviewStale = 0;
  // Compared exactly, so the smallest change counts. The rising bar changes only its own level and
  // not the finger power, so it causes no new flights by itself.
  if (c.m_uWeapon == m_uWeapon && c.m_uFacing == m_eFacing && c.m_fAim == m_fAimAngle &&
      c.m_fPower == m_fFingerPowerLevel && c.m_vPosition.x == p.x && c.m_vPosition.y == p.y && c.m_vPosition.z == p.z) {
    if (bRedraw) RedrawShotPreview();
    return;
  }
  if (!StartPreviewShot(PathDots::kShotType_Preview, false)) {
    // A refused preview is forgotten, so the next step tries again even if nothing has changed.
    m_ShotPreview.m_uFacing = kNoPreviewFacing;
    return;
  }
  m_ShotPreview.m_uWeapon = m_uWeapon;
  m_ShotPreview.m_uFacing = m_eFacing;
  m_ShotPreview.m_fAim = m_fAimAngle;
  m_ShotPreview.m_fPower = m_fFingerPowerLevel;
  m_ShotPreview.m_vPosition = p;
}

void Plob::ForgetShotPreview() { m_ShotPreview = ShotPreviewCache{}; }

void Plob::SetDummyRuvaRoundVisibility(bool bVisible, bool bRefresh) {
  BaseMesh* pBall = m_pDummyRoundMesh.Get();
  if (!pBall) return;
  // The refresh comes before the visibility, so the wanted visibility is what the mesh ends with.
  if (bRefresh) pBall->PostRestoreSnapshot();
  if (pBall->m_pMesh) pBall->m_pMesh->SetVisibility(bVisible);
}

void Plob::StopFlightArrowAnims() {
  // Only the first and third arrows are stopped; the middle one is left alone.
  for (uint32_t i : {0u, 2u})
    if (m_pArrowMeshes[i]) m_pArrowMeshes[i]->StopAnim(false);
}

void Plob::TurnLogicGameHasEnded() {
  if (m_pSounds[kPowerBarSound]) m_pSounds[kPowerBarSound]->Stop();
}

// Fetches the placeholder bitmap by name, loads the team's ball picture into it and applies the
// skin action to the mesh from its root. Without a mesh instance or initialised graphics there is
// nothing to skin.
void Plob::SkinDummyRuvaRound() {
  BaseMesh* pBall = m_pDummyRoundMesh.Get();
  XMeshInstance* pInstance = pBall ? pBall->m_pMesh.Get() : nullptr;
  const XGraphicalResourceManager* pGrm = XGraphicalResourceManager::c_pInstance;
  if (!pInstance || !pGrm || !pGrm->IsInitialised()) return;
  ZymPtr<IXResourceInstance> pHolder;
  // A negative result is a failure, but a missing holder is checked as well, as it is used right
  // after.
  if (GRM::CreateInstance(kBallPlaceholderName, pHolder, 255, false) < 0 || !pHolder) {
    g_PlobsVAZ_LogContext.Error().PrintF("Plob: no resource \"%s\"; the ball keeps its skin\n", kBallPlaceholderName);
    return;
  }
  const TeamData* pTeam = CommonGameData::GetGameSlotTeam(m_uTeam);
  if (XBitmapDescriptor* pBitmap = dynamic_cast<XBitmapDescriptor*>(pHolder->GetDescriptor())) {
    char path[64];
    // File numbers start at 1: ball choice 4 loads ball005.tga, and a slot without a team loads
    // ball001.tga. Longer numbers are not cut, and the buffer has room for them.
    std::snprintf(path, sizeof(path), "common:/Cust/Balls/Small/ball%03u.tga",
                  (unsigned)((pTeam ? pTeam->GetBalls() : 0) + 1));
    pBitmap->LoadImage(path);
  }
  if (XGroup* pRoot = pInstance->GetRoot()) {
    ZymPtr<BallSkinAction> pSkin(ZymCreate<BallSkinAction>());
    if (pSkin) pSkin->Apply(pRoot);
  }
}

// ReadStroke must read the same values in the same order and widths. The three zero bytes fill the
// tap-tap byte up to four.
uint32_t Plob::SnapshotStroke(SnapshotWriter& out) {
  uint32_t n = 0;
  n += out.PutU32(m_uPendingWeapon);
  for (float f : {m_fRopeAimTime, m_fAimAngleShown, m_fFingerPowerLevel, m_fPowerBarLevel, m_fPowerBarDirection,
                  m_fPowerBarSpeed, m_fPowerBarAccel})
    n += out.PutFloat(f);
  n += out.PutU8(m_bTapTapControl);
  for (uint32_t i = 0; i < 3; ++i) n += out.PutU8(0);
  n += out.PutFloat(m_fSpin);
  n += out.PutFloat(m_fAftertouch);
  n += out.PutU32(m_uAftertouchTime);
  return n;
}

// Reads into a separate structure rather than the creature, so refused data has changed nothing in
// it. ApplyStroke copies the values over afterwards.
uint32_t Plob::ReadStroke(SnapshotReader& in, StrokeFields& f) {
  uint32_t n = 0;
  n += in.GetU32(f.m_uPendingWeapon);
  for (float* p : {&f.m_fRopeAimTime, &f.m_fAimAngleShown, &f.m_fFingerPowerLevel, &f.m_fPowerBarLevel,
                   &f.m_fPowerBarDirection, &f.m_fPowerBarSpeed, &f.m_fPowerBarAccel})
    n += in.GetFloat(*p);
  n += in.GetU8(f.m_bTapTapControl);
  for (uint32_t i = 0; i < 3; ++i) {
    uint8_t pad;
    n += in.GetU8(pad);
  }
  n += in.GetFloat(f.m_fSpin);
  n += in.GetFloat(f.m_fAftertouch);
  n += in.GetU32(f.m_uAftertouchTime);
  // The values are judged only if reading worked. The level test is negated so that a NaN is
  // refused too, and the pending weapon must be a known one or kNone.
  if (!in.IsFailed() && ((f.m_uPendingWeapon > kLastUtility && f.m_uPendingWeapon != kNone) || f.m_bTapTapControl > 1 ||
                         !(f.m_fPowerBarLevel >= 0.0f && f.m_fPowerBarLevel <= 1.0f))) {
    g_PlobsVAZ_LogContext.Error().PrintF("Plob: snapshot refused (pending weapon %u, tap-tap %u, power bar %f)\n",
                                         (unsigned)f.m_uPendingWeapon, (unsigned)f.m_bTapTapControl,
                                         (double)f.m_fPowerBarLevel);
    in.Fail();
  }
  return n;
}

// Copies without checks, so it relies on ReadStroke having accepted the values. A new stroke field
// has to be added here, in ReadStroke and in SnapshotStroke together.
void Plob::ApplyStroke(const StrokeFields& f) {
  m_uPendingWeapon = f.m_uPendingWeapon;
  m_fRopeAimTime = f.m_fRopeAimTime;
  m_fAimAngleShown = f.m_fAimAngleShown;
  m_fFingerPowerLevel = f.m_fFingerPowerLevel;
  m_fPowerBarLevel = f.m_fPowerBarLevel;
  m_fPowerBarDirection = f.m_fPowerBarDirection;
  m_fPowerBarSpeed = f.m_fPowerBarSpeed;
  m_fPowerBarAccel = f.m_fPowerBarAccel;
  m_bTapTapControl = f.m_bTapTapControl;
  m_fSpin = f.m_fSpin;
  m_fAftertouch = f.m_fAftertouch;
  m_uAftertouchTime = f.m_uAftertouchTime;
}

// The remembered preview is saved so that after a restore UpdateShotPreview compares with the same
// values as before. ReadShotPreview follows the same order.
uint32_t Plob::SnapshotShotPreview(SnapshotWriter& out) {
  const ShotPreviewCache& c = m_ShotPreview;
  uint32_t n = out.PutU32(c.m_uWeapon);
  n += out.PutU32(c.m_uFacing);
  n += out.PutFloat(c.m_fAim);
  n += out.PutFloat(c.m_fPower);
  n += out.PutFloat(c.m_vPosition.x);
  n += out.PutFloat(c.m_vPosition.y);
  n += out.PutFloat(c.m_vPosition.z);
  return n;
}

uint32_t Plob::ReadShotPreview(SnapshotReader& in, ShotPreviewCache& c) {
  uint32_t n = in.GetU32(c.m_uWeapon);
  n += in.GetU32(c.m_uFacing);
  n += in.GetFloat(c.m_fAim);
  n += in.GetFloat(c.m_fPower);
  n += in.GetFloat(c.m_vPosition.x);
  n += in.GetFloat(c.m_vPosition.y);
  n += in.GetFloat(c.m_vPosition.z);
  // A NaN never equals itself, so a remembered one would make every step look like a change and
  // plan a new flight.
  const bool bFinite = std::isfinite(c.m_fAim) && std::isfinite(c.m_fPower) && std::isfinite(c.m_vPosition.x) &&
                       std::isfinite(c.m_vPosition.y) && std::isfinite(c.m_vPosition.z);
  // kNoPreviewFacing itself is accepted, since it is the valid mark of a forgotten preview; only
  // larger values are refused.
  if (!in.IsFailed() &&
      ((c.m_uWeapon > kLastUtility && c.m_uWeapon != kNone) || c.m_uFacing > kNoPreviewFacing || !bFinite)) {
    g_PlobsVAZ_LogContext.Error().PrintF("Plob: snapshot refused (remembered preview of weapon %u, facing %u%s)\n",
                                         (unsigned)c.m_uWeapon, (unsigned)c.m_uFacing,
                                         bFinite ? "" : ", a value not finite");
    in.Fail();
  }
  return n;
}
