/*
 * Runs one falling projectile on ProjectileRound's flight and adds its looks through
 * BattleRoundLooks. Initialize binds the weapon's data and sets up the trail, GraphicUpdate moves
 * that trail on after the base's drawing step, and each reset chooses the explosion picture again.
 */
#include "battle/AirStrikeRound.h"

#include "base/PlobsVAZUnit.h"
#include "battle/BattleRoundLooks.h"

ZYM_DEFINE_CLASS_FULL(AirStrikeRound, XEntityClass, ProjectileRound, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x40779E42,
                      0xA5C1, 0x425A, 0xBC63, 0x0520DF5ACD12);
ZYM_INTERFACE_MAP(AirStrikeRound, ZYM_INTERFACE(IXSerializable));

AirStrikeRound::AirStrikeRound() = default;
AirStrikeRound::~AirStrikeRound() = default;

void AirStrikeRound::Initialize() {
  ProjectileRound::Initialize();
  BattleRoundLooks::BindWeapon(*this, kWeaponId, false);
  BattleRoundLooks::InitialiseTrail(*this, "BazookaTrail");
}

void AirStrikeRound::CleanUp() { ProjectileRound::CleanUp(); }

int32_t AirStrikeRound::LogicUpdate(uint32_t time) {
  // The base's result is dropped, so the round returns 16 whatever the base answers.
  ProjectileRound::LogicUpdate(time);
  return 16;
}

int32_t AirStrikeRound::GraphicUpdate(uint32_t time) {
  ProjectileRound::GraphicUpdate(time);
  BattleRoundLooks::UpdateTrail(*this);
  return 0;
}

void AirStrikeRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) {
  // The round's own reset: the projectile flags keep their value.
  Round::ResetRound(time, start, bIgnore, bSub);
  // Chosen at each reset because the side can change between shots; a simulated round leaves the
  // mesh alone.
  if (!IsSimulation()) BattleRoundLooks::InitialiseSideExplosion(m_ExplosionMesh.Get());
}
