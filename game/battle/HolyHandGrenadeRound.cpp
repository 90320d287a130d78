/*
 * Runs a grenade that goes off a fixed time after it first comes to rest. LogicUpdate drives it in
 * stages: rest starts the choir and the countdown, the countdown calls Explode, and the end of the
 * star clip deactivates the round. The explosion time and the exploded flag hold the stage between
 * steps, which is why both are cleared by ResetRound and carried in the snapshot.
 */
#include "battle/HolyHandGrenadeRound.h"

#include "XBase/XTextStream.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XMeshInstance.h"
#include "base/PlobsVAZUnit.h"
#include "battle/BattleRoundLooks.h"
#include "golf/WeaponMan.h"
#include "sound/BaseSound.h"
#include "sound/RandomSound.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(HolyHandGrenadeRound, XEntityClass, ProjectileRound, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0xF08F35D5, 0x0A09, 0x4BF3, 0xA2E4, 0xC4E36DFC5852);
ZYM_INTERFACE_MAP(HolyHandGrenadeRound, ZYM_INTERFACE(IXSerializable));

HolyHandGrenadeRound::HolyHandGrenadeRound() = default;

HolyHandGrenadeRound::~HolyHandGrenadeRound() {
  m_pChoirSound = nullptr;
  m_pStarMesh = nullptr;
}

// ---- Life cycle -------------------------------------------------------------

void HolyHandGrenadeRound::Initialize() {
  ProjectileRound::Initialize();
  BattleRoundLooks::BindWeapon(*this, kWeaponId, false);
  m_pStarMesh = MakeMesh();
  if (m_pStarMesh) m_pStarMesh->InitialiseMesh("BigExpStar");
  // The bounce sound becomes the single holy bounce of the game bank.
  if (RandomSound* pBounce = m_pBounceSound.Get()) {
    pBounce->m_Indices[0] = kBounceSound;
    pBounce->m_Banks[0] = SoundMan::kBank_Game;
    // With a count of 1 only slot 0 is in use, so the entry written above is the one choice left.
    pBounce->m_uCount = 1;
  }
  m_pChoirSound = BaseSound::Create(kChoirSound, SoundMan::kBank_Game, false, this);
  // Ties the choir to this round through its trackable's id.
  if (m_pChoirSound) m_pChoirSound->m_uTrackedObject = m_Trackable.m_uID;
  m_pFlightSound = BaseSound::Create(kLaunchSound, SoundMan::kBank_Game, false, this);
  BattleRoundLooks::InitialiseTrail(*this, "Supertrail");
  m_uExplosionTime = 0;
  m_bExploded = 0;
}

void HolyHandGrenadeRound::CleanUp() { ProjectileRound::CleanUp(); }

int32_t HolyHandGrenadeRound::GraphicUpdate(uint32_t time) {
  ProjectileRound::GraphicUpdate(time);
  // The trail follows the flight until the grenade first rests.
  BattleRoundLooks::UpdateTrail(*this);
  return 0;
}

// ---- Flight -------------------------------------------------------------------

void HolyHandGrenadeRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool) {
  // The caller's sub-round argument is dropped and false passed on.
  ProjectileRound::ResetRound(time, start, bIgnore, false);
  m_uExplosionTime = 0;
  m_bExploded = 0;
  // Set after the base reset so that the trail is on for the new throw; LogicUpdate clears it at
  // the first rest.
  m_uRoundFlags |= kEffectRunning;
}

void HolyHandGrenadeRound::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore,
                                          const XVector3& normal,
                                          const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) {
  ProjectileRound::CollisionEvent(pOther, velocityBefore, normal, pSurfaceType);
}

void HolyHandGrenadeRound::HitWater() {
  Round::HitWater();
  SkimWater();
}

void HolyHandGrenadeRound::TimerExpired(uint32_t time) { ProjectileRound::TimerExpired(time); }

