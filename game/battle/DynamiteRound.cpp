/*
 * Specialises the projectile round for a stick that stops at every contact and lies there with its
 * fuse burning. Initialize binds the weapon and makes the sounds; ResetRound then prepares each
 * drop, first through the base, then with its own collision mask, explosion picture and fuse
 * animation. The countdown and the blast are left to the base class, to which every override here
 * passes its call.
 */
#include "battle/DynamiteRound.h"

#include "base/PlobsVAZUnit.h"
#include "battle/BattleRoundLooks.h"
#include "sound/BaseSound.h"
#include "sound/RandomSound.h"
#include "sound/SoundMan.h"
#include "visuals/BaseMesh.h"

ZYM_DEFINE_CLASS_FULL(DynamiteRound, XEntityClass, ProjectileRound, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6A8744DB,
                      0x7962, 0x48E5, 0xAFC8, 0x239CDE85D6E3);
ZYM_INTERFACE_MAP(DynamiteRound, ZYM_INTERFACE(IXSerializable));

DynamiteRound::DynamiteRound() = default;
DynamiteRound::~DynamiteRound() = default;

void DynamiteRound::Initialize() {
  ProjectileRound::Initialize();
  const uint32_t index = kBounceSound;
  const uint32_t bank = SoundMan::kBank_Misc;
  m_pBounceSound = RandomSound::Create(1, &index, &bank, false, this);
  BattleRoundLooks::BindWeapon(*this, kWeaponId, false);
  m_pFlightSound = BaseSound::Create(kFlightSound, SoundMan::kBank_Misc, true, this);
}

void DynamiteRound::CleanUp() { ProjectileRound::CleanUp(); }

int32_t DynamiteRound::LogicUpdate(uint32_t time) {
  ProjectileRound::LogicUpdate(time);
  return 16;
}

int32_t DynamiteRound::GraphicUpdate(uint32_t time) {
  ProjectileRound::GraphicUpdate(time);
  return 0;
}

void DynamiteRound::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                                   const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) {
  // Every contact stops the stick where it is.
  SetVelocity(XVector3{0.0f, 0.0f, 0.0f}, false);
  // The base sees the stick already stopped; velocityBefore still carries the speed of the impact.
  ProjectileRound::CollisionEvent(pOther, velocityBefore, normal, pSurfaceType);
}

void DynamiteRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) {
  ProjectileRound::ResetRound(time, start, bIgnore, bSub);
  DisableCollisions(kPassesThrough);
  // The collision mask above must hold in a simulated run too, so only the picture and the
  // animation are skipped.
  if (IsSimulation()) return;
  BattleRoundLooks::InitialiseSideExplosion(m_ExplosionMesh.Get());
  BaseMesh* pMesh = m_RoundMesh.Get();
  if (pMesh && pMesh->m_pMesh) {
    const int32_t anim = pMesh->GetAnimID("DynaFuse");
    // A negative id means the mesh lacks the clip; cast to unsigned it would become a huge index.
    if (anim >= 0) pMesh->PlayAnim((uint32_t)anim, 1.0f, true, false, 0.0f, false);
  }
}
