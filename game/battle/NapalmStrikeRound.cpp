/*
 * Puts a weapon number, a trail and a side-dependent blast picture on top of the projectile round,
 * which still does the flying and the collisions, while HitWater and Explode call Round directly
 * and so pass over any ProjectileRound handling.
 */
#include "battle/NapalmStrikeRound.h"

#include "base/PlobsVAZUnit.h"
#include "battle/BattleRoundLooks.h"

ZYM_DEFINE_CLASS_FULL(NapalmStrikeRound, XEntityClass, ProjectileRound, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x360D1530, 0x737F, 0x431E, 0x9844, 0x6698D73B064F);
ZYM_INTERFACE_MAP(NapalmStrikeRound, ZYM_INTERFACE(IXSerializable));

NapalmStrikeRound::NapalmStrikeRound() = default;
NapalmStrikeRound::~NapalmStrikeRound() = default;

void NapalmStrikeRound::Initialize() {
  ProjectileRound::Initialize();
  // Cleared after the base Initialize, so a flag set there cannot bring the fuse display back.
  m_uRoundFlags &= ~kShowFuse;
  BattleRoundLooks::BindWeapon(*this, kWeaponId, false);
  BattleRoundLooks::InitialiseTrail(*this, "BazookaTrail");
}

void NapalmStrikeRound::CleanUp() { ProjectileRound::CleanUp(); }

int32_t NapalmStrikeRound::LogicUpdate(uint32_t time) {
  ProjectileRound::LogicUpdate(time);
  return 16;
}

int32_t NapalmStrikeRound::GraphicUpdate(uint32_t time) {
  ProjectileRound::GraphicUpdate(time);
  BattleRoundLooks::UpdateTrail(*this);
  return 0;
}

void NapalmStrikeRound::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                                       const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) {
  ProjectileRound::CollisionEvent(pOther, velocityBefore, normal, pSurfaceType);
}

void NapalmStrikeRound::HitWater() { Round::HitWater(); }

void NapalmStrikeRound::Explode() {
  // The mesh is dressed before Round::Explode runs; a simulated round skips this and still
  // explodes.
  if (!IsSimulation()) BattleRoundLooks::InitialiseSideExplosion(m_ExplosionMesh.Get());
  Round::Explode();
}
