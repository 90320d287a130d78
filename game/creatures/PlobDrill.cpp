// The pneumatic drill: ready (step 1) until fire starts it, then drilling
// (step 2): every drill speed x 2 updates a hole is cut under the creature,
// what stands in it is hurt and pushed, and the creature sinks into it,
// until the drill's time is up or fire stops it.
#include <cmath>

#include "XApp/SSRandom.h"
#include "core/GameOptions.h"
#include "creatures/ExplosionMan.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "golf/WeaponsService.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "sound/BaseSound.h"
#include "visuals/BaseMesh.h"

namespace plobdrill {

// The index of "FireDrill" in the other clips and the drill sound.
constexpr uint32_t kFireDrillClip = 21;
constexpr uint32_t kDrillSound = 3;
// Bodies slower than this are pushed; a driller slower than the second
// pushes them up and aside instead of along its own motion.
constexpr float kPushBelowSpeed = 2.0f;
constexpr float kDrillerSlowSpeed = 1.0f;

float Speed(const XVector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace plobdrill

namespace pdr = plobdrill;

bool Plob::HandleInput_FireButton_Utility_PneumaticDrill() {
  if (!(m_Pad.m_uHeld & kPadFire)) return false;
  if (m_eState == UsingDrill && m_uStateStep == kDrillReady) {
    LoseInvisibility();
    BeginDrillingSequence();
  } else if (m_eState == UsingDrill && m_uStateStep == kDrillDrilling) {
    StopUsingPneumaticDrill();
  } else if (m_eState != UsingDrill && WeaponsService::Instance().CurrentPlobCanFire(kUtilityDrill)) {
    m_fGravityFactor = 1.0f;
    m_uDrillCounter = 0;
    ChangePlobState(UsingDrill);
    BeginDrillingSequence();
  }
  return true;
}

void Plob::BeginDrillingSequence() {
  m_uStateStep = kDrillDrilling;
  if (WeaponsService* pWeapons = WeaponsService::Running()) {
    pWeapons->ReduceAmmo(kUtilityDrill);
    pWeapons->SetWeaponFired(true);
  }
  m_uTimer = m_uTime + GameOptions::GetPneumaticDrillDuration();
  if (m_pHeldMesh && m_uUtilityFireDrillAnimIdx >= 0)
    m_pHeldMesh->PlayAnim((uint32_t)m_uUtilityFireDrillAnimIdx, 1.0f, true, false, 0.0f, false);
  LeaveFallAnim();
  const int32_t drilling = m_OtherAnimIdx[pdr::kFireDrillClip];
  if (m_pMesh && drilling >= 0) m_pMesh->PlayAnim((uint32_t)drilling, 1.0f, true, false, 0.0f, false);
  if (m_pSounds[pdr::kDrillSound] && !IsPhantom()) m_pSounds[pdr::kDrillSound]->Play(false);
}

void Plob::UpdateState_UsingDrill() {
  EnableCollisions(CollisionMan::kClassLandscape);
  if (m_uStateStep == kDrillReady) {
    EndActivity(m_iActivityId);
    if (m_pMesh && m_pMesh->GetCurrentAnim() < 0) PlayUtilityHoldAnims();
    if (m_uFlags & kFlagFireHeld) BeginDrillingSequence();
    return;
  }
  if (m_uStateStep != kDrillDrilling) return;
  SetAtRest(false);
  m_fRestitution = kDrillRestitution;
  DisableCollisions(CollisionMan::kClassPlob);
  ++m_uDrillCounter;
  if (m_uDrillCounter < GameOptions::GetPneumaticDrillSpeed() * 2) return;
  m_uDrillCounter = 0;

  // One drilling step.
  if (m_uTime >= m_uTimer) {
    StopUsingPneumaticDrill();
    return;
  }
  const float r = GameOptions::GetPneumaticDrillHoleRadius();
  const XVector3 at = GetPosition();
  const float u = XApp::SSRLogicalRandFloat();
  const XVector3 p = {at.x + r * (u - 0.5f), at.y + r / 2.0f, 0.0f};
  if (ExplosionMan* pExplosions = ExplosionMan::c_pTheInstance)
    pExplosions->ApplyExplosionMask(p.x, p.y - 1.0f, r, false);
  if (CollisionsService* pCollisions = CollisionsService::Running()) {
    const int32_t drillDamage = (int32_t)std::min<uint32_t>(GameOptions::GetPneumaticDrillObjectDamage(), 0x7FFFFFFF);
    for (uint32_t i = 0; i < pCollisions->GetNumVolumes(); ++i) {
      const CollisionVolume* v = pCollisions->GetCollisionVolume(i);
      if (!v || v->m_iOwner < 0 || !v->IsLive()) continue;
      CollidableEntity* pBody = pCollisions->GetOwner(v->m_iOwner);
      if (!pBody || pBody == this) continue;
      const XVector3& q = pBody->GetPosition();
      const float dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
      if (dx * dx + dy * dy + dz * dz > r * r) continue;
      if (v->m_uClass == CollisionMan::kClassCrate) {
        CollectCrate(pBody, false);
        continue;
      }
      // The drill hurts only up to a total pending damage of 15.
      const int32_t room = kDrillDamageCap - pBody->m_iPendingDamage;
      const int32_t damage = std::min(drillDamage, room);
      if (damage > 0) pBody->AddPendingDamage(damage, false, false);
      if (pdr::Speed(pBody->GetVelocity()) >= pdr::kPushBelowSpeed) continue;
      XVector3 push = GetVelocity();
      if (pdr::Speed(push) < pdr::kDrillerSlowSpeed) {
        const float u2 = XApp::SSRLogicalRandFloat();
        push = XVector3{10.0f - 20.0f * u2, 40.0f, 0.0f};
      }
      if (Plob* pPlob = PlobMan::FindPlob(pBody)) {
        if (pPlob->m_eState != Blasted && pPlob->IsActive()) {
          pPlob->SetVelocity(push, true);
          pPlob->BlastPlob(push, true);
        }
      } else {
        pBody->ApplyImpulse(push);
      }
    }
  }
  // Standing, the creature sinks into its hole; still standing after, it
  // keeps the motion it had.
  if (m_uFlags & kFlagOnGround) {
    const XVector3 velocity = GetVelocity();
    const XVector3& now = GetPosition();
    SetPosition(now.x, now.y - r / 2.0f, true);
    if (CheckForPlobOnGround(false, false, false, false, true)) SetVelocity(velocity, false);
  }
}

void Plob::StopUsingPneumaticDrill() {
  if (IsDrilling()) {
    CheckForPlobContention();
    if (!IsPhantom()) m_uFlags |= kFlagTurnOver;
  }
  const PlobMan* pMan = PlobMan::c_pTheInstance;
  m_fRestitution = pMan ? pMan->GetTweaks().m_fPlobRestitution : 0.5f;
  m_fGravityFactor = 1.0f;
  ChangePlobState(Idle);
  m_fFallTopY = 0.0f;
  m_uFlags &= ~kFlagLongFall;
  DestroyHeldMesh();
  LeaveFallAnim();
  if (m_pSounds[pdr::kDrillSound]) m_pSounds[pdr::kDrillSound]->Stop();
}
