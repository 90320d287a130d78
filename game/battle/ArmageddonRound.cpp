/*
 * Runs a projectile whose mesh plays a looping clip. Initialize resolves the clip's name to a
 * number once and keeps it in m_uMeteorAnim; ResetRound then starts the clip by that number at
 * each launch. The explosion mesh is set up once as well, since its picture does not depend on the
 * side.
 */
#include "battle/ArmageddonRound.h"

#include "base/PlobsVAZUnit.h"
#include "battle/BattleRoundLooks.h"
#include "visuals/BaseMesh.h"

ZYM_DEFINE_CLASS_FULL(ArmageddonRound, XEntityClass, ProjectileRound, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x580BCF26, 0xBF2A, 0x45AD, 0xA285, 0x2C60CAB8C89E);
ZYM_INTERFACE_MAP(ArmageddonRound, ZYM_INTERFACE(IXSerializable));

ArmageddonRound::ArmageddonRound() = default;
ArmageddonRound::~ArmageddonRound() = default;

void ArmageddonRound::Initialize() {
  ProjectileRound::Initialize();
  BattleRoundLooks::BindWeapon(*this, kWeaponId, false);
  // Set before the mesh is tested, so a round without a mesh also ends up with no clip.
  m_uMeteorAnim = kNoAnim;
  if (BaseMesh* pMesh = m_RoundMesh.Get()) {
    pMesh->InitialiseMesh("Meteor");
    pMesh->CreateMesh(BaseMesh::kOwnScene);
    const int32_t anim = pMesh->GetAnimID("meteors");
    m_uMeteorAnim = anim < 0 ? kNoAnim : (uint32_t)anim;
    // The instance was needed only for the name lookup; the clip number outlives it.
    pMesh->DestroyMesh();
  }
  BattleRoundLooks::InitialiseTrail(*this, "Meteor");
  if (m_ExplosionMesh) m_ExplosionMesh->InitialiseMesh("Explosions");
}

void ArmageddonRound::CleanUp() { ProjectileRound::CleanUp(); }

int32_t ArmageddonRound::LogicUpdate(uint32_t time) {
  ProjectileRound::LogicUpdate(time);
  return 16;
}

int32_t ArmageddonRound::GraphicUpdate(uint32_t time) {
  ProjectileRound::GraphicUpdate(time);
  BattleRoundLooks::UpdateTrail(*this);
  return 0;
}

void ArmageddonRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) {
  ProjectileRound::ResetRound(time, start, bIgnore, bSub);
  BaseMesh* pMesh = m_RoundMesh.Get();
  // The clip needs the mesh object, a live instance in it and a clip that was found; otherwise the
  // round flies without animation.
  if (pMesh && pMesh->m_pMesh && m_uMeteorAnim != kNoAnim)
    pMesh->PlayAnim(m_uMeteorAnim, 1.0f, true, false, 0.0f, false);
}
