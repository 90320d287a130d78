/*
 * Paces and fires a burst of bullets from one round object that itself stays in place of separate
 * projectiles. ResetRound loads two counters, LogicUpdate counts them down, and FireBullet settles
 * a whole bullet within one step: bodies first, then the line to the land, then the effects. A
 * strike close to the shooter goes on to Ricochet, which hurts the shooter in play but only
 * records the hit in simulation. FireBullet must rearm the step counter on every path out, or the
 * burst would stall.
 */
#include "battle/UziRound.h"

#include <cmath>

#include "XApp/SSRandom.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "battle/BattleRoundLooks.h"
#include "creatures/ExplosionsService.h"
#include "creatures/PlobMan.h"
#include "golf/SimulationData.h"
#include "golf/Weapon.h"
#include "golf/WeaponsService.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(UziRound, XEntityClass, DirectFireRound, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x617C2EDE,
                      0x2A2A, 0x4187, 0x97B9, 0x89CD7C7A6944);
ZYM_INTERFACE_MAP(UziRound, ZYM_INTERFACE(IXSerializable));

const char* const UziRound::kEffectName = "DudMine";

namespace {

// Bullets follow each other every few steps, so an effect that is already running is left to run
// on instead of being started anew.
void StartUnlessRunning(BaseParticleEffect* pEffect) {
  if (pEffect && !(pEffect->GetFlags() & BaseParticleEffect::kFlagStarted)) pEffect->StartParticles();
}

}  // namespace

UziRound::UziRound() = default;

UziRound::~UziRound() {
  m_pImpactEffect = nullptr;
  m_pMuzzleEffect = nullptr;
}

void UziRound::Initialize() {
  DirectFireRound::Initialize();
  BattleRoundLooks::BindWeapon(*this, kWeaponId, false);
  // No bullets are loaded until ResetRound, so a round that was only initialised has no burst to
  // fire.
  m_BulletsLeft = 0;
  m_StepsToNextBullet = kStepsPerBullet;
  m_pFlightSound = BaseSound::Create(kFireSound, SoundMan::kBank_Misc, true, this);
  m_pImpactEffect = MakeEffect();
  m_pMuzzleEffect = MakeEffect();
  for (BaseParticleEffect* p : {m_pImpactEffect.Get(), m_pMuzzleEffect.Get()})
    if (p) p->InitialiseEffect(kEffectName);
}

void UziRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) {
  DirectFireRound::ResetRound(time, start, bIgnore, bSub);
  m_BulletsLeft = kBullets;
  m_StepsToNextBullet = kStepsPerBullet;
  // The emitters are made here but not started; the first bullet that needs an effect starts it.
  for (BaseParticleEffect* p : {m_pImpactEffect.Get(), m_pMuzzleEffect.Get()})
    if (p) p->CreateEmitters(false, false);
}

int32_t UziRound::LogicUpdate(uint32_t time) {
  DirectFireRound::LogicUpdate(time);
  if (!IsInFlight()) return 16;
  // The counter starts at 4, so the first bullet leaves on the fourth active step, not at once.
  if (--m_StepsToNextBullet != 0) return 16;
  // The test sees the count before the decrement. From 30 it fires at steps 4, 8 and so on to 120;
  // at step 124 it sees 0, ends the burst and leaves -1, which is why RestoreFrom accepts -1.
  if (m_BulletsLeft-- <= 0) {
    // Read before DeactivateRound, so the effect clean-up goes by the mode the burst ran in,
    // whatever deactivation changes.
    const bool bSim = IsSimulation();
    DeactivateRound(kResultBattleEnded);
    if (!bSim)
      for (BaseParticleEffect* p : {m_pImpactEffect.Get(), m_pMuzzleEffect.Get()})
        if (p) p->DestroyEmitters(false, false);
    m_StepsToNextBullet = kStepsPerBullet;
    return 16;
  }
  FireBullet();
  return 16;
}

