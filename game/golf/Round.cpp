/*
 * Runs one weapon round from launch to end of flight, either for real or as a trial flight for the
 * shot planner. Initialize builds the meshes, effects and collision volume and parks the round;
 * ResetRound launches it with the current weapon's figures. LogicUpdate then drives fuse,
 * lifetime, water, trails and countdown until DeactivateRound records the result and parks the
 * round again. Simulated flights share this path but skip sounds, effects and match statistics,
 * writing to the attached SimulationData instead. The weapon data must be set before a launch,
 * simulation data attached after it, and an explosion made before the deactivation.
 */
#include "golf/Round.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "XApp/SSRandom.h"
#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapInstance.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "backdrop/api/IBackdrop.h"
#include "base/PlobsVAZUnit.h"
#include "course/api/IHazards.h"
#include "creatures/api/ICreatures.h"
#include "creatures/api/IExplosions.h"
#include "data/CommonGameData.h"
#include "golf/ExplosionData.h"
#include "golf/RuvaFlagMan.h"
#include "golf/SimulationData.h"
#include "golf/WeaponMan.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "scoring/StatsService.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(Round, XEntityClass, CollidableEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6E2B41D7, 0x9C15,
                      0x4A8F, 0xB372, 0x1D5E9A0C64F2);
ZYM_INTERFACE_MAP(Round, ZYM_INTERFACE(IXSerializable));

// The names, placements and minimum speeds are three parallel tables, all indexed by the trail
// number, so a trail added or moved in one must be added or moved in the others too.
const char* const Round::kTrailNames[kNumTrails] = {"BallTrailFast",
                                                    "BallTrailFast",
                                                    "BallTrailGood",
                                                    "BallTrailFluff",
                                                    "BallTrailOverDriven",
                                                    "BazookaTrail",
                                                    "Supertrail",
                                                    "Utility_BlastShot",
                                                    "Utility_HeavyBall",
                                                    "Utility_ReverseGravityPull",
                                                    "Utility_ReverseGravityPush",
                                                    "Utility_RubberBall",
                                                    "Utility_Watch"};
// Placement 0 puts the trail on the round itself, while 1 and 2 put it two units to one side or
// the other of the flight path, as worked out in TrailPoint.
const uint32_t Round::kTrailPlacements[kNumTrails] = {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// Speeds are held squared so that the test against the velocity needs no square root: 6500 is a
// speed of about 80.6 and 3000 one of about 54.8. Zero lets a trail show at whatever speed the
// round moves.
const float Round::kTrailMinSpeedsSq[kNumTrails] = {6500.0f, 8000.0f, 3000.0f, 3000.0f, 3000.0f, 0.0f, 0.0f,
                                                    0.0f,    0.0f,    0.0f,    0.0f,    0.0f,    0.0f};

namespace {

// The sound bank of the splashes and their three sounds.
constexpr uint32_t kSplashBank = 19;
constexpr uint32_t kSplashSounds[3] = {102, 103, 104};
// Shot-event surface and lie of a ball lost in the water or out of bounds.
constexpr uint32_t kLostSurface = 5;
constexpr uint32_t kLostLie = 2;
// Scoring notifications and the creature's sound of a lost ball.
constexpr uint32_t kNotifyWaterHazard = 14;
constexpr uint32_t kNotifyOutOfBounds = 15;
constexpr uint32_t kDrownSound = 45;
// The match statistics' counter of long shots lost in the water.
constexpr uint32_t kStatLongWaterShot = 28;
constexpr float kLongWaterShot = 300.0f;
// Bodies within this distance of a simulated explosion are weighed.
constexpr float kMinSimulatedReach = 50.0f;
// Half the side of a square over half its diagonal. It turns the collision radius into the half
// width of the square that just fits inside the circle.
constexpr float kHalfDiagonal = 0.70710677f;
// The aftertouch indicator's scene and the explosion mesh's life in ms.
constexpr uint8_t kIndicatorScene = 11;
constexpr uint32_t kExplosionMeshLife = 2000;
constexpr float kPi = 3.14159265f;

float LengthSq(const XVector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
XVector3 Minus(const XVector3& a, const XVector3& b) { return XVector3{a.x - b.x, a.y - b.y, a.z - b.z}; }

// The game's clock: its times go into the logic records and decisions, so
// they must be those every peer of a match shares, not the engine's logic
// time, which counts from the process's start.
uint32_t GameTime() { return TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uGameClock : 0; }

uint32_t RoundPutVector(SnapshotWriter& out, const XVector3& v) {
  return out.PutFloat(v.x) + out.PutFloat(v.y) + out.PutFloat(v.z);
}
uint32_t RoundGetVector(SnapshotReader& in, XVector3& v) {
  return in.GetFloat(v.x) + in.GetFloat(v.y) + in.GetFloat(v.z);
}

// The shot planner's outcome code of a flight that ended with the result.
uint32_t OutcomeCode(int32_t result, bool bSafe, uint32_t landscapeType, uint32_t lie) {
  // Several results share one code, so the planner's outcome is coarser than the result stored
  // beside it. A result not listed here falls through to 32.
  switch (result) {
    case Round::kResultAtRest:
      if (!bSafe) return SimulationData::ShotRecord::kOutcomeLost;
      // The lie is added to the base code on landscape types up to 4: type 2 with lie 3 gives 23.
      // Higher types give a plain 20 whatever the lie.
      return landscapeType > 4 ? 20 : 20 + lie;
    case Round::kResultNone:
    case Round::kResultReplaced:
    case Round::kResultCreatureInReach:
    case 10:
    case Round::kResultSimClean:
    case Round::kResultBattleEnded:
      return 31;
    case Round::kResultHoled:
    case Round::kResultDetonated:
      return 30;
    case Round::kResultWater:
    case Round::kResultEatenBySheep:
      return SimulationData::ShotRecord::kOutcomeLost;
    case Round::kResultCourseObject:
      return 26;
    case Round::kResultOutOfBounds:
      return 21;
    default:
      return 32;
  }
}

}  // namespace

Round::Round() {
  // Neutral values until StartTrailEffect copies the real ones from the tables. The effects
  // themselves are not made before Initialize.
  for (Trail& t : m_Trails) {
    t.m_uPlacement = 0;
    t.m_fMinSpeedSq = 1.0f;
  }
}

Round::~Round() {
  // Lets go of the trails, effect and meshes in the reverse of the order in which Initialize makes
  // them.
  m_pFlightSound = nullptr;
  for (int32_t i = kNumTrails - 1; i >= 0; --i) m_Trails[i].m_pEffect = nullptr;
  m_pAfterTouchIcon = nullptr;
  m_pEffect = nullptr;
  m_ExplosionMesh = nullptr;
  m_SubRoundMesh = nullptr;
  m_RoundMesh = nullptr;
}

// Answers -1 while no weapon is set, so callers may compare ids without checking the weapon data
// first.
int32_t Round::GetWeaponId() const { return m_pWeaponData ? m_pWeaponData->m_id : -1; }

// Picks the weapon's figures for a sub-round or a main round by the flag ResetRound sets. The
// weapon data is used unchecked, so it must be set before this is called.
const WeaponData::DamageData_t& Round::DamageBlock() const {
  return (m_uRoundFlags & kSubRound) ? m_pWeaponData->m_subRound : m_pWeaponData->m_round;
}

BaseMesh* Round::ShownMesh() const { return (m_uRoundFlags & kSubRound) ? m_SubRoundMesh.Get() : m_RoundMesh.Get(); }

// Creates a mesh through the class factory, initialises it and makes it a task child of this
// round. The result is null when the creation fails, which is why users of the meshes test the
// pointer first.
ZymPtr<BaseMesh> Round::MakeMesh() {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseMesh);
  ZymPtr<BaseMesh> pMesh(pObject ? ZymFromPrimaryInterface<BaseMesh>(pObject.Get()) : nullptr);
  if (!pMesh) return pMesh;
  pMesh->Initialize();
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, pMesh.Get());
  return pMesh;
}

