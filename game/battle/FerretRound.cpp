/*
 * Moves a round over the land by walking along the outline of the landscape's pixels. After
 * ResetRound it falls until UpdateStateFall meets land; UpdateStateScurry then follows the outline
 * with a fixed budget per step and returns to falling when no land is left around it. After each
 * such step HitPlobs collects crates and sets the round off near a barrel or another triggering
 * body, while water puts it into a drowning state that ends without a blast. LogicUpdate drives
 * these states and smooths the heading from which the running clip is chosen; GraphicUpdate shows
 * the result.
 */
#include "battle/FerretRound.h"

#include <cmath>

#include "XApp/SSRandom.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "backdrop/WaterMan.h"
#include "base/PlobsVAZUnit.h"
#include "battle/BattleRoundLooks.h"
#include "battle/SheepRound.h"
#include "core/GameOptions.h"
#include "course/Crate.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "golf/Round.h"
#include "golf/WeaponsService.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "visuals/BaseMesh.h"

ZYM_DEFINE_CLASS_FULL(FerretRound, XEntityClass, Round, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xB43DFF62, 0xE645,
                      0x43A4, 0x95B1, 0xE9F72475226A);
ZYM_INTERFACE_MAP(FerretRound, ZYM_INTERFACE(IXSerializable));

// The eight neighbours of a pixel as column and row steps, in ring order: adding 1 to an index
// modulo 8 gives the next neighbour round, adding 7 the previous one. Even indices are the
// diagonals. The walk relies on this order.
const int32_t FerretRound::nScurryDir[8][2] = {{1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}};
// A diagonal step costs 3 and a straight one 2, close to the true ratio of 1.41, so the speed is
// similar in all directions. A budget of 12 buys six straight steps or four diagonal ones.
const int32_t FerretRound::nScurryCost[8] = {3, 2, 3, 2, 3, 2, 3, 2};
// The running clips are sorted by slope with "Run" in the middle at index 5, so LogicUpdate can
// choose one by adding or subtracting a number of steps. The two sinking clips must stay behind
// them.
const char* const FerretRound::kAnimNames[kNumAnims] = {"RunU5", "RunU4", "RunU3", "RunU2", "RunU1", "Run",    "RunD1",
                                                        "RunD2", "RunD3", "RunD4", "RunD5", "Sink",  "SinkEnd"};

