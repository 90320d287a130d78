/*
 * Runs a bouncing grenade on the projectile's step and adds two spoken remarks around it.
 * LogicUpdate lets a creature near the resting grenade shout once, and Explode lets a distant
 * enemy mock the throw. Both use the nearest creature and the same reach test, and both stay
 * silent in a simulation.
 */
#include "battle/GrenadeRound.h"

#include "base/PlobsVAZUnit.h"
#include "battle/BattleRoundLooks.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "physics/PhysicsVector.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"

ZYM_DEFINE_CLASS_FULL(GrenadeRound, XEntityClass, ProjectileRound, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x83FDC587,
                      0x13B4, 0x453C, 0xBFB7, 0xB0108AE3B269);
ZYM_INTERFACE_MAP(GrenadeRound, ZYM_INTERFACE(IXSerializable));

GrenadeRound::GrenadeRound() = default;
GrenadeRound::~GrenadeRound() = default;

void GrenadeRound::Initialize() {
  ProjectileRound::Initialize();
  BattleRoundLooks::BindWeapon(*this, kWeaponId, false);
  m_pFlightSound = BaseSound::Create(kFlightSound, SoundMan::kBank_Game, false, this);
  m_bWarningSpoken = 0;
}

void GrenadeRound::CleanUp() { ProjectileRound::CleanUp(); }

// Compares squared lengths, so no root is needed: with a radius of 5, a creature 6 units away
// gives 36 > 25 and is out of reach, while one at exactly 5 is within it.
bool GrenadeRound::OutOfReach(const Plob& plob) const {
  const float r = m_pWeaponData ? m_pWeaponData->m_round.fOuterDamageRadius : 0.0f;
  return PhysicsVector::LengthSquared(PhysicsVector::Sub(plob.GetPosition(), GetPosition())) > r * r;
}

int32_t GrenadeRound::LogicUpdate(uint32_t time) {
  ProjectileRound::LogicUpdate(time);
  CreaturesService* pPlobs = CreaturesService::Running();
  // A parked grenade lies at rest too: only one on the landscape warns.
  if (IsSimulation() || !IsInFlight() || !IsAtRest() || m_bWarningSpoken || !pPlobs) return 16;
  if (Plob* pNearest = pPlobs->FindNearestPlob(GetPosition()); pNearest && !OutOfReach(*pNearest)) {
    pNearest->PlaySound(kSpeechGrenade, Plob::kNoSpeechBank, false);
    // Set only once somebody has shouted. Until then each step at rest searches again, so a
    // creature that comes near later still gives the warning.
    m_bWarningSpoken = 1;
  }
  return 16;
}

int32_t GrenadeRound::GraphicUpdate(uint32_t time) {
  ProjectileRound::GraphicUpdate(time);
  return 0;
}

void GrenadeRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) {
  // The round's own reset: the projectile flags keep their value.
  Round::ResetRound(time, start, bIgnore, bSub);
  if (!IsSimulation()) BattleRoundLooks::InitialiseSideExplosion(m_ExplosionMesh.Get());
}

void GrenadeRound::HitWater() {
  Round::HitWater();
  SkimWater();
}

void GrenadeRound::Explode() {
  // Cleared before the water test, so that a grenade that fizzles out can warn again on its next
  // throw; ResetRound does not clear it.
  m_bWarningSpoken = 0;
  if (m_uRoundFlags & kInWater) return;
  if (CreaturesService* pPlobs = CreaturesService::Running(); pPlobs && !IsSimulation()) {
    Plob* pNearest = pPlobs->FindNearestPlob(GetPosition());
    Plob* pCurrent = pPlobs->GetCurrentPlobOrPhantom();
    // Only the single nearest creature is considered: if a teammate of the thrower stands closest,
    // no enemy speaks, however far away.
    if (pNearest && pCurrent && pNearest->m_uTeam != pCurrent->m_uTeam && OutOfReach(*pNearest))
      pNearest->PlaySound(kSpeechMissed, Plob::kNoSpeechBank, false);
  }
  Round::Explode();
}
