/*
 * Adds the petrol bomb's own looks and sounds to ProjectileRound, which does the flying.
 * Initialize binds the weapon data and the sound, ResetRound prepares the explosion mesh before
 * the base starts the flight, and CollisionEvent plays the impact before the base handles the hit.
 * Sound and mesh work in the last two is skipped for a simulated round.
 */
#include "battle/PetrolBombRound.h"

#include "base/PlobsVAZUnit.h"
#include "battle/BattleRoundLooks.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"

ZYM_DEFINE_CLASS_FULL(PetrolBombRound, XEntityClass, ProjectileRound, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x1344A8FF, 0xA810, 0x460A, 0x820B, 0x66FD7F482EFC);
ZYM_INTERFACE_MAP(PetrolBombRound, ZYM_INTERFACE(IXSerializable));

PetrolBombRound::PetrolBombRound() = default;
PetrolBombRound::~PetrolBombRound() = default;

void PetrolBombRound::Initialize() {
  ProjectileRound::Initialize();
  BattleRoundLooks::BindWeapon(*this, kWeaponId, false);
  m_bNoExplosionSound = 1;
  m_pFlightSound = BaseSound::Create(kFlightSound, SoundMan::kBank_Game, false, this);
}

void PetrolBombRound::CleanUp() { ProjectileRound::CleanUp(); }

int32_t PetrolBombRound::LogicUpdate(uint32_t time) {
  ProjectileRound::LogicUpdate(time);
  return 16;
}

int32_t PetrolBombRound::GraphicUpdate(uint32_t time) {
  ProjectileRound::GraphicUpdate(time);
  return 0;
}

void PetrolBombRound::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                                     const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) {
  if (!IsSimulation()) SoundMan::PlaySound(SoundMan::kBank_Game, kImpactSound);
  ProjectileRound::CollisionEvent(pOther, velocityBefore, normal, pSurfaceType);
}

void PetrolBombRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool) {
  if (!IsSimulation()) BattleRoundLooks::InitialiseSideExplosion(m_ExplosionMesh.Get());
  // The caller's last argument is unnamed and dropped; false goes to the base in its place.
  ProjectileRound::ResetRound(time, start, bIgnore, false);
}

void PetrolBombRound::HitWater() {
  // Names Round directly, so the call does not go through ProjectileRound's handling of water.
  Round::HitWater();
  SkimWater();
}
