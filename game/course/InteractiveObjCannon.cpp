/*
 * Runs the cannon as a state machine that LogicUpdate steps from the capture to the closed mesh.
 * Activate(Round*) enters Captured, the end of the activation clip leads to Ready, and a press
 * leads to Charging, where Charge raises the power until FireFromCharge shoots. Fire computes the
 * velocity, launches the held ball and releases it through Deactivate, in that order, because the
 * velocity depends on the held round. Fired, Settling and Closing then only play out the mesh
 * while the activity registered at the shot is held, and Idle gives it back.
 */
#include "course/InteractiveObjCannon.h"

#include <cmath>

#include "XBase/XTextStream.h"
#include "base/PlayEvents.h"
#include "base/PlobsVAZUnit.h"
#include "course/InteractiveObjMan.h"
#include "course/InteractiveObjRecord.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/RuvaScores.h"
#include "data/TeamData.h"
#include "golf/Round.h"
#include "golf/WeaponData.h"
#include "hud/HudMan2.h"
#include "hud/HudService.h"
#include "input/GameInputService.h"
#include "online/api/INetwork.h"
#include "scoring/StatsService.h"
#include "sound/BaseSound.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "visuals/BaseMesh.h"

ZYM_DEFINE_CLASS_FULL(InteractiveObjCannon, XEntityClass, InteractiveObj, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x6E0C2A91, 0x3B47, 0x4C1D, 0x9A52, 0x1F7D0E83C264);
ZYM_INTERFACE_MAP(InteractiveObjCannon, ZYM_INTERFACE(IXSerializable));

namespace {

constexpr float kCannonPi = 3.14159265f;

bool IsCannonReplayPlaying() { return GameInputService::Instance()->IsReplaying(); }

// Without a mesh the clip id is kNone, which PlayAnimation does not play, so the sequence can
// still run its states.
uint32_t CannonClipId(BaseMesh* pMesh, const char* pName) {
  return pMesh ? (uint32_t)pMesh->GetAnimID(pName) : InteractiveObj::kNone;
}

}  // namespace

InteractiveObjCannon::InteractiveObjCannon() = default;

InteractiveObjCannon::~InteractiveObjCannon() { m_pPowerUpSound = nullptr; }

void InteractiveObjCannon::Initialize() {
  InteractiveObj::Initialize();
  DisableCollisions(kCannonMaskOff);
  BaseMesh* pMesh = m_pMesh.Get();
  m_uAimClip = CannonClipId(pMesh, "Aim");
  m_uPowerUpClip = CannonClipId(pMesh, "Powerup");
  m_uFireClip = CannonClipId(pMesh, "Fire");
  m_uCloseClip = CannonClipId(pMesh, "Close");
  m_pPowerUpSound = BaseSound::Create(kPowerUpSound, kPowerUpBank, true, this);
  if (m_pPowerUpSound) m_pPowerUpSound->m_uTrackedObject = m_Trackable.GetID();
  m_uCannonState = kState_Idle;
  // Zero marks that no step has run yet; LogicUpdate tests for it.
  m_uLastUpdateTime = 0;
  m_fPower = 0.0f;
  m_fAimTime = 0.0f;
  m_bTapTap = false;
  m_uReserved = 0;
  SetAtRest(true);
}

void InteractiveObjCannon::CleanUp() { InteractiveObj::CleanUp(); }

bool InteractiveObjCannon::IsPoweringUp() {
  return m_uCannonState == kState_Ready || m_uCannonState == kState_Charging || m_uCannonState == kState_Fired;
}

// Decided by resource name on each call. It changes two things: the point the shot is aimed from
// and the aim time at which the cannon settles.
bool InteractiveObjCannon::IsCoffin() const {
  return m_sResourceName == XString("Coffin") || m_sResourceName == XString("CoffinFlipped");
}

// A missing mesh counts as at rest, otherwise Fired and Closing would wait forever and the
// activity would never be removed.
bool InteractiveObjCannon::IsMeshAtRest() const {
  const BaseMesh* pMesh = m_pMesh.Get();
  return !pMesh || pMesh->GetCurrentAnim() == BaseMesh::kNoAnim || IsIdleAnimationPlaying();
}