void UziRound::FireBullet() {
  const bool bSim = IsSimulation();
  Weapon* pHeld = WeaponsService::Instance().GetWeapon();
  // With no weapon held the bullet goes at angle 0 and counts as facing left.
  const float aim = pHeld ? pHeld->GetAimAngle() : 0.0f;
  const bool bRight = pHeld && pHeld->GetFacing() == 1;
  if (!bSim) {
    const float r = XApp::SSRLogicalRandFloat();
    const float spread = m_pWeaponData ? m_pWeaponData->m_fSpreadAngle : 0.0f;
    // A draw of 0.5 is dead on the aim. With aim 30, spread 10 and a draw of 0.75, z is -30 + 2.5
    // = -27.5 degrees; facing right mirrors it to 180 + 27.5 = 207.5. A simulated bullet skips
    // this and takes no random draw.
    float z = -kDegToRad * aim + kDegToRad * spread * (r - 0.5f);
    if (bRight) z = kPi - z;
    SetOrientation(XVector3{0.0f, 0.0f, z}, true, false);
  }

  // Bodies are hit before the line is traced and whether or not it finds anything, so a bullet can
  // both wound and chip the land.
  if (CheckForEntitiesInRange(kIgnoreGravestones) > 0) DamageEntitiesInRange(kLift, false);

  CollidableEntity* pShooter = PlobMan::GetRunningCurrentPlob();
  CollisionsService* pColl = CollisionsService::Running();
  const float range = m_pWeaponData ? m_pWeaponData->m_fMaxRange : 0.0f;
  const XVector3 pos = GetPosition();
  const XVector3 d = FireDirection();
  // q begins as the far end of the line and, on a hit, is used below as the point struck. Without
  // weapon data the range is 0 and q is the muzzle itself.
  XVector3 q = {pos.x + d.x * range, pos.y + d.y * range, pos.z + d.z * range};
  if (pColl && pColl->RayCheck(pos, q, pShooter, kLineIgnores, nullptr)) {
    if (!bSim) {
      if (ExplosionsService* pExplosions = ExplosionsService::Running())
        pExplosions->ApplyExplosionMask(q.x, q.y, kChipRadius, false);
      if (BaseParticleEffect* p = m_pImpactEffect.Get()) {
        p->SetPosition(q);
        StartUnlessRunning(p);
      }
    }
    if (pShooter) {
      const XVector3& s = pShooter->GetPosition();
      const float dx = q.x - s.x, dy = q.y - s.y, dz = q.z - s.z;
      // Squares are compared to spare a root. Offsets of 3, 2 and 1 give 14 and ricochet; 4, 1 and
      // 0 give 17 and do not.
      if (dx * dx + dy * dy + dz * dz <= kRicochetRangeSq) {
        Ricochet(pShooter, q);
        // The burst does not stop in this step: the next due step finds 0 bullets and ends it.
        m_BulletsLeft = 0;
      }
    }
  } else if (bSim) {
    m_StepsToNextBullet = kStepsPerBullet;
    return;
  } else if (BaseParticleEffect* p = m_pImpactEffect.Get()) {
    // A bullet that strikes nothing stops the impact effect, which would otherwise keep playing at
    // the last strike.
    p->StopParticles();
  }

  if (!bSim)
    if (BaseParticleEffect* p = m_pMuzzleEffect.Get()) {
      p->SetPosition(pos);
      // The flash follows the aim without the spread: aim 30 gives +30 degrees facing right and
      // -30 facing left.
      p->SetOrientation(XVector3{0.0f, 0.0f, bRight ? kDegToRad * aim : -kDegToRad * aim});
      StartUnlessRunning(p);
    }
  m_StepsToNextBullet = kStepsPerBullet;
}

// The push runs from the struck point towards the shooter, driving it away from the surface it
// fired into.
void UziRound::Ricochet(CollidableEntity* pShooter, const XVector3& from) {
  const XVector3& s = pShooter->GetPosition();
  XVector3 u = {s.x - from.x, s.y - from.y, s.z - from.z};
  const float length = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
  // When the strike lies practically on the shooter there is no direction to scale to; the tiny
  // vector is kept, so nothing is divided by zero and the push is next to nothing.
  if (length > kTiny) u = XVector3{u.x / length, u.y / length, u.z / length};
  const float push = m_pWeaponData ? m_pWeaponData->m_round.fMaxPush : 0.0f;
  const XVector3 impulse = {u.x * push, u.y * push, u.z * push};
  if (IsSimulation()) {
    if (!m_pSimData) return;
    SimulationData& sim = *m_pSimData;
    // The hit takes the first free slot for the simulation to weigh later. If all slots are taken
    // it is dropped.
    for (uint32_t slot = 0; slot < SimulationData::kMaxExplosionBodies; ++slot)
      if (!sim.m_pExplosionBodies[slot]) {
        sim.m_pExplosionBodies[slot] = pShooter;
        sim.m_vExplosionPushes[slot] = impulse;
        sim.m_fExplosionDamages[slot] = kSimulatedRicochetDamage;
        return;
      }
    return;
  }
  // The push comes before the damage and does not depend on it: a shooter whose pending damage is
  // already at the cap is still thrown, though no damage is added.
  BlastCreature(pShooter, impulse);
  const float damage = m_pWeaponData ? m_pWeaponData->m_round.fMaxDamage : 0.0f;
  if (const int32_t amount = CappedUziDamage(damage, pShooter->m_iPendingDamage); amount > 0)
    pShooter->AddPendingDamage(amount, false, false);
}

// ---- Snapshot -----------------------------------------------------------------------

uint32_t UziRound::GetDataSize() { return kRecordSize + DirectFireRound::GetDataSize(); }

void UziRound::CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) {
  DirectFireRound::CompareSnaps(pFirst, pSecond);
}
void UziRound::CustomSnapshot() {}
void UziRound::CustomRestore() {}

// Two values of four bytes make the 8 of kRecordSize; RestoreFrom must read them in this order.
uint32_t UziRound::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutS32(m_StepsToNextBullet);
  n += out.PutS32(m_BulletsLeft);
  return n + DirectFireRound::SnapshotTo(out);
}

uint32_t UziRound::RestoreFrom(SnapshotReader& in) {
  int32_t steps = 0, bullets = 0;
  uint32_t n = in.GetS32(steps);
  n += in.GetS32(bullets);
  // These are the values the counters can hold between steps. A refused record still goes through
  // the base's read, but the counters keep their old values.
  if (!in.IsFailed() && (steps < 0 || steps > kStepsPerBullet || bullets < -1 || bullets > kBullets)) {
    g_PlobsVAZ_LogContext.Error().PrintF("UziRound: snapshot refused (steps %d, bullets %d)\n", (int)steps,
                                         (int)bullets);
    in.Fail();
  }
  n += DirectFireRound::RestoreFrom(in);
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_StepsToNextBullet = steps;
  m_BulletsLeft = bullets;
  return n;
}
