/*
 * Carries out a single push at short range and then ends the round after a delay. ResetRound
 * clears m_bFired and sets m_EndTime; the first LogicUpdate in flight calls Strike, which sets the
 * flag, and later updates wait for the end time. Strike gathers bodies with a sphere check,
 * filters them by side, class and height, and either pushes them or, in a simulation, records the
 * push. The snapshot carries the flag and the time, so a restored round does not strike twice.
 */
#include "battle/ProdRound.h"

#include <cmath>

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "battle/BattleRoundLooks.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "golf/SimulationData.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"

ZYM_DEFINE_CLASS_FULL(ProdRound, XEntityClass, DirectFireRound, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x80A41CAE,
                      0x66E9, 0x4FCD, 0x9586, 0x7B637C8E8751);
ZYM_INTERFACE_MAP(ProdRound, ZYM_INTERFACE(IXSerializable));

ProdRound::ProdRound() = default;

ProdRound::~ProdRound() = default;

void ProdRound::Initialize() {
  DirectFireRound::Initialize();
  BattleRoundLooks::BindWeapon(*this, kWeaponId, false);
  m_bFired = 0;
  m_EndTime = 0;
  m_pFlightSound = BaseSound::Create(kProdSound, SoundMan::kBank_Game, false, this);
}

void ProdRound::CleanUp() {
  DirectFireRound::CleanUp();
  m_pFlightSound = nullptr;
}

void ProdRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) {
  DirectFireRound::ResetRound(time, start, bIgnore, bSub);
  m_bFired = 0;
  // A shot at time 5000 ends from time 6000 on.
  m_EndTime = time + kEndDelay;
}

int32_t ProdRound::LogicUpdate(uint32_t time) {
  DirectFireRound::LogicUpdate(time);
  if (IsInFlight() && !m_bFired) Strike();
  // The end time stays: every later step ends the round again.
  if (m_bFired && m_EndTime != 0 && time >= m_EndTime) DeactivateRound(kResultBattleEnded);
  return 16;
}

void ProdRound::Strike() {
  // Set before the checks below, so a strike that finds no service, shooter or weapon data still
  // counts as fired and the round can end.
  m_bFired = 1;
  CollisionsService* pColl = CollisionsService::Running();
  Plob* pShooter = PlobMan::GetRunningCurrentPlob();
  if (!pColl || !pShooter || !m_pWeaponData) return;
  // The prodding creature is not set sliding by what it pushes.
  pShooter->m_bSlideHit = 1;
  uint32_t count = 0;
  CollidableEntity** ppFound = pColl->SphereCheck(GetPosition(), m_pWeaponData->m_fMaxRange, this, count, 0);
  // The manager's list lasts only until its next query, which a blast may
  // make.
  CollidableEntity* ppBodies[CollisionMan::kMaxSphereHits];
  if (!ppFound) count = 0;
  // Keeps the copy inside the fixed array.
  if (count > CollisionMan::kMaxSphereHits) count = CollisionMan::kMaxSphereHits;
  for (uint32_t i = 0; i < count; ++i) ppBodies[i] = ppFound[i];

  const bool bRight = pShooter->m_eFacing == 1;
  const float push = m_pWeaponData->m_round.fMaxPush;
  // Facing right with a push of 10 gives {10, 2, 0}; facing left gives {-10, 2, 0}.
  const XVector3 impulse = {bRight ? push : -push, kRise * push, 0.0f};
  const XVector3 from = pShooter->GetPosition();
  const bool bSim = IsSimulation();

  for (uint32_t i = 0; i < count; ++i) {
    CollidableEntity* pBody = ppBodies[i];
    if (!pBody || pBody == pShooter) continue;
    const XVector3& at = pBody->GetPosition();
    // A body at exactly the shooter's x counts as being on the right, so it is hit only when the
    // shooter faces right.
    if (bRight ? at.x < from.x : !(at.x < from.x)) continue;
    if (!(pBody->GetCollisionClass() & kHitClasses)) continue;
    if (std::fabs(at.y - from.y) > kHeightWindow) continue;
    const bool bCreature = pBody->GetClass()->IsA(&Plob::c_class);
    if (bSim) {
      // A simulation moves nothing. It notes the push with zero damage in slot 0, where a later
      // creature in the list replaces an earlier one.
      if (m_pSimData && bCreature) {
        m_pSimData->m_pExplosionBodies[0] = pBody;
        m_pSimData->m_vExplosionPushes[0] = impulse;
        m_pSimData->m_fExplosionDamages[0] = 0.0f;
      }
      continue;
    }
    if (bCreature)
      BlastCreature(pBody, impulse);
    else
      pBody->ApplyImpulse(impulse);
  }
}

// ---- Snapshot -----------------------------------------------------------------------

uint32_t ProdRound::GetDataSize() { return kRecordSize + DirectFireRound::GetDataSize(); }

void ProdRound::CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) {
  DirectFireRound::CompareSnaps(pFirst, pSecond);
}
void ProdRound::CustomSnapshot() {}
void ProdRound::CustomRestore() {}

uint32_t ProdRound::SnapshotTo(SnapshotWriter& out) {
  // The byte is written as a full 32-bit word. RestoreFrom must read the same fields in the same
  // order, with the base's record last.
  uint32_t n = out.PutU32(m_bFired);
  n += out.PutU32(m_EndTime);
  return n + DirectFireRound::SnapshotTo(out);
}

uint32_t ProdRound::RestoreFrom(SnapshotReader& in) {
  uint32_t fired = 0, end = 0;
  uint32_t n = in.GetU32(fired);
  n += in.GetU32(end);
  if (!in.IsFailed() && fired > 1) {
    g_PlobsVAZ_LogContext.Error().PrintF("ProdRound: snapshot refused (fired %u)\n", (unsigned)fired);
    in.Fail();
  }
  n += DirectFireRound::RestoreFrom(in);
  // The values stay in locals until the whole record, base included, has been read; a failed or
  // non-applying read leaves both fields as they were.
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_bFired = (uint8_t)fired;
  m_EndTime = end;
  return n;
}
