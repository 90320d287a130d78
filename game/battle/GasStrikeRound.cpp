/*
 * Flies one gas canister through the shared projectile step and, when it goes off, poisons the
 * creatures around it. Initialize binds the weapon's data, and Explode later takes the poison
 * radius from there, so a canister without weapon data still explodes but poisons nobody.
 */
#include "battle/GasStrikeRound.h"

#include "base/PlobsVAZUnit.h"
#include "battle/BattleRoundLooks.h"
#include "creatures/Plob.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "visuals/BaseMesh.h"

ZYM_DEFINE_CLASS_FULL(GasStrikeRound, XEntityClass, ProjectileRound, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x89744FF4,
                      0xBF9B, 0x486B, 0xAE7C, 0x7EC89D282B2E);
ZYM_INTERFACE_MAP(GasStrikeRound, ZYM_INTERFACE(IXSerializable));

GasStrikeRound::GasStrikeRound() = default;
GasStrikeRound::~GasStrikeRound() = default;

void GasStrikeRound::Initialize() {
  ProjectileRound::Initialize();
  BattleRoundLooks::BindWeapon(*this, kWeaponId, false);
  BattleRoundLooks::InitialiseTrail(*this, "BazookaTrail");
  if (m_ExplosionMesh) m_ExplosionMesh->InitialiseMesh("ExplosionsGas");
}

void GasStrikeRound::CleanUp() { ProjectileRound::CleanUp(); }

int32_t GasStrikeRound::LogicUpdate(uint32_t time) {
  ProjectileRound::LogicUpdate(time);
  return 16;
}

int32_t GasStrikeRound::GraphicUpdate(uint32_t time) {
  ProjectileRound::GraphicUpdate(time);
  BattleRoundLooks::UpdateTrail(*this);
  return 0;
}

// The round's own explosion runs for a simulation copy too; the poisoning does not, so a simulated
// shot leaves the creatures as they were.
void GasStrikeRound::Explode() {
  Round::Explode();
  CollisionsService* pCollisions = CollisionsService::Running();
  if (IsSimulation() || !pCollisions || !m_pWeaponData) return;
  uint32_t count = 0;
  CollidableEntity** ppBodies =
      pCollisions->SphereCheck(GetPosition(), m_pWeaponData->m_round.fOuterDamageRadius, this, count, kAllButCreatures);
  for (uint32_t i = 0; ppBodies && i < count; ++i) {
    CollidableEntity* pBody = ppBodies[i];
    // The class test must come before the cast, because static_cast checks nothing at run time;
    // null entries are skipped.
    if (pBody && pBody->GetClass()->IsA(&Plob::c_class)) static_cast<Plob*>(pBody)->PoisonPlob();
  }
}
