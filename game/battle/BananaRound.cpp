/*
 * Runs a fused projectile that can launch copies of itself. ResetRound tells a thrown bomb from a
 * sub-round through bSub and sets m_iGraceCounter accordingly; CollisionEvent reads that counter
 * and LogicUpdate runs it down. When the fuse ends, TimerExpired hands the round to
 * SubRoundLauncher before the base finishes it. The counter is the only state added to the
 * snapshot.
 */
#include "battle/BananaRound.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "battle/BattleRoundLooks.h"
#include "battle/SubRoundLauncher.h"
#include "golf/WeaponsService.h"
#include "sound/BaseSound.h"
#include "sound/RandomSound.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"

ZYM_DEFINE_CLASS_FULL(BananaRound, XEntityClass, ProjectileRound, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x8006A3B5,
                      0xF2BC, 0x4C45, 0x873F, 0x02E1468740C7);
ZYM_INTERFACE_MAP(BananaRound, ZYM_INTERFACE(IXSerializable));

BananaRound::BananaRound() = default;
BananaRound::~BananaRound() = default;

void BananaRound::Initialize() {
  ProjectileRound::Initialize();
  BattleRoundLooks::BindWeapon(*this, kWeaponId, true);
  m_pFlightSound = BaseSound::Create(kFlightSound, SoundMan::kBank_Game, false, this);
  // Every bounce sounds the banana's impact.
  const uint32_t index = kBounceSound;
  const uint32_t bank = SoundMan::kBank_Misc;
  // The index and bank are passed as arrays of length one, which is why the count is 1 and
  // addresses are given.
  m_pBounceSound = RandomSound::Create(1, &index, &bank, false, this);
  m_iGraceCounter = 0;
}

void BananaRound::CleanUp() { ProjectileRound::CleanUp(); }

int32_t BananaRound::LogicUpdate(uint32_t time) {
  ProjectileRound::LogicUpdate(time);
  // Counted after the base's step, so a collision raised during that step still sees the old
  // value. A sub-round starts at 2 and goes to 1, then 0, which covers two steps; counting first
  // would cover only one.
  if (m_iGraceCounter > 0) --m_iGraceCounter;
  return 16;
}

int32_t BananaRound::GraphicUpdate(uint32_t time) {
  ProjectileRound::GraphicUpdate(time);
  return 0;
}

void BananaRound::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                                 const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) {
  // The event is dropped whole: the base sees neither the contact nor its surface.
  if (m_iGraceCounter > 0) return;
  ProjectileRound::CollisionEvent(pOther, velocityBefore, normal, pSurfaceType);
}

void BananaRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) {
  m_iGraceCounter = bSub ? kSubRoundGrace : 0;
  ProjectileRound::ResetRound(time, start, bIgnore, bSub);
  if (!IsSimulation())
    BattleRoundLooks::InitialiseBySide(m_ExplosionMesh.Get(), "ExplosionsBanana", "ExplosionsBanana",
                                       "ExplosionsBanana");
}

void BananaRound::HitWater() {
  // The call names Round, so an override in ProjectileRound would not run here.
  Round::HitWater();
  SkimWater();
}

void BananaRound::TimerExpired(uint32_t time) {
  // The launcher gets this round as the parent while its flight is not yet ended, and the member
  // pointer tells it which pool to draw the sub-rounds from.
  SubRoundLauncher::Launch(*this, time, &WeaponsService::GetBananaRound);
  ProjectileRound::TimerExpired(time);
}

// ---- Snapshot -----------------------------------------------------------------------

uint32_t BananaRound::GetDataSize() { return kRecordSize + ProjectileRound::GetDataSize(); }

uint32_t BananaRound::SnapshotTo(SnapshotWriter& out) {
  // The counter goes before the base's block; RestoreFrom has to read in the same order.
  uint32_t n = out.PutS32(m_iGraceCounter);
  return n + ProjectileRound::SnapshotTo(out);
}

uint32_t BananaRound::RestoreFrom(SnapshotReader& in) {
  int32_t grace = 0;
  uint32_t n = in.GetS32(grace);
  // The counter is checked while still in a local, so a refused value such as 3 never reaches the
  // round.
  if (grace < 0 || grace > kSubRoundGrace) {
    g_PlobsVAZ_LogContext.Error().PrintF("BananaRound: snapshot refused (grace counter %d)\n", (int)grace);
    in.Fail();
  }
  n += ProjectileRound::RestoreFrom(in);
  // A pass that only checks the record, or one that failed in the base's block, leaves the counter
  // as it was.
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_iGraceCounter = grace;
  return n;
}

void BananaRound::CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) {
  ProjectileRound::CompareSnaps(pFirst, pSecond);
}
void BananaRound::CustomSnapshot() {}
void BananaRound::CustomRestore() {}
