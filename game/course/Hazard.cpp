/*
 * Gives course hazards their common body: a mesh, a burst effect, home and scan ranges, wandering,
 * ground placement and a snapshot record. Initialize leaves a hazard parked and at rest; Activate
 * then shows it and turns collision on, and Deactivate reverses that. The logic step moves the
 * body and can watch for nearby path dots, raising a changed flag that HasChanged reads and
 * clears. For wandering, SetRandomTargetX chooses a goal and repeated MoveToTargetX calls approach
 * it. SnapshotTo and RestoreFrom share one field order and have to be changed together.
 */
#include "course/Hazard.h"

#include <cmath>

#include "XApp/SSRandom.h"
#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "camera/CamerasService.h"
#include "course/HazardsMan.h"
#include "creatures/ExplosionsService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "golf/ExplosionData.h"
#include "golf/Round.h"
#include "golf/WeaponsService.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "scoring/StatsService.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "turns/TurnLogic.h"
#include "turns/TurnsService.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(Hazard, XEntityClass, CollidableEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x5A3C91E2,
                      0x7B14, 0x4C0D, 0x9E62, 0x1F8B3D47A905);
ZYM_INTERFACE_MAP(Hazard, ZYM_INTERFACE(IXSerializable));

namespace {

constexpr float kPi = 3.1415927f;

// The standard explosion: damage and push radii, damage, push by strength,
// landscape cut.
constexpr float kExplosionOuterRadius = 16.0f;
constexpr float kExplosionInnerRadius = 7.0f;
constexpr float kExplosionMaxDamage = 45.0f;
constexpr float kExplosionMinDamage = 25.0f;
// Index 1 belongs to kExplosionStrong and index 0 to any other strength; Explode picks the index.
constexpr float kExplosionMaxPush[2] = {100.0f, 200.0f};
constexpr float kExplosionMinPush[2] = {70.0f, 170.0f};
constexpr float kExplosionCut = 16.0f;

float Distance(const XVector3& a, const XVector3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

Hazard::Hazard() {
  m_pMesh = nullptr;
  m_pEffect = nullptr;
  m_uMoveCount = 0;
  m_bNearDots = false;
  // Keeps the path-dot watch in LogicUpdate switched off until something sets this flag.
  m_bTracksPathDots = false;
}

Hazard::~Hazard() {
  m_pEffect = nullptr;
  m_pMesh = nullptr;
}

// ---- Life cycle -------------------------------------------------------------

void Hazard::Initialize() {
  CollidableEntity::Initialize();

  ZymPtr<IUnknown> pMeshObject = ZymInternalCreateInstance(CLSID_BaseMesh);
  m_pMesh = ZymPtr<BaseMesh>(pMeshObject ? ZymFromPrimaryInterface<BaseMesh>(pMeshObject.Get()) : nullptr);
  if (m_pMesh) {
    m_pMesh->Initialize();
    if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, m_pMesh.Get());
  }

  // The burst effect lives under the manager so that it keeps playing while
  // a blown-up hazard is suspended.
  ZymPtr<IUnknown> pEffectObject = ZymInternalCreateInstance(CLSID_BaseParticleEffect);
  m_pEffect = ZymPtr<BaseParticleEffect>(
      pEffectObject ? ZymFromPrimaryInterface<BaseParticleEffect>(pEffectObject.Get()) : nullptr);
  if (m_pEffect) {
    m_pEffect->Initialize();
    // Needs both managers; without either one the effect still exists but has no parent task.
    if (TaskMan::c_pTheInstance && HazardsMan::c_pTheInstance)
      TaskMan::c_pTheInstance->AddChild(HazardsMan::c_pTheInstance, m_pEffect.Get());
  }

  // -1 means no handle is held, which is what ObtainActivityHandle and RemoveActivityHandle test
  // for.
  m_iActivityHandle = -1;
  m_eFacing = kFacingLeft;
  m_fScale = 1.0f;
  m_vHome = XVector3{0.0f, 0.0f, 0.0f};
  m_fTotalRange = 0.0f;
  m_fScanRange = 0.0f;
  m_fStrength = 0.0f;
  m_vDirection = XVector3{0.0f, 0.0f, 0.0f};
  m_uTimer = 0;
  m_bChanged = false;
  m_fTargetX = 0.0f;
  m_uSkillShotRound = 0;
  m_bSimulating = false;

  // Parks the hazard out of the way and at rest. This method takes no collision volume itself;
  // DestructibleHazard, for one, takes its own after this call returns.
  SetPosition(kParkedXY, kParkedXY, true);
  SetAtRest(true);
}

void Hazard::CleanUp() { CollidableEntity::CleanUp(); }

void Hazard::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                            const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) {
  CollidableEntity::CollisionEvent(pOther, velocityBefore, normal, pSurfaceType);
}

