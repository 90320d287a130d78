/*
 * Runs the torch as a round that does not move by itself but burns wherever it was last placed.
 * ResetRound starts the creature's sequence, SetBlowTorchPosition supplies the point and raises
 * m_bPositioned, and LogicUpdate calls Burn while the round is in flight and that flag is set.
 * Burn cuts the land and then pushes and damages nearby bodies, or in a simulation records those
 * effects in the simulation data. EndBlowTorch silences the sound and closes the round.
 */
#include "battle/BlowTorchRound.h"

#include <cmath>

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "battle/BattleRoundLooks.h"
#include "creatures/ExplosionsService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "golf/SimulationData.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "scoring/StatsService.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"

ZYM_DEFINE_CLASS_FULL(BlowTorchRound, XEntityClass, DirectFireRound, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x7C2A94E1,
                      0x3B5D, 0x4F62, 0x8E17, 0x2D94B6A03C71);
ZYM_INTERFACE_MAP(BlowTorchRound, ZYM_INTERFACE(IXSerializable));

BlowTorchRound::BlowTorchRound() = default;

BlowTorchRound::~BlowTorchRound() = default;

void BlowTorchRound::Initialize() {
  DirectFireRound::Initialize();
  BattleRoundLooks::BindWeapon(*this, kWeaponId, false);
  m_bPositioned = 0;
  m_pFlightSound = BaseSound::Create(kTorchSound, SoundMan::kBank_Misc, true, this);
  // Ties the sound to this round's trackable id, so the id must already be valid here.
  if (m_pFlightSound) m_pFlightSound->m_uTrackedObject = m_Trackable.m_uID;
}

// Tests for a missing or silent sound, so both EndBlowTorch and CleanUp may call it, in either
// order.
void BlowTorchRound::StopSound() {
  if (m_pFlightSound && m_pFlightSound->IsPlaying()) m_pFlightSound->Stop();
}

void BlowTorchRound::CleanUp() {
  StopSound();
  DirectFireRound::CleanUp();
}

void BlowTorchRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) {
  DirectFireRound::ResetRound(time, start, bIgnore, bSub);
  if (Plob* pPlob = PlobMan::GetRunningCurrentPlob()) pPlob->StartBlowTorchSequence();
  if (!IsSimulation() && m_pFlightSound) m_pFlightSound->Play(false);
  if (!IsSimulation())
    if (StatsService* pStats = StatsService::Running()) {
      pStats->AddTurnStat(kStatA, kStatAAmount);
      pStats->AddTurnStat(kStatB, kStatBAmount);
    }
  // Cleared last: a placement made while the sequence starts does not count, and burning waits for
  // the next SetBlowTorchPosition.
  m_bPositioned = 0;
}

void BlowTorchRound::SetBlowTorchPosition(const XVector3& position) {
  m_bPositioned = 1;
  SetPosition(position, true);
}

void BlowTorchRound::EndBlowTorch() {
  StopSound();
  DeactivateRound(kResultBattleEnded);
}

int32_t BlowTorchRound::LogicUpdate(uint32_t time) {
  Round::LogicUpdate(time);
  // The flag stays set after a burn, so each later step in flight burns again at the torch's
  // current position.
  if (IsInFlight() && m_bPositioned) Burn();
  return 16;
}

int32_t BlowTorchRound::GraphicUpdate(uint32_t time) { return DirectFireRound::GraphicUpdate(time); }