ZymPtr<BaseParticleEffect> Round::MakeEffect() {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseParticleEffect);
  ZymPtr<BaseParticleEffect> pEffect(pObject ? ZymFromPrimaryInterface<BaseParticleEffect>(pObject.Get()) : nullptr);
  if (!pEffect) return pEffect;
  pEffect->Initialize();
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, pEffect.Get());
  return pEffect;
}

// Guards the volume calls against a stopped collision service and against a round whose volume has
// not been added yet, which shows as a negative id.
bool Round::HasVolume() const { return CollisionsService::Instance().IsRunning() && GetCollisionVolumeId() >= 0; }

void Round::SetVolumeActive(bool bActive) {
  if (HasVolume()) SetCollisionVolumeActive(bActive);
}

// ---- Life cycle -------------------------------------------------------------

void Round::Initialize() {
  CollidableEntity::Initialize();
  // Clears what a former flight may have left in the flags and turns the fuse countdown on; flags
  // not named here keep their state.
  m_uRoundFlags =
      (m_uRoundFlags & ~(kInFlight | kSubRound | kMeshShown | kEffectRunning | kIgnoreFirer | kSimulation | kInWater)) |
      kShowFuse;
  m_uFuseTime = 0;
  m_vLaunchPosition = XVector3{0.0f, 0.0f, 0.0f};
  m_fFlightDistanceSq = 0.0f;
  m_uLeaveCount = 0;
  m_uExplosionMeshEnd = 0;
  m_uLastUpdateTime = 0;
  m_fTrailRotation = m_fTrailRotationTarget = 0.0f;
  m_iActivityId = -1;
  // ResetRound reads the weapon data without a test, so a weapon has to be assigned between this
  // point and the first launch.
  m_pWeaponData = nullptr;
  m_RoundMesh = MakeMesh();
  m_SubRoundMesh = MakeMesh();
  m_ExplosionMesh = MakeMesh();
  m_pEffect = MakeEffect();
  for (Trail& t : m_Trails) t.m_pEffect = MakeEffect();

  // The size of one is a placeholder, as ResetRound sizes the volume from the weapon. The volume
  // has to be added before SetVolumeActive, which does nothing while there is no volume id.
  CollisionVolume volume;
  volume.m_fHalfWidth = volume.m_fHalfHeight = 1.0f;
  volume.m_vCentre = GetPosition();
  AddCollisionVolume(volume);
  SetVolumeActive(false);
  SetCollisionClass(CollisionMan::kClassRound);
  EnableCollisions(kCollisionMask);
  // An idle round waits at the parking place, at rest and with its volume off, until ResetRound
  // brings it into play. DeactivateRound returns it to the same state.
  SetPosition(kParkedAt, kParkedAt, true);
  SetAtRest(true);
  m_pFlightSound = nullptr;
}

void Round::CleanUp() {
  CollidableEntity::CleanUp();
  m_pAfterTouchIcon = nullptr;
}

int32_t Round::GetUpdateType() { return 6; }

void Round::CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) {
  CollidableEntity::CompareSnaps(pFirst, pSecond);
}
void Round::CustomSnapshot() {}
void Round::CustomRestore() {}

// ---- Flight -------------------------------------------------------------------

