/*
 * Grows a cloud of gas puffs from a fired round, poisons the creatures each new puff reaches, and
 * fades the cloud out. ResetRound sets the counters; the first LogicUpdate in flight calls
 * StartCloud for puff 0, and later pump ticks call Bud while fuel remains. A puff has the same
 * index in the position, drift and sprite arrays, with m_NumPuffs as the count in use. A simulated
 * round grows its cloud in the same way but draws nothing and ends without the fade. Two trackers
 * follow the corners of the cloud while it is pumped.
 */
#include "battle/GasPumpRound.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "XApp/SSRandom.h"
#include "XBase/XTextStream.h"
#include "XMath/InvSqrt.h"
#include "Xrm/GRM.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XSpriteSetInstance.h"
#include "base/PlobsVAZUnit.h"
#include "battle/BattleRoundLooks.h"
#include "core/GameOptions.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "golf/Weapon.h"
#include "golf/WeaponsService.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"

ZYM_DEFINE_CLASS_FULL(GasPumpRound, XEntityClass, DirectFireRound, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x1F6B3C58,
                      0x9A24, 0x4D71, 0xB3E0, 0x57C2E91A4D06);
ZYM_INTERFACE_MAP(GasPumpRound, ZYM_INTERFACE(IXSerializable));

// The size each puff approaches in Animate. Puff i takes entry i modulo kNumGraphicSizes, so puffs
// born one after the other differ in size.
const float GasPumpRound::kfGasCloudGraphicSize[kNumGraphicSizes] = {5.0f, 6.0f, 5.5f, 7.0f, 4.5f, 6.5f, 5.5f, 7.5f};

