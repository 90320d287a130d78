/*
 * Runs a projectile round that launches further rounds when its timer expires. A round reset as a
 * sub-round starts with a grace counter; LogicUpdate counts it down, and CollisionEvent drops
 * every contact until it reaches zero. HitWater and Explode go straight to Round instead of
 * through ProjectileRound. The counter is the one value this class adds to the snapshot, ahead of
 * the base block.
 */
#include "battle/ClusterRound.h"

#include "XBase/XTextStream.h"
#include "Xrm/XMeshInstance.h"
#include "base/PlobsVAZUnit.h"
#include "battle/BattleRoundLooks.h"
#include "battle/SubRoundLauncher.h"
#include "golf/WeaponsService.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "visuals/BaseMesh.h"

ZYM_DEFINE_CLASS_FULL(ClusterRound, XEntityClass, ProjectileRound, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x81DD4798,
                      0x79A3, 0x4934, 0x81FB, 0x870F5A0E49BA);
ZYM_INTERFACE_MAP(ClusterRound, ZYM_INTERFACE(IXSerializable));

ClusterRound::ClusterRound() = default;
ClusterRound::~ClusterRound() = default;

void ClusterRound::Initialize() {
  ProjectileRound::Initialize();
  BattleRoundLooks::BindWeapon(*this, kWeaponId, true);
  m_pFlightSound = BaseSound::Create(kFlightSound, SoundMan::kBank_Game, false, this);
  m_iGraceCounter = 0;
}

void ClusterRound::CleanUp() { ProjectileRound::CleanUp(); }

int32_t ClusterRound::LogicUpdate(uint32_t time) {
  ProjectileRound::LogicUpdate(time);
  // Counting down after the base step lets a collision raised within that step still see the old
  // value. The test stops the counter at zero; a negative one would be refused by RestoreFrom.
  if (m_iGraceCounter > 0) --m_iGraceCounter;
  return 16;
}

int32_t ClusterRound::GraphicUpdate(uint32_t time) {
  ProjectileRound::GraphicUpdate(time);
  if (m_SubRoundMesh && m_SubRoundMesh->m_pMesh)
    m_SubRoundMesh->m_pMesh->SetScale(XVector3{kSubRoundScale, kSubRoundScale, kSubRoundScale}, true);
  return 0;
}

void ClusterRound::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                                  const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) {
  if (m_iGraceCounter > 0) return;
  ProjectileRound::CollisionEvent(pOther, velocityBefore, normal, pSurfaceType);
}

void ClusterRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) {
  // Written on every reset, so a reused round never keeps grace left over from an earlier flight.
  m_iGraceCounter = bSub ? kSubRoundGrace : 0;
  ProjectileRound::ResetRound(time, start, bIgnore, bSub);
  if (!IsSimulation())
    BattleRoundLooks::InitialiseBySide(m_ExplosionMesh.Get(), "ExplosionsSmall", "ExplosionsSmallDark",
                                       "ExplosionsSmallLight");
}

void ClusterRound::HitWater() {
  Round::HitWater();
  SkimWater();
}

void ClusterRound::TimerExpired(uint32_t time) {
  // The launcher is handed this round, so it runs before the base expiry handling can change the
  // round's state.
  SubRoundLauncher::Launch(*this, time, &WeaponsService::GetClusterRound);
  ProjectileRound::TimerExpired(time);
}

void ClusterRound::Explode() {
  if (m_uRoundFlags & kInWater) return;
  Round::Explode();
}

// ---- Snapshot -----------------------------------------------------------------------

uint32_t ClusterRound::GetDataSize() { return kRecordSize + ProjectileRound::GetDataSize(); }

uint32_t ClusterRound::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutS32(m_iGraceCounter);
  return n + ProjectileRound::SnapshotTo(out);
}

uint32_t ClusterRound::RestoreFrom(SnapshotReader& in) {
  int32_t grace = 0;
  uint32_t n = in.GetS32(grace);
  // ResetRound and LogicUpdate keep the counter between 0 and kSubRoundGrace, so any other value
  // cannot come from a valid snapshot.
  if (grace < 0 || grace > kSubRoundGrace) {
    g_PlobsVAZ_LogContext.Error().PrintF("ClusterRound: snapshot refused (grace counter %d)\n", (int)grace);
    in.Fail();
  }
  n += ProjectileRound::RestoreFrom(in);
  // The live counter is written last, and only on an applying pass that has not failed; otherwise
  // just the byte count is returned.
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_iGraceCounter = grace;
  return n;
}

void ClusterRound::CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) {
  ProjectileRound::CompareSnaps(pFirst, pSecond);
}
void ClusterRound::CustomSnapshot() {}
void ClusterRound::CustomRestore() {}
