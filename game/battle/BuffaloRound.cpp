/*
 * Drives a charging animal that falls, runs along the land, bounces back with a blast from
 * obstacles and sinks in water. LogicUpdate runs the base's step and then the handler for
 * m_iState; falling turns into running through StandDown, and running returns to falling at an
 * edge or after RecoilBuffalo. The blasts are counted by m_iRecoilsLeft, and the last one ends the
 * round. The round's position lies at the feet, kRaise below the body's centre, and the volume,
 * water test and mesh all add that height back. Steps may end the round, so callers test
 * IsInFlight before going on.
 */
#include "battle/BuffaloRound.h"

#include <cmath>

#include "XApp/SSRandom.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "backdrop/WaterMan.h"
#include "base/PlobsVAZUnit.h"
#include "battle/BattleRoundLooks.h"
#include "battle/SheepRound.h"
#include "course/Crate.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "golf/Round.h"
#include "golf/Weapon.h"
#include "golf/WeaponsService.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "physics/CollisionMan.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "visuals/BaseMesh.h"

ZYM_DEFINE_CLASS_FULL(BuffaloRound, XEntityClass, Round, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xC7AFC14F, 0x7B8C,
                      0x4298, 0xBC95, 0x15A61D49EDAD);
ZYM_INTERFACE_MAP(BuffaloRound, ZYM_INTERFACE(IXSerializable));