void Round::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) {
  // Launches the round from the start point. The simulation flag is read and not set here, and
  // DeactivateRound clears it, so a caller must set it again before each simulated launch.
  const bool bSim = IsSimulation();
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  if (m_RoundMesh && m_RoundMesh->m_pMesh) m_RoundMesh->DestroyMesh();
  if (pMan) pMan->HideNumberSprites();
  // Undoes the Suspend that LogicUpdate makes once a finished round has nothing more to show.
  Activate();

  m_vLaunchPosition = start;
  SetPosition(start, true);
  m_fFlightDistanceSq = 0.0f;
  m_uLastLandHitTime = time;

  // A simulated flight stays out of the activity list, does not become the active round and makes
  // no sound. A sub-round is listed as an activity but leaves the active round as it was.
  if (!bSim) {
    AddToActivityMan();
    if (!bSub && pMan) pMan->SetCurrentActiveRound(this);
    if (m_pFlightSound) {
      m_pFlightSound->m_uTrackedObject = m_Trackable.m_uID;
      m_pFlightSound->Play(false);
    }
  }

  // The flags of the last flight are cleared first, so that a main round launched after a
  // sub-round does not keep the sub-round's figures or the ignored firer.
  m_uRoundFlags &= ~(kIgnoreFirer | kSubRound | kInWater);
  if (bIgnore) m_uRoundFlags |= kIgnoreFirer;
  if (bSub) m_uRoundFlags |= kSubRound;
  m_uRoundFlags |= kInFlight;
  m_uLeaveCount = 0;
  // Any simulation record is dropped here, so SetSimulationData must be called after the reset; a
  // record attached earlier would be lost and the landing would go unreported.
  m_pSimData = nullptr;
  m_pSimLabel = "Round::ResetRound";
  m_uPhysicsFlags &= ~kBestPowerShot;

  SetVolumeActive(true);
  SetAtRest(false);
  EnableCollisions(kCollisionMask);

  const WeaponData& w = *m_pWeaponData;
  m_fMagnetFactor = w.m_fAffectedByMagnets;
  m_fFriction = w.m_fFriction;
  m_iPendingDamage = 0;

  const WeaponData::DamageData_t& block = bSub ? w.m_subRound : w.m_round;
  float fuse;
  // The manager's fuse is in whole-second units and replaces the weapon's own for main rounds
  // whose setting asks for it, unless it is zero. Otherwise the block's time is used, cut to whole
  // milliseconds: 3.5 becomes 3500.
  if (!bSub && (w.m_settings & WeaponData::kSetting_ManagerFuse) && pMan && pMan->GetFuseTime() != 0)
    fuse = (float)pMan->GetFuseTime() * 1000.0f;
  else
    fuse = (float)(int32_t)(1000.0f * block.fFuseTime);
  // The fuse is stored as the moment it runs out, with zero for no fuse. A launch at 10000 with a
  // fuse of 3500 expires at 13500.
  m_uFuseTime = fuse > 0.00001f ? time + (uint32_t)fuse : 0;

  const XString& meshName = w.m_resources.names[bSub ? WeaponData::kRes_SubRoundMesh : WeaponData::kRes_RoundMesh];
  if (!meshName.IsEmpty() && !bSim) {
    m_uRoundFlags |= kMeshShown;
    BaseMesh* pMesh = bSub ? m_SubRoundMesh.Get() : m_RoundMesh.Get();
    if (pMesh && ZymGetGrm()) {
      // The mesh is bound again only when the name differs from the one it already holds, so
      // firing the same weapon repeatedly skips that work.
      if (std::strcmp(pMesh->GetName(), meshName.c_str()) != 0) pMesh->InitialiseMesh(meshName.c_str());
      pMesh->CreateMesh(BaseMesh::kOwnScene);
      if (pMesh->m_pMesh) pMesh->m_pMesh->SetScale(XVector3{2.0f, 2.0f, 2.0f}, true);
    }
  } else {
    m_uRoundFlags &= ~kMeshShown;
  }

  // Fits the volume's square inside the collision circle: a radius of 2 gives a half width and
  // half height of about 1.41.
  if (CollisionVolume* pVolume = HasVolume() ? GetCollisionVolume() : nullptr) {
    const float r = block.fCollisionRadius;
    pVolume->m_fRadius = r;
    pVolume->m_fHalfWidth = pVolume->m_fHalfHeight = r * kHalfDiagonal;
  }

  XString name = w.m_resources.names[WeaponData::kRes_Name];
  name += bSub ? " sub-round" : " round";
  if (bSim) {
    name += " (simulated)";
    m_uRoundFlags &= ~kSimulationEnded;
  }
  m_sName = name;

  m_fMass = block.fMass;
  m_fRestitution = block.fRestitution;
  m_fGravityFactor = w.m_fGravityFactor;
  m_fWindFactor = w.m_fWindFactor;
  m_fAirResistance = w.m_fAirResistance;
  m_fLift = w.m_fMagnusFactor;
  m_uPhysicsFlags &= ~kTwoBodyBounce;
  // Bubbles are for the eye, so a simulated flight goes without them.
  if (bSim)
    m_uPhysicsFlags &= ~kBubbles;
  else
    m_uPhysicsFlags |= kBubbles;

  // Bounds the flight: LogicUpdate explodes a round that is still going at this time, so that no
  // shot can last for ever.
  m_uLifetimeEnd = time + kLifetime;
  m_uExplosionMeshEnd = 0;
}

// Steps the flight once and then checks the ways it can end. Several of the checks can deactivate
// the round, so later ones ask again whether it is still in flight before using its position.
int32_t Round::LogicUpdate(uint32_t time) {
  ICreatures& creatures = g_Creatures.Get();
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  CollidableEntity* pPlob = creatures.GetCurrentPlob();
  // The firer is named to the collision service in each update while the flag is set, ahead of the
  // base class's step, so that the ball does not strike the creature it starts from.
  if (m_uRoundFlags & kIgnoreFirer) CollisionsService::Instance().IgnoreEntity(pPlob);

  CollidableEntity::LogicUpdate(time);

  if (!IsInFlight()) {
    if (m_pFlightSound && m_pFlightSound->IsPlaying()) m_pFlightSound->Stop();
    const int32_t id = GetWeaponId();
    // A finished round stays awake until its explosion mesh has had its time, then suspends.
    // Without an explosion the end time is still zero and it suspends at once. Mines and totems
    // are left awake.
    if (m_pWeaponData && id != kMineWeapon && id != kTotemWeapon && (IsSimulation() || time >= m_uExplosionMeshEnd))
      Suspend();
    if (m_ExplosionMesh && m_ExplosionMesh->m_pMesh && m_ExplosionMesh->GetCurrentAnim() == BaseMesh::kNoAnim)
      m_ExplosionMesh->DestroyMesh();
    return 16;
  }

  if (m_uRoundFlags & kIgnoreFirer) {
    if (pPlob) {
      const float r = creatures.GetPlobCollisionRadius(pPlob) + DamageBlock().fCollisionRadius;
      // The firer counts as left behind once the distance reaches the sum of both radii; squares
      // are compared to save the root. With radii of 10 and 2 the limit is 12, tested as 144.
      if (LengthSq(Minus(GetPosition(), pPlob->GetPosition())) >= r * r) {
        const uint8_t k = m_uLeaveCount;
        m_uLeaveCount = (uint8_t)(k + 1);
        // The first update outside only raises the count and the second ends the ignoring. The
        // count is not reset if the round comes back in between, so the two updates need not
        // follow each other.
        if (k != 0 && k != 255) m_uRoundFlags &= ~kIgnoreFirer;
      }
    }
  }

  if (m_uFuseTime != 0 && time >= m_uFuseTime) TimerExpired(time);

  // DeactivateRound sets the lifetime to zero, so a flight already ended by its fuse in this
  // update does not explode a second time here.
  if (m_uLifetimeEnd != 0 && time >= m_uLifetimeEnd) {
    // The explosion comes first because DeactivateRound drops the simulation record that the
    // simulated explosion writes to and moves the round to its parking place.
    Explode();
    DeactivateRound(kResultLifetime);
    return 16;
  }

  // A round that drops below the world is treated as lost in the water, even where the backdrop
  // has no water level.
  if (IsInFlight() && GetPosition().y < kFallLimit) DeactivateRound(kResultWater);

  // Must run before m_uLastUpdateTime is set below, since the aftertouch icon turns by the time
  // passed since that value; the other way round it would see no time pass and stand still.
  UpdateTrails(time);

  if (!IsSimulation() && !(m_uRoundFlags & kSubRound) && pMan) {
    const int32_t fuseMs = (int32_t)(1000.0f * m_pWeaponData->m_round.fFuseTime);
    const int32_t id = GetWeaponId();
    if (fuseMs > 0 && m_uFuseTime != 0 && (m_uRoundFlags & kShowFuse)) {
      pMan->ShowNumberSprites();
      const XVector3& p = GetPosition();
      pMan->SetNumberSpritesPosition(XVector3{p.x, p.y + 10.0f, p.z});
      // Counts down in started seconds: 2500 ms left shows 3 and 400 ms left shows 1. The value is
      // capped at 99.
      uint32_t n = (m_uFuseTime - time) / 1000 + 1;
      if (n > 99) n = 99;
      pMan->SetNumberSpritesValue(n);
    } else if (id != kMineWeapon && id != kElectromagnetWeapon) {
      pMan->HideNumberSprites();
    }
  }

  float water = 0.0f;
  // The flag makes the splash happen once per dip. SkimWater clears it when the round bounces off,
  // so that the next touch of the water counts again.
  if (g_Backdrop->GetWaterLevel(water) && water > GetPosition().y && IsInFlight() && !(m_uRoundFlags & kInWater)) {
    m_uRoundFlags |= kInWater;
    HitWater();
  }

  // Taken only in flight, as the parked position would give a false distance. The value is the
  // straight line from the launch point, squared, and not the length of the path.
  if (IsInFlight()) m_fFlightDistanceSq = LengthSq(Minus(m_vLaunchPosition, GetPosition()));
  m_uLastUpdateTime = time;
  return 16;
}

