// The creature on the rope: firing it from the aim (or again while falling
// from it), swinging from its end, taking it on when it attaches, its
// input, and letting go. The rope object itself is the creature manager's
// and is reached through g_NinjaRope. Also the jump button shared by the
// rope, the jet pack and the parachute.
#include <cmath>

#include "battle/api/INinjaRope.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "golf/Weapon.h"
#include "golf/WeaponsService.h"
#include "physics/CollisionMan.h"
#include "profile/UserProfileMan.h"
#include "scoring/StatsService.h"
#include "sound/SoundMan.h"
#include "turns/api/ITurns.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

namespace {

constexpr float kRopePi = 3.14159265f;
// The rope leaves the creature this far above its feet.
constexpr float kRopeStartHeight = 1.5f;
// The match statistics' counter of rope uses.
constexpr uint32_t kStatRopeUses = 9;
// Campaign flag 2: unlimited rope attachments.
constexpr uint32_t kCampaignUnlimitedRope = 2;
// The rope sounds of the misc bank: fired and attached.
constexpr unsigned kSoundRopeFired = 4;
constexpr unsigned kSoundRopeAttached = 5;
// The index of "Fall3" and "SwingNinjarope" in the other clips.
constexpr uint32_t kRopeFall3Clip = 6;
constexpr uint32_t kRopeSwingClip = 20;
// The turn is being played: the creature's has-acted bits.
constexpr uint32_t kRopeFlagActed = 0x100;
constexpr uint32_t kRopeFlagActedMore = 0x200;
// The creature keeps its facing when letting go (m_uFlags2).
constexpr uint32_t kRopeFlag2KeepFacing = 0x4;

TaskObject* CreatureManagersRope() {
  PlobMan* pMan = PlobMan::c_pTheInstance;
  return pMan ? pMan->GetNinjaRope() : nullptr;
}

}  // namespace

void Plob::CancelNinjaRope() { g_NinjaRope->CancelRope(CreatureManagersRope()); }

void Plob::StartUsingNinjaRope() {
  if (m_pHeldMesh && m_pHeldMesh->m_pMesh) m_pHeldMesh->m_pMesh->SetVisibility(false);
  TaskObject* pRope = CreatureManagersRope();
  float angle = 0.0f;
  if (m_eState == RopeFalling) {
    angle = g_NinjaRope->GetReleaseAngle(pRope);
  } else {
    if (g_Turns->GetTeamAmmo(PlobMan::GetRunningCurrentTeam(), kUtilityRope) == 0) return;
    if (!IsPhantom()) m_uFlags |= kFlagRopeAmmoDue;
    const uint8_t tweak = UserProfileMan::GetPatchTweak(CommonGameData::GetScheme(), kRopePatchTweak, false);
    m_iRopeShotsLeft = tweak == 0 ? 5 : (tweak == 1 ? 3 : kRopeShotsUnlimited);
    const float radians = m_fAimAngleTarget * kRopePi / 180.0f;
    angle = m_eFacing == 1 ? radians - kRopePi : -radians;
  }
  const XVector3& p = GetPosition();
  g_NinjaRope->ResetRope(pRope, XVector3{p.x, p.y + kRopeStartHeight, p.z}, angle);
  m_uFlags |= kFlagRopeFired;
  if (!IsPhantom()) SoundMan::PlaySound(SoundMan::kBank_Misc, kSoundRopeFired);
}

void Plob::PreUpdate_NinjaRope() {
  if (m_eState != OnNinjaRope) return;
  TaskObject* pRope = CreatureManagersRope();
  g_NinjaRope->CalculateRopePosition(pRope);
  const XVector3 p = GetPosition();
  float x = p.x, y = p.y + kRopeHang;
  g_NinjaRope->GetRopeEndPosition(pRope, x, y);
  SetVelocity(XVector3{(x - p.x) * kRopeStepSpeed, (y - kRopeHang - p.y) * kRopeStepSpeed, -p.z * kRopeStepSpeed},
              false);
  EnableCollisions(CollisionMan::kClassLandscape);
  ForceStationaryCounterReset();
  m_uFlags &= ~kFlagRopeCollided;
}

void Plob::UpdateState_OnNinjaRope() {
  TaskObject* pRope = CreatureManagersRope();
  if (g_NinjaRope->GetRopeState(pRope) != INinjaRope::kAttached) {
    StopUsingNinjaRope();
    return;
  }
  if (m_pBlastedTrail && m_pBlastedTrail->AnyEmittersActive()) m_pBlastedTrail->StopParticles();
  m_uFlags &= ~kFlagTrail;
  if (!(m_uFlags & kFlagRopeCollided)) {
    g_NinjaRope->CheckForLandscapeIntersection(pRope);
  } else {
    const XVector3& p = GetPosition();
    // The creature hit something: the swing bounces back from it.
    g_NinjaRope->SetRopeEndPosition(pRope, XVector3{p.x, p.y + kRopeHang, p.z}, true);
  }
}