namespace {

float BuffaloLengthSq(const XVector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

float BuffaloDistanceSq(const XVector3& a, const XVector3& b) {
  const XVector3 d = {a.x - b.x, a.y - b.y, a.z - b.z};
  return BuffaloLengthSq(d);
}

constexpr uint32_t kBuffaloGameBank = SoundMan::kBank_Game;
constexpr uint32_t kSnort1 = 1;
constexpr uint32_t kSnort2 = 2;
constexpr uint32_t kRunSound = 70;
constexpr uint32_t kLaunchSound = 71;
constexpr uint32_t kBuffaloNone = 0xFFFFFFFFu;

// Turns a missing mesh or a negative id into kBuffaloNone, the one value tested before an
// animation is played.
uint32_t BuffaloAnimId(BaseMesh* pMesh, const char* pName) {
  const int32_t id = pMesh ? pMesh->GetAnimID(pName) : -1;
  return id < 0 ? kBuffaloNone : (uint32_t)id;
}

bool BuffaloFinite(const XVector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

BuffaloRound::BuffaloRound() = default;

BuffaloRound::~BuffaloRound() = default;

// ---- Life cycle -------------------------------------------------------------

void BuffaloRound::Initialize() {
  Round::Initialize();
  BattleRoundLooks::BindWeapon(*this, kWeaponId, false);
  // The mesh is created just long enough to look up the animation ids by name, then destroyed; the
  // ids are kept for later shots.
  if (m_RoundMesh && m_pWeaponData && ZymGetGrm() && m_RoundMesh->GetName()[0]) {
    m_RoundMesh->CreateMesh(BaseMesh::kOwnScene);
    m_uRunAnim = BuffaloAnimId(m_RoundMesh.Get(), "Run");
    m_uSinkAnim = BuffaloAnimId(m_RoundMesh.Get(), "Sink");
    m_uSinkEndAnim = BuffaloAnimId(m_RoundMesh.Get(), "SinkEnd");
    m_RoundMesh->DestroyMesh();
  }
  m_iState = kStateIdle;
  m_iDirection = 0;
  m_iRecoilsLeft = kRecoils;
  m_uNextRecoilTime = 0;
  m_uBuffaloFlags &= ~(kOnGround | kNearStart);
  m_uRoundFlags &= ~kEffectRunning;
  m_vStartPoint = m_vLastStep = XVector3{0.0f, 0.0f, 0.0f};
  m_pSnort1 = BaseSound::Create(kSnort1, kBuffaloGameBank, false, this);
  m_pSnort2 = BaseSound::Create(kSnort2, kBuffaloGameBank, false, this);
  m_pFlightSound = BaseSound::Create(kRunSound, kBuffaloGameBank, true, this);
  m_uNextSnortTime = 0;
}

// Pushes from outside do not move the buffalo. RecoilBuffalo calls Round::ApplyImpulse directly to
// get past this.
void BuffaloRound::ApplyImpulse(const XVector3&) {}

// ---- Flight -------------------------------------------------------------------

void BuffaloRound::ResetRound(uint32_t time, XVector3& start, bool, bool) {
  m_uNow = time;
  m_vStartPoint = XVector3{start.x, start.y - kRaise, start.z};
  // The base takes its start by reference, so it gets a copy and m_vStartPoint stays as computed.
  XVector3 from = m_vStartPoint;
  Round::ResetRound(time, from, false, false);
  if (CollisionVolume* pVolume = HasVolume() ? GetCollisionVolume() : nullptr) {
    // The offset makes up for the lowered start, so the volume's centre lies at the point the
    // caller gave.
    pVolume->m_vOffset = XVector3{0.0f, kRaise, 0.0f};
    pVolume->m_fHalfWidth = kHalfWidth;
    pVolume->m_fHalfHeight = kHalfHeight;
    // Half the box's diagonal, so the circle encloses the whole box: half sizes 3 and 4 would give
    // 5.
    pVolume->m_fRadius = std::sqrt(kHalfWidth * kHalfWidth + kHalfHeight * kHalfHeight);
    RefreshVolumeCentre();
  }
  // These classes stay off while kNearStart is set; LogicUpdate turns them on again once the
  // buffalo has left the start.
  DisableCollisions(kPassedClasses);
  WeaponsService* pMan = WeaponsService::Running();
  // 1 runs towards positive x, 0 towards negative x. A missing service or weapon gives 0.
  m_iDirection = pMan && pMan->GetWeapon() && pMan->GetWeapon()->GetFacing() ? 1 : 0;
  m_vLastStep = XVector3{0.0f, 0.0f, 0.0f};
  m_iRecoilsLeft = kRecoils;
  m_uNextRecoilTime = 0;
  m_uNextSnortTime = 0;
  m_fWindFactor = 0.0f;
  m_fGravityFactor = 1.0f;
  m_fRestitution = 0.5f;
  m_uBuffaloFlags = (m_uBuffaloFlags & ~kOnGround) | kNearStart;
  if (!IsSimulation() && m_RoundMesh && m_RoundMesh->m_pMesh && m_uRunAnim != kBuffaloNone)
    m_RoundMesh->PlayAnim(m_uRunAnim, 1.0f, true, false, 0.0f, false);
  // Each shot begins in the air, even from the ground, and the first falling step looks for land.
  m_iState = kStateFalling;
  if (IsSimulation()) return;
  SoundMan::PlaySound(SoundMan::BankID(kBuffaloGameBank), kLaunchSound);
  BattleRoundLooks::InitialiseSideExplosion(m_ExplosionMesh.Get());
}

void BuffaloRound::DeactivateRound(eShotResult result) {
  Round::DeactivateRound(result);
  // Set after the base's work; a step that ended the round must therefore leave m_iState alone
  // afterwards.
  m_iState = kStateIdle;
}

void BuffaloRound::TimerExpired(uint32_t time) {
  Round::TimerExpired(time);
  if (!IsInFlight()) return;
  // A drowning buffalo ends without a blast. LogicUpdate replaces the fuse when it goes under, so
  // this expiry also closes the sinking.
  if (m_iState != kStateDrowning) Explode();
  DeactivateRound(kResultBattleEnded);
}

// Handles a blocked run: a blast and a throw backwards, or the end of the round when the count is
// used up. With 3 left, two calls throw it back and the third ends the round.
void BuffaloRound::RecoilBuffalo() {
  // Contacts in the air do not count, nor do those within kRecoilGap of the last one, so a single
  // obstacle met on successive steps costs one recoil.
  if (m_iState == kStateFalling || m_uNow < m_uNextRecoilTime) return;
  m_uNextRecoilTime = m_uNow + kRecoilGap;
  --m_iRecoilsLeft;
  if (m_iRecoilsLeft <= 0) {
    if (!IsInFlight()) return;
    if (m_iState != kStateDrowning) Explode();
    DeactivateRound(kResultBattleEnded);
    return;
  }
  Explode();
  // A simulation stops at its first blast and does not follow the throw.
  if (IsSimulation()) {
    DeactivateRound(kResultBattleEnded);
    return;
  }
  XVector3 impulse;
  const XVector3 u0 = m_vLastStep;
  const float lenSq = BuffaloLengthSq(u0);
  if (lenSq > 1e-10f) {
    const float len = std::sqrt(lenSq);
    const XVector3 u = {u0.x / len, u0.y / len, 0.0f};
    // Perpendicular to the run and never pointing down: (0.8, 0.6) gives (-0.6, 0.8), and (-0.8,
    // 0.6) gives (0.6, 0.8). The throw thus leans with the slope.
    const XVector3 up = u.x >= 0.0f ? XVector3{-u.y, u.x, 0.0f} : XVector3{u.y, -u.x, 0.0f};
    impulse = XVector3{-kThrowBack * u.x + kThrowUp * up.x, -kThrowBack * u.y + kThrowUp * up.y, 0.0f};
  } else {
    // Without a last step, as after running off an edge, the facing decides, and the throw goes
    // the opposite way.
    impulse = m_iDirection == 1 ? XVector3{-kThrowBack, kThrowUp, 0.0f} : XVector3{kThrowBack, kThrowUp, 0.0f};
  }
  Round::ApplyImpulse(impulse);
  // Falling blocks further recoils until the buffalo has landed.
  m_iState = kStateFalling;
}

// ---- Steps ----------------------------------------------------------------------

int32_t BuffaloRound::LogicUpdate(uint32_t time) {
  // Stored before the base's step because RecoilBuffalo gets no time argument and reads m_uNow,
  // also when a collision event calls it.
  m_uNow = time;
  Round::LogicUpdate(time);
  if (!IsInFlight()) return 16;
  SetOrientation(XVector3{0.0f, m_iDirection == 1 ? SheepRound::kPi : 0.0f, 0.0f}, true, true);
  // Compares squares, which saves a root. The flag is cleared at the first crossing, so coming
  // back near the start does not switch the collisions off again.
  if ((m_uBuffaloFlags & kNearStart) &&
      BuffaloDistanceSq(GetPosition(), m_vStartPoint) > kNearStartReach * kNearStartReach) {
    m_uBuffaloFlags &= ~kNearStart;
    EnableCollisions(kPassedClasses);
  }
  switch (m_iState) {
    case kStateFalling:
      UpdateStateFalling();
      break;
    case kStateDrowning:
      UpdateStateDrowning(time);
      break;
    case kStateRunning:
      UpdateStateRunning();
      break;
    default:
      break;
  }
  if (!IsInFlight()) return 16;

  float water = 0.0f;
  // Drowning starts when the water is above the body's centre, not when the feet get wet.
  if (WaterMan::GetRunningLevel(water) && water > GetPosition().y + kRaise && m_iState != kStateDrowning) {
    m_iState = kStateDrowning;
    EnableCollisions(kDrowningMask);
    // Replaces the shot's fuse, so the time left before does not matter any more.
    m_uFuseTime = time + kDrownTime;
    if (!IsSimulation() && m_RoundMesh && m_RoundMesh->m_pMesh && m_uSinkAnim != kBuffaloNone)
      m_RoundMesh->PlayAnim(m_uSinkAnim, 1.0f, true, false, 0.0f, false);
  }
  // The unsigned difference also rules out a fuse that has passed. With a fuse at 10000, time 5001
  // gives 4999 and shows it, 5000 gives 5000 and does not, and 10001 wraps to a huge value.
  if (m_iState != kStateIdle && m_iState != kStateDrowning && m_uFuseTime != 0 && m_uFuseTime - time <= 4999)
    m_uRoundFlags |= kShowFuse;
  else
    m_uRoundFlags &= ~kShowFuse;

  if (m_iState != kStateDrowning && time >= m_uNextSnortTime) {
    // Drawn in simulations as well, so the logical generator advances alike in both. A draw from
    // 31 to 69 stays silent.
    const uint32_t r = XApp::SSRLogicalRandUInt(100);
    if (!IsSimulation()) {
      if (r <= 30 && m_pSnort1) m_pSnort1->Play(false);
      if (r >= 70 && m_pSnort2) m_pSnort2->Play(false);
    }
    m_uNextSnortTime = time + 1000;
  }
  return 16;
}

// Begins the run from a standstill; UpdateStateRunning then moves the buffalo by position.
void BuffaloRound::StandDown() {
  SetVelocity(XVector3{0.0f, 0.0f, 0.0f}, true);
  m_iState = kStateRunning;
}

// Tries one stride and keeps it if there is room, ground and no steep climb. Otherwise it falls,
// or recoils and goes back to where the step began.
void BuffaloRound::UpdateStateRunning() {
  if (!IsSimulation() && m_pFlightSound && !m_pFlightSound->IsPlaying()) m_pFlightSound->Play(false);
  // The ground placement sets the height while running, so gravity must not pull as well.
  m_fGravityFactor = 0.0f;
  SetVelocity(XVector3{0.1f * m_vLastStep.x, 0.1f * m_vLastStep.y, 0.1f * m_vLastStep.z}, true);
  const XVector3 p0 = GetPosition();
  const float side = m_iDirection == 1 ? 1.0f : -1.0f;
  SetPosition(XVector3{p0.x + side * kStepLength, p0.y, p0.z}, true);
  const bool bOnGround = PlaceBuffaloOnGround();
  if (ValidateGroundRays(GetPosition())) {
    if (!bOnGround) {
      // Turns the stride into a speed for the fall, using a step of 0.016 seconds: a stride of 1.6
      // would give 100 units per second.
      SetVelocity(XVector3{side * kStepLength / 0.016f, 0.0f, 0.0f}, true);
      m_vLastStep = XVector3{0.0f, 0.0f, 0.0f};
      m_iState = kStateFalling;
      return;
    }
    // Only a rise is limited; going down gives a negative difference and passes.
    if (GetPosition().y - p0.y <= kMaxClimb) {
      m_vLastStep = XVector3{GetPosition().x - p0.x, GetPosition().y - p0.y, GetPosition().z - p0.z};
      return;
    }
  }
  // Reached without head room or at too steep a climb. If the recoil is refused because of its
  // gap, the buffalo waits at p0 and tries again next step.
  RecoilBuffalo();
  // The hit may have ended the round, which parks it.
  if (IsInFlight()) SetPosition(p0, true);
}

bool BuffaloRound::PlaceBuffaloOnGround() {
  // The range is wider while running, so the buffalo keeps to falling ground instead of dropping
  // off at each small dip.
  const float range = m_iState == kStateFalling ? 5.0f : 7.5f;
  if (!SheepRound::PlaceOnGround(*this, range, IgnoreMask())) {
    m_uBuffaloFlags &= ~kOnGround;
    return false;
  }
  m_uBuffaloFlags |= kOnGround;
  return true;
}

// True when the head has room and, in a cavern, the left edge, middle and right edge lie within
// the land's image. Outside caverns the sides are not limited.
bool BuffaloRound::ValidateGroundRays(const XVector3& point) {
  if (SheepRound::IsHeadRoomBlocked(*this, point, IgnoreMask())) return false;
  const BaseLandscape* pLand = LandscapeService::Instance().GetLandscape();
  if (!pLand || !pLand->IsCavern()) return true;
  for (float dx : {-kHalfWidth, 0.0f, kHalfWidth}) {
    const int32_t column = pLand->WorldToPixelX(point.x + dx);
    if (column < 0 || column > pLand->GetImageWidth()) return false;
  }
  return true;
}

void BuffaloRound::UpdateStateFalling() {
  if (m_pFlightSound && m_pFlightSound->IsPlaying()) m_pFlightSound->Stop();
  m_fGravityFactor = 1.0f;
  // Kept because the placement below may move the buffalo to a spot that turns out to be blocked.
  const XVector3 p0 = GetPosition();
  const bool bPlaced = PlaceBuffaloOnGround();
  if (!ValidateGroundRays(GetPosition())) {
    SetPosition(p0, true);
    // A blocked fall still becomes a run: the next step can then recoil, which the falling state
    // would not allow.
    StandDown();
    return;
  }
  if (bPlaced || IsAtRest()) StandDown();
}

void BuffaloRound::UpdateStateDrowning(uint32_t time) {
  if (m_pFlightSound && m_pFlightSound->IsPlaying()) m_pFlightSound->Stop();
  if (IsSimulation() || !m_RoundMesh || !m_RoundMesh->m_pMesh || m_uSinkAnim == kBuffaloNone) return;
  // The first time test keeps the unsigned difference from wrapping. Once the end animation plays,
  // the current one no longer matches, so it is not restarted each step.
  if (m_RoundMesh->GetCurrentAnim() == (int32_t)m_uSinkAnim && m_uFuseTime > time && m_uFuseTime - time < 500 &&
      m_uSinkEndAnim != kBuffaloNone)
    m_RoundMesh->PlayAnim(m_uSinkEndAnim, 1.0f, false, false, 0.0f, false);
}

void BuffaloRound::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                                  const RuvaCourseCatalogue::CollisionTypes*) {
  if (!IsInFlight()) return;
  if (pOther && pOther->GetCollisionClass() == CollisionMan::kClassCrate) {
    // Crates other than barrels do not slow the buffalo, as it gets its old velocity back; a
    // barrel's bounce stands.
    if (SheepRound::CrateKind(pOther) != Crate::kKindBarrel) SetVelocity(velocityBefore, true);
    if (!IsSimulation())
      if (Plob* pPlob = CreaturesService::Instance().GetCurrentPlobOrPhantom()) pPlob->CollectCrate(pOther, true);
    return;
  }
  // While running, contact with land or any body but a crate counts as an obstacle.
  if (m_iState == kStateRunning) {
    RecoilBuffalo();
    return;
  }
  if (!pOther && SheepRound::SnapOntoLand(*this, velocityBefore, normal)) m_uBuffaloFlags |= kOnGround;
}

// Advances one step and returns true once the base's flags say the simulation has ended.
bool BuffaloRound::RunSimulation(uint32_t time) {
  LogicUpdate(time);
  return (m_uRoundFlags & kSimulationEnded) != 0;
}

int32_t BuffaloRound::GraphicUpdate(uint32_t time) {
  Round::GraphicUpdate(time);
  if (!IsSimulation() && (m_uRoundFlags & kMeshShown) && m_RoundMesh && m_RoundMesh->m_pMesh) {
    const XVector3& p = GetPosition();
    // Done after the base's update, so this raised position is the one that stays.
    m_RoundMesh->m_pMesh->SetPosition(XVector3{p.x, p.y + kRaise, p.z}, true);
  }
  return 0;
}

// ---- Snapshot -----------------------------------------------------------------------

uint32_t BuffaloRound::GetDataSize() { return kRecordSize + Round::GetDataSize(); }

void BuffaloRound::CustomSnapshot() {}
void BuffaloRound::CustomRestore() {}

uint32_t BuffaloRound::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutS32(m_iState) + out.PutS32(m_iDirection);
  n += out.PutFloat(m_vStartPoint.x) + out.PutFloat(m_vStartPoint.y) + out.PutFloat(m_vStartPoint.z);
  n += out.PutFloat(m_vLastStep.x) + out.PutFloat(m_vLastStep.y) + out.PutFloat(m_vLastStep.z);
  n += out.PutS32(m_iRecoilsLeft) + out.PutU32(m_uNextRecoilTime) + out.PutU32(m_uBuffaloFlags);
  return n + Round::SnapshotTo(out);
}

uint32_t BuffaloRound::RestoreFrom(SnapshotReader& in) {
  int32_t state = 0, direction = 0, recoils = 0;
  XVector3 start = {0.0f, 0.0f, 0.0f}, last = {0.0f, 0.0f, 0.0f};
  uint32_t nextRecoil = 0, flags = 0;
  uint32_t n = in.GetS32(state) + in.GetS32(direction);
  n += in.GetFloat(start.x) + in.GetFloat(start.y) + in.GetFloat(start.z);
  n += in.GetFloat(last.x) + in.GetFloat(last.y) + in.GetFloat(last.z);
  n += in.GetS32(recoils) + in.GetU32(nextRecoil) + in.GetU32(flags);
  if (!in.IsFailed()) {
    // Refuses values the steps cannot handle: a coordinate that is not finite would spread into
    // later positions, and a count above kRecoils would allow extra blasts.
    if (state < kStateIdle || state > kStateLast || direction < 0 || direction > 1 || !BuffaloFinite(start) ||
        !BuffaloFinite(last) || recoils < 0 || recoils > kRecoils || (flags & ~kKnownFlags) != 0) {
      g_PlobsVAZ_LogContext.Error().PrintF(
          "BuffaloRound: snapshot refused (state %d, direction %d, recoils %d, flags 0x%x)\n", (int)state,
          (int)direction, (int)recoils, (unsigned)flags);
      in.Fail();
    }
  }
  n += Round::RestoreFrom(in);
  // The fields are written together at the end, so a refused record or a checking pass changes
  // none of them.
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_iState = state;
  m_iDirection = direction;
  m_vStartPoint = start;
  m_vLastStep = last;
  m_iRecoilsLeft = recoils;
  m_uNextRecoilTime = nextRecoil;
  m_uBuffaloFlags = flags;
  return n;
}