// Ends the flight: records the result, does the scoring for a lost ball, takes down the
// presentation and parks the round.
void Round::DeactivateRound(eShotResult result) {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  const bool bSim = IsSimulation();
  m_eShotResult = result;
  // The landing is reported before anything else because the report needs both the real position
  // and the simulation record, and both are gone by the end of this method.
  if (bSim && m_pSimData) ReportLanding(result);
  // A ball lost in the water or out of bounds has no surface to read, so a fixed surface and lie
  // are sent. Simulated flights must leave scores and statistics alone.
  if (!bSim && (result == kResultWater || result == kResultOutOfBounds)) {
    StatsService* pScoring = StatsService::Scoring();
    if (StatsService* pEvents = StatsService::Events())
      pEvents->RoundLandedOn(WeaponMan::GetCurrentPlobTeam(), kLostSurface, kLostLie);
    if (result == kResultWater) {
      if (pScoring) pScoring->PushScoreNotification(kNotifyWaterHazard, nullptr);
      WeaponMan::PlayCurrentPlobSound(kDrownSound);
      // The stored distance is squared, so the root is taken to compare it with the limit of 300.
      if (std::sqrt(m_fFlightDistanceSq) > kLongWaterShot) StatsService::Instance().AddTurnStat(kStatLongWaterShot, 1);
    } else if (pScoring) {
      pScoring->PushScoreNotification(kNotifyOutOfBounds, nullptr);
    }
  }
  if (pMan) pMan->HideNumberSprites();
  RemoveFromActivityMan();

  // A round that is already down gets its new result recorded above but is not taken down twice,
  // so the weapon is told of the end just once per flight.
  if (!IsInFlight()) return;
  m_uRoundFlags &= ~kInFlight;

  if (m_uRoundFlags & kMeshShown) {
    if (BaseMesh* pMesh = ShownMesh()) {
      pMesh->StopAnim(false);
      pMesh->DestroyMesh();
    }
  }
  if ((m_uRoundFlags & kEffectRunning) && m_pEffect) {
    m_pEffect->SetPosition(XVector3{0.0f, 0.0f, 0.0f});
    if (!bSim) m_pEffect->DestroyEmitters(false, false);
  }

  if (!bSim) {
    StopAllTrailEffects(0);
    const int32_t id = GetWeaponId();
    if (id != kMineWeapon && id != kTotemWeapon && pMan && pMan->GetWeapon()) pMan->GetWeapon()->RoundDeactivated();
    // A sub-round does not clear the active round, and a main round does so only if it is still
    // the one registered, so that a newer round is not dropped by an older one.
    if (!(m_uRoundFlags & kSubRound) && pMan && pMan->GetCurrentActiveRound() == this)
      pMan->SetCurrentActiveRound(nullptr);
    if (m_pFlightSound && m_pFlightSound->IsPlaying()) m_pFlightSound->Stop();
  } else {
    // Marks the trial flight as over and gives the planner the end position before the record is
    // let go. Clearing kSimulation makes the round an ordinary one again for its next use.
    m_uRoundFlags |= kSimulationEnded;
    if (m_pSimData) m_pSimData->m_vEndPosition = GetPosition();
    m_pSimData = nullptr;
    m_pSimLabel = "Round::DeactivateRound";
    m_uRoundFlags &= ~kSimulation;
  }

  SetVolumeActive(false);
  SetPosition(kParkedAt, kParkedAt, true);
  SetAtRest(true);
  HideAfterTouchIcon();
  m_uLifetimeEnd = 0;
}

void Round::ReportLanding(eShotResult result) {
  SimulationData::ShotRecord* pShot = m_pSimData->m_pShotUnderTest;
  // A record with a result already in it is kept, so the first landing reported for a shot is the
  // one that stands.
  if (!pShot || pShot->m_uResult != 0) return;
  const XVector3 p = GetPosition();
  pShot->m_vLandingPosition = p;
  XVector3 flag;
  if (RuvaFlagMan::GetRunningFlagPosition(flag))
    pShot->m_fDistanceToFlag = std::sqrt(LengthSq(Minus(p, flag)));
  else
    pShot->m_fDistanceToFlag = 9999.0f;
  // These values stand when no surface is found below the round. A non-zero area value takes the
  // place of the surface's own lie, while the landscape type still comes from the surface.
  uint32_t lie = 5, type = 0;
  CollisionsService& collisions = CollisionsService::Instance();
  ICollisions::Surface surface;
  if (collisions.GetSurfaceAt(p, surface)) {
    lie = surface.typeValue;
    uint32_t areaValue = 0;
    if (collisions.GetAreaValueAt(p, areaValue) && areaValue != 0) lie = areaValue;
    type = surface.kind;
  }
  pShot->m_uLandscapeType = type;
  pShot->m_uLieValue = lie;
  pShot->m_uResult = (uint32_t)result;
  // The hazards are asked only about a ball at rest, since OutcomeCode ignores the answer for the
  // other results.
  const bool bSafe = result == kResultAtRest ? g_Hazards->IsSafeHere(p) : true;
  pShot->m_uOutcome = OutcomeCode(result, bSafe, type, lie);
}

void Round::HitWater() {
  // Returns before the random draw, so a trial flight does not use up numbers from the logical
  // stream.
  if (IsSimulation()) return;
  const uint32_t pick = XApp::SSRLogicalRandUInt(3);
  SoundMan::PlaySound((SoundMan::BankID)kSplashBank, kSplashSounds[pick < 2 ? pick : 2]);
  g_Backdrop->AddWaterSplash(GetPosition());
  if (g_Hazards->HasHazardMan()) g_Hazards->TriggerCivilianDisappointment();
}