namespace {

constexpr float kGasPi = 3.14159265f;
constexpr float kGasDegToRad = 0.017453292f;
// Every collision class but the creatures' is left out of the poison check.
constexpr uint32_t kAllButCreatures = 0xFFFFFFFDu;
constexpr uint8_t kSpriteScene = 255;
// This and kSizeShare add up to 1, which is why a size settles at its table value instead of
// growing without end.
constexpr float kSizeKept = 0.8f;
constexpr float kSizeShare = 0.2f;
constexpr uint32_t kAnimFrames = 16;

// Without a running landscape service each point counts as open.
bool GasIsLand(const XVector3& p) {
  LandscapeService* pLand = LandscapeService::Running();
  return pLand && pLand->GetLandscape()->GetLandAt(p.x, p.y) != 0;
}

// 1/sqrt(s) by the engine's table where it exists.
float GasInvSqrt(float s) { return g_iSqrt ? invSqrt(s) : 1.0f / std::sqrt(s); }

uint32_t GasPutVector(SnapshotWriter& out, const XVector3& v) {
  return out.PutFloat(v.x) + out.PutFloat(v.y) + out.PutFloat(v.z);
}
uint32_t GasGetVector(SnapshotReader& in, XVector3& v) {
  return in.GetFloat(v.x) + in.GetFloat(v.y) + in.GetFloat(v.z);
}
bool GasIsFinite(const XVector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

GasPumpRound::GasPumpRound() = default;

GasPumpRound::~GasPumpRound() { m_pCloudSprites = nullptr; }

// The cap keeps puff indices inside the arrays: Bud writes at index m_NumPuffs without a test of
// its own and relies on LogicUpdate having compared the count with this value.
uint32_t GasPumpRound::Fuel() {
  const uint32_t fuel = GameOptions::GetGasPumpFuel();
  return fuel > kMaxPuffs ? kMaxPuffs : fuel;
}

void GasPumpRound::Initialize() {
  DirectFireRound::Initialize();
  BattleRoundLooks::BindWeapon(*this, kWeaponId, false);
  m_pCloudSprites = nullptr;
  const XGraphicalResourceManager* pGrm = XGraphicalResourceManager::c_pInstance;
  if (pGrm && pGrm->IsInitialised()) {
    ZymPtr<IXResourceInstance> pInstance;
    const ZRESULT r = GRM::CreateInstance("GasCloud", pInstance, kSpriteScene, false);
    if (ZYM_SUCCEEDED(r) && pInstance && pInstance->GetResourceType() == kResourceDescriptorType_SpriteSet) {
      m_pCloudSprites = static_cast<XSpriteSetInstance*>(pInstance.Get());
      // One sprite for each possible puff is made in advance. PlaceCloudGraphic, Animate and the
      // fade compare the sprite count with kMaxPuffs before they write by puff index.
      m_pCloudSprites->SetNumSprites(kMaxPuffs);
    } else {
      g_PlobsVAZ_LogContext.Warning().PrintF("GasPumpRound: no sprite set \"GasCloud\"; the cloud is not drawn\n");
    }
  }
  ShowSprites(false);
  m_PumpTicksLeft = kPumpTicks;
  m_NumPuffs = 0;
  m_CloudActivity = -1;
  m_CloudMaxActivity = -1;
}

void GasPumpRound::CleanUp() {
  // A round removed in the middle of its cloud must not leave registrations behind.
  UnregisterActivities();
  DirectFireRound::CleanUp();
}

void GasPumpRound::ShowSprites(bool bShow) {
  if (m_pCloudSprites) m_pCloudSprites->SetVisibility(bShow);
}

void GasPumpRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) {
  DirectFireRound::ResetRound(time, start, bIgnore, bSub);
  // The warning is given here, once per reset, because Fuel applies the limit silently whenever it
  // is asked.
  if (GameOptions::GetGasPumpFuel() > kMaxPuffs)
    g_PlobsVAZ_LogContext.Warning().PrintF("GasPumpRound: GasPumpFuel %u limited to %u puffs\n",
                                           (unsigned)GameOptions::GetGasPumpFuel(), (unsigned)kMaxPuffs);
  m_PumpTicksLeft = kPumpTicks;
  // A count of 0 is what makes the next LogicUpdate in flight call StartCloud.
  m_NumPuffs = 0;
  // Zero sizes keep the sprites of an earlier cloud from showing before their puffs are placed
  // again.
  if (m_pCloudSprites)
    if (XVector2f* pSizes = m_pCloudSprites->EditSpriteSizes())
      for (uint32_t i = 0; i < kMaxPuffs; ++i) pSizes[i] = XVector2f{0.0f, 0.0f};
  m_AnimFrame = 0;
}

// The handles go to -1 even without an activity manager, so a second call does nothing and
// StartCloud may register again.
void GasPumpRound::UnregisterActivities() {
  ActivityMan* pActivities = ActivityMan::c_pTheInstance;
  for (int32_t* pHandle : {&m_CloudActivity, &m_CloudMaxActivity}) {
    if (*pHandle != -1 && pActivities) pActivities->Unregister((uint32_t)*pHandle);
    *pHandle = -1;
  }
}

// Sets up the sprite of puff i and also does the poisoning, once, at the moment the puff appears.
// The caller must have stored m_aPuffPositions[i] before the call.
void GasPumpRound::PlaceCloudGraphic(uint32_t i) {
  if (i >= kMaxPuffs) return;
  const XVector3& puff = m_aPuffPositions[i];
  if (!IsSimulation() && m_pCloudSprites && m_pCloudSprites->GetNumSprites() == kMaxPuffs) {
    if (XCoord3f* pPositions = m_pCloudSprites->EditSpritePositions()) pPositions[i] = puff;
    if (XVector2f* pSizes = m_pCloudSprites->EditSpriteSizes()) pSizes[i] = XVector2f{1.0f, 1.0f};
    // The full alpha is also a starting value for logic: LogicUpdate counts it down and ends the
    // round when sprite 0 reaches 0.
    if (XColor4ub* pColours = m_pCloudSprites->EditSpriteColors()) pColours[i] = XColor4ub{250, 255, 255, 255};
    if (uint8_t* pFrames = m_pCloudSprites->EditSpriteFrames()) pFrames[i] = 0;
  }
  CollisionsService* pCollision = CollisionsService::Running();
  if (!pCollision) return;
  uint32_t count = 0;
  CollidableEntity** ppFound = pCollision->SphereCheck(puff, kPoisonRadius, nullptr, count, kAllButCreatures);
  if (!ppFound || count == 0) return;
  // The hits are copied before use, because the manager's list lasts only until its next query,
  // which poisoning a creature might cause.
  if (count > CollisionMan::kMaxSphereHits) count = CollisionMan::kMaxSphereHits;
  CollidableEntity* ppBodies[CollisionMan::kMaxSphereHits];
  for (uint32_t k = 0; k < count; ++k) ppBodies[k] = ppFound[k];
  const Plob* pShooter = PlobMan::GetRunningCurrentPlob();
  for (uint32_t k = 0; k < count; ++k) {
    CollidableEntity* pBody = ppBodies[k];
    // The current creature is spared, so gas that spreads back over the shooter does not poison
    // it. The class test has to precede the cast below.
    if (!pBody || pBody == pShooter || !pBody->GetClass()->IsA(&Plob::c_class)) continue;
    static_cast<Plob*>(pBody)->PoisonPlob();
  }
}

void GasPumpRound::StartCloud() {
  ShowSprites(!IsSimulation());
  ActivityMan* pActivities = ActivityMan::c_pTheInstance;
  // The two handles are taken as a pair, and only when neither is held, so that handles from a
  // restored record are not overwritten and lost.
  if (pActivities && m_CloudActivity == -1 && m_CloudMaxActivity == -1) {
    m_CloudActivity = pActivities->Register("Gas", kActivityLevel, &m_Trackable);
    m_CloudMaxActivity = pActivities->Register("Gas", kActivityLevel, &m_CloudTracker);
  }
  WeaponsService* pMan = WeaponsService::Running();
  const Weapon* pWeapon = pMan ? pMan->GetWeapon() : nullptr;
  float a0 = kGasDegToRad * (pWeapon ? pWeapon->GetAimAngle() : 0.0f);
  // Mirrors the aim for a weapon facing the other way. An aim of 30 degrees becomes 150, and the
  // vent below then lies 5.2 to the right of the round instead of 5.2 to the left, 6 above it in
  // both cases.
  if (pWeapon && pWeapon->GetFacing() == 1) a0 = kGasPi - a0;
  const XVector3 at = GetPosition();
  // The fallback when each angle tried ends in land: the puff sits at the round itself and has no
  // drift.
  m_aPuffPositions[0] = at;
  m_aPuffDrift[0] = XVector3{0.0f, 0.0f, 0.0f};
  // a0, then 6 degrees either side in turn, up to 84 below and 90 above.
  for (uint32_t n = 0; n < kVentAngles; ++n) {
    // For n = 1, 2, 3, 4 this gives k = 1, -1, 2, -2, so the open angle nearest to the aim is
    // taken.
    const int32_t k = n == 0 ? 0 : ((n & 1) ? (int32_t)(n + 1) / 2 : -(int32_t)(n / 2));
    const float a = a0 + (float)k * kVentStep;
    const float c = std::cos(a), s = std::sin(a);
    const XVector3 candidate = {at.x - 6.0f * c, at.y + 3.0f + 6.0f * s, at.z};
    if (GasIsLand(candidate)) continue;
    m_aPuffPositions[0] = candidate;
    m_aPuffDrift[0] = XVector3{-2.0f * c, 2.0f * s, 0.0f};
    break;
  }
  PlaceCloudGraphic(0);
  m_NumPuffs = 1;
  // The box starts as a single point and must be set before LogicUpdate copies it to the trackers
  // in this same step.
  m_CloudMin = m_CloudMax = m_aPuffPositions[0];
  m_Spread = 1.0f;
  m_StepsToNextTick = (int32_t)GameOptions::GetGasPumpTickDelay();
}

// Each try picks a random puff as parent and steps kBudDistance away from it, in a random
// direction bent by the parent's drift. The first spot clear of land and of the other puffs is
// taken. When all tries fail, m_Spread is scaled by kSpreadLoss, which changes how much the drift
// counts in later tries.
void GasPumpRound::Bud() {
  for (uint32_t attempt = 0; attempt < kTriesPerTick; ++attempt) {
    // Needs at least one puff, or the modulo would divide by zero; LogicUpdate calls StartCloud
    // first for that reason.
    const uint32_t p = XApp::SSRLogicalRand() % m_NumPuffs;
    const float r1 = XApp::SSRLogicalRandFloat();
    const float r2 = XApp::SSRLogicalRandFloat();
    const XVector3& drift = m_aPuffDrift[p];
    // Example: r2 = 0.75, r1 = 0.5, a drift of (-2, 0) and a spread of 1 give (-1.5, 0), which
    // becomes (-1, 0) below, so the bud lies straight to the left of its parent.
    XVector3 w = {2.0f * r2 - 1.0f + m_Spread * drift.x, 2.0f * r1 - 1.0f + m_Spread * drift.y, m_Spread * drift.z};
    const float lengthSq = w.x * w.x + w.y * w.y + w.z * w.z;
    // A zero vector has no direction and would divide by zero; it is left as it is, which puts the
    // candidate on the parent itself.
    if (lengthSq > 0.0f) {
      const float inv = GasInvSqrt(lengthSq);
      w = XVector3{w.x * inv, w.y * inv, w.z * inv};
    }
    const XVector3& parent = m_aPuffPositions[p];
    const XVector3 candidate = {parent.x + kBudDistance * w.x, parent.y + kBudDistance * w.y,
                                parent.z + kBudDistance * w.z};
    bool bFree = true;
    for (uint32_t j = 0; j < m_NumPuffs && bFree; ++j) {
      const float dx = candidate.x - m_aPuffPositions[j].x;
      const float dy = candidate.y - m_aPuffPositions[j].y;
      const float dz = candidate.z - m_aPuffPositions[j].z;
      // The parent is among the puffs compared, so kBudDistance squared must not be less than
      // kMinPuffDistanceSq, or no bud could pass.
      if (dx * dx + dy * dy + dz * dz < kMinPuffDistanceSq) bFree = false;
    }
    if (!bFree || GasIsLand(candidate)) continue;
    m_CloudMin = XVector3{std::min(m_CloudMin.x, candidate.x), std::min(m_CloudMin.y, candidate.y),
                          std::min(m_CloudMin.z, candidate.z)};
    m_CloudMax = XVector3{std::max(m_CloudMax.x, candidate.x), std::max(m_CloudMax.y, candidate.y),
                          std::max(m_CloudMax.z, candidate.z)};
    const uint32_t n = m_NumPuffs;
    m_aPuffPositions[n] = candidate;
    // The factor compounds from parent to child, so a puff's drift depends on how many generations
    // separate it from the vent.
    m_aPuffDrift[n] = XVector3{kDriftKept * drift.x, kDriftKept * drift.y, kDriftKept * drift.z};
    // Called after the position is stored, since the sprite and the poison search both read it
    // from the array.
    PlaceCloudGraphic(n);
    m_NumPuffs = n + 1;
    return;
  }
  m_Spread *= kSpreadLoss;
}

void GasPumpRound::Animate() {
  if (!m_pCloudSprites || m_pCloudSprites->GetNumSprites() != kMaxPuffs) return;
  XVector2f* pSizes = m_pCloudSprites->EditSpriteSizes();
  uint8_t* pFrames = m_pCloudSprites->EditSpriteFrames();
  for (uint32_t i = 0; i < m_NumPuffs && i < kMaxPuffs; ++i) {
    // Moves the width a fifth of the way to the table size, and the height follows the new width.
    // A new puff of size 1 with a table value of 5 gets a width of 0.8 + 1 = 1.8 and a height of
    // 1.44 + 1 = 2.44.
    const float t = kfGasCloudGraphicSize[i % kNumGraphicSizes] * kSizeShare;
    if (pSizes) {
      const float width = kSizeKept * pSizes[i].x + t;
      pSizes[i] = XVector2f{width, kSizeKept * width + t};
    }
    // The index shifts the frame so that the puffs do not move in step: puff 3 at m_AnimFrame 14
    // shows frame 1.
    if (pFrames) pFrames[i] = (uint8_t)((i + m_AnimFrame) % kAnimFrames);
  }
  // The byte wraps from 255 to 0 without a jump in the animation, as 256 is a multiple of
  // kAnimFrames.
  m_AnimFrame = (uint8_t)(m_AnimFrame + 1);
}

int32_t GasPumpRound::LogicUpdate(uint32_t time) {
  DirectFireRound::LogicUpdate(time);
  if (!IsInFlight()) return 16;
  if (m_NumPuffs == 0) StartCloud();
  if (m_PumpTicksLeft > 0) {
    m_Trackable.m_Position = m_CloudMin;
    m_CloudTracker.m_Position = m_CloudMax;
    // With a delay of 3 the first tick falls on the third update, counting the one that started
    // the cloud. A tick is used up even when the fuel is gone or Bud finds no room, so the pumping
    // time does not depend on the puffs made.
    if (--m_StepsToNextTick <= 0) {
      m_StepsToNextTick = (int32_t)GameOptions::GetGasPumpTickDelay();
      --m_PumpTicksLeft;
      if (m_NumPuffs < Fuel()) Bud();
    }
  } else if (IsSimulation()) {
    UnregisterActivities();
    DeactivateRound(kResultBattleEnded);
    return 16;
  } else {
    XColor4ub* pColours = m_pCloudSprites && m_pCloudSprites->GetNumSprites() == kMaxPuffs
                              ? m_pCloudSprites->EditSpriteColors()
                              : nullptr;
    // Without sprites there is nothing to fade.
    if (!pColours || pColours[0].a == 0) {
      DeactivateRound(kResultBattleEnded);
      UnregisterActivities();
      ShowSprites(false);
      return 16;
    }
    // An alpha not above kAlphaStep goes straight to 0; a plain subtraction could wrap the byte
    // round to nearly opaque, and the end test above might never be met.
    for (uint32_t i = 0; i < kMaxPuffs; ++i)
      pColours[i].a = pColours[i].a > kAlphaStep ? pColours[i].a - kAlphaStep : 0;
  }
  if (!IsSimulation()) Animate();
  return 16;
}

int32_t GasPumpRound::GraphicUpdate(uint32_t time) { return DirectFireRound::GraphicUpdate(time); }

void GasPumpRound::PostRestoreSnapshot() {
  DirectFireRound::PostRestoreSnapshot();
  // The sprite arrays are not recorded, so what they still hold from before the restore is hidden.
  ShowSprites(false);
}

// ---- Snapshot -------------------------------------------------------------------

uint32_t GasPumpRound::GetDataSize() { return kOwnRecordSize + DirectFireRound::GetDataSize(); }

void GasPumpRound::CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) {
  DirectFireRound::CompareSnaps(pFirst, pSecond);
}
void GasPumpRound::CustomSnapshot() {}
void GasPumpRound::CustomRestore() {}