bool InteractiveObjCannon::IsActionPressed() {
  if (HudService::Instance().IsBallControlHeld()) return true;
  const InteractiveObjMan* pMan = InteractiveObjMan::c_pTheInstance;
  return pMan && pMan->IsActionHeld();
}

// ---- Capture and release ----------------------------------------------------------

void InteractiveObjCannon::Activate(Round* pRound) {
  InteractiveObj::Activate(pRound);
  m_fPower = 0.0f;
  m_fAimTime = 0.0f;
  // The scheme is fixed here for the whole shot. With no current creature or no team it falls back
  // to held-and-release.
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  const TeamData* pTeam = pPlob ? CommonGameData::GetGameSlotTeam(pPlob->m_uTeam) : nullptr;
  m_bTapTap = pTeam && pTeam->GetbRuvaTeamControlTapTap();
  m_uReserved = 0;
  m_uCannonState = kState_Captured;
  HudService::Instance().EnableHudComponent(HudMan2::kComponent_BallControl, true);
  g_Network->AwardAchievement(kAchievementUtilizer);
}

void InteractiveObjCannon::Deactivate() {
  InteractiveObj::Deactivate();
  HudService& hud = HudService::Instance();
  if (!hud.IsBallControlKeptOn()) hud.EnableHudComponent(HudMan2::kComponent_BallControl, false);
  hud.EnableHudComponent(HudMan2::kComponent_Power, false);
}

// ---- Logic step -------------------------------------------------------------------

int32_t InteractiveObjCannon::LogicUpdate(uint32_t time) {
  // The base step contains the capture test, so it comes first: a capture it makes is already met
  // by the switch below.
  InteractiveObj::LogicUpdate(time);
  // The first step takes 0 seconds instead of the whole clock value. Later steps take the
  // difference, for example 1016 after 1000 gives 0.016.
  const float dt = m_uLastUpdateTime == 0 ? 0.0f : (float)(time - m_uLastUpdateTime) / 1000.0f;
  m_uLastUpdateTime = time;
  const bool bPressed = IsActionPressed();
  BaseMesh* pMesh = m_pMesh.Get();
  uint32_t handle = kNone;
  switch (m_uCannonState) {
    case kState_Captured:
      if (IsActivateAnimationPlaying()) break;
      PlayAnimation(m_uAimClip, handle, true);
      m_uCannonState = kState_Ready;
      if (StatsService* pEvents = StatsService::Events())
        if (const Plob* pPlob = PlobMan::GetRunningCurrentPlob()) pEvents->ObjectHit(pPlob->m_uTeam, false);
      HudService::Instance().EnableHudComponent(HudMan2::kComponent_Power, true);
      break;
    case kState_Ready:
      // Restarted whenever it has run out, so the sound repeats for as long as the cannon waits
      // for a press.
      if (m_pActionSound && !m_pActionSound->IsPlaying()) m_pActionSound->Play(false);
      if (!bPressed) break;
      if (m_pActionSound) m_pActionSound->Stop();
      if (m_pInputSound) m_pInputSound->Play(false);
      if (!IsCannonReplayPlaying() && m_pPowerUpSound) {
        m_pPowerUpSound->SetPitch(1.0f);
        m_pPowerUpSound->Play(false);
      }
      // The aim position must be read before the power-up clip replaces the aim clip; Fired and
      // Settling take the mesh up again from this time.
      m_fAimTime = pMesh ? pMesh->GetAnimTime() : 0.0f;
      PlayAnimation(m_uPowerUpClip, handle, true);
      m_uCannonState = kState_Charging;
      break;
    case kState_Charging:
      Charge(bPressed);
      break;
    case kState_Fired:
      if (!IsMeshAtRest()) break;
      PlayAnimation(m_uAimClip, handle, false);
      if (pMesh) pMesh->SetAnimTime(m_fAimTime, true);
      m_uCannonState = kState_Settling;
      break;
    case kState_Settling: {
      // Aim is the current clip here, started by Fired. A coffin settles at the clip's end, the
      // others at its middle: with a 2 second clip and a saved time of 0.6, the aim time climbs to
      // 1.0 in about 0.4 seconds.
      float target = pMesh ? pMesh->GetCurrentAnimLength() : 0.0f;
      if (!IsCoffin()) target *= 0.5f;
      if (m_fAimTime < target) {
        m_fAimTime += dt;
        // Clamping lands exactly on the target, which the equality test below relies on; without
        // it the time could swing around the target and never close.
        if (m_fAimTime > target) m_fAimTime = target;
      } else if (m_fAimTime > target) {
        m_fAimTime -= dt;
        if (m_fAimTime < target) m_fAimTime = target;
      }
      PlayAnimation(m_uAimClip, handle, false);
      if (pMesh) pMesh->SetAnimTime(m_fAimTime, true);
      if (m_fAimTime == target) {
        PlayAnimation(m_uCloseClip, handle, false);
        m_uCannonState = kState_Closing;
      }
      break;
    }
    case kState_Closing:
      if (!IsMeshAtRest()) break;
      m_uCannonState = kState_Idle;
      RemoveActivityHandle();
      break;
    default:
      break;
  }
  return 16;
}