// Lets a flat, fast round bounce off the water like a skipping stone. Beyond 200 units outside
// either edge of the landscape it does nothing, and without a landscape the width counts as zero.
void Round::SkimWater() {
  const float x = GetPosition().x;
  float width = 0.0f;
  if (LandscapeService* pLand = LandscapeService::Running()) width = pLand->GetLandscape()->GetWorldWidth();
  if (x < -200.0f || x > width + 200.0f) return;
  XVector3 v = GetVelocity();
  const float len = std::sqrt(LengthSq(v));
  if (len > 0.0f) {
    // |x / y| > 1.5 of the normalised vector, without dividing by a level
    // flight's zero.
    const float nx = v.x / len, ny = v.y / len;
    // A velocity of (30, -10) has a ratio of 3 and leaves as (30, 10); one of (10, -10) has a
    // ratio of 1 and goes on down unchanged.
    if (std::fabs(nx) > 1.5f * std::fabs(ny)) {
      v.y = -v.y;
      m_uRoundFlags &= ~kInWater;
    }
  }
  SetVelocity(v, true);
}

void Round::CheckSimluationWontCrash() {}
bool Round::CheckSimluationDataExists() { return IsSimulation() && m_pSimData; }
// The base round has no flight of its own to step, so it reports the simulation as ended and a
// caller looping on the answer stops at once.
bool Round::RunSimulation(uint32_t) { return true; }
void Round::SetRandSeed(uint32_t) {}
void Round::CreateMovementActivity() {}
// Subclasses that count bounces override this; with zero the aftertouch icon keeps its full size
// and is not hidden for bounces.
uint32_t Round::GetNumBounces() { return 0; }
// Clearing the fuse keeps it from expiring again in the next update and keeps the countdown's
// subtraction from running below zero. Overrides need to do the same.
void Round::TimerExpired(uint32_t) { m_uFuseTime = 0; }

void Round::SetSimulationData(SimulationData* pData, const char* pLabel) {
  m_pSimData = pData;
  m_pSimLabel = pLabel;
  // The second label changes only when data is attached, so it still names the last attacher after
  // the data has been taken away.
  if (pData) m_pSimAttachLabel = pLabel;
}

void Round::SimulationDataResetCheck() {}
// Goes through DeactivateRound so that an aborted flight still fills in the shot record and
// returns the round to its parked state.
void Round::AbortSimulation() { DeactivateRound(kResultSimAborted); }

void Round::AddToActivityMan() {
  ActivityMan* pActivities = ActivityMan::c_pTheInstance;
  if (!pActivities) {
    m_iActivityId = -1;
    return;
  }
  // A registration left from an earlier launch is given back first; otherwise its handle would be
  // overwritten and could no longer be released.
  if (m_iActivityId != -1) pActivities->Unregister((uint32_t)m_iActivityId);
  m_iActivityId = pActivities->Register("Weapon round:Round::AddToActivityMan", 4, &m_Trackable);
}

void Round::RemoveFromActivityMan() {
  if (m_iActivityId != -1 && ActivityMan::c_pTheInstance)
    ActivityMan::c_pTheInstance->Unregister((uint32_t)m_iActivityId);
  m_iActivityId = -1;
}

void Round::SetVisibility(bool bVisible) {
  for (BaseMesh* p : {m_RoundMesh.Get(), m_SubRoundMesh.Get()})
    if (p && p->m_pMesh) p->m_pMesh->SetVisibility(bVisible);
}

// ---- Collisions and presentation ----------------------------------------------

void Round::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3&,
                           const RuvaCourseCatalogue::CollisionTypes* pSurface) {
  // A touch of the current creature is ignored altogether. The null test matters because pOther is
  // null for the landscape, which would match a missing current creature and swallow the hit.
  if (pOther && pOther == g_Creatures->GetCurrentPlob()) return;
  if (!IsSimulation() && !pOther && pSurface) {
    // The impact effect needs a hit faster than the surface's minimum, measured before the bounce,
    // since the speed afterwards is already reduced.
    if (pSurface->m_CollisionMinVel < std::sqrt(LengthSq(velocityBefore)) && !pSurface->m_Particle.IsEmpty() &&
        WeaponMan::c_pTheInstance)
      WeaponMan::c_pTheInstance->CreateImpactEffect(pSurface->m_Particle, GetPosition());
  }
  // Impact mode 1 bursts on the first hit that gets this far, whether landscape or another body.
  // The explosion precedes the deactivation for the same reason as at the end of the lifetime.
  if (DamageBlock().impactMode == 1) {
    Explode();
    DeactivateRound(kResultImpact);
  }
}

int32_t Round::GraphicUpdate(uint32_t time) {
  CollidableEntity::GraphicUpdate(time);
  if (m_uRoundFlags & kMeshShown) {
    BaseMesh* pMesh = ShownMesh();
    if (pMesh && pMesh->m_pMesh) {
      // The mesh is moved here and not in the logic step, so it takes up whatever position and
      // orientation the last logic update left.
      pMesh->m_pMesh->SetPosition(GetPosition(), true);
      pMesh->m_pMesh->SetOrientation(GetOrientation(), true);
      pMesh->m_pMesh->SetScale(XVector3{2.0f, 2.0f, 2.0f}, true);
    }
  }
  return 0;
}

void Round::PostRestoreSnapshot() {
  CollidableEntity::PostRestoreSnapshot();
  if (BaseMesh* pMesh = ShownMesh()) {
    pMesh->PostRestoreSnapshot();
    if (pMesh->m_pMesh) pMesh->m_pMesh->SetScale(XVector3{2.0f, 2.0f, 2.0f}, true);
  }
  // Sound and icon belong to the moment before the restore and are silenced here; the next updates
  // bring the icon back if the restored flight calls for it.
  if (m_pFlightSound) m_pFlightSound->Stop();
  if (m_pAfterTouchIcon) m_pAfterTouchIcon->SetVisibility(false);
}

// ---- Explosions -----------------------------------------------------------------

