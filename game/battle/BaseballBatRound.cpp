/*
 * Strikes once per reset, hitting several bodies at a time instead of flying. ResetRound arms the
 * round by clearing m_bFired and setting m_EndTime; the first LogicUpdate in flight calls Swing,
 * and a later one deactivates the round once the end time is reached. Swing gathers the bodies
 * near the round, filters them by side, kind and height against the shooter, and gives each the
 * same impulse and damage. In a simulation it writes those hits to the simulation data and leaves
 * the bodies untouched.
 */
#include "battle/BaseballBatRound.h"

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

ZYM_DEFINE_CLASS_FULL(BaseballBatRound, XEntityClass, DirectFireRound, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x753C60D1, 0x0D5A, 0x4A91, 0xBE53, 0xAF9E6CBE424A);
ZYM_INTERFACE_MAP(BaseballBatRound, ZYM_INTERFACE(IXSerializable));

BaseballBatRound::BaseballBatRound() = default;

BaseballBatRound::~BaseballBatRound() = default;

void BaseballBatRound::Initialize() {
  DirectFireRound::Initialize();
  BattleRoundLooks::BindWeapon(*this, kWeaponId, false);
  m_bFired = 0;
  m_EndTime = 0;
  m_pFlightSound = BaseSound::Create(kSwingSound, SoundMan::kBank_Game, false, this);
}

void BaseballBatRound::CleanUp() {
  DirectFireRound::CleanUp();
  m_pFlightSound = nullptr;
}

void BaseballBatRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) {
  DirectFireRound::ResetRound(time, start, bIgnore, bSub);
  m_bFired = 0;
  m_EndTime = time + kEndDelay;
}

int32_t BaseballBatRound::LogicUpdate(uint32_t time) {
  DirectFireRound::LogicUpdate(time);
  if (IsInFlight() && !m_bFired) Swing();
  // A reset at time 5000 gives an end time of 6000, and the first step at or after that ends the
  // round. Zero means no end is pending, so the deactivation runs once.
  if (m_bFired && m_EndTime != 0 && time >= m_EndTime) {
    DeactivateRound(kResultBattleEnded);
    m_EndTime = 0;
  }
  return 16;
}

void BaseballBatRound::Swing() {
  // Set before the early return below, so a swing that finds no shooter or weapon data is not
  // tried again and the round still ends on time.
  m_bFired = 1;
  CollisionsService* pColl = CollisionsService::Running();
  Plob* pShooter = PlobMan::GetRunningCurrentPlob();
  if (!pColl || !pShooter || !m_pWeaponData) return;
  uint32_t count = 0;
  // The range is measured from the round's own position, while the side and height tests below use
  // the shooter's.
  CollidableEntity** ppFound = pColl->SphereCheck(GetPosition(), m_pWeaponData->m_fMaxRange, this, count, 0);
  // The manager's list lasts only until its next query, which a blast may
  // make.
  CollidableEntity* ppBodies[CollisionMan::kMaxSphereHits];
  if (!ppFound) count = 0;
  if (count > CollisionMan::kMaxSphereHits) count = CollisionMan::kMaxSphereHits;
  for (uint32_t i = 0; i < count; ++i) ppBodies[i] = ppFound[i];

  const bool bRight = pShooter->m_eFacing == 1;
  // The aim angle is in degrees. At 30 degrees facing right, a becomes 210 degrees and the impulse
  // is (0.87, 0.5) times the push; facing left, a is -30 degrees and the impulse is (-0.87, 0.5)
  // times the push.
  float a = -kDegToRad * pShooter->m_fAimAngle;
  if (bRight) a = kPi - a;
  const float push = m_pWeaponData->m_round.fMaxPush;
  const XVector3 impulse = {-std::cos(a) * push, -std::sin(a) * push, 0.0f};
  const float damage = m_pWeaponData->m_round.fMaxDamage;
  const XVector3 from = pShooter->GetPosition();
  const bool bSim = IsSimulation();

  for (uint32_t i = 0; i < count; ++i) {
    CollidableEntity* pBody = ppBodies[i];
    if (!pBody || pBody == pShooter) continue;
    const XVector3& at = pBody->GetPosition();
    // A body at exactly the shooter's x counts as in front when facing right but not when facing
    // left.
    if (bRight ? at.x < from.x : !(at.x < from.x)) continue;
    if (!(pBody->GetCollisionClass() & kHitClasses)) continue;
    if (std::fabs(at.y - from.y) > kHeightWindow) continue;
    if (bSim) {
      // The index is the body's place in the found list, so skipped bodies leave their slots
      // unwritten. Hits beyond the arrays' size are not recorded.
      if (m_pSimData && i < SimulationData::kMaxExplosionBodies) {
        m_pSimData->m_pExplosionBodies[i] = pBody;
        m_pSimData->m_vExplosionPushes[i] = impulse;
        m_pSimData->m_fExplosionDamages[i] = damage;
      }
      continue;
    }
    if (pBody->GetClass()->IsA(&Plob::c_class))
      BlastCreature(pBody, impulse);
    else
      pBody->ApplyImpulse(impulse);
    // The cast drops the fraction, so a damage of 24.9 counts as 24. Creatures and other bodies
    // both take it.
    pBody->AddPendingDamage((int32_t)damage, false, false);
  }
}

// ---- Snapshot -----------------------------------------------------------------------

uint32_t BaseballBatRound::GetDataSize() { return kRecordSize + DirectFireRound::GetDataSize(); }

void BaseballBatRound::CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) {
  DirectFireRound::CompareSnaps(pFirst, pSecond);
}
void BaseballBatRound::CustomSnapshot() {}
void BaseballBatRound::CustomRestore() {}

uint32_t BaseballBatRound::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutU32(m_bFired);
  n += out.PutU32(m_EndTime);
  return n + DirectFireRound::SnapshotTo(out);
}

uint32_t BaseballBatRound::RestoreFrom(SnapshotReader& in) {
  uint32_t fired = 0, end = 0;
  uint32_t n = in.GetU32(fired);
  n += in.GetU32(end);
  // The flag was written as a full 32-bit word, so a non-zero byte above the lowest also makes it
  // greater than 1.
  if (!in.IsFailed() && fired > 1) {
    g_PlobsVAZ_LogContext.Error().PrintF("BaseballBatRound: snapshot refused (fired %u)\n", (unsigned)fired);
    in.Fail();
  }
  n += DirectFireRound::RestoreFrom(in);
  // Both fields wait in locals until the base's block has been read too, so a failure there leaves
  // them unchanged.
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_bFired = (uint8_t)fired;
  m_EndTime = end;
  return n;
}