void HolyHandGrenadeRound::Explode() {
  if (m_uRoundFlags & kInWater) return;
  if (m_ExplosionMesh) m_ExplosionMesh->PemblesExtraSpecialSecretInitialiseMesh("ExplosionHHG");
  ProjectileRound::Explode();
  if (IsSimulation()) return;
  SetVisibility(false);
  SetVelocity(0.0f, 0.0f, false);
  // The hidden round stays in flight while the star plays, so it is held still here. Resting does
  // not start a second countdown, because LogicUpdate sets the exploded flag right after this
  // call.
  SetAtRest(true);
  BaseMesh* pStar = m_pStarMesh.Get();
  // Without a star or a resource manager no mesh is made, and LogicUpdate then ends the round
  // without waiting for a clip.
  if (!pStar || !ZymGetGrm()) return;
  pStar->CreateMesh(kStarLayer);
  if (!pStar->m_pMesh) return;
  pStar->m_pMesh->SetPosition(GetPosition(), true);
  const int32_t clip = pStar->GetAnimID("bigexpstarclip");
  // A negative id must not reach the cast, which would turn -1 into a huge unsigned clip number.
  if (clip >= 0) pStar->PlayAnim((uint32_t)clip, 1.0f, false, false, 0.0f, false);
}

int32_t HolyHandGrenadeRound::LogicUpdate(uint32_t time) {
  ProjectileRound::LogicUpdate(time);
  if (!IsInFlight()) return 16;
  // An explosion time of 0 means no countdown is running, and the exploded flag keeps a finished
  // one from starting again. A grenade that first rests at time 10000 goes off in the first step
  // at or after 12000, even if it is moved in between.
  if (IsAtRest() && m_uExplosionTime == 0 && !m_bExploded) {
    if (!IsSimulation()) {
      if (m_pChoirSound) m_pChoirSound->Play(false);
      if (m_pEffect) m_pEffect->DestroyEmitters(false, false);
    }
    // The trail stays off for the rest of the throw.
    m_uRoundFlags &= ~kEffectRunning;
    m_uExplosionTime = time + kCountdown;
  }
  if (m_uExplosionTime != 0 && time >= m_uExplosionTime) {
    m_uExplosionTime = 0;
    Explode();
    // Set even when Explode returned early in water, so that the ending below is still reached.
    m_bExploded = 1;
  }
  // The flight is tested again because the explosion may already have ended the round.
  if (m_bExploded && IsInFlight()) {
    BaseMesh* pStar = m_pStarMesh.Get();
    // A simulation copy makes no star, so it ends in the same step as its explosion. Otherwise the
    // round waits until the clip has stopped, then destroys the mesh, which the next explosion
    // creates anew.
    if (!pStar || !pStar->m_pMesh) {
      DeactivateRound(kResultBattleEnded);
    } else if (pStar->GetCurrentAnim() == BaseMesh::kNoAnim) {
      DeactivateRound(kResultBattleEnded);
      pStar->DestroyMesh();
    }
  }
  return 16;
}

// ---- Snapshot -----------------------------------------------------------------------

uint32_t HolyHandGrenadeRound::GetDataSize() { return kRecordSize + ProjectileRound::GetDataSize(); }

void HolyHandGrenadeRound::CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) {
  ProjectileRound::CompareSnaps(pFirst, pSecond);
}
void HolyHandGrenadeRound::CustomSnapshot() {}
void HolyHandGrenadeRound::CustomRestore() {}

// Two 32-bit words make up the 8 bytes of kRecordSize. They go before the base's block, and
// RestoreFrom must read them in the same order.
uint32_t HolyHandGrenadeRound::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutU32(m_uExplosionTime);
  n += out.PutU32(m_bExploded);
  return n + ProjectileRound::SnapshotTo(out);
}

uint32_t HolyHandGrenadeRound::RestoreFrom(SnapshotReader& in) {
  uint32_t when = 0, exploded = 0;
  uint32_t n = in.GetU32(when);
  n += in.GetU32(exploded);
  // Checked as a full word, before the narrowing to a byte below: 256 would otherwise pass as 0.
  if (!in.IsFailed() && exploded > 1) {
    g_PlobsVAZ_LogContext.Error().PrintF("HolyHandGrenadeRound: snapshot refused (exploded %u)\n", (unsigned)exploded);
    in.Fail();
  }
  n += ProjectileRound::RestoreFrom(in);
  // The values wait in locals until the base has read its block too, so a failed or non-applying
  // read leaves these two members unchanged.
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_uExplosionTime = when;
  m_bExploded = (uint8_t)exploded;
  return n;
}