CollisionVolume* Hazard::FindOwnVolume() {
  // A restored index the manager's table does not hold counts as none.
  CollisionsService* pCollisions = CollisionsService::Running();
  const int32_t id = GetCollisionVolumeId();
  if (!pCollisions || id < 0 || (uint32_t)id >= pCollisions->GetNumVolumes()) return nullptr;
  return GetCollisionVolume();
}

void Hazard::SetOwnVolumeActive(bool bActive) {
  // Does nothing when no valid volume is found, so Activate and Deactivate need no check of their
  // own.
  if (FindOwnVolume()) SetCollisionVolumeActive(bActive);
}

void Hazard::Activate() {
  // A mesh the class never named has nothing to show.
  if (m_pMesh && (m_pMesh->GetMeshState() & BaseMesh::kMeshNamed)) m_pMesh->CreateMesh(BaseMesh::kOwnScene);
  SetOwnVolumeActive(true);
  SetAtRest(false);
  CollidableEntity::Activate();
}

void Hazard::Deactivate() {
  // Undoes Activate. The mesh instance is destroyed rather than hidden, so a later Activate has to
  // create it anew. The burst effect is not touched here, which lets an explosion started just
  // before play to its end.
  Suspend();
  if (m_pMesh) {
    m_pMesh->StopAnim(false);
    m_pMesh->DestroyMesh();
  }
  SetOwnVolumeActive(false);
  SetAtRest(true);
}

// ---- Steps ------------------------------------------------------------------

int32_t Hazard::LogicUpdate(uint32_t time) {
  // The base step goes first, so the watch below works with the position reached in this step.
  CollidableEntity::LogicUpdate(time);
  const CollisionVolume* pVolume = FindOwnVolume();
  // The watch needs the tracking flag and an enabled volume, whose radius serves as the search
  // distance.
  if (!m_bTracksPathDots || !pVolume || !(pVolume->m_uFlags & CollisionVolume::kEnabled)) return 16;
  const float radius = pVolume->m_fRadius;
  const XVector3& position = GetPosition();
  // The hazard has moved off the dot it was near. The flag is raised here too, because leaving a
  // dot matters to the preview as much as reaching one.
  if (m_bNearDots && Distance(position, m_vDotPoint) > radius) {
    m_bChanged = true;
    m_bNearDots = false;
    m_uMoveCount = 0;
  }
  if (position.x != m_vLastPosition.x || position.y != m_vLastPosition.y || position.z != m_vLastPosition.z) {
    m_vLastPosition = position;
    ++m_uMoveCount;
    // Spaces out the dot search. The count covers consecutive steps with movement, so if the limit
    // were 3, three moving steps would return here and the fourth would search.
    if (m_uMoveCount <= kPathDotMoveSteps) return 16;
    XVector3 dot = {0.0f, 0.0f, 0.0f};
    if (CamerasService::Instance().AreAnyPathDotsWithinRange(position, radius, dot)) {
      // The found dot is kept as the point from which the leaving test above measures.
      m_vDotPoint = dot;
      m_bNearDots = true;
      m_bChanged = true;
    }
  }
  // Reached after a search and also when the hazard stood still, so a single step without movement
  // starts the count again.
  m_uMoveCount = 0;
  return 16;
}

int32_t Hazard::GraphicUpdate(uint32_t time) {
  CollidableEntity::GraphicUpdate(time);
  // The wrapper can exist without an instance, as it does after Deactivate, so both are tested.
  if (m_pMesh && m_pMesh->m_pMesh) {
    XMeshInstance* pInstance = m_pMesh->m_pMesh.Get();
    pInstance->SetPosition(GetPosition(), true);
    pInstance->SetOrientation(GetOrientation(), true);
    pInstance->SetScale(XVector3{m_fScale, m_fScale, m_fScale}, true);
  }
  return 0;
}

// ---- Hooks --------------------------------------------------------------------

bool Hazard::IsRoundSafeHere(XVector3, bool) { return true; }
void Hazard::TurnStarted() {}
void Hazard::TurnEnded() {}
// DestructibleHazard calls this hook in each of its logic steps, so an override there runs even
// once the block is broken.
void Hazard::ProcessDebugSprites() {}

// ---- Shared mechanics -----------------------------------------------------------

