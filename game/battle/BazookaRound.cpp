/*
 * Adds the rocket's looks and sound to the projectile's flight: each step runs the base's version
 * first and then the rocket's own part through BattleRoundLooks. Initialize must run before a
 * shot, since it binds the weapon record and creates the trail and sound that later steps rely on.
 */
#include "battle/BazookaRound.h"

#include "base/PlobsVAZUnit.h"
#include "battle/BattleRoundLooks.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"

ZYM_DEFINE_CLASS_FULL(BazookaRound, XEntityClass, ProjectileRound, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xD6409801,
                      0xD7D1, 0x4486, 0x987E, 0x3D22F501DBA2);
ZYM_INTERFACE_MAP(BazookaRound, ZYM_INTERFACE(IXSerializable));

BazookaRound::BazookaRound() = default;
BazookaRound::~BazookaRound() = default;

void BazookaRound::Initialize() {
  ProjectileRound::Initialize();
  BattleRoundLooks::BindWeapon(*this, kWeaponId, false);
  BattleRoundLooks::InitialiseTrail(*this, "BazookaTrail");
  m_pFlightSound = BaseSound::Create(kFlightSound, SoundMan::kBank_Misc, false, this);
}

void BazookaRound::CleanUp() {
  ProjectileRound::CleanUp();
  // Let go after the base's clean-up, which can therefore still reach the sound.
  m_pFlightSound = nullptr;
}

int32_t BazookaRound::LogicUpdate(uint32_t time) {
  ProjectileRound::LogicUpdate(time);
  return 16;
}

int32_t BazookaRound::GraphicUpdate(uint32_t time) {
  ProjectileRound::GraphicUpdate(time);
  BattleRoundLooks::UpdateTrail(*this);
  return 0;
}

void BazookaRound::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                                  const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) {
  ProjectileRound::CollisionEvent(pOther, velocityBefore, normal, pSurfaceType);
}

void BazookaRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) {
  // The round's own reset: the projectile flags keep their value.
  Round::ResetRound(time, start, bIgnore, bSub);
  // A simulated shot stops here, so the explosion mesh is set up for live shots alone.
  if (IsSimulation()) return;
  BattleRoundLooks::InitialiseSideExplosion(m_ExplosionMesh.Get());
}

// The base handles the water first, and SkimWater then works on the state it leaves.
void BazookaRound::HitWater() {
  Round::HitWater();
  SkimWater();
}
