// The creature under the parachute: opening it (by the fire button or by
// itself on a long fall), the wind drift with the horizontal speed held
// around it, its input, closing when the creature lands or stalls or the
// player lets go, and taking up the weapon afterwards.
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "creatures/PlobSimData.h"
#include "golf/WeaponsService.h"
#include "hud/api/IHud.h"
#include "physics/CollisionMan.h"
#include "sound/SoundMan.h"
#include "turns/api/IGameLogic.h"
#include "visuals/BaseMesh.h"

namespace {

// The held parachute's scene layer.
constexpr unsigned char kParachuteLayer = 255;
// The parachute's opening sound of the game bank.
constexpr unsigned kSoundParachuteOpens = 19;
// The index of "FireParachuteStart", "FireParachuteLoop" and
// "FireParachuteEnd" in the other clips.
constexpr uint32_t kChuteOpenClip = 22;
constexpr uint32_t kChuteCoastClip = 23;
constexpr uint32_t kChuteCloseClip = 24;
constexpr uint32_t kChuteFlagActed = 0x300;

void PlayParachuteClip(BaseMesh* pMesh, int32_t anim, bool bLoop) {
  if (pMesh && anim >= 0) pMesh->PlayAnim((uint32_t)anim, 1.0f, bLoop, false, 0.0f, false);
}

bool MayUseParachute() {
  WeaponsService* pWeapons = WeaponsService::Running();
  return pWeapons && pWeapons->CurrentPlobCanFire(Plob::kUtilityParachute);
}

}  // namespace

void Plob::StartUsingParachute() {
  m_fGravityFactor = kParachuteGravity;
  m_fWindFactor = kParachuteWindFactor;
  const XVector3 v = GetVelocity();
  const float vy = v.y * kParachuteOpenSpeed;
  SetVelocity(XVector3{v.x * kParachuteOpenSpeed, vy > 0.0f ? 0.0f : vy, v.z * kParachuteOpenSpeed}, false);
  m_fFallTopY = 0.0f;
  m_uFlags &= ~(kFlagParachuteClosing | kFlagParachuteManual);
  if (!IsPhantom()) {
    if (WeaponsService* pWeapons = WeaponsService::Running()) pWeapons->ReduceAmmo(kUtilityParachute);
    BaseMesh* pHeld = m_pHeldMesh.Get();
    if (pHeld) {
      pHeld->CreateMesh(kParachuteLayer);
      PlayParachuteClip(pHeld, m_uUtilityOpenParachuteAnimIdx, false);
      ColourHands(pHeld->m_pMesh.Get());
    }
    LeaveFallAnim();
    PlayParachuteClip(m_pMesh.Get(), m_OtherAnimIdx[kChuteOpenClip], false);
    SoundMan::PlaySound(SoundMan::kBank_Game, kSoundParachuteOpens);
  }
  ChangePlobState(OnParachute);
}

void Plob::HandleInput_OnParachute() {
  if (HandleInput_FireButton()) return;
  // Steering moves nothing: the creature takes no impulses.
  if (m_Pad.m_uHeld & (kPadLeft | kPadRight | kPadUp)) m_uFlags |= kChuteFlagActed;
  bool bDown = false;
  if (!JumpButtonChanged(bDown)) return;
  if (m_uSelected == kUtilityDrill) {
    StopUsingParachute(true);
    StartDrillFromMovementUtility();
  } else {
    FireFromMovementUtility(kUtilityParachute, bDown);
  }
}

void Plob::UpdateState_OnParachute() {
  EnableCollisions(CollisionMan::kClassLandscape);
  BaseMesh* pHeld = m_pHeldMesh.Get();
  if (m_uFlags & kFlagParachuteClosing) {
    if (pHeld && pHeld->m_pMesh && m_uUtilityCloseParachuteAnimIdx >= 0 &&
        pHeld->GetCurrentAnim() == m_uUtilityCloseParachuteAnimIdx)
      return;
    m_uFlags &= ~kFlagParachuteClosing;
    DestroyHeldMesh();
    LeaveFallAnim();
    if (!MayUseParachute()) {
      SetUtility(kNone);
      SelectBestAlternativeWeapon();
      GetWeaponOut();
      g_Hud->EnableHudComponent(kHudUtility, false);
    }
    if (m_uFlags & kFlagOnGround) {
      ChangePlobState(Idle);
    } else {
      ChangePlobState(Falling);
      HideWeapon();
    }
    return;
  }
  SetAtRest(false);
  if (!IsPhantom()) {
    if (m_pMesh && m_pMesh->GetCurrentAnim() < 0)
      PlayParachuteClip(m_pMesh.Get(), m_OtherAnimIdx[kChuteCoastClip], true);
    if (pHeld && pHeld->GetCurrentAnim() < 0) PlayParachuteClip(pHeld, m_uUtilityCoastParachuteAnimIdx, true);
  }
  const XVector3& p = GetPosition();
  const XVector3& prev = GetPrevPosition();
  // Under the canopy nothing lifts the creature but a bounce off the ground:
  // rising is a landing too, or the canopy would stay open and carry the
  // creature on with the wind, past the landing and off the level.
  const bool bBounced = p.y > prev.y;
  if ((m_uFlags & kFlagOnGround) || IsAtRest() || (p.x == prev.x && p.y == prev.y) || bBounced) {
    m_uFlags |= kFlagOnGround;
    m_fFallTopY = 0.0f;
    StopUsingParachute(false);
    return;
  }
  const float drift = g_InGame->GetWindSpeed() * kParachuteWindDrift;
  const float low = drift - kParachuteSpeedRange;
  const float high = drift + kParachuteSpeedRange;
  XVector3 v = GetVelocity();
  if (v.x < low || v.x > high) {
    v.x = v.x < low ? low : high;
    SetVelocity(v, false);
  }
}

void Plob::StopUsingParachute(bool bImmediate) {
  m_fGravityFactor = 1.0f;
  m_fWindFactor = 0.0f;
  m_fFallTopY = GetPosition().y;
  if (bImmediate || IsPhantom()) {
    if (!IsPhantom()) DestroyHeldMesh();
    ChangePlobState((m_uFlags & kFlagOnGround) ? Idle : Falling);
    if (!MayUseParachute()) SetUtility(kNone);
  } else {
    PlayParachuteClip(m_pHeldMesh.Get(), m_uUtilityCloseParachuteAnimIdx, false);
    PlayParachuteClip(m_pMesh.Get(), m_OtherAnimIdx[kChuteCloseClip], false);
    m_uFlags |= kFlagParachuteClosing;
  }
  m_uFlags |= kFlagWeaponOut;
  m_uFlags &= ~kFlagParachuteManual;
}

bool Plob::HandleInput_FireButton_Utility_Parachute() {
  if (!(m_Pad.m_uHeld & kPadFire)) return false;
  if (m_eState == OnParachute) {
    StopUsingParachute(false);
    m_uFlags |= kFlagParachuteManual;
  } else if (!(m_uFlags & kFlagOnGround)) {
    StartUsingParachute();
    SelectBestAlternativeWeapon();
  }
  return true;
}

bool Plob::OpenParachute() {
  if (!SelectWeaponUtility(kUtilityParachute)) return false;
  StartUsingParachute();
  if (m_pSimData) m_pSimData->m_bParachuteOpened = 1;
  SelectBestAlternativeWeapon();
  return true;
}