void Round::FillExplosionData(ExplosionData& d) const {
  // Builds the description of the burst from the weapon's main or sub-round figures. It is shared
  // by the real and the simulated explosion, so the planner weighs the same numbers the match
  // uses.
  const WeaponData& w = *m_pWeaponData;
  const bool bSub = (m_uRoundFlags & kSubRound) != 0;
  const WeaponData::DamageData_t& b = bSub ? w.m_subRound : w.m_round;
  const WeaponData::ExtraDamageData_t& e = bSub ? w.m_extraSubRound : w.m_extra;
  d = ExplosionData();
  d.m_fOuterDamageRadius = b.fOuterDamageRadius;
  d.m_fInnerDamageRadius = b.fInnerDamageRadius;
  d.m_fMaxDamage = b.fMaxDamage;
  d.m_fMinDamage = b.fMinDamage;
  d.m_fOuterPushRadius = b.fOuterPushRadius;
  d.m_fInnerPushRadius = b.fInnerPushRadius;
  d.m_fMaxPush = b.fMaxPush;
  d.m_fMinPush = b.fMinPush;
  // The burst is centred on the position before the last move, not on the present one.
  d.m_fCentreX = GetPrevPosition().x;
  d.m_fCentreY = GetPrevPosition().y;
  d.m_fLandscapeCutRadius = b.fLandscapeCutRadius;
  d.m_fPushSpeedLimit = 0.0f;
  d.m_iDamageLimit = 0;
  d.m_uGraphicsFlag = 1;
  d.m_fDamageRangeMin = e.fDamageRangeMin;
  d.m_fDamageRangeMax = e.fDamageRangeMax;
  d.m_fBaseCritChance = e.fBaseCritChance;
  d.m_fCritMultiplier = e.fCritMultiplier;
  d.m_uLethalCrits = e.lethalCrits;
  d.m_uCritOneCritAll = e.critOneCritAll;
  d.m_uCritAnyCritAll = e.critAnyCritAll;
  // Some weapons set their own damage limit, and the two bombs also a push limit, here the sum of
  // the main round's and the sub-round's greatest push. All others keep the zeros set above.
  switch (w.m_id) {
    case 3:  // cluster bomb
    case 4:  // banana bomb
      d.m_iDamageLimit = w.m_id == 3 ? 50 : 150;
      d.m_fPushSpeedLimit = w.m_round.fMaxPush + w.m_subRound.fMaxPush;
      break;
    case 6:   // air strike
    case 36:  // napalm strike
      d.m_iDamageLimit = 65;
      break;
    case 24:  // super bunker buster
      d.m_iDamageLimit = 30;
      break;
    default:
      break;
  }
}

void Round::Explode_NoGfx() {
  ExplosionData d;
  FillExplosionData(d);
  if (IsSimulation()) {
    SimulateExplosion(&d);
    return;
  }
  g_Explosions->Explosion(d, this);
}

// Works out what the burst would do to nearby bodies and notes it in the simulation record,
// leaving the bodies themselves untouched.
void Round::SimulateExplosion(ExplosionData* pData) {
  CollisionsService* pColl = CollisionsService::Running();
  if (!pColl || !m_pSimData) return;
  // The search reaches at least 50 units, so a burst with a damage radius of 20 still looks at
  // bodies out to 50.
  const float reach =
      pData->m_fOuterDamageRadius > kMinSimulatedReach ? pData->m_fOuterDamageRadius : kMinSimulatedReach;
  uint32_t count = 0;
  CollidableEntity** ppBodies =
      pColl->SphereCheck(XVector3{pData->m_fCentreX, pData->m_fCentreY, 0.0f}, reach, this, count, 0);
  if (!ppBodies || count == 0) return;
  SimulationData& sim = *m_pSimData;
  const uint32_t n = count < SimulationData::kMaxExplosionBodies ? count : SimulationData::kMaxExplosionBodies;
  for (uint32_t i = 0; i < n; ++i) {
    CollidableEntity* pBody = ppBodies[i];
    if (!pBody || pBody == this) continue;
    XVector3 p = pBody->GetPosition();
    // Damage and push are measured to the centre of the body's volume where it has one, which may
    // lie away from the body's own position.
    if (CollisionVolume* pVolume = pBody->GetCollisionVolumeId() >= 0 ? pBody->GetCollisionVolume() : nullptr) {
      p.x += pVolume->m_vOffset.x;
      p.y += pVolume->m_vOffset.y;
      p.z += pVolume->m_vOffset.z;
    }
    const float damage = g_Explosions->CalcExplosionDamage(*pData, p);
    const XVector3 push = g_Explosions->CalcExplosionPush(*pData, p);
    uint32_t slot = 0;
    // Finds the body's existing entry or the first free one. A null marks the end of the used
    // entries, so the list must be filled from the front without gaps.
    while (slot < SimulationData::kMaxExplosionBodies && sim.m_pExplosionBodies[slot] &&
           sim.m_pExplosionBodies[slot] != pBody)
      ++slot;
    if (slot == SimulationData::kMaxExplosionBodies) return;
    if (sim.m_pExplosionBodies[slot] == pBody) {
      sim.m_vExplosionPushes[slot] = push;
      // Damage adds up over several bursts of one shot: sub-rounds dealing 20 and 15 to the same
      // body leave 35 in its entry.
      sim.m_fExplosionDamages[slot] += damage;
    } else {
      sim.m_pExplosionBodies[slot] = pBody;
      sim.m_vExplosionPushes[slot] = push;
      sim.m_fExplosionDamages[slot] = damage;
    }
  }
}

void Round::Explode() {
  Explode_NoGfx();
  if (IsSimulation()) return;
  ShowExplosion(true);
  if (!g_Hazards->HasHazardMan()) return;
  int32_t pending = 0;
  // The crowd applauds when the first computer-controlled creature has damage pending in game type
  // 0; in every other case it is disappointed.
  if (CommonGameData::GetRuvaGameType() == 0 && g_Creatures->GetFirstAIPlobPendingDamage(pending) && pending > 0)
    g_Hazards->TriggerCivilianApplause();
  else
    g_Hazards->TriggerCivilianDisappointment();
}

void Round::ShowExplosion(bool bPlaySound) {
  // The explosion mesh is bound by the subclass; without a resource manager
  // (a program without graphics) nothing is shown.
  if (m_ExplosionMesh && m_ExplosionMesh->GetName()[0] && ZymGetGrm()) {
    BaseMesh* pMesh = m_ExplosionMesh.Get();
    if (pMesh->m_pMesh) pMesh->DestroyMesh();
    pMesh->CreateMesh(BaseMesh::kOwnScene);
    if (pMesh->m_pMesh) {
      pMesh->m_pMesh->SetPosition(GetPosition(), true);
      pMesh->m_pMesh->SetScale(XVector3{6.0f, 6.0f, 6.0f}, true);
      const uint32_t anims = pMesh->m_pMesh->GetNumAnims();
      // Which burst shows is for the eye alone: drawn from the graphic
      // stream (its bounded draw may not be made inside a logic update),
      // so that a program without graphics draws the same logic stream.
      if (anims > 0) pMesh->PlayAnim(XApp::SSRGraphicalRand() % anims, 0.85f, false, false, 0.0f, false);
    }
  }
  if (bPlaySound && !m_bNoExplosionSound) g_Explosions->PlayExplosionSound();
  // Set even when no mesh is shown, so a finished round stays awake for two more seconds of game
  // time: a burst at 10000 lets it suspend from 12000.
  m_uExplosionMeshEnd = GameTime() + kExplosionMeshLife;
}

// ---- Trails -------------------------------------------------------------------------

bool Round::TrailPoint(uint32_t i, XVector3& point) const {
  // Gives the place of a trail's emitter. It returns false and leaves the point unset when the
  // round does not move in the plane, as there is then no direction to offset from.
  const XVector3& v = GetVelocity();
  if (v.x == 0.0f && v.y == 0.0f) return false;
  const XVector3& p = GetPosition();
  point = p;
  const uint32_t placement = m_Trails[i].m_uPlacement;
  if (placement == 0) return true;
  const float len = std::sqrt(LengthSq(v));
  const float s = placement == 1 ? 2.0f : -2.0f;
  // Steps two units at right angles to the flight. With a velocity of (3, 4) and placement 1 the
  // offset is (1.6, -1.2); placement 2 gives the opposite side.
  point = XVector3{p.x + s * v.y / len, p.y - s * v.x / len, p.z};
  return true;
}