void Hazard::ObtainActivityHandle() {
  // Registers at most once. Without an activity manager the handle stays -1, so a later call tries
  // again.
  if (m_iActivityHandle != -1) return;
  if (ActivityMan* pActivities = ActivityMan::c_pTheInstance)
    m_iActivityHandle = pActivities->Register("Hazard", kActivityKind, &m_Trackable);
}

void Hazard::RemoveActivityHandle() {
  if (m_iActivityHandle == -1) return;
  if (ActivityMan* pActivities = ActivityMan::c_pTheInstance) pActivities->Unregister((uint32_t)m_iActivityHandle);
  // The handle is forgotten even when the manager has already gone.
  m_iActivityHandle = -1;
}

void Hazard::SetFacingDirection(eFacingDirection facing) {
  const XVector3& current = GetOrientation();
  // Left is a turn of 0 about the y axis and right is half a turn; the x and z angles are kept.
  // The stored facing must change along with it, since IsRuvaRoundInRange reads that and not the
  // orientation.
  SetOrientation(XVector3{current.x, facing == kFacingRight ? kPi : 0.0f, current.z}, true, true);
  m_eFacing = facing;
}

bool Hazard::MoveToTargetX(float step) {
  const XVector3& position = GetPosition();
  const float d = m_fTargetX - position.x;
  // Counts as arrived within one step of the target and does not close the gap, so the hazard
  // cannot overshoot and turn back. From 100 towards 110 with step 4 it goes to 104 and 108; the
  // next call returns true and leaves it at 108.
  if (std::fabs(d) <= step) return true;
  const eFacingDirection facing = d > 0.0f ? kFacingRight : kFacingLeft;
  SetFacingDirection(facing);
  const float x = d > 0.0f ? position.x + step : position.x - step;
  SetPosition(XVector3{x, position.y, position.z}, true);
  return false;
}

void Hazard::SetRandomTargetX() {
  // Keeps the scan circle inside the total range even at the edge of the wander band. With home
  // 500, total 200 and scan 50, w is 150 and the band runs from 350 to 650; at 650 the scan
  // reaches 700, the edge of the total range.
  const float w = m_fTotalRange - m_fScanRange;
  const float x = GetPosition().x;
  const float left = x - (m_vHome.x - w);
  const float right = (m_vHome.x + w) - x;
  const bool bPreferRight = (XApp::SSRLogicalRand() & 1) != 0;
  bool bRight = bPreferRight;
  // Changes sides when the preferred one has too little room. The other side is then taken without
  // a test of its own.
  if (bPreferRight ? right < kMinWanderRoom : left < kMinWanderRoom) bRight = !bPreferRight;
  const float r = XApp::SSRLogicalRandFloat();
  // Goes at least three tenths of the way into the free room, so a target is not picked right
  // beside the hazard. In the band from 350 to 650, a hazard at 600 that goes left has 250 of
  // room; r = 0.5 gives f = 0.65 and a target of 437.5.
  const float f = 0.3f + 0.7f * r;
  m_fTargetX = bRight ? x + f * right : x - f * left;
}

// Stands the hazard on the highest ground found under its left edge, middle and right edge.
// Returns false and leaves the position alone when there is no collision service or no probe finds
// ground.
bool Hazard::PlaceOnGround(float halfWidth, float height) {
  CollisionsService* pCollisions = CollisionsService::Running();
  LandscapeService* pLand = LandscapeService::Running();
  if (!pCollisions) return false;
  const XVector3 position = GetPosition();
  const float y = position.y + height;
  // The probes start at the given height above the position, so the added length is how far below
  // the position they can still find ground.
  const float range = height + kGroundProbeExtra;
  const float xs[3] = {position.x - halfWidth, position.x, position.x + halfWidth};
  float best = -1.0f;
  bool bFound = false;
  for (float x : xs) {
    const float h = pCollisions->HeightCheck(XVector3{x, y, 0.0f}, range, this, kGroundProbeIgnore, false, nullptr);
    if (h == -1.0f) continue;
    // Taking the highest hit keeps a slope from cutting into the hazard: hits at 40 and 46 with
    // one miss give 46. The found flag, not the starting -1, marks the first hit, so ground lower
    // than -1 is accepted as well.
    if (!bFound || h > best) best = h;
    bFound = true;
  }
  if (!bFound) return false;
  const float pixel = pLand ? pLand->GetLandscape()->GetWorldUnitsPerPixelDown() : 0.0f;
  // Rests a little over one landscape pixel above the hit, so the hazard does not start inside the
  // ground. Without a landscape service the lift is 0.
  SetPosition(XVector3{position.x, best + 1.001f * pixel, position.z}, true);
  return true;
}

