/*
 * Sets off one blast on a round's first step in flight, then keeps the round alive until its end
 * time. ResetRound clears the fired flag and the end time; LogicUpdate finds the flag clear and
 * calls FireBlast, which damages bodies in range, picks the point of the explosion and sets both
 * fields. Later steps wait for the clock. Both fields go into the snapshot ahead of the base's
 * data, so a restored round neither fires twice nor loses its end.
 */
#include "battle/ShotgunRound.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "battle/BattleRoundLooks.h"
#include "creatures/ExplosionsService.h"
#include "creatures/PlobMan.h"
#include "golf/ExplosionData.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"

ZYM_DEFINE_CLASS_FULL(ShotgunRound, XEntityClass, DirectFireRound, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x79BE823D,
                      0x6CD8, 0x4DB5, 0xAF96, 0x450DCF783131);
ZYM_INTERFACE_MAP(ShotgunRound, ZYM_INTERFACE(IXSerializable));

ShotgunRound::ShotgunRound() = default;

ShotgunRound::~ShotgunRound() = default;

void ShotgunRound::Initialize() {
  DirectFireRound::Initialize();
  BattleRoundLooks::BindWeapon(*this, kWeaponId, false);
  m_bFired = 0;
  m_EndTime = 0;
  m_pFlightSound = BaseSound::Create(kFireSound, SoundMan::kBank_Misc, false, this);
}

void ShotgunRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) {
  DirectFireRound::ResetRound(time, start, bIgnore, bSub);
  m_bFired = 0;
  m_EndTime = 0;
}

int32_t ShotgunRound::LogicUpdate(uint32_t time) {
  DirectFireRound::LogicUpdate(time);
  if (!IsInFlight()) return 16;
  // A blast at time 5000 sets the end time to 6000, and the first step at 6000 or later ends the
  // round.
  if (m_bFired) {
    if (time >= m_EndTime) DeactivateRound(kResultBattleEnded);
    return 16;
  }
  FireBlast(time);
  return 16;
}

void ShotgunRound::FillBlast(ExplosionData& data, const XVector3& point) const {
  data = ExplosionData();
  if (m_pWeaponData) {
    const WeaponData::DamageData_t& block = m_pWeaponData->m_round;
    data.m_fOuterDamageRadius = block.fOuterDamageRadius;
    data.m_fInnerDamageRadius = block.fInnerDamageRadius;
    data.m_fOuterPushRadius = block.fOuterPushRadius;
    data.m_fInnerPushRadius = block.fInnerPushRadius;
    data.m_fMaxPush = block.fMaxPush;
    data.m_fMinPush = block.fMinPush;
    // The weapon's defaults leave the cut radius unset: it reads as 0.
    data.m_fLandscapeCutRadius = block.fLandscapeCutRadius;
  }
  // Damage is fixed at 5 at both ends of the fall-off, with or without weapon data; from the data
  // come only the radii and the push.
  data.m_fMaxDamage = kBlastDamage;
  data.m_fMinDamage = kBlastDamage;
  data.m_fCentreX = point.x;
  data.m_fCentreY = point.y;
  data.m_fPushSpeedLimit = 0.0f;
  data.m_iDamageLimit = 0;
  data.m_uGraphicsFlag = 1;
}

void ShotgunRound::FireBlast(uint32_t time) {
  if (CheckForEntitiesInRange(kIgnoreGravestones) > 0) DamageEntitiesInRange(kLift, true);

  bool bBlast = false;
  XVector3 point = GetPosition();
  if (m_pNearestTarget) {
    float radius = 0.0f;
    point = VolumeCentre(m_pNearestTarget, radius);
    bBlast = true;
  } else if (CollisionsService* pColl = CollisionsService::Running(); pColl && m_pWeaponData) {
    const float range = m_pWeaponData->m_fMaxRange;
    const XVector3 pos = GetPosition();
    const XVector3 d = FireDirection();
    XVector3 end = {pos.x + d.x * range, pos.y + d.y * range, pos.z + d.z * range};
    // The variable end goes in as the far end of the line and is taken afterwards as the point of
    // the hit. Without a hit bBlast stays false and no explosion is set off.
    if (pColl->RayCheck(pos, end, PlobMan::GetRunningCurrentPlob(), kLineIgnores, nullptr)) {
      point = end;
      bBlast = true;
    }
  }

  if (bBlast) {
    ExplosionData data;
    FillBlast(data, point);
    if (IsSimulation()) {
      SimulateExplosion(&data);
    } else {
      ExplosionsService::Instance().Explosion(data, this);
      // A blast that cuts no land wakes nothing either.
      if (data.m_fLandscapeCutRadius > 0.0f)
        if (CollisionsService* pColl = CollisionsService::Running())
          pColl->ProdNearbyObjects(kProdClasses, point, 1.0f + data.m_fLandscapeCutRadius, nullptr, false);
    }
  }
  // Set on a miss too; otherwise a blast that met nothing would be fired again on the next step
  // and the round would not end.
  m_bFired = 1;
  m_EndTime = time + kEndDelay;
}

// ---- Snapshot -----------------------------------------------------------------------

uint32_t ShotgunRound::GetDataSize() { return kRecordSize + DirectFireRound::GetDataSize(); }

void ShotgunRound::CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) {
  DirectFireRound::CompareSnaps(pFirst, pSecond);
}
void ShotgunRound::CustomSnapshot() {}
void ShotgunRound::CustomRestore() {}

uint32_t ShotgunRound::SnapshotTo(SnapshotWriter& out) {
  // The flag is widened to 32 bits, so its three reserved bytes are written as zeros.
  uint32_t n = out.PutU32(m_bFired);
  n += out.PutU32(m_EndTime);
  return n + DirectFireRound::SnapshotTo(out);
}

uint32_t ShotgunRound::RestoreFrom(SnapshotReader& in) {
  uint32_t fired = 0, end = 0;
  uint32_t n = in.GetU32(fired);
  n += in.GetU32(end);
  if (!in.IsFailed() && fired > 1) {
    g_PlobsVAZ_LogContext.Error().PrintF("ShotgunRound: snapshot refused (fired %u)\n", (unsigned)fired);
    in.Fail();
  }
  n += DirectFireRound::RestoreFrom(in);
  // Both fields are assigned only after the base has read its part, so a failed or non-applying
  // read leaves them alone. The flag is 0 or 1 by now and the cast loses nothing.
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_bFired = (uint8_t)fired;
  m_EndTime = end;
  return n;
}