void Round::StopTrailNow(uint32_t i) {
  Trail& t = m_Trails[i];
  if (t.m_pEffect && (t.m_pEffect->GetFlags() & 2)) {
    t.m_pEffect->SetPosition(XVector3{0.0f, 0.0f, 0.0f});
    t.m_pEffect->DestroyEmitters(false, false);
  }
  t.m_bActive = 0;
  t.m_uStopTime = 0;
}

void Round::StartTrailEffect(TrailEffectEnum index, bool bExclusive, uint32_t delay) {
  // A trail is either active, with its emitters running, or waiting for the round to be fast
  // enough. This call puts it into one of the two states, and UpdateTrails moves it between them
  // afterwards.
  if (IsSimulation() || index >= kNumTrails) return;
  if (bExclusive)
    for (uint32_t j = 0; j < kNumTrails; ++j)
      if (j != index) StopTrailEffect((TrailEffectEnum)j, delay, false);
  Trail& t = m_Trails[index];
  if (t.m_bActive) return;
  // The table values are loaded together with the effect the first time. Without an effect they
  // are still loaded, so that the speed tests work in a program that shows nothing.
  if (t.m_pEffect && !(t.m_pEffect->GetFlags() & 1)) {
    t.m_pEffect->InitialiseEffect(kTrailNames[index]);
    t.m_uPlacement = kTrailPlacements[index];
    t.m_fMinSpeedSq = kTrailMinSpeedsSq[index];
  } else if (!t.m_pEffect) {
    t.m_uPlacement = kTrailPlacements[index];
    t.m_fMinSpeedSq = kTrailMinSpeedsSq[index];
  }
  if (LengthSq(GetVelocity()) < t.m_fMinSpeedSq) {
    t.m_bWaiting = 1;
  } else {
    XVector3 point;
    if (t.m_pEffect) {
      if (TrailPoint(index, point)) t.m_pEffect->SetPosition(point);
      t.m_pEffect->CreateEmitters(true, false);
    }
    t.m_bActive = 1;
    t.m_bWaiting = 0;
  }
  if (index > 1 && !bExclusive) {
    StartTrailEffect(kTrailFast1, false, 0);
    StartTrailEffect(kTrailFast2, false, 0);
  }
}

// With a delay the trail keeps running and UpdateTrails ends it when the time has passed; without
// one it stops at once. A trail that was merely waiting just loses its wait, unless the caller
// wants that kept.
void Round::StopTrailEffect(TrailEffectEnum index, uint32_t delay, bool bKeepWaiting) {
  if (IsSimulation() || index >= kNumTrails) return;
  Trail& t = m_Trails[index];
  if (t.m_bActive) {
    if (delay > 0)
      t.m_uStopTime = GameTime() + delay;
    else
      StopTrailNow(index);
    t.m_bWaiting = bKeepWaiting ? 1 : 0;
  } else if (!bKeepWaiting) {
    t.m_bWaiting = 0;
  }
}

void Round::StopAllTrailEffects(uint32_t delay) {
  if (IsSimulation()) return;
  for (uint32_t j = 0; j < kNumTrails; ++j) StopTrailEffect((TrailEffectEnum)j, delay, false);
  HideAfterTouchIcon();
}

void Round::UpdateTrails(uint32_t now) {
  if (IsSimulation()) return;
  const float s = LengthSq(GetVelocity());
  for (uint32_t i = 0; i < kNumTrails; ++i) {
    Trail& t = m_Trails[i];
    // Equality counts as slow, so a trail with a threshold of zero also stops when the round
    // stands still.
    const bool bSlow = s <= t.m_fMinSpeedSq;
    XVector3 point;
    if (t.m_bActive) {
      if (t.m_uStopTime != 0 && t.m_uStopTime < now) {
        StopTrailNow(i);
        // A trail whose stop time has passed must not wait for speed, or it would start again in
        // the next update.
        t.m_bWaiting = 0;
      } else if (t.m_pEffect && !(t.m_pEffect->GetFlags() & 2)) {
        t.m_bActive = 0;
      } else {
        if (t.m_pEffect && TrailPoint(i, point)) t.m_pEffect->SetPosition(point);
        if (bSlow) {
          // Slowing down stops the emitters but leaves the trail waiting, so it comes back by
          // itself if the round picks up speed again.
          StopTrailNow(i);
          t.m_bWaiting = 1;
        }
      }
    } else if (t.m_bWaiting && !bSlow) {
      if (t.m_pEffect && TrailPoint(i, point)) t.m_pEffect->SetPosition(point);
      StartTrailEffect((TrailEffectEnum)i, false, 0);
    }
  }
  UpdateAfterTouchIcon(now);
}

void Round::SetTrailsRotationSpeed(uint32_t elapsed, int32_t quadrants) {
  if (elapsed == 0 || quadrants == 0) {
    m_fTrailRotationTarget = 0.0f;
    return;
  }
  // The time per quadrant carries the sign of the turn. 1000 ms for 4 quadrants gives 250 and a
  // target of 0.75, and for -4 quadrants -0.75; 1000 ms or more per quadrant gives zero.
  const float e = (float)elapsed / (float)quadrants;
  if (e >= 0.0f && e <= 1000.0f)
    m_fTrailRotationTarget = (1000.0f - e) / 1000.0f;
  else if (e >= -1000.0f && e < 0.0f)
    m_fTrailRotationTarget = (-1000.0f - e) / 1000.0f;
  else
    m_fTrailRotationTarget = 0.0f;
}

void Round::HideAfterTouchIcon() {
  if (m_pAfterTouchIcon) m_pAfterTouchIcon->SetVisibility(false);
  m_fTrailRotation = m_fTrailRotationTarget = 0.0f;
}