void Hazard::SetDirection(uint32_t angleDegrees) {
  // An angle of 0 means no direction at all, not along x. For a direction along positive x pass
  // 360, which gives very nearly (1, 0); 90 gives very nearly (0, 1).
  if (angleDegrees == 0) {
    m_vDirection = XVector3{0.0f, 0.0f, 0.0f};
    return;
  }
  const float theta = (float)angleDegrees * kDegToRad;
  m_vDirection = XVector3{std::cos(theta), std::sin(theta), 0.0f};
}

bool Hazard::HasChanged() {
  // Reading clears the flag, so each change is reported to one caller only; a second reader would
  // miss it.
  const bool bChanged = m_bChanged;
  m_bChanged = false;
  return bChanged;
}

bool Hazard::IsRuvaRoundInRange(Round** ppRound, bool bIgnoreFacing) {
  // Cleared ahead of the early returns, so the caller never sees a stale pointer.
  if (ppRound) *ppRound = nullptr;
  TurnsService* pTurn = TurnsService::Running();
  WeaponsService* pWeapons = WeaponsService::Running();
  if (!pTurn || !pWeapons) return false;
  if (pTurn->GetTurnState() != TurnLogic::InTurn && pTurn->GetTurnState() != TurnLogic::EndingTurn) return false;
  // The ball or the golf mine, whichever is in flight.
  Round* pBall = pWeapons->GetRuvaRound();
  // Handed out before the remaining tests, so the caller can get a round together with a false
  // result and must go by the return value.
  if (ppRound) *ppRound = pBall;
  if (!pBall || pBall->IsSimulation()) return false;
  const XVector3& ball = pBall->GetPosition();
  const XVector3& position = GetPosition();
  if (!bIgnoreFacing) {
    // With facing taken into account, a ball at exactly the hazard's x is on neither side and
    // fails.
    if (m_eFacing == kFacingLeft && !(ball.x < position.x)) return false;
    if (m_eFacing == kFacingRight && !(ball.x > position.x)) return false;
  }
  // The ball must be near both the home point and the hazard. With home at 0, total 100 and scan
  // 60, a hazard at 80 ignores a ball at 110: it is only 30 away from the hazard but 110 from
  // home.
  return Distance(ball, m_vHome) <= m_fTotalRange && Distance(ball, position) <= m_fScanRange;
}

void Hazard::Explode(bool bWithSound, eExplosionStrength strength) {
  // The effect is a condition for the whole explosion: without it there is no damage, push,
  // landscape cut or sound either. The hazard itself stays active, so taking it out of play is up
  // to the caller.
  if (!m_pEffect) return;
  const uint32_t s = strength == kExplosionStrong ? 1 : 0;
  if (ExplosionsService* pExplosions = ExplosionsService::Running()) {
    ExplosionData data;
    data.m_fOuterDamageRadius = kExplosionOuterRadius;
    data.m_fInnerDamageRadius = kExplosionInnerRadius;
    data.m_fMaxDamage = kExplosionMaxDamage;
    data.m_fMinDamage = kExplosionMinDamage;
    data.m_fOuterPushRadius = kExplosionOuterRadius;
    data.m_fInnerPushRadius = kExplosionInnerRadius;
    data.m_fMaxPush = kExplosionMaxPush[s];
    data.m_fMinPush = kExplosionMinPush[s];
    data.m_fCentreX = GetPosition().x;
    data.m_fCentreY = GetPosition().y;
    data.m_fLandscapeCutRadius = kExplosionCut;
    data.m_uGraphicsFlag = 1;
    pExplosions->ObjectExplosion(data, this);
  }
  // Emitters left from an earlier burst are removed first, so the new one starts afresh.
  if (m_pEffect->AnyEmittersActive()) m_pEffect->DestroyEmitters(true, true);
  // The effect is a child of the manager and not of this hazard, so it has to be brought to the
  // spot before its emitters are created.
  m_pEffect->SetPosition(GetPosition());
  m_pEffect->CreateEmitters(true, false);
  if (bWithSound) ExplosionsService::Instance().PlayExplosionSound();
}

void Hazard::HazardTriggered(bool bFlag) {
  StatsService* pEvents = StatsService::Events();
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  // The hit is booked to the current creature's team, so without one nothing is reported.
  if (!pEvents || !pPlob) return;
  pEvents->ObjectHit(pPlob->m_uTeam, !bFlag);
}

// ---- Snapshots ------------------------------------------------------------------