namespace {

float FerretLengthSq(const XVector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

float FerretDistanceSq(const XVector3& a, const XVector3& b) {
  const XVector3 d = {a.x - b.x, a.y - b.y, a.z - b.z};
  return FerretLengthSq(d);
}

// Marks a clip that the mesh does not have; it is tested before a clip is played.
constexpr uint32_t kFerretNone = 0xFFFFFFFFu;
constexpr float kAnimPhaseStep = 0.05f;
constexpr float kAnimCycle = 0.5f;

BaseLandscape* FerretLand() { return LandscapeService::Instance().GetLandscape(); }

Plob* FerretCurrentPlob() { return CreaturesService::Instance().GetCurrentPlobOrPhantom(); }

bool FerretFinite(const XVector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The bodies of the sphere check, copied: the manager's list lasts only
// until its next query, which a blast or a collected crate may make.
uint32_t FerretBodiesNear(const XVector3& centre, float radius, CollidableEntity* pSkip, uint32_t excluded,
                          CollidableEntity** ppOut) {
  CollisionsService* pColl = CollisionsService::Running();
  if (!pColl) return 0;
  uint32_t count = 0;
  CollidableEntity** ppFound = pColl->SphereCheck(centre, radius, pSkip, count, excluded);
  if (!ppFound) return 0;
  // The callers' arrays hold kMaxSphereHits entries, so ppOut must never receive more.
  if (count > CollisionMan::kMaxSphereHits) count = CollisionMan::kMaxSphereHits;
  for (uint32_t i = 0; i < count; ++i) ppOut[i] = ppFound[i];
  return count;
}

}  // namespace

FerretRound::FerretRound() {
  for (uint32_t& a : m_Anims) a = kFerretNone;
}

FerretRound::~FerretRound() = default;

// ---- Life cycle -------------------------------------------------------------

void FerretRound::Initialize() {
  Round::Initialize();
  BattleRoundLooks::BindWeapon(*this, kWeaponId, false);
  // The mesh is created just long enough to look up the clip ids and then destroyed; the ids are
  // kept for the meshes shown later.
  if (m_RoundMesh && m_pWeaponData && ZymGetGrm() && m_RoundMesh->GetName()[0]) {
    m_RoundMesh->CreateMesh(BaseMesh::kOwnScene);
    for (uint32_t i = 0; i < kNumAnims; ++i) {
      const int32_t id = m_RoundMesh->GetAnimID(kAnimNames[i]);
      m_Anims[i] = id < 0 ? kFerretNone : (uint32_t)id;
    }
    m_RoundMesh->DestroyMesh();
  }
  m_iState = kStateIdle;
  m_uDirection = 0;
  m_uFerretFlags &= ~kNearStart;
  m_uRoundFlags &= ~kEffectRunning;
  m_vStartPoint = XVector3{0.0f, 0.0f, 0.0f};
}

// Impulses have no effect: the ferret moves only by falling, walking the outline and hopping.
void FerretRound::ApplyImpulse(const XVector3&) {}

// ---- Flight -------------------------------------------------------------------

void FerretRound::ResetRound(uint32_t time, XVector3& start, bool, bool) {
  m_vStartPoint = start;
  m_fHeading = 0.0f;
  // The base takes the start by non-const reference; the copy keeps the caller's vector from being
  // changed.
  XVector3 from = start;
  Round::ResetRound(time, from, false, false);
  if (CollisionVolume* pVolume = HasVolume() ? GetCollisionVolume() : nullptr) {
    pVolume->m_vOffset = XVector3{0.0f, 3.5f, 0.0f};
    pVolume->m_fHalfWidth = 1.5f;
    pVolume->m_fHalfHeight = 2.0f;
    pVolume->m_fRadius = 2.5f;
    RefreshVolumeCentre();
  }
  DisableCollisions(kNoCollisions);
  WeaponsService* pMan = WeaponsService::Running();
  m_uDirection = pMan && pMan->GetWeapon() && pMan->GetWeapon()->GetFacing() ? 1u : 0u;
  // The two facings start as mirror images: direction 1 with step {1, -1} and heading 0, direction
  // 0 with step {-1, -1} and heading pi. The shown heading starts equal to the real one, so no
  // turn is seen at the launch.
  if (m_uDirection == 1) {
    m_iCrawlDirection = 0;
    m_fHeading = m_fShownHeading = 0.0f;
  } else {
    m_iCrawlDirection = 6;
    m_fHeading = m_fShownHeading = kPi;
  }
  m_iAnimIndex = kRunAnimIndex;
  m_fHopChance = kMinHopChance;
  m_fWindFactor = 0.0f;
  m_fGravityFactor = 1.0f;
  m_fRestitution = 0.5f;
  m_uFerretFlags |= kNearStart;
  m_fAnimPhase = 0.0f;
  m_iState = kStateFalling;
  // Drops whatever speed the base's reset gave, so the ferret falls from rest.
  SetVelocity(XVector3{0.0f, 0.0f, 0.0f}, true);
  BattleRoundLooks::InitialiseSideExplosion(m_ExplosionMesh.Get());
  m_uRoundFlags &= ~kShowFuse;
}

void FerretRound::DeactivateRound(eShotResult result) {
  Round::DeactivateRound(result);
  m_iState = kStateIdle;
}

// Does nothing once the round is out of flight, so several triggers in one step set it off only
// once. Flames, when asked for, start with a fifth of the ferret's velocity. A drowning ferret is
// deactivated without a blast.
void FerretRound::DetonateFerret(bool bWithFlames) {
  if (!IsInFlight()) return;
  if (bWithFlames && m_pWeaponData)
    if (WeaponsService* pMan = WeaponsService::Running()) {
      const XVector3& v = GetVelocity();
      pMan->SpawnFlames(kFlameCount, GetPosition(), XVector3{0.2f * v.x, 0.2f * v.y, 0.2f * v.z},
                        (int32_t)m_pWeaponData->m_round.fireLifespan);
    }
  if (m_iState != kStateDrowning) Explode();
  DeactivateRound(kResultBattleEnded);
}

void FerretRound::TimerExpired(uint32_t time) {
  Round::TimerExpired(time);
  DetonateFerret(false);
}

void FerretRound::HitWater() {
  Round::HitWater();
  SetVisibility(false);
}

void FerretRound::HitPlobs() {
  if (!IsInFlight()) return;
  CollidableEntity* ppBodies[CollisionMan::kMaxSphereHits];
  // The mask names the classes to leave out, so ~kCrateClass finds crates alone. They come first:
  // a barrel ends the round at once, other crates are collected on the way.
  uint32_t count = FerretBodiesNear(GetPosition(), kTriggerReach, this, ~kCrateClass, ppBodies);
  for (uint32_t i = 0; i < count; ++i) {
    if (SheepRound::CrateKind(ppBodies[i]) == Crate::kKindBarrel) {
      DetonateFerret(false);
      return;
    }
    if (Plob* pPlob = FerretCurrentPlob()) pPlob->CollectCrate(ppBodies[i], false);
  }
  // The second search finds the bodies that set the ferret off. The current creature is passed
  // over, otherwise the ferret could blow up beside it right after the launch.
  count = FerretBodiesNear(GetPosition(), kTriggerReach, this, ~kTriggerClasses, ppBodies);
  Plob* pCurrent = FerretCurrentPlob();
  for (uint32_t i = 0; i < count; ++i) {
    if (ppBodies[i] && ppBodies[i] != pCurrent) {
      DetonateFerret(false);
      return;
    }
  }
}

void FerretRound::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3&,
                                 const RuvaCourseCatalogue::CollisionTypes*) {
  if (!pOther || pOther->GetCollisionClass() != kCrateClass) return;
  // The contact has already changed the velocity; giving the old one back lets the ferret go on as
  // if the crate were not there. A barrel keeps its effect on the motion.
  if (SheepRound::CrateKind(pOther) != Crate::kKindBarrel) SetVelocity(velocityBefore, true);
  if (IsSimulation()) return;
  if (Plob* pPlob = FerretCurrentPlob()) pPlob->CollectCrate(pOther, true);
}

// ---- Steps ----------------------------------------------------------------------

float FerretRound::TurnTowards(float target, float& current, float blend, float maxStep) {
  // Both angles are brought within one turn of zero, then the target is shifted by a turn when the
  // gap exceeds pi. From 3.0 towards -3.0 with a blend of 0.8, the target becomes 3.283 and the
  // change 0.23, where without the shift it would be -4.8.
  target -= kTwoPi * std::trunc(target / kTwoPi);
  current -= kTwoPi * std::trunc(current / kTwoPi);
  if (target - current > kPi)
    target -= kTwoPi;
  else if (current - target > kPi)
    target += kTwoPi;
  const float g = target * blend + current * (1.0f - blend);
  float change = g - current;
  // The limited change is also the return value, from which LogicUpdate chooses the clip.
  if (change > maxStep) change = maxStep;
  if (change < -maxStep) change = -maxStep;
  current = current + change;
  return change;
}

int32_t FerretRound::LogicUpdate(uint32_t time) {
  // A crawling ferret has zero velocity and could pass for a body at rest, so the flag is cleared
  // before each base step.
  if (IsInFlight()) SetAtRest(false);
  // Taken before the base moves the round: in a fall, UpdateStateFall casts its ray from here to
  // the new position.
  const XVector3 before = GetPosition();
  Round::LogicUpdate(time);
  if (!IsInFlight()) return 16;

  const float change = TurnTowards(m_fHeading, m_fShownHeading, 0.8f, kPi / 4.0f);
  // The change is at most pi/4, which is five steps of pi/20, so k runs from -5 to 5. A change of
  // 0.4 gives 2.54, cut to 2: direction 1 then shows "RunU2", two places before "Run", and
  // direction 0 "RunD2", two places after it.
  const int32_t k = (int32_t)(change / (kPi / 20.0f));
  if (m_uDirection == 1) {
    SetOrientation(XVector3{0.0f, kPi, m_fShownHeading}, true, true);
    m_iAnimIndex = kRunAnimIndex - k;
  } else {
    SetOrientation(XVector3{0.0f, 0.0f, kPi + m_fShownHeading}, true, true);
    m_iAnimIndex = kRunAnimIndex + k;
  }
  if (m_iAnimIndex < 0) m_iAnimIndex = 0;
  if (m_iAnimIndex > kLastRunAnimIndex) m_iAnimIndex = kLastRunAnimIndex;

  if ((m_uFerretFlags & kNearStart) &&
      FerretDistanceSq(GetPosition(), m_vStartPoint) > kNearStartReach * kNearStartReach)
    m_uFerretFlags &= ~kNearStart;

  if (m_iState == kStateFalling) m_vPrevPosition = before;
  UpdateFerretState(time);
  // The state's step may have set the ferret off; a finished round must not start to drown or show
  // a countdown.
  if (!IsInFlight()) return 16;

  float water = 0.0f;
  if (WaterMan::GetRunningLevel(water) && water > GetPosition().y && m_iState != kStateDrowning) {
    m_iState = kStateDrowning;
    // The fuse now serves as the drowning clock, replacing the time that was left on it. The state
    // test above keeps it from being set anew at each step under water.
    m_uFuseTime = time + kDrownTime;
    if (!IsSimulation() && m_RoundMesh && m_RoundMesh->m_pMesh && m_Anims[kSinkAnim] != kFerretNone)
      m_RoundMesh->PlayAnim(m_Anims[kSinkAnim], 1.0f, true, false, 0.0f, false);
  }
  // The countdown shows when 4999 or less is left: with the fuse at 12000 it appears at 7001, not
  // at 7000. The unsigned difference wraps to a huge number once the fuse time has passed, which
  // hides it.
  if (m_iState != kStateIdle && m_iState != kStateDrowning && m_uFuseTime != 0 && m_uFuseTime - time <= 4999)
    m_uRoundFlags |= kShowFuse;
  else
    m_uRoundFlags &= ~kShowFuse;
  return 16;
}

void FerretRound::UpdateFerretState(uint32_t time) {
  switch (m_iState) {
    case kStateFalling:
      UpdateStateFall();
      HitPlobs();
      break;
    case kStateCrawling:
      UpdateStateScurry();
      HitPlobs();
      break;
    case kStateDrowning:
      // Changes to the closing clip in the last 500 before the clock runs out. The fuse is
      // compared with the time first so that the subtraction cannot wrap, and the test for the
      // sinking clip makes the change happen only once.
      if (!IsSimulation() && m_RoundMesh && m_RoundMesh->m_pMesh && m_Anims[kSinkAnim] != kFerretNone &&
          m_RoundMesh->GetCurrentAnim() == (int32_t)m_Anims[kSinkAnim] && m_uFuseTime > time &&
          m_uFuseTime - time < 500 && m_Anims[kSinkEndAnim] != kFerretNone)
        m_RoundMesh->PlayAnim(m_Anims[kSinkEndAnim], 1.0f, false, false, 0.0f, false);
      break;
    default:
      break;
  }
}

void FerretRound::UpdateStateFall() {
  const BaseLandscape* pLand = FerretLand();
  if (!pLand) return;
  const XVector3 from = m_vPrevPosition;
  XVector3 to = GetPosition();
  // Checks the whole path of this step, not just its end, so a fast fall cannot pass through a
  // thin strip of land.
  if (!pLand->RayCheck(from, to)) return;
  // The ray stops at the last free point: the first land point lies within
  // a pixel further along the line.
  XVector3 land = to;
  const XVector3 d = {GetPosition().x - from.x, GetPosition().y - from.y, 0.0f};
  const float len = std::sqrt(FerretLengthSq(d));
  const float pixel = pLand->GetWorldUnitsPerPixelAcross();
  if (len > 0.0f && pixel > 0.0f) {
    const XVector3 u = {d.x / len, d.y / len, 0.0f};
    // Samples half, one and one and a half pixels past the free point. If none of them is land,
    // the ferret stays on the free point and the walk looks for land among its neighbours.
    for (uint32_t i = 1; i <= 3; ++i) {
      const XVector3 q = {to.x + u.x * pixel * 0.5f * (float)i, to.y + u.y * pixel * 0.5f * (float)i, to.z};
      if (pLand->GetLandAt(q.x, q.y)) {
        land = q;
        break;
      }
    }
  }
  SetPosition(land, true);
  m_iState = kStateCrawling;
  SetVelocity(XVector3{0.0f, 0.0f, 0.0f}, true);
  // Without this the base's step would go on pulling the ferret down while the walk sets its
  // position.
  m_fGravityFactor = 0.0f;
  m_fHopChance = 0.0f;
}

void FerretRound::UpdateStateScurry() {
  const BaseLandscape* pLand = FerretLand();
  if (!pLand) return;
  // p and q turn opposite ways round the neighbour ring, since 7 is -1 modulo 8. The facing
  // decides which is which, and so on which side of the ferret the outline is followed.
  const int32_t p = m_uDirection == 1 ? 7 : 1;
  const int32_t q = m_uDirection == 1 ? 1 : 7;
  const XVector3 start = GetPosition();
  int32_t col = pLand->WorldToPixelX(start.x);
  int32_t row = pLand->WorldToPixelRow(start.y);
  int32_t budget = (int32_t)GameOptions::GetFerretMoveRate();
  if (budget <= 0) return;
  int32_t m = m_iCrawlDirection & 7;
  bool bMoved = false;
  auto landAt = [&](int32_t d) { return pLand->GetLandAt(col + nScurryDir[d][0], row + nScurryDir[d][1]) != 0; };
  while (budget > 0) {
    int32_t found = -1;
    // With land ahead, turns by p to the first free neighbour and steps back by one, which gives
    // the last land pixel before the gap. With p = 1 and m = 0, land at 0, 1 and 2 and a free
    // pixel at 3 give m = 2. So the walk stays on land at its very edge.
    if (landAt(m)) {
      for (int32_t k = 1; k <= 8 && found < 0; ++k) {
        const int32_t d = (m + k * p) & 7;
        if (!landAt(d)) found = d;
      }
      // All eight neighbours are land: the ferret is buried, with no outline to follow, and goes
      // off.
      if (found < 0) {
        DetonateFerret(false);
        return;
      }
      m = (found - p + 8) & 7;
    } else {
      // With free space ahead, turns the other way to the first land neighbour, which leads the
      // walk round an outer corner.
      for (int32_t k = 1; k <= 8 && found < 0; ++k) {
        const int32_t d = (m + k * q) & 7;
        if (landAt(d)) found = d;
      }
      if (found < 0) {
        // No neighbour is land. Before the first pixel of this step the ferret loses its hold and
        // falls again from the pixel's position; after a move within the step it goes off instead.
        if (bMoved) {
          DetonateFerret(false);
          return;
        }
        SetPosition(XVector3{pLand->PixelToWorldX(col), pLand->PixelToWorldY(row), 0.0f}, true);
        m_iState = kStateFalling;
        SetVelocity(XVector3{0.0f, 0.0f, 0.0f}, true);
        m_fGravityFactor = 1.0f;
        return;
      }
      m = found;
    }
    col += nScurryDir[m][0];
    row += nScurryDir[m][1];
    bMoved = true;
    // The last step may overdraw the budget: with 1 left, a diagonal still runs and leaves -2. The
    // debt is not carried into the next logic step.
    budget -= nScurryCost[m];
  }
  m_iCrawlDirection = m;
  const XVector3 now = {pLand->PixelToWorldX(col), pLand->PixelToWorldY(row), 0.0f};
  SetPosition(now, true);

  const float dx = now.x - start.x, dy = now.y - start.y;
  const float len = std::sqrt(dx * dx + dy * dy);
  if (len > 0.0f) {
    // The arc cosine of |dx| / len gives an angle from 0 to pi/2, which the signs then move to the
    // right quadrant: dx = -1, dy = 1 gives pi/4 and then 3/4 pi, and dy = -1 makes it negative. A
    // walk that ends where it began keeps the old heading.
    float a = std::acos(std::fabs(dx) / len);
    if (dx < 0.0f) a = kPi - a;
    if (dy < 0.0f) a = -a;
    m_fHeading = a;
  }

  // A ceiling within reach on the far side from the land walked on.
  const float probe = m_fHeading - kPi / 2.0f + (m_uDirection == 1 ? kPi : 0.0f);
  // The probe is square to the heading, away from the ground. Heading 0 with direction 1 and
  // heading pi with direction 0 both give pi/2, straight up.
  const float cx = std::cos(probe), cy = std::sin(probe);
  const XVector3 near = {now.x + kHopProbe * cx, now.y + kHopProbe * cy, 0.0f};
  XVector3 far = {now.x + kHopReach * cx, now.y + kHopReach * cy, 0.0f};
  // The near point must be free so that the ray starts outside the land. On a hit, far is pulled
  // back to the last free point before the ceiling.
  if (!pLand->GetLandAt(near.x, near.y) && pLand->RayCheck(near, far)) {
    if (m_fHopChance < kMaxHopChance) m_fHopChance += kHopChanceStep;
    // The hop changes the ferret's course, so the number comes from the logical stream. It is
    // drawn only under a ceiling; drawing it at other times would shift every later draw. The
    // chance grows with each step spent there, so a hop becomes more likely the longer the ceiling
    // lasts.
    const float r = XApp::SSRLogicalRandFloat();
    if (m_fHopChance > r) {
      m_fHopChance = kMinHopChance;
      SetPosition(far, true);
      // On the ceiling the land lies on the ferret's other side, so the sense in which the walk
      // turns must flip with it.
      m_uDirection = m_uDirection ? 0u : 1u;
    }
  } else if (m_fHopChance > kMinHopChance) {
    // Away from a ceiling the chance sinks again step by step.
    m_fHopChance -= kHopChanceStep;
  }
}

bool FerretRound::RunSimulation(uint32_t time) {
  LogicUpdate(time);
  return (m_uRoundFlags & kSimulationEnded) != 0;
}

int32_t FerretRound::GraphicUpdate(uint32_t time) {
  Round::GraphicUpdate(time);
  if (IsSimulation() || !IsInFlight() || !m_RoundMesh || !m_RoundMesh->m_pMesh) return 0;
  m_RoundMesh->m_pMesh->SetPosition(GetPosition(), true);
  if (m_iState != kStateDrowning) {
    const uint32_t anim = m_Anims[m_iAnimIndex >= 0 && m_iAnimIndex <= kLastRunAnimIndex ? m_iAnimIndex : 5];
    if (anim != kFerretNone) {
      // The clip is started only on a change, and its time is set by hand from m_fAnimPhase at
      // each update, so changing between slope clips keeps the stride instead of starting it over.
      if (m_RoundMesh->GetCurrentAnim() != (int32_t)anim)
        m_RoundMesh->PlayAnim(anim, 0.0f, true, false, m_fAnimPhase, false);
      m_RoundMesh->SetAnimTime(m_fAnimPhase, true);
    }
  }
  m_fAnimPhase += kAnimPhaseStep;
  if (m_fAnimPhase > kAnimCycle) m_fAnimPhase -= kAnimCycle;
  return 0;
}

// ---- Snapshot -----------------------------------------------------------------------

uint32_t FerretRound::GetDataSize() { return kRecordSize + Round::GetDataSize(); }

void FerretRound::CustomSnapshot() {}
void FerretRound::CustomRestore() {}

uint32_t FerretRound::SnapshotTo(SnapshotWriter& out) {
  // Eleven values of 4 bytes, 44 in all, before the base's block. m_vPrevPosition is left out
  // because LogicUpdate sets it anew before each falling step uses it.
  uint32_t n = out.PutS32(m_iState) + out.PutU32(m_uDirection) + out.PutS32(m_iCrawlDirection);
  n += out.PutS32(m_iAnimIndex);
  n += out.PutFloat(m_vStartPoint.x) + out.PutFloat(m_vStartPoint.y) + out.PutFloat(m_vStartPoint.z);
  n += out.PutFloat(m_fHeading) + out.PutFloat(m_fShownHeading) + out.PutFloat(m_fHopChance);
  n += out.PutU32(m_uFerretFlags);
  return n + Round::SnapshotTo(out);
}

uint32_t FerretRound::RestoreFrom(SnapshotReader& in) {
  int32_t state = 0, crawl = 0, anim = 0;
  uint32_t direction = 0, flags = 0;
  XVector3 start = {0.0f, 0.0f, 0.0f};
  float heading = 0.0f, shown = 0.0f, hop = 0.0f;
  uint32_t n = in.GetS32(state) + in.GetU32(direction) + in.GetS32(crawl) + in.GetS32(anim);
  n += in.GetFloat(start.x) + in.GetFloat(start.y) + in.GetFloat(start.z);
  n += in.GetFloat(heading) + in.GetFloat(shown) + in.GetFloat(hop);
  n += in.GetU32(flags);
  if (!in.IsFailed()) {
    // Both headings stay within a turn and a half of zero; the hop chance
    // within its two bounds, each passed by at most one step (it moves a
    // step at a time while it is short of a bound, and the sums of float
    // steps may leave it just short).
    const bool bAngles = std::isfinite(heading) && std::isfinite(shown) && std::fabs(heading) <= 2.0f * kTwoPi &&
                         std::fabs(shown) <= 2.0f * kTwoPi;
    const bool bHop = std::isfinite(hop) && hop >= kMinHopChance - kHopChanceStep - 1e-4f &&
                      hop <= kMaxHopChance + kHopChanceStep + 1e-4f;
    // The crawl direction and the clip number index tables of fixed size, so values outside them
    // are refused, as are unknown flag bits and a start point that is not finite.
    if (state < kStateIdle || state > kStateLast || direction > 1 || crawl < 0 || crawl > 7 || anim < 0 ||
        anim > kLastRunAnimIndex || !FerretFinite(start) || !bAngles || !bHop || (flags & ~kNearStart) != 0) {
      g_PlobsVAZ_LogContext.Error().PrintF(
          "FerretRound: snapshot refused (state %d, direction %u, crawl %d, animation %d, flags 0x%x)\n", (int)state,
          (unsigned)direction, (int)crawl, (int)anim, (unsigned)flags);
      in.Fail();
    }
  }
  n += Round::RestoreFrom(in);
  // Nothing is taken over until the base's block has been read as well, so a failure in either
  // part leaves the ferret's own members unchanged.
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_iState = state;
  m_uDirection = direction;
  m_iCrawlDirection = crawl;
  m_iAnimIndex = anim;
  m_vStartPoint = start;
  m_fHeading = heading;
  m_fShownHeading = shown;
  m_fHopChance = hop;
  m_uFerretFlags = flags;
  return n;
}