uint32_t GasPumpRound::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutS32(m_PumpTicksLeft);
  n += out.PutS32(m_StepsToNextTick);
  n += out.PutU32(m_NumPuffs);
  n += out.PutFloat(m_Spread);
  // Both arrays are written whole, not just the m_NumPuffs entries in use, which keeps the record
  // at a fixed size. The order must match RestoreFrom.
  for (const XVector3& v : m_aPuffPositions) n += GasPutVector(out, v);
  for (const XVector3& v : m_aPuffDrift) n += GasPutVector(out, v);
  n += out.PutU32(m_CloudTracker.m_uID);
  n += out.PutU32(m_CloudTracker.m_uReserved);
  n += GasPutVector(out, m_CloudTracker.m_Position);
  n += out.PutS32(m_CloudActivity);
  n += out.PutS32(m_CloudMaxActivity);
  n += GasPutVector(out, m_CloudMin);
  n += GasPutVector(out, m_CloudMax);
  return n + DirectFireRound::SnapshotTo(out);
}

uint32_t GasPumpRound::RestoreFrom(SnapshotReader& in) {
  int32_t ticks = 0, steps = 0, activity = -1, maxActivity = -1;
  uint32_t puffs = 0, trackerId = 0, trackerReserved = 0;
  float spread = 0.0f;
  // Read into scratch first: a refused record leaves the round untouched.
  XVector3 s_Positions[kMaxPuffs], s_Drift[kMaxPuffs];
  XVector3 trackerPosition, cloudMin, cloudMax;
  uint32_t n = in.GetS32(ticks);
  n += in.GetS32(steps);
  n += in.GetU32(puffs);
  n += in.GetFloat(spread);
  bool bFinite = std::isfinite(spread);
  for (XVector3& v : s_Positions) {
    n += GasGetVector(in, v);
    // The vector is read on a line of its own, so the reader advances even after a bad value has
    // been found.
    bFinite = bFinite && GasIsFinite(v);
  }
  for (XVector3& v : s_Drift) {
    n += GasGetVector(in, v);
    bFinite = bFinite && GasIsFinite(v);
  }
  n += in.GetU32(trackerId);
  n += in.GetU32(trackerReserved);
  n += GasGetVector(in, trackerPosition);
  n += in.GetS32(activity);
  n += in.GetS32(maxActivity);
  n += GasGetVector(in, cloudMin);
  n += GasGetVector(in, cloudMax);
  if (!in.IsFailed()) {
    // The puff count is later used as an array bound, so a record with more than kMaxPuffs must be
    // refused before it is stored.
    const bool bBad = ticks < 0 || ticks > kPumpTicks || puffs > kMaxPuffs || trackerId >= Trackable::kMaxTrackables ||
                      activity < -1 || maxActivity < -1 || !bFinite;
    if (bBad) {
      g_PlobsVAZ_LogContext.Error().PrintF(
          "GasPumpRound: snapshot refused (ticks %d, puffs %u, tracker %u, activities %d %d)\n", (int)ticks,
          (unsigned)puffs, (unsigned)trackerId, (int)activity, (int)maxActivity);
      in.Fail();
    }
  }
  n += DirectFireRound::RestoreFrom(in);
  // When the reader is only checking, or either block has failed, the round's own fields keep
  // their values.
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_PumpTicksLeft = ticks;
  m_StepsToNextTick = steps;
  m_NumPuffs = puffs;
  m_Spread = spread;
  std::memcpy(m_aPuffPositions, s_Positions, sizeof(m_aPuffPositions));
  std::memcpy(m_aPuffDrift, s_Drift, sizeof(m_aPuffDrift));
  m_CloudTracker.TakeID(trackerId);
  m_CloudTracker.m_uReserved = trackerReserved;
  m_CloudTracker.m_Position = trackerPosition;
  m_CloudActivity = activity;
  m_CloudMaxActivity = maxActivity;
  m_CloudMin = cloudMin;
  m_CloudMax = cloudMax;
  return n;
}