void Round::UpdateAfterTouchIcon(uint32_t now) {
  // The icon is made on first need and then kept. A failed creation returns early and is tried
  // again at the next update.
  if (!m_pAfterTouchIcon) {
    // No resource manager (a program without graphics): no indicator.
    if (!ZymGetGrm()) return;
    ZymPtr<IXResourceInstance> pInstance;
    const ZRESULT r = GRM::CreateInstance("AfterTouch", pInstance, kIndicatorScene, false);
    if (ZYM_FAILED(r) || !pInstance) return;
    m_pAfterTouchIcon = pInstance;
    m_pAfterTouchIcon->SetVisibility(false);
    m_pAfterTouchIcon->SetScale(XVector3{7.0f, 7.0f, 0.0f}, true);
  }
  if (m_fTrailRotationTarget != m_fTrailRotation) {
    // Closes a ninth of the gap per update, so a target of 0.9 is approached from zero as 0.1,
    // then about 0.19. The last 0.02 is jumped, as the easing alone would never quite arrive.
    if (std::fabs(m_fTrailRotationTarget - m_fTrailRotation) < 0.02f)
      m_fTrailRotation = m_fTrailRotationTarget;
    else
      m_fTrailRotation = m_fTrailRotation + (m_fTrailRotationTarget - m_fTrailRotation) / 9.0f;
  }
  const uint32_t bounces = GetNumBounces();
  IXResourceInstance* pIcon = m_pAfterTouchIcon.Get();
  if (m_fTrailRotation == 0.0f || !IsInFlight() || bounces > 7) {
    pIcon->SetVisibility(false);
    return;
  }
  pIcon->SetPosition(GetPosition(), true);
  XVector3 o = pIcon->GetOrientation();
  // A rotation of 1 is one full turn per second. At 0.75 an update of 20 ms turns the icon by
  // about 0.094 radians.
  o.z += 2.0f * kPi * m_fTrailRotation * (float)(now - m_uLastUpdateTime) / 1000.0f;
  pIcon->SetOrientation(o, true);
  pIcon->SetVisibility(true);
  if (pIcon->GetResourceType() == kResourceDescriptorType_Bitmap) {
    // The icon fades with the square of the rotation: 0.75 gives an alpha of 115, and even the
    // full rotation stays at 205.
    const uint8_t alpha = (uint8_t)std::abs((int32_t)(m_fTrailRotation * m_fTrailRotation * 205.0f));
    static_cast<XBitmapInstance*>(pIcon)->SetColor(XColor4ub{255, 255, 255, alpha});
  }
  const float s = (float)(std::abs((int32_t)m_fTrailRotation) * 4 + 5);
  // Shrinks the icon with the bounces: 7 before the first, 4 after three and 0 after seven. More
  // would make the size negative, which is why the icon is hidden above that count.
  const float e = (1.0f - (float)bounces / 7.0f) * 7.0f;
  // A positive rotation mirrors the icon in x, so that its picture points the way it turns.
  const float sigma = m_fTrailRotation < 0.0f ? 1.0f : -1.0f;
  pIcon->SetScale(XVector3{sigma * s * e, s * e, s * e}, true);
}

// Mode 0 holds the round upright, 2 rolls it and 3 points it along its path; other modes leave the
// orientation alone. A round that hardly moves keeps its orientation in modes 2 and 3, as it has
// no direction to follow.
void Round::UpdateRoundOrientation() {
  const int32_t mode = DamageBlock().orientationMode;
  XVector3 o = GetOrientation();
  const XVector3& v = GetVelocity();
  if (mode == 0) {
    o = XVector3{0.0f, 0.0f, 0.0f};
  } else if (LengthSq(v) > 1e-10f) {
    if (mode == 3) {
      // An orientation of zero faces towards negative x, so a round flying level to the left gets
      // no turn and one flying level to the right gets half a turn.
      o = XVector3{0.0f, 0.0f, -std::atan2(v.y, -v.x)};
    } else if (mode == 2) {
      const float d = std::sqrt(LengthSq(Minus(GetPosition(), GetPrevPosition())));
      // The roll follows the distance covered in the last step, so it slows with the ball: a step
      // of 1.6 units turns it by about 0.30 radians, clockwise when moving right.
      const float w = d / 1.6f * 18.849556f * 0.016f;
      if (v.x > 0.0f) {
        o.z = o.z - w;
        if (o.z <= -kPi) o.z = o.z + 2.0f * kPi;
      } else {
        o.z = o.z + w;
        if (o.z >= kPi) o.z = o.z - 2.0f * kPi;
      }
    }
  }
  SetOrientation(o, true, false);
}

// ---- Snapshot -----------------------------------------------------------------------

uint32_t Round::GetDataSize() { return kRecordSize + CollidableEntity::GetDataSize(); }

// The round's own part is fourteen 32-bit words, 56 bytes, followed by the base class's block.
// RestoreFrom reads them in this same order, so a field added here must be added there at the same
// place and counted in the record size.
uint32_t Round::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = RoundPutVector(out, m_vLaunchPosition);
  n += out.PutFloat(m_fFlightDistanceSq);
  n += out.PutU32(m_uFuseTime);
  n += out.PutU32(m_uLastUpdateTime);
  n += out.PutU32(m_uLifetimeEnd);
  n += out.PutU32(m_uExplosionMeshEnd);
  n += out.PutS32(m_iActivityId);
  n += out.PutU32(m_uLeaveCount);
  n += out.PutS32((int32_t)m_eShotResult);
  n += out.PutFloat(m_fTrailRotation);
  n += out.PutFloat(m_fTrailRotationTarget);
  n += out.PutU32(m_uRoundFlags);
  return n + CollidableEntity::SnapshotTo(out);
}

uint32_t Round::RestoreFrom(SnapshotReader& in) {
  // Everything is read into locals first, so that a refused or merely checked snapshot leaves this
  // class's fields as they were.
  XVector3 launch;
  float distance, spin, target;
  uint32_t fuse, last, lifetime, meshEnd, leave, flags;
  int32_t activity, result;
  uint32_t n = RoundGetVector(in, launch);
  n += in.GetFloat(distance);
  n += in.GetU32(fuse);
  n += in.GetU32(last);
  n += in.GetU32(lifetime);
  n += in.GetU32(meshEnd);
  n += in.GetS32(activity);
  n += in.GetU32(leave);
  n += in.GetS32(result);
  n += in.GetFloat(spin);
  n += in.GetFloat(target);
  n += in.GetU32(flags);
  // The leave count is one byte in a word, the activity a handle or none,
  // the result one of the known ones.
  if (leave > 0xFF || activity < -1 || result < 0 || result > kResultBattleEnded) {
    g_PlobsVAZ_LogContext.Error().PrintF("Round: snapshot refused (leave count %u, activity %d, result %d)\n",
                                         (unsigned)leave, (int)activity, (int)result);
    in.Fail();
  }
  // The base block is read even after a refusal, and the fields are copied only when the reader is
  // applying and nothing in either block has failed.
  n += CollidableEntity::RestoreFrom(in);
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_vLaunchPosition = launch;
  m_fFlightDistanceSq = distance;
  m_uFuseTime = fuse;
  m_uLastUpdateTime = last;
  m_uLifetimeEnd = lifetime;
  m_uExplosionMeshEnd = meshEnd;
  m_iActivityId = activity;
  m_uLeaveCount = (uint8_t)leave;
  m_eShotResult = (eShotResult)result;
  m_fTrailRotation = spin;
  m_fTrailRotationTarget = target;
  m_uRoundFlags = flags;
  return n;
}
