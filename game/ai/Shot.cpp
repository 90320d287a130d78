/*
 * Clears a planner's shot record, gives it a serial number and carries it through a snapshot. The
 * writer and the reader name the fields in the same sequence, so a field added to one must be
 * added to the other and counted in kStateSize. The target travels as an index, because a pointer
 * means nothing in another run. Reading overwrites the record before its ranges are checked, so
 * after a failed read the contents must not be used.
 */
#include "ai/Shot.h"

#include "ai/PlannerStateIO.h"

uint32_t Shot::c_uNextId = 0;

void Shot::Reset() {
  m_uId = 0;
  // A negative weapon marks an empty record: ReadFrom accepts -1, and ShotMan gives such a best
  // shot a probability of 0.
  m_iWeapon = -1;
  m_uNode = 0;
  m_uFacing = 0;
  m_fAim = 0.0f;
  m_fPower = 0.0f;
  m_fOriginX = m_fOriginY = 0.0f;
  m_fTargetX = m_fTargetY = 0.0f;
  m_pTarget = nullptr;
  m_iFuse = 0;
  m_bBlastTest = 0;
  m_uSeed = 0;
  m_uStrikeDirection = 0;
  m_uMagnetMode = 0;
  m_fLaunchVelocityX = m_fLaunchVelocityY = 0.0f;
  m_fEndX = m_fEndY = m_fEndZ = 0.0f;
  m_uDetonationTime = 0;
  m_fTravel = 0.0f;
  m_uResult = 0;
  m_fScore = 0.0f;
  m_uCharacter = 0;
  m_ShotScore.Reset();
  m_NodeScore.Reset();
  m_uFlags = 0;
  m_uPlannerSteps = 0;
  m_uThought = 0;
}

// Reset leaves the shared counter alone, and the first number handed out is 0, so an id of 0 does
// not tell a numbered shot from a cleared one.
void Shot::Id() { m_uId = c_uNextId++; }

namespace {

// Limits of the values a planner ever writes into a record.
constexpr int32_t kShotLastWeaponId = 49;
// These three limits are exclusive, unlike the weapon id above: node 63 passes and 64 fails, while
// weapon 49 still passes.
constexpr uint32_t kShotNodeLimit = 64;
constexpr uint32_t kShotCharacters = 3;
constexpr uint32_t kShotThoughts = 16;

}  // namespace

uint32_t Shot::WriteTo(SnapshotWriter& out) const {
  uint32_t n = out.PutU32(m_uId) + out.PutS32(m_iWeapon) + out.PutU32(m_uNode) + out.PutU32(m_uFacing);
  n += out.PutFloat(m_fAim) + out.PutFloat(m_fPower);
  n += out.PutFloat(m_fOriginX) + out.PutFloat(m_fOriginY) + out.PutFloat(m_fTargetX) + out.PutFloat(m_fTargetY);
  n += out.PutS32(PlannerStateIO::PlobIndexOf(m_pTarget));
  n += out.PutS32(m_iFuse) + out.PutU8(m_bBlastTest) + out.PutU32(m_uSeed) + out.PutU32(m_uStrikeDirection);
  n += out.PutU32(m_uMagnetMode) + out.PutFloat(m_fLaunchVelocityX) + out.PutFloat(m_fLaunchVelocityY);
  n += out.PutFloat(m_fEndX) + out.PutFloat(m_fEndY) + out.PutFloat(m_fEndZ);
  n += out.PutU32(m_uDetonationTime) + out.PutFloat(m_fTravel) + out.PutU32(m_uResult);
  n += out.PutFloat(m_fScore) + out.PutU32(m_uCharacter);
  for (uint32_t i = 0; i < ShotScore::kNumSlots; ++i) n += out.PutFloat(m_ShotScore[i]);
  for (uint32_t i = 0; i < NodeScore::kNumSlots; ++i) n += out.PutFloat(m_NodeScore[i]);
  n += out.PutU32(m_uFlags) + out.PutU32(m_uPlannerSteps) + out.PutU32(m_uThought);
  return n;
}

uint32_t Shot::ReadFrom(SnapshotReader& in) {
  using PlannerStateIO::GetFinite;
  int32_t target = -1;
  uint32_t n = in.GetU32(m_uId) + in.GetS32(m_iWeapon) + in.GetU32(m_uNode) + in.GetU32(m_uFacing);
  n += GetFinite(in, m_fAim) + GetFinite(in, m_fPower);
  n += GetFinite(in, m_fOriginX) + GetFinite(in, m_fOriginY) + GetFinite(in, m_fTargetX) + GetFinite(in, m_fTargetY);
  n += in.GetS32(target);
  n += in.GetS32(m_iFuse) + in.GetU8(m_bBlastTest) + in.GetU32(m_uSeed) + in.GetU32(m_uStrikeDirection);
  n += in.GetU32(m_uMagnetMode) + GetFinite(in, m_fLaunchVelocityX) + GetFinite(in, m_fLaunchVelocityY);
  n += GetFinite(in, m_fEndX) + GetFinite(in, m_fEndY) + GetFinite(in, m_fEndZ);
  n += in.GetU32(m_uDetonationTime) + GetFinite(in, m_fTravel) + in.GetU32(m_uResult);
  n += GetFinite(in, m_fScore) + in.GetU32(m_uCharacter);
  for (uint32_t i = 0; i < ShotScore::kNumSlots; ++i) n += GetFinite(in, m_ShotScore[i]);
  for (uint32_t i = 0; i < NodeScore::kNumSlots; ++i) n += GetFinite(in, m_NodeScore[i]);
  n += in.GetU32(m_uFlags) + in.GetU32(m_uPlannerSteps) + in.GetU32(m_uThought);
  Plob* pTarget = nullptr;
  // Success is returned apart from the pointer, since a null target is valid for -1 and cannot
  // signal a bad index.
  const bool bTarget = PlannerStateIO::PlobFromIndex(target, pTarget);
  m_pTarget = pTarget;
  // The fuse must also lie in 0 to 5, and strike direction and magnet mode must be 0 or 1. The
  // result, flags and step count are not range-checked here.
  if (m_iWeapon < -1 || m_iWeapon > kShotLastWeaponId || m_uNode >= kShotNodeLimit || m_uFacing > 1 ||
      m_uCharacter >= kShotCharacters || m_uThought >= kShotThoughts || m_uStrikeDirection > 1 || m_uMagnetMode > 1 ||
      m_iFuse < 0 || m_iFuse > 5 || !bTarget)
    in.Fail();
  return n;
}