void Plob::PostUpdate_NinjaRope() {
  if (m_uUtility != kUtilityRope || !(m_uFlags & kFlagRopeFired)) return;
  TaskObject* pRope = CreatureManagersRope();
  const uint32_t state = g_NinjaRope->GetRopeState(pRope);
  if (state == INinjaRope::kIdle) {
    m_uFlags &= ~kFlagRopeFired;
    StopUsingNinjaRope();
    return;
  }
  if (state == INinjaRope::kFlying) {
    const XVector3& p = GetPosition();
    g_NinjaRope->SetRopeEndPosition(pRope, XVector3{p.x, p.y + kRopeHang, p.z}, false);
    return;
  }
  // Attached. Every attachment uses one of this rope use's attachments;
  // the campaign's unlimited rope keeps the count at its top, and patch
  // tweak 50 at 2 or more keeps the count it has.
  //
  // Rule for the other case (campaign flag 2 clear, tweak 50 neither 2 nor
  // more, so five or three attachments a use): the attachment goes on
  // exactly as in the other cases and no message is shown; the lowered
  // count is what limits the use, since a creature falling from the rope
  // may fire it again only while attachments are left (the fire button's
  // rope case). The last allowed attachment still holds, so a use gives
  // exactly five or three attachments.
  --m_iRopeShotsLeft;
  if (UserProfileMan::CampaignFlagSet(kCampaignUnlimitedRope)) m_iRopeShotsLeft = kRopeShotsUnlimited;
  if (m_iRopeShotsLeft < 0) m_iRopeShotsLeft = 0;
  m_uFlags &= ~(kFlagRopeFired | kFlagRopeHitMark);
  m_fGravityFactor = 0.0f;
  if (m_uFlags & kFlagRopeAmmoDue) {
    if (WeaponsService* pWeapons = WeaponsService::Running()) pWeapons->ReduceAmmo(kUtilityRope);
    StatsService::Instance().AddTurnStat(kStatRopeUses, 1);
    m_uFlags &= ~kFlagRopeAmmoDue;
  }
  ChangePlobState(OnNinjaRope);
  HideWeapon();
  SelectBestAlternativeWeapon();
  const int32_t swing = m_OtherAnimIdx[kRopeSwingClip];
  if (m_pMesh && swing >= 0) m_pMesh->PlayAnim((uint32_t)swing, 1.0f, true, false, 0.0f, false);
  if (!IsPhantom()) SoundMan::PlaySound(SoundMan::kBank_Misc, kSoundRopeAttached);
}

void Plob::HandleInput_OnNinjaRope() {
  m_uFlags |= kRopeFlagActed;
  if (HandleInput_FireButton()) return;
  TaskObject* pRope = CreatureManagersRope();
  const uint32_t held = m_Pad.m_uHeld;
  if (held & kPadLeft) {
    g_NinjaRope->HandleInput(pRope, 0);
    m_uFlags |= kRopeFlagActedMore;
  } else if (held & kPadRight) {
    g_NinjaRope->HandleInput(pRope, 1);
    m_uFlags |= kRopeFlagActedMore;
  }
  if (held & kPadUp) {
    g_NinjaRope->HandleInput(pRope, 3);
    m_uFlags |= kRopeFlagActedMore;
  } else if (held & kPadDown) {
    g_NinjaRope->HandleInput(pRope, 2);
    m_uFlags |= kRopeFlagActedMore;
  }
  bool bDown = false;
  if (!JumpButtonChanged(bDown)) return;
  if (m_uSelected == kUtilityDrill) {
    StopUsingNinjaRope();
    StartDrillFromMovementUtility();
  } else if (m_uSelected == kUtilityParachute) {
    StopUsingNinjaRope();
    if (SelectWeaponUtility(kUtilityParachute)) StartUsingParachute();
  } else {
    FireFromMovementUtility(kUtilityRope, bDown);
  }
}

void Plob::StopUsingNinjaRope() {
  CancelNinjaRope();
  m_fGravityFactor = 1.0f;
  EnableCollisions(CollisionMan::kClassLandscape);
  if (m_eState != Jumping && !(m_uFlags2 & kRopeFlag2KeepFacing)) {
    const float vx = GetVelocity().x;
    if (vx > 1e-5f)
      SetFacing(1, true);
    else if (vx < -1e-5f)
      SetFacing(0, true);
  }
  m_uFlags &= ~kFlagRopeAmmoDue;
  if (m_eState != OnNinjaRope) return;
  const int32_t fall = m_OtherAnimIdx[kRopeFall3Clip];
  if (m_pMesh && fall >= 0) m_pMesh->PlayAnim((uint32_t)fall, 1.0f, true, false, 0.0f, false);
  m_uFlags |= kFlagFallAnim;
  ChangePlobState(RopeFalling);
  m_fFallTopY = GetPosition().y;
  const XVector3 v = GetVelocity();
  SetVelocity(XVector3{v.x, v.y * 0.5f, v.z}, false);
}

// ---- The jump button on the rope, jet pack and parachute -------------------

bool Plob::JumpButtonChanged(bool& bDown) {
  bDown = (m_Pad.m_uHeld & kPadJump) != 0;
  if (bDown == ((m_uFlags & kFlagJumpHeld) != 0)) return false;
  if (bDown)
    m_uFlags |= kFlagJumpHeld;
  else
    m_uFlags &= ~kFlagJumpHeld;
  return true;
}

void Plob::FireFromMovementUtility(uint32_t utility, bool bDown) {
  Weapon* pWeapon = HeldWeapon();
  if (!pWeapon) return;
  if (utility == kUtilityRope)
    pWeapon->FireFromNinjaRope(bDown);
  else if (utility == kUtilityJetPack)
    pWeapon->FireFromJetpack(bDown);
  else
    pWeapon->FireFromParachute(bDown);
  if (m_uWeapon <= kLastUtility && g_LoseInvisibility[m_uWeapon]) LoseInvisibility();
}

void Plob::StartDrillFromMovementUtility() {
  if (!SelectWeaponUtility(kUtilityDrill)) return;
  HandleInput_FireButton_Utility_PneumaticDrill();
}