// Called once per step while charging, beginning with the step after the opening press.
void InteractiveObjCannon::Charge(bool bPressed) {
  // Held-and-release charges while pressed; tap-tap charges while not.
  const bool bGrow = m_bTapTap ? !bPressed : bPressed;
  // In tap-tap the opening press may still be down on the first steps. Power is then 0, so that
  // press does not fire; growth starts once it is let go, and the next press shoots.
  if (!bGrow) {
    // The button fired; a shot of no power is refused.
    if (m_fPower > 0.0f) FireFromCharge();
    return;
  }
  const InteractiveObjMan* pMan = InteractiveObjMan::c_pTheInstance;
  // Growth is per step and does not depend on elapsed time: a speed of 0.25 reaches full power on
  // the fourth growing step. Without a manager the power stays as it is.
  m_fPower += pMan ? pMan->GetPowerUpClub().m_Meter.GetPowerUpSpeed() : 0.0f;
  g_PlobsVAZ_LogContext.Detail().PrintF("Powering up interactive object, current power = %.2f\n", (double)m_fPower);
  if (m_fPower >= 1.0f) {
    // Keeps the power within the 0 to 1 that RestoreFrom accepts. Full power shoots without
    // waiting for the button.
    m_fPower = 1.0f;
    FireFromCharge();
    return;
  }
  PlayEvents::PowerLevel(m_fPower);
  if (!IsCannonReplayPlaying() && m_pPowerUpSound) {
    float pitch = 1.0f, volume = 1.0f;
    RuvaScores::GetPowerUpPitchVolume(m_fPower, pitch, volume);
    m_pPowerUpSound->SetPitch(pitch);
    m_pPowerUpSound->SetVolume(volume);
  }
}

void InteractiveObjCannon::FireFromCharge() {
  HudService& hud = HudService::Instance();
  if (HudElementData* pData = hud.GetHudElementData(HudMan2::kComponent_BallControl)) pData->Reset();
  if (m_pPowerUpSound) m_pPowerUpSound->Stop();
  if (m_pInputSound) m_pInputSound->Stop();
  // Only the displayed level is emptied; m_fPower must survive, since Fire still computes the
  // launch speed from it.
  PlayEvents::PowerLevel(0.0f);
  Fire();
  m_uCannonState = kState_Fired;
  // The turn waits until the cannon has settled and closed.
  ObtainActivityHandle();
}

// ---- The shot ---------------------------------------------------------------------

void InteractiveObjCannon::Fire() {
  uint32_t handle = kNone;
  PlayAnimation(m_uFireClip, handle, false);
  const XVector3 v = CalculateLaunchVelocity();
  if (Round* pBall = m_pHeldRound) {
    pBall->SetPosition(m_vExitPoint, true);
    pBall->SetVelocity(v, true);
    pBall->StartTrailEffect((Round::TrailEffectEnum)5, true, 0);
    pBall->DisableCollisions(kFiredBallMaskOff);
  }
  // The effect's angle is measured from straight up: a shot along +y gives 0, one along +x gives
  // minus a quarter turn.
  SpawnParticleEffect(m_vExitPoint, std::atan2(v.y, v.x) - kCannonPi / 2.0f);
  // Comes last because the release leaves no held round to launch.
  Deactivate();
}