// The hole is cut before the collision service and weapon record are checked, so it does not
// depend on either.
void BlowTorchRound::Burn() {
  const XVector3 torch = GetPosition();
  if (ExplosionsService* pExplosions = ExplosionsService::Running())
    pExplosions->ApplyExplosionMask(torch.x, torch.y, kWorkingRadius, false);
  CollisionsService* pCollision = CollisionsService::Running();
  if (!pCollision || !m_pWeaponData) return;
  uint32_t count = 0;
  CollidableEntity** ppFound = pCollision->SphereCheck(torch, kWorkingRadius, this, count, 0);
  if (!ppFound || count == 0) return;
  // The manager's list lasts only until its next query, which a blast may
  // make.
  if (count > CollisionMan::kMaxSphereHits) count = CollisionMan::kMaxSphereHits;
  // The clamp above keeps the copy inside this fixed array; bodies beyond the limit are left out
  // of this step.
  CollidableEntity* ppBodies[CollisionMan::kMaxSphereHits];
  for (uint32_t k = 0; k < count; ++k) ppBodies[k] = ppFound[k];

  Plob* pShooter = PlobMan::GetRunningCurrentPlob();
  // Without a current creature the value 2 matches neither side test below, so bodies on both
  // sides are reached.
  const uint32_t facing = pShooter ? pShooter->m_eFacing : 2u;
  const float push = m_pWeaponData->m_round.fMaxPush;
  const float maxDamage = m_pWeaponData->m_round.fMaxDamage;
  const bool bSim = IsSimulation();
  for (uint32_t i = 0; i < count; ++i) {
    CollidableEntity* pBody = ppBodies[i];
    if (!pBody || pBody == pShooter) continue;
    const XVector3& at = pBody->GetPosition();
    const float dx = at.x - torch.x;
    // With the torch at x = 100, a body at 103 is skipped for facing 0 and hit for facing 1. A
    // body at exactly 100 is hit either way.
    if (facing == 0 && dx > 0.0f) continue;
    if (facing == 1 && dx < 0.0f) continue;
    const uint32_t cls = pBody->GetCollisionClass();
    if (cls == CollisionMan::kClassCrate) {
      pBody->SetAtRest(false);
      continue;
    }
    XVector3 d = {at.x - torch.x, at.y - torch.y, at.z - torch.z};
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A body centred on the torch keeps a zero direction, which avoids dividing by zero; it gets
    // no push but still takes damage.
    if (length > 0.0f) d = XVector3{d.x / length, d.y / length, d.z / length};
    // The push does not fade with distance: an offset of (3, 4, 0) and a push of 10 give (6, 8,
    // 0).
    const XVector3 impulse = {d.x * push, d.y * push, d.z * push};
    if (bSim) {
      // A simulated burn moves and hurts nobody. It notes body, push and damage under the body's
      // index in the list, as far as the arrays reach.
      if (m_pSimData && i < SimulationData::kMaxExplosionBodies) {
        m_pSimData->m_pExplosionBodies[i] = pBody;
        m_pSimData->m_vExplosionPushes[i] = impulse;
        m_pSimData->m_fExplosionDamages[i] = maxDamage;
      }
      continue;
    }
    const int32_t damage = (int32_t)maxDamage;
    // Read before the blast, so the limit is measured against the damage pending until then.
    const int32_t pending = pBody->m_iPendingDamage;
    if (cls == CollisionMan::kClassPlob && pBody->GetClass()->IsA(&Plob::c_class)) {
      static_cast<Plob*>(pBody)->BlastPlob(impulse, true);
      // Creatures are topped up to the limit: with 25 pending and 10 damage, 5 is added, and at 30
      // nothing is.
      if (pending + damage <= kDamageLimit)
        pBody->AddPendingDamage(damage, false, false);
      else if (pending < kDamageLimit)
        pBody->AddPendingDamage(kDamageLimit - pending, false, false);
    } else {
      pBody->ApplyImpulse(impulse);
      // Other bodies take the whole damage or none: with 25 pending and 10 damage, nothing is
      // added.
      if (pending + damage <= kDamageLimit) pBody->AddPendingDamage(damage, false, false);
    }
  }
}

// ---- Snapshot -------------------------------------------------------------------

uint32_t BlowTorchRound::GetDataSize() { return kOwnRecordSize + DirectFireRound::GetDataSize(); }

void BlowTorchRound::CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) {
  DirectFireRound::CompareSnaps(pFirst, pSecond);
}
void BlowTorchRound::CustomSnapshot() {}
void BlowTorchRound::CustomRestore() {}

uint32_t BlowTorchRound::SnapshotTo(SnapshotWriter& out) {
  // The flag goes before the base's block, and RestoreFrom must read in the same order.
  const uint32_t n = out.PutU8(m_bPositioned);
  return n + DirectFireRound::SnapshotTo(out);
}

uint32_t BlowTorchRound::RestoreFrom(SnapshotReader& in) {
  uint8_t positioned = 0;
  uint32_t n = in.GetU8(positioned);
  if (!in.IsFailed() && positioned > 1) {
    g_PlobsVAZ_LogContext.Error().PrintF("BlowTorchRound: snapshot refused (placed flag %u)\n", (unsigned)positioned);
    in.Fail();
  }
  n += DirectFireRound::RestoreFrom(in);
  // The flag is taken over only when the reader is applying and the base's block was also
  // accepted; a mere checking pass leaves it unchanged.
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_bPositioned = positioned;
  return n;
}