uint32_t Hazard::SnapshotTo(SnapshotWriter& out) {
  // Writes 64 bytes, fifteen four-byte values and four single bytes, and then the body's record.
  // The state of the path-dot watch is not recorded.
  uint32_t n = out.PutS32(m_iActivityHandle);
  n += out.PutU32((uint32_t)m_eFacing);
  n += out.PutFloat(m_fScale);
  n += out.PutFloat(m_vHome.x);
  n += out.PutFloat(m_vHome.y);
  n += out.PutFloat(m_vHome.z);
  n += out.PutFloat(m_fTotalRange);
  n += out.PutFloat(m_fScanRange);
  n += out.PutFloat(m_fStrength);
  n += out.PutFloat(m_vDirection.x);
  n += out.PutFloat(m_vDirection.y);
  n += out.PutFloat(m_vDirection.z);
  n += out.PutU32(m_uTimer);
  // The changed flag is a note to the aiming preview (set by the path-dot
  // watch and by magnets, cleared when the preview reads it); the preview
  // and the path dots are not part of the snapshot, so the flag stays out
  // of the logic record and its byte is always written as 0.
  n += out.PutU8(0);
  // Three padding bytes bring the next value back to a multiple of four. RestoreFrom refuses the
  // record if one of them is not 0.
  n += out.PutU8(0);
  n += out.PutU8(0);
  n += out.PutU8(0);
  n += out.PutFloat(m_fTargetX);
  n += out.PutU32(m_uSkillShotRound);
  return n + CollidableEntity::SnapshotTo(out);
}

uint32_t Hazard::RestoreFrom(SnapshotReader& in) {
  // Everything is read into locals first, so a record refused by the checks below changes none of
  // these fields.
  int32_t activity = -1;
  uint32_t facing = 0, timer = 0, round = 0;
  float scale = 0.0f, totalRange = 0.0f, scanRange = 0.0f, strength = 0.0f, targetX = 0.0f;
  XVector3 home = {0.0f, 0.0f, 0.0f}, direction = {0.0f, 0.0f, 0.0f};
  uint8_t changed = 0, pad[3] = {0, 0, 0};
  uint32_t n = in.GetS32(activity);
  n += in.GetU32(facing);
  n += in.GetFloat(scale);
  n += in.GetFloat(home.x);
  n += in.GetFloat(home.y);
  n += in.GetFloat(home.z);
  n += in.GetFloat(totalRange);
  n += in.GetFloat(scanRange);
  n += in.GetFloat(strength);
  n += in.GetFloat(direction.x);
  n += in.GetFloat(direction.y);
  n += in.GetFloat(direction.z);
  n += in.GetU32(timer);
  n += in.GetU8(changed);
  n += in.GetU8(pad[0]);
  n += in.GetU8(pad[1]);
  n += in.GetU8(pad[2]);
  n += in.GetFloat(targetX);
  n += in.GetU32(round);
  if (!in.IsFailed()) {
    // One NaN or infinity is enough to refuse the record. A NaN range, for instance, would make
    // each distance comparison in IsRuvaRoundInRange false without any sign of why.
    const bool bFloats = Finite(scale) && Finite(home.x) && Finite(home.y) && Finite(home.z) && Finite(totalRange) &&
                         Finite(scanRange) && Finite(strength) && Finite(direction.x) && Finite(direction.y) &&
                         Finite(direction.z) && Finite(targetX);
    // Handle 0 is never given out by the activity registry.
    if (activity == 0 || facing > kFacingRight || changed > 1 || (pad[0] | pad[1] | pad[2]) != 0 || !bFloats) {
      g_PlobsVAZ_LogContext.Error().PrintF(
          "Hazard: snapshot refused (activity %d, facing %u, changed %u, padding %u %u %u%s)\n", (int)activity,
          (unsigned)facing, (unsigned)changed, (unsigned)pad[0], (unsigned)pad[1], (unsigned)pad[2],
          bFloats ? "" : ", a value not finite");
      in.Fail();
    }
  }
  // A reader that is not applying goes through the same reads and checks but leaves the hazard as
  // it was.
  if (in.IsApplying() && !in.IsFailed()) {
    m_iActivityHandle = activity;
    m_eFacing = (eFacingDirection)facing;
    m_fScale = scale;
    m_vHome = home;
    m_fTotalRange = totalRange;
    m_fScanRange = scanRange;
    m_fStrength = strength;
    m_vDirection = direction;
    m_uTimer = timer;
    // The changed flag is the preview's own and is left as it is.
    m_fTargetX = targetX;
    m_uSkillShotRound = round;
  }
  // The body's part is called even after a refusal, so the count returned covers both parts.
  return n + CollidableEntity::RestoreFrom(in);
}
