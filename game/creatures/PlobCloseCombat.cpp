// The close-combat sequences their rounds start: the blow torch (the
// creature tunnels sideways behind its torch), the fire punch (an upward
// punch that cuts the land and throws what is in front) and the kamikaze
// (the creature rides its own round until it explodes).
#include <cmath>

#include "XMath/FastTrig.h"
#include "battle/api/IBattleObjects.h"
#include "creatures/ExplosionMan.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "golf/Round.h"
#include "golf/WeaponData.h"
#include "golf/WeaponsService.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "turns/api/ITurns.h"
#include "visuals/BaseMesh.h"

namespace plobclose {

// Every body class but the landscape: what the sequences switch off.
constexpr uint32_t kObjectClasses = Plob::kBlowTorchMask & ~CollisionMan::kClassLandscape;
// "WalkD3" among the walking clips and "KamikazeFly" among the others.
constexpr uint32_t kTorchWalkClip = 3;
constexpr uint32_t kKamikazeFlyClip = 14;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kHalfPi = 1.5707964f;
// Used for both parts of the punch's push, which gives a 45 degree throw whose length is still the
// full push.
constexpr float kCos45 = 0.70710677f;
// Body classes the fire punch treats alike.
constexpr uint32_t kClassGravestone = 0x20;
constexpr uint32_t kClassBarrel = 0x10;
constexpr uint32_t kClassSentryGun = 0x200;
constexpr uint32_t kClassWeaponTarget = 0x400;
constexpr uint32_t kClassTotem = 0x1000;

float Speed(const XVector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The landscape, or null.
BaseLandscape* Land() { return LandscapeService::Instance().GetLandscape(); }

// Whether a roofed landscape's top is reached at the height: the roof lies
// kRoofMargin x the scale below the top of the image.
bool AtRoof(float y, float scale) {
  // An open landscape, or none at all, has no roof to reach.
  const BaseLandscape* pLand = Land();
  if (!pLand || !pLand->IsCavern()) return false;
  // Pixels times world units per pixel: an image 1000 high at 0.1 tops out at 100, and the roof
  // counts as reached a scaled margin below that.
  const float top = (float)pLand->GetImageHeight() * pLand->GetWorldUnitsPerPixelDown();
  return y >= top - Plob::kRoofMargin * scale;
}

}  // namespace plobclose

namespace pcc = plobclose;

// ---- Blow torch ---------------------------------------------------------------

void Plob::StartBlowTorchSequence() {
  m_uTimer = m_uTime + kBlowTorchTime;
  // The ramp must restart at 0, or a second torch would skip the standing phase and walk at once.
  m_fTorchRamp = 0.0f;
  // The landscape is not in this mask, so the creature still meets the ground while bodies no
  // longer stop it.
  DisableCollisions(pcc::kObjectClasses);
  m_fGravityFactor = 0.0f;
  SetVelocity(0.0f, 0.0f, false);
  const int32_t walk = m_uWalkAnimIdx[pcc::kTorchWalkClip];
  if (m_pMesh && walk >= 0) m_pMesh->PlayAnim((uint32_t)walk, kBlowTorchAnimSpeed, true, false, 0.0f, false);
  ChangePlobState(BlowTorching);
}

void Plob::UpdateState_BlowTorching() {
  // Past the deadline the whole step is skipped and the sequence goes straight to its end.
  bool bEnd = m_uTime >= m_uTimer;
  if (!bEnd) {
    // Kept so that a step that loses the ground or reaches the roof can be taken back.
    const XVector3 start = GetPosition();
    DisableCollisions(pcc::kObjectClasses);
    // Crates are switched on after the mask is taken off, so they stay solid to the tunnelling
    // creature.
    EnableCollisions(CollisionMan::kClassCrate);
    // The creature stands through the ten updates of the ramp and walks from
    // the next one.
    const bool bRamped = m_fTorchRamp >= 1.0f;
    const float t = m_fTorchRamp + kTorchRampStep;
    m_fTorchRamp = t < 1.0f ? t : 1.0f;
    if (bRamped) {
      const PlobMan* pMan = PlobMan::c_pTheInstance;
      const float speed = pMan ? pMan->GetTweaks().m_fWalkSpeed : m_fWalkSpeedScale;
      // The speed is signed by the facing, with 1 pointing towards positive x.
      m_fWalkSpeed = m_eFacing == 1 ? speed : -speed;
      MovePlob();
    } else {
      m_fWalkSpeed = 0.0f;
    }
    // The torch burns ahead at the aim, rising from the feet with the ramp.
    float s = 0.0f, c = 0.0f;
    const float a = m_fAimAngle * pcc::kDegreesToRadians;
    FastTrig::SinCos0(a, s, c);
    const CollisionVolume* pVolume = FindPlobVolume();
    const float h = pVolume ? pVolume->m_fHalfWidth : GetCollisionWidth() * 0.5f;
    // The torch offset is the corner (radius, radius) turned by the aim, with half the body's
    // width added across. At aim 0 that is the radius plus the half width ahead and the radius up;
    // at 45 degrees the radius cancels out across and the height becomes about 1.41 radii.
    const float dx = (c - s) * kBlowTorchRadius + (a >= 0.0f ? h : -h);
    const float dy = (c + s) * kBlowTorchRadius;
    const float ramp = m_fTorchRamp;
    const XVector3& p = GetPosition();
    const float x = dx * ramp;
    // At ramp 0 the torch sits one radius above the creature's position with no reach; at ramp 1
    // it has the full offset. At 45 degrees and half ramp its height is 0.71 + 0.5, about 1.21
    // radii. The offset across is mirrored by the facing.
    g_BattleObjects->SetBlowTorchPosition(
        XVector3{p.x + (m_eFacing == 1 ? x : -x), p.y + (ramp * dy + kBlowTorchRadius * (1.0f - ramp)), p.z});
    const bool bGround = CheckForPlobOnGround(false, false, false, false, true);
    // Both cases undo this update's move before ending, so the creature is not left over a gap or
    // inside the roof.
    if (!bGround || pcc::AtRoof(GetPosition().y, m_fScale)) {
      SetPosition(start, true);
      bEnd = true;
    }
  }
  if (!bEnd) return;
  EndBlowTorchSequence();
  // Asked for here and not in EndBlowTorchSequence, so calling that method directly stops the
  // torch without requesting the end of the turn. A phantom never requests it.
  if (!IsPhantom()) m_uFlags |= kFlagEndTurnRequest;
}

void Plob::EndBlowTorchSequence() {
  g_BattleObjects->EndBlowTorch();
  LeaveFallAnim();
  // Hands back the whole mask, which covers all that the sequence switched off.
  EnableCollisions(kBlowTorchMask);
  m_fGravityFactor = 1.0f;
  SetVelocity(0.0f, 0.0f, false);
  // The torch walk's speed must not carry over into Idle.
  m_fWalkSpeed = 0.0f;
  ChangePlobState(Idle);
}

// ---- Fire punch ---------------------------------------------------------------

void Plob::StartFirePunchSequence() {
  m_uTimer = m_uTime + kFirePunchTime;
  // The rise comes from this one velocity; the updates below do not renew it.
  SetVelocity(0.0f, kFirePunchRise, false);
  m_uFlags &= ~kFlagOnGround;
  DisableCollisions(pcc::kObjectClasses);
  ChangePlobState(FirePunching);
  PlaySound(kSpeechFirePunch, kNoSpeechBank, false);
}

void Plob::UpdateState_FirePunching() {
  DisableCollisions(pcc::kObjectClasses);
  XVector3 fist = GetPosition();
  fist.y += kFistHeight;
  // Moving the deadline to now, rather than returning, lets this update still cut and strike
  // before the test at the bottom ends the punch.
  if (pcc::AtRoof(fist.y, m_fScale)) m_uTimer = m_uTime;
  // Land that cannot be cut stops the creature; the fist reaches on.
  const BaseLandscape* pLand = pcc::Land();
  const CollisionVolume* pVolume = FindPlobVolume();
  if (pLand && pLand->IsNoCut() && pVolume &&
      !pLand->IsBoxEmpty(pVolume->m_vCentre.x, pVolume->m_vCentre.y, pVolume->m_fHalfWidth, pVolume->m_fHalfHeight,
                         nullptr, nullptr)) {
    // The creature goes back to its previous position, but fist was computed before that and is
    // raised once more, so it ends two fist heights above where the creature had got to.
    SetPosition(GetPrevPosition(), true);
    fist.y += kFistHeight;
  }
  WeaponsService* pWeapons = WeaponsService::Running();
  // The round follows the fist for a phantom too, because this comes before the phantom test.
  // Cuts, pushes and damage do not.
  if (pWeapons)
    if (Round* pRound = pWeapons->GetSingleRound((int32_t)kWeaponFirePunch)) pRound->SetPosition(fist, true);
  const WeaponData* pData = pWeapons ? pWeapons->GetWeaponData((int32_t)kWeaponFirePunch) : nullptr;
  if (!IsPhantom() && pData) {
    if (ExplosionMan* pExplosions = ExplosionMan::c_pTheInstance)
      pExplosions->ApplyExplosionMask(fist.x, fist.y, pData->m_round.fLandscapeCutRadius, true);
    const float maxPush = pData->m_round.fMaxPush;
    // Up and forward in equal parts: a push of 10 facing 1 gives about (7.07, 7.07).
    const XVector3 push = {(m_eFacing == 1 ? pcc::kCos45 : -pcc::kCos45) * maxPush, pcc::kCos45 * maxPush, 0.0f};
    const float range = pData->m_fMaxRange;
    const float maxDamage = pData->m_round.fMaxDamage;
    // The limits come before the cast, since converting a float too large for an int32 is
    // undefined. 49.9 becomes 49, negatives become 0 and huge values stop at 2000000000.
    const int32_t damage = maxDamage < 2.0e9f ? (maxDamage > 0.0f ? (int32_t)maxDamage : 0) : 2000000000;
    const Round* pCurrent = pWeapons ? pWeapons->GetCurrentActiveRound() : nullptr;
    bool bHit = false;
    CollisionsService* pCollisions = CollisionsService::Running();
    for (uint32_t i = 0; pCollisions && i < pCollisions->GetNumVolumes(); ++i) {
      const CollisionVolume* v = pCollisions->GetCollisionVolume(i);
      if (!v || v->m_iOwner < 0 || !v->IsLive()) continue;
      CollidableEntity* pBody = pCollisions->GetOwner(v->m_iOwner);
      if (!pBody || pBody == this) continue;
      const XVector3& q = pBody->GetPosition();
      const float dx = q.x - fist.x, dy = q.y - fist.y, dz = q.z - fist.z;
      // Squares are compared to save a root. The distance runs from the fist to the body's
      // position, not to the edge of its volume.
      if (dx * dx + dy * dy + dz * dz > range * range) continue;
      // Nothing behind the creature is hit.
      const float x = GetPosition().x;
      // A body at exactly the creature's x counts as in front.
      if (m_eFacing == 1 ? q.x < x : q.x > x) continue;
      bHit = true;
      // The punch strikes on every update while it lasts. The speed limit keeps a body it has
      // already sent off from being pushed again and again.
      const bool bSlow = pcc::Speed(pBody->GetVelocity()) < kPunchPushSpeedLimit;
      switch (v->m_uClass) {
        case CollisionMan::kClassPlob:
        case CollisionMan::kClassPhantomPlob: {
          Plob* pPlob = PlobMan::FindPlob(pBody);
          // A creature already in blasted flight is left alone, so it is neither thrown afresh nor
          // counted again as a survival kill.
          if (!pPlob || pPlob->m_eState == Blasted) break;
          // The velocity has to be set here because BlastPlob does not read the vector it is
          // given.
          pPlob->SetVelocity(push, true);
          pPlob->BlastPlob(push, true);
          CommonGameData* pGame = CommonGameData::c_pTheInstance;
          if (pGame && CommonGameData::GetLogicType() == CommonGameData::kLogicType_Survival && !IsAI() &&
              maxDamage >= (float)pPlob->m_iHitPoints)
            pGame->AddSurvivalKill();
          break;
        }
        case CollisionMan::kClassRound:
        case pcc::kClassGravestone:
        case CollisionMan::kClassMine:
          // The round currently in play is left out, so the punch does not throw it.
          if (pBody != pCurrent && bSlow) pBody->ApplyImpulse(push);
          break;
        case CollisionMan::kClassCrate:
          // A crate within reach is collected by the puncher instead of being damaged.
          CollectCrate(pBody, false);
          break;
        case pcc::kClassBarrel:
          pBody->AddPendingDamage(damage, false, false);
          break;
        case pcc::kClassSentryGun:
        case pcc::kClassWeaponTarget:
        case pcc::kClassTotem:
          pBody->AddPendingDamage(damage, false, false);
          if (bSlow) pBody->ApplyImpulse(push);
          break;
        default:
          break;
      }
    }
    // Played after the loop, so several bodies struck in one update make a single sound.
    if (bHit) g_BattleObjects->PlayFirePunchHitSound();
  }
  if (m_uTime >= m_uTimer) EndFirePunchSequence();
}

void Plob::EndFirePunchSequence() {
  g_BattleObjects->EndFirePunch();
  // The land is brought up to date with the punch's cuts before the creature starts to fall onto
  // it.
  if (BaseLandscape* pLand = pcc::Land()) pLand->Update();
  EnableCollisions(kBlowTorchMask);
  m_fGravityFactor = 1.0f;
  SetVelocity(0.0f, 0.0f, false);
  SetAtRest(false);
  // The punch ends in the air, so the creature goes to Falling where the other two sequences go to
  // Idle.
  ChangePlobState(Falling);
}

// ---- Kamikaze -----------------------------------------------------------------

void Plob::StartKamikazeSequence() {
  m_fGravityFactor = 0.0f;
  SetVelocity(0.0f, 0.0f, false);
  DisableCollisions(pcc::kObjectClasses);
  LeaveFallAnim();
  const int32_t fly = m_OtherAnimIdx[pcc::kKamikazeFlyClip];
  if (m_pMesh && fly >= 0) m_pMesh->PlayAnim((uint32_t)fly, 1.0f, true, false, 0.0f, false);
  ChangePlobState(DoingKamikaze);
}

// The round leads and the creature copies its place and angle on each update, with no velocity of
// its own.
void Plob::UpdateState_DoingKamikaze() {
  DisableCollisions(pcc::kObjectClasses);
  XVector3 at = {0.0f, 0.0f, 0.0f};
  float angle = 0.0f;
  // No round to ride means the flight is over. The position and angle are used only when this
  // succeeds.
  if (!g_BattleObjects->GetKamikazeRound(at, angle)) {
    EndKamikazeSequence();
    return;
  }
  const XVector3 before = GetPosition();
  SetPosition(at, true);
  const XVector3 o = GetOrientation();
  // The angle is in radians and gets a quarter turn added, so a round at angle 0 gives the
  // creature a roll of about 1.57.
  SetOrientation(o.x, o.y, angle + pcc::kHalfPi, true);
  // Land that cannot be cut holds the creature and its round back.
  const BaseLandscape* pLand = pcc::Land();
  const CollisionVolume* pVolume = FindPlobVolume();
  if (pLand && pLand->IsNoCut() && pVolume &&
      !pLand->IsBoxEmpty(pVolume->m_vCentre.x, pVolume->m_vCentre.y, pVolume->m_fHalfWidth, pVolume->m_fHalfHeight,
                         nullptr, nullptr)) {
    // Both are put back at the same spot. If only the creature moved, the next update would copy
    // the round's position and carry it into the land again.
    SetPosition(before, true);
    g_BattleObjects->StopKamikazeRound(before);
  }
}

void Plob::EndKamikazeSequence() {
  LeaveFallAnim();
  ChangePlobState(Idle);
  SetActive(false);
  // What the creature had left counts as damage done to the enemy.
  g_Turns->AddPlobDamage(m_iHitPoints - m_iPendingDamage, false);
  m_iHitPoints = 0;
  // Cleared with the hit points so that no damage is left waiting on a creature that is already
  // out.
  m_iPendingDamage = 0;
  EnableCollisions(kBlowTorchMask);
}