XVector3 InteractiveObjCannon::CalculateLaunchVelocity() {
  XVector3 origin = m_vEnterPoint;
  if (IsCoffin() && m_pMesh) origin = m_pMesh->GetLocatorPosition(XString("Hand"));
  const float dx = m_vExitPoint.x - origin.x, dy = m_vExitPoint.y - origin.y, dz = m_vExitPoint.z - origin.z;
  const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
  // Exit and origin on one point give no direction: the ball drops out.
  if (!(length > 0.0f)) return XVector3{0.0f, 0.0f, 0.0f};
  // With minimum 10, maximum 100, scaler 0.5 and power 0.5 the speed is 10 + 0.5 * 0.5 * 100 = 35;
  // along (3, 4, 0) that gives (21, 28, 0). Without weapon data the speed is 0, and without a
  // manager it is the minimum.
  float speed = 0.0f;
  const WeaponData* pData = m_pHeldRound ? m_pHeldRound->GetWeaponData() : nullptr;
  const InteractiveObjMan* pMan = InteractiveObjMan::c_pTheInstance;
  if (pData) {
    const float scaler = pMan ? pMan->GetPowerUpClub().m_fShotPowerScaler : 0.0f;
    speed = pData->m_fMinShotPower + m_fPower * scaler * pData->m_fMaxShotPower;
  }
  return XVector3{dx / length * speed, dy / length * speed, dz / length * speed};
}

// ---- Snapshots --------------------------------------------------------------------

uint32_t InteractiveObjCannon::SnapshotTo(SnapshotWriter& out) {
  // The order and widths must match RestoreFrom, and the words must add up to kOwnSize: four of 4
  // bytes, the flag with its padding 4, the reserved word 4. Clip ids are not written; Initialize
  // looks them up.
  uint32_t n = out.PutU32(m_uCannonState);
  n += out.PutU32(m_uLastUpdateTime);
  n += out.PutFloat(m_fPower);
  n += out.PutFloat(m_fAimTime);
  n += out.PutU8(m_bTapTap ? 1 : 0);
  n += out.PutU8(0);
  n += out.PutU16(0);
  n += out.PutU32(m_uReserved);
  return n + InteractiveObj::SnapshotTo(out);
}

uint32_t InteractiveObjCannon::RestoreFrom(SnapshotReader& in) {
  // Everything is read into locals first, so a refused or merely checked record leaves the
  // cannon's own fields unchanged.
  uint32_t state = 0, lastUpdate = 0, reserved = 0;
  float power = 0.0f, aimTime = 0.0f;
  uint8_t tapTap = 0, pad8 = 0;
  uint16_t pad16 = 0;
  uint32_t n = in.GetU32(state);
  n += in.GetU32(lastUpdate);
  n += in.GetFloat(power);
  n += in.GetFloat(aimTime);
  n += in.GetU8(tapTap);
  n += in.GetU8(pad8);
  n += in.GetU16(pad16);
  n += in.GetU32(reserved);
  if (!in.IsFailed()) {
    // From the capture to the shot the cannon holds the ball.
    const bool bHolding = state >= kState_Captured && state <= kState_Charging;
    // The flags belong to the base record, which has not been read yet, so they are peeked at to
    // compare them with the state.
    const bool bActive = (InteractiveObjRecord::PeekFlags(in) & kFlag_Active) != 0;
    // The ranges are written as negated comparisons so that a NaN is refused too. Ready without
    // the active flag fails, as does Settling with it.
    if (state > kState_Last || !(power >= 0.0f && power <= 1.0f) || !(aimTime >= 0.0f) || !std::isfinite(aimTime) ||
        tapTap > 1 || pad8 != 0 || pad16 != 0 || bHolding != bActive) {
      g_PlobsVAZ_LogContext.Error().PrintF(
          "InteractiveObjCannon: snapshot refused (state %u, power %g, aim time %g, tap-tap %u, padding %u %u, "
          "active %u)\n",
          (unsigned)state, (double)power, (double)aimTime, (unsigned)tapTap, (unsigned)pad8, (unsigned)pad16,
          bActive ? 1u : 0u);
      in.Fail();
    }
  }
  if (in.IsApplying() && !in.IsFailed()) {
    m_uCannonState = state;
    m_uLastUpdateTime = lastUpdate;
    m_fPower = power;
    m_fAimTime = aimTime;
    m_bTapTap = tapTap != 0;
    m_uReserved = reserved;
  }
  return n + InteractiveObj::RestoreFrom(in);
}
