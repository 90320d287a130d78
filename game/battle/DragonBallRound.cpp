/*
 * Runs a projectile that ends in a directed blast: every body it reaches gets the same push and
 * the same damage, whatever its distance. Explode does this work itself without calling the base
 * version. It picks left or right from the round's rotation, collects the bodies in the outer
 * damage radius, then pushes and hurts them, or in a simulation writes them to the SimulationData
 * record. The creature whose turn it is and the round itself are spared.
 */
#include "battle/DragonBallRound.h"

#include <cmath>

#include "Xrm/XMeshInstance.h"
#include "base/PlobsVAZUnit.h"
#include "battle/BattleRoundLooks.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "golf/SimulationData.h"
#include "golf/WeaponMan.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "visuals/BaseMesh.h"

ZYM_DEFINE_CLASS_FULL(DragonBallRound, XEntityClass, ProjectileRound, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x836F24A5, 0xEBBC, 0x479A, 0xBAF9, 0x1E6C85DF2853);
ZYM_INTERFACE_MAP(DragonBallRound, ZYM_INTERFACE(IXSerializable));

namespace {

constexpr float kDragonHalfPi = 1.5707964f;

}  // namespace

DragonBallRound::DragonBallRound() = default;

DragonBallRound::~DragonBallRound() { m_pImpactSound = nullptr; }

// ---- Life cycle -------------------------------------------------------------

void DragonBallRound::Initialize() {
  ProjectileRound::Initialize();
  // The base may switch the fuse display on, so the flag is cleared after its initialisation, and
  // again after each base reset.
  m_uRoundFlags &= ~kShowFuse;
  BattleRoundLooks::BindWeapon(*this, kWeaponId, false);
  if (m_ExplosionMesh) m_ExplosionMesh->InitialiseMesh("ExplosionDraggonball");
  m_pImpactSound = BaseSound::Create(kImpactSound, SoundMan::kBank_Misc, false, this);
  m_pFlightSound = BaseSound::Create(kLaunchSound, SoundMan::kBank_Misc, false, this);
}

void DragonBallRound::CleanUp() { ProjectileRound::CleanUp(); }

int32_t DragonBallRound::LogicUpdate(uint32_t time) {
  ProjectileRound::LogicUpdate(time);
  return 16;
}

int32_t DragonBallRound::GraphicUpdate(uint32_t time) {
  ProjectileRound::GraphicUpdate(time);
  // Applied after the base update on each frame, so this scale is the one that stands.
  if (m_RoundMesh && m_RoundMesh->m_pMesh)
    m_RoundMesh->m_pMesh->SetScale(XVector3{kFlightScale, kFlightScale, kFlightScale}, true);
  return 0;
}

// ---- Flight -------------------------------------------------------------------

void DragonBallRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) {
  // The start point is a reference, so the caller's vector is raised too. This must precede the
  // base reset, which receives the raised point.
  start.y = start.y + kStartRaise;
  ProjectileRound::ResetRound(time, start, bIgnore, bSub);
  if (BaseMesh* pMesh = m_RoundMesh.Get(); pMesh && pMesh->m_pMesh) {
    const int32_t clip = pMesh->GetAnimID("DballLoop");
    // A negative index means the mesh has no such clip, and a cast to unsigned would turn it into
    // a huge one.
    if (clip >= 0) pMesh->PlayAnim((uint32_t)clip, 1.0f, true, false, 0.0f, false);
  }
  m_uRoundFlags &= ~kShowFuse;
}

void DragonBallRound::Explode() {
  // The creature's dragon-ball flag, which its sliding logic would consult,
  // is not part of the creature in this game.
  const bool bSim = IsSimulation();
  if (!bSim) {
    if (m_pImpactSound) m_pImpactSound->Play(false);
    ShowExplosion(false);
  } else if (!m_pSimData) {
    return;
  }
  if (!m_pWeaponData) return;
  const WeaponData::DamageData_t& block = m_pWeaponData->m_round;
  const float push = block.fMaxPush;
  // A rotation within a quarter turn of zero pushes towards negative x, any other towards positive
  // x. The upward part is the same size, so bodies leave at 45 degrees.
  const float s = std::fabs(GetOrientation().z) <= kDragonHalfPi ? -1.0f : 1.0f;
  const XVector3 impulse = {kPushFactor * push * s, kPushFactor * push, 0.0f};
  const int32_t damage = (int32_t)block.fMaxDamage;
  CollisionsService* pColl = CollisionsService::Running();
  if (!pColl) return;
  uint32_t count = 0;
  CollidableEntity** ppFound = pColl->SphereCheck(GetPosition(), block.fOuterDamageRadius, this, count, 0);
  if (!ppFound || count == 0) return;
  // The manager's list lasts only until its next query, which a blast may
  // make.
  CollidableEntity* ppBodies[CollisionMan::kMaxSphereHits];
  // The local array is fixed in size, so surplus bodies are dropped here.
  if (count > CollisionMan::kMaxSphereHits) count = CollisionMan::kMaxSphereHits;
  for (uint32_t k = 0; k < count; ++k) ppBodies[k] = ppFound[k];
  CollidableEntity* pShooter = CreaturesService::Instance().GetCurrentPlobOrPhantom();
  uint32_t recorded = 0;
  for (uint32_t n = 0; n < count; ++n) {
    CollidableEntity* pBody = ppBodies[n];
    if (!pBody || pBody == pShooter || pBody == this) continue;
    if (bSim) {
      // Recording starts at slot 0 and overwrites what was there, with no search for an existing
      // entry. It stops when the table is full.
      if (recorded >= SimulationData::kMaxExplosionBodies) break;
      m_pSimData->m_pExplosionBodies[recorded] = pBody;
      m_pSimData->m_vExplosionPushes[recorded] = impulse;
      m_pSimData->m_fExplosionDamages[recorded] = (float)damage;
      ++recorded;
      continue;
    }
    const uint32_t cls = pBody->GetCollisionClass();
    // The class number alone does not prove the type; the run-time check makes the static cast
    // below valid. Bodies that fail it get a plain impulse.
    if ((cls == kClassPlob || cls == kClassPhantomPlob) && pBody->GetClass()->IsA(&Plob::c_class)) {
      // The blast leaves the velocity to its caller: the push throws it.
      Plob* pPlob = static_cast<Plob*>(pBody);
      // Only an active creature has its velocity set, but the blast itself is applied either way.
      if (pPlob->IsActive()) pPlob->SetVelocity(impulse, true);
      pPlob->BlastPlob(impulse, true);
    } else
      pBody->ApplyImpulse(impulse);
    pBody->AddPendingDamage(damage, false, false);
  }
}
