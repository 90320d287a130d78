/*
 * Runs a mine through four states shared by the live round and its simulation copies. ResetRound
 * puts it in flight, TimerExpired arms it, UpdateMineState looks for something to trigger it and
 * sets a new fuse time, and the next TimerExpired detonates it. LogicUpdate drives each step and
 * also keeps the movement activity, which exists only while a live mine moves. RunSimulation goes
 * through the same LogicUpdate, so the IsSimulation tests keep sounds, statistics and activities
 * out of a simulated flight. DetonateMine is the common end for the fuse, the water and the moving
 * limit.
 */
#include "golf/RuvaMineRound.h"

#include <cstdint>
#include <cstdio>

#include "XBase/XTextStream.h"
#include "Xrm/XMeshInstance.h"
#include "backdrop/api/IBackdrop.h"
#include "base/PlobsVAZUnit.h"
#include "course/api/IHazards.h"
#include "creatures/api/ICreatures.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "golf/Weapon.h"
#include "golf/WeaponMan.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "scoring/StatsService.h"
#include "sound/BaseSound.h"
#include "sound/RandomSound.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(RuvaMineRound, XEntityClass, ProjectileRound, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6B19E4D2,
                      0x3C87, 0x4A5E, 0xB2F1, 0x58D03A9C7E64);
ZYM_INTERFACE_MAP(RuvaMineRound, ZYM_INTERFACE(IXSerializable));

namespace {

// The team sides whose explosions have their own pictures.
constexpr uint8_t kMineDarkSide = 1;
constexpr uint8_t kMineLightSide = 2;

// The game's clock: its times go into the logic records and decisions, so
// they must be those every peer of a match shares, not the engine's logic
// time, which counts from the process's start.
uint32_t MineGameTime() { return TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uGameClock : 0; }

}  // namespace

RuvaMineRound::RuvaMineRound() = default;

RuvaMineRound::~RuvaMineRound() {
  m_pDetonationSound = nullptr;
  m_pTickSound = nullptr;
}

// ---- Life cycle -------------------------------------------------------------

void RuvaMineRound::Initialize() {
  ProjectileRound::Initialize();
  m_uRoundFlags &= ~kShowFuse;
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  m_pWeaponData = pMan ? pMan->GetWeaponData(kWeaponId_RuvaMine) : nullptr;
  if (m_pWeaponData && m_RoundMesh) {
    // An empty name in the weapon data leaves the mesh as the base initialisation made it.
    const XString& name = m_pWeaponData->m_resources.names[WeaponData::kRes_RoundMesh];
    if (!name.IsEmpty()) m_RoundMesh->InitialiseMesh(name.c_str());
  }
  m_iMineState = kInactive;
  m_uLaunchTime = 0;
  m_bReserved1 = m_bReserved2 = m_bReserved3 = 0;
  m_iMovementActivity = -1;
  m_pTickSound = BaseSound::Create(kTickSound, kSoundBank, false, this);
  m_pDetonationSound = BaseSound::Create(kDetonationSound, kSoundBank, false, this);
  for (BaseSound* p : {m_pTickSound.Get(), m_pDetonationSound.Get()})
    if (p) p->m_uTrackedObject = m_Trackable.m_uID;
  SetCollisionClass(kMineClass);
  EnableCollisions(kMineCollisionMask);
  // The fuse is kept in seconds and turned into milliseconds when the mine triggers. Without
  // weapon data it is 0, so the fuse time then equals the moment of triggering.
  m_fFuse = m_pWeaponData ? m_pWeaponData->m_round.fFuseTime : 0.0f;
  m_uMotionSteps = 0;
  m_uMovingSteps = 0;
  m_uPhysicsFlags |= kPathDots | kSurfaceTypes;
  if (m_pEffect) m_pEffect->InitialiseEffect("Supertrail");
  m_uRoundFlags &= ~kLuckyTrail;
}

// Both stay empty because the mine's fields travel through SnapshotTo and RestoreFrom.
void RuvaMineRound::CustomSnapshot() {}
void RuvaMineRound::CustomRestore() {}

// ---- Flight -------------------------------------------------------------------

void RuvaMineRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool) {
  // A live round is closed before the reset below overwrites the state of the flight it belongs
  // to.
  if (!IsSimulation()) DeactivateRound(kResultReplaced);
  // The round's reset, always as a round: the mine has no sub-rounds.
  Round::ResetRound(time, start, bIgnore, false);
  m_uBounceCount = 0;
  m_uLifetimeEnd = 0;
  // The mask contains both bits of kFlightIgnored (0x40 and 0x100), so the disabling must come
  // second; in the other order this call would switch them on again.
  EnableCollisions(kMineCollisionMask);
  DisableCollisions(kFlightIgnored);
  // The first fuse time is the arming delay, not the explosion: a launch at 10000 arms at 13000.
  // UpdateMineState reuses the same field for the real fuse.
  m_uFuseTime = time + kArmingDelay;
  m_bReserved1 = m_bReserved2 = m_bReserved3 = 0;
  m_uLaunchTime = time;
  m_uPhysicsFlags |= kFlatGround;
  m_uMotionSteps = 0;
  m_uMovingSteps = 0;
  m_iMineState = kFlying;
  KillLuckyTrailEffect();
}

void RuvaMineRound::CreateMovementActivity() {
  // A simulated flight must never hold the turn, so a simulation copy
  // registers nothing.
  if (IsSimulation() || m_iMovementActivity != -1) return;
  // Without an activity manager the id stays -1, so the next moving step tries again.
  if (ActivityMan* pActivities = ActivityMan::c_pTheInstance)
    m_iMovementActivity =
        pActivities->Register("Ruva Mine round moving:RuvaMineRound::CreateMovementActivity", 3, &m_Trackable);
}

// The id returns to -1 even when no manager is there to unregister it, which lets a later movement
// register afresh.
void RuvaMineRound::RemoveMovementActivity() {
  if (m_iMovementActivity != -1 && ActivityMan::c_pTheInstance)
    ActivityMan::c_pTheInstance->Unregister((uint32_t)m_iMovementActivity);
  m_iMovementActivity = -1;
}

// The base step comes first and the mine's state second, so the rest test and the moving count
// below already see a change of state made in this step.
int32_t RuvaMineRound::LogicUpdate(uint32_t time) {
  Round::LogicUpdate(time);
  UpdateMineState(time);
  UpdateStickingPrevention();

  if (IsAtRest()) {
    // Any step at rest clears the count, so the limit applies to one unbroken stretch of movement
    // and not to the whole flight.
    m_uMovingSteps = 0;
    RemoveMovementActivity();
    KillLuckyTrailEffect();
  } else {
    ++m_uMovingSteps;
    CreateMovementActivity();
  }

  if (!IsSimulation()) {
    const XVector3& p = GetPosition();
    const XVector3& q = GetPrevPosition();
    const float dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
    // This compares the squared distance, so the threshold is a move of 0.00001 units in the step.
    // Below it the mine counts as standing and its roll is turned back instead.
    if (dx * dx + dy * dy + dz * dz > 1e-10f) {
      if (m_pWeaponData) UpdateRoundOrientation();
    } else {
      XVector3 o = GetOrientation();
      // The roll moves towards zero by at most kRollBack and is never carried past it: 0.1 becomes
      // about 0.0246, then exactly 0. Without the inner comparison it would swing around zero.
      if (o.z > 0.0f)
        o.z = o.z > kRollBack ? o.z - kRollBack : 0.0f;
      else if (o.z < 0.0f)
        o.z = o.z < -kRollBack ? o.z + kRollBack : 0.0f;
      SetOrientation(o, true, true);
    }
  }

  // ResetRound sets this flag for the launch; the first rest ends it until the next reset.
  if (IsAtRest() && (m_uPhysicsFlags & kFlatGround)) m_uPhysicsFlags &= ~kFlatGround;

  // The 901st moving step in a row detonates the mine, without the detonation sound, so a mine
  // that never settles cannot hold the turn for ever.
  if (m_uMovingSteps > kMaxMovingSteps) {
    DetonateMine(false);
    KillLuckyTrailEffect();
  }
  return 16;
}

void RuvaMineRound::UpdateStickingPrevention() {
  if (IsAtRest())
    m_uMotionSteps = 0;
  else
    ++m_uMotionSteps;
}

// Advances the states that depend on the surroundings. A flying mine takes the default branch,
// since only TimerExpired arms it.
void RuvaMineRound::UpdateMineState(uint32_t now) {
  m_uRoundFlags &= ~kShowFuse;
  switch (m_iMineState) {
    case kInactive:
      // A live mine stays until its explosion picture has run out; a simulation copy has nothing
      // to show and suspends at once.
      if (IsSimulation() || now >= m_uExplosionMeshEnd) Suspend();
      break;
    case kArmed: {
      const bool bSim = IsSimulation();
      bool bTriggered = false;
      if (CollisionsService* pColl = CollisionsService::Running()) {
        uint32_t count = 0;
        CollidableEntity** ppBodies = pColl->SphereCheck(GetPosition(), kTriggerRadius, this, count, 0);
        // The search ends at the first body that triggers, so one triggering reports at most one
        // spectator hit.
        for (uint32_t i = 0; ppBodies && i < count && !bTriggered; ++i) {
          CollidableEntity* pBody = ppBodies[i];
          if (!pBody) continue;
          const uint32_t cls = pBody->GetCollisionClass();
          if (cls == kPlobClass || cls == kPhantomClass) {
            bool bPhantom = false;
            // A real computer creature triggers both kinds of mine, while a phantom triggers only
            // a simulation copy.
            if (g_Creatures->IsComputerPlob(pBody, bPhantom) && !(bPhantom && !bSim)) bTriggered = true;
          } else if (cls == kSpectatorClass) {
            bTriggered = true;
            if (!bSim)
              if (StatsService* pEvents = StatsService::Events())
                pEvents->ObjectHit(WeaponMan::GetCurrentPlobTeam(), false);
          }
        }
      }
      if (bTriggered) {
        const float ms = 1000.0f * m_fFuse;
        // The fuse is limited to between 0 and 86400000 ms before the conversion, because
        // converting a float outside the integer's range is undefined. A NaN fails the first
        // comparison and gives 0. A fuse of 2.5 triggered at 20000 expires at 22500.
        m_uFuseTime = now + (ms > 0.0f ? (ms < 86400000.0f ? (uint32_t)ms : 86400000u) : 0u);
        if (!bSim) {
          CreateMovementActivity();
          if (WeaponMan* pMan = WeaponMan::c_pTheInstance) pMan->SetCurrentActiveRound(this);
          if (BaseMesh* pMesh = m_RoundMesh.Get()) {
            const int32_t anim = pMesh->GetAnimID("Wanim");
            if (anim >= 0) pMesh->PlayAnim((uint32_t)anim, 1.0f, true, false, 0.0f, false);
          }
        }
        m_iMineState = kTriggered;
      }
      float water = 0.0f;
      // This also runs in the step that triggered the mine, and a detonation here replaces
      // kTriggered with kInactive. Once the mine is ticking, the water is no longer tested.
      if (g_Backdrop->GetWaterLevel(water) && water > GetPosition().y) {
        std::printf("RuvaMineRound::UpdateMineState 0x%lx pos %f,%f under water (%f)\n", (unsigned long)(uintptr_t)this,
                    (double)GetPosition().x, (double)GetPosition().y, (double)water);
        DetonateMine(false);
      }
      break;
    }
    case kTriggered:
      // The ticking is paced by the loops of the mesh animation rather than by a timer, so a mine
      // without a loaded mesh stays silent.
      if (!IsSimulation() && m_RoundMesh && m_RoundMesh->m_pMesh && m_RoundMesh->HasLooped() && m_pTickSound)
        m_pTickSound->Play(false);
      break;
    default:
      break;
  }
}

void RuvaMineRound::TimerExpired(uint32_t time) {
  Round::TimerExpired(time);
  const bool bSim = IsSimulation();
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  if (m_iMineState == kFlying) {
    // Arming frees the turn and the held weapon even if the mine still rolls; LogicUpdate
    // registers the activity again on a moving step.
    RemoveMovementActivity();
    if (!bSim && pMan)
      if (Weapon* pHeld = pMan->GetWeapon()) pHeld->RoundDeactivated();
    m_iMineState = kArmed;
  } else if (m_iMineState == kTriggered) {
    if (!bSim && m_pTickSound) m_pTickSound->Stop();
    DetonateMine(true);
  }
  // The comparison keeps this mine from clearing an entry that belongs to another round.
  if (pMan && pMan->GetCurrentActiveRound() == this) pMan->SetCurrentActiveRound(nullptr);
}

void RuvaMineRound::DetonateMine(bool bWithSound) {
  if (BaseMesh* pMesh = m_ExplosionMesh.Get()) {
    if (pMesh->m_pMesh) pMesh->DestroyMesh();
    // Side 0 selects the plain "Explosions" mesh. It remains when there is no common game data,
    // the team number is beyond the game slots or the slot has no team.
    uint8_t side = 0;
    const uint32_t team = CommonGameData::c_pTheInstance ? CommonGameData::GetCurrentTeam() : 0;
    if (CommonGameData::c_pTheInstance && team < CommonGameData::GetGameSlotCount())
      if (const TeamData* pTeam = CommonGameData::GetGameSlotTeam(team)) side = pTeam->GetAffiliation();
    pMesh->PemblesExtraSpecialSecretInitialiseMesh(side == kMineDarkSide    ? "ExplosionsDark"
                                                   : side == kMineLightSide ? "ExplosionsLight"
                                                                            : "Explosions");
  }
  KillLuckyTrailEffect();
  Explode();
  if (bWithSound && !IsSimulation() && m_pDetonationSound) m_pDetonationSound->Play(false);
  if (BaseMesh* pMesh = m_RoundMesh.Get()) pMesh->StopAnim(false);
  DeactivateRound(kResultDetonated);
  m_iMineState = kInactive;
}

bool RuvaMineRound::RunSimulation(uint32_t time) {
  LogicUpdate(time);
  if (IsInFlight()) {
    g_Hazards->SimulateInteractiveObjects(time);
    g_Hazards->SimulateHazards(time);
  }
  // A copy that comes to rest before it is armed keeps running until the arming delay is over, and
  // a triggered one runs on to its detonation.
  if (m_iMineState == kArmed && IsInFlight() && IsAtRest()) DeactivateRound(kResultAtRest);
  return (m_uRoundFlags & kSimulationEnded) != 0;
}

// ---- Lucky trail ----------------------------------------------------------------

void RuvaMineRound::StartLuckTrail(bool bStart) {
  if (IsSimulation() || !bStart) {
    KillLuckyTrailEffect();
    return;
  }
  if (m_pEffect) {
    // The effect is brought up to the shared game clock before its emitters are created.
    m_pEffect->LogicUpdate(MineGameTime());
    m_pEffect->CreateEmitters(true, false);
  }
  m_uRoundFlags |= kLuckyTrail;
}

// LogicUpdate calls this on every resting step, so it must be harmless to repeat; the round flag
// is cleared even without an effect.
void RuvaMineRound::KillLuckyTrailEffect() {
  if (m_pEffect && (m_pEffect->GetFlags() & 2)) {
    m_pEffect->SetPosition(XVector3{0.0f, 0.0f, 0.0f});
    m_pEffect->DestroyEmitters(false, false);
  }
  m_uRoundFlags &= ~kLuckyTrail;
}

// ---- Landing report -------------------------------------------------------------

void RuvaMineRound::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                                   const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) {
  if (!IsSimulation()) {
    // A bounce sound that is still playing is not restarted by the next contact.
    if (m_pBounceSound && !m_pBounceSound->IsPlaying()) SetBounceSound(GetPosition(), pSurfaceType, kBallGolf);
    if (!pOther && pSurfaceType) {
      uint32_t landing = kNoAreaLanding;
      uint32_t areaValue = 0;
      // Outside every area the landing is kNoAreaLanding (5). Inside one, a nonzero area value is
      // reported as it is, and a value of 0 gives way to the surface's own type value.
      if (CollisionsService::Instance().GetAreaValueAt(GetPosition(), areaValue))
        landing = areaValue != 0 ? areaValue : pSurfaceType->m_CollisionTypeValue;
      if (StatsService* pEvents = StatsService::Events())
        pEvents->RoundLandedOn(WeaponMan::GetCurrentPlobTeam(), pSurfaceType->m_LandscapeType, landing);
    }
  }
  ProjectileRound::CollisionEvent(pOther, velocityBefore, normal, pSurfaceType);
}

// ---- Snapshot -----------------------------------------------------------------------

uint32_t RuvaMineRound::GetDataSize() { return kRecordSize + ProjectileRound::GetDataSize(); }

// Eight 32-bit values make up kRecordSize, and RestoreFrom must read them in this same order. The
// first two reserved bytes share one word, the first in the low byte.
uint32_t RuvaMineRound::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutS32(m_iMineState);
  n += out.PutU32((uint32_t)m_bReserved1 | ((uint32_t)m_bReserved2 << 8));
  n += out.PutU32(m_uLaunchTime);
  n += out.PutS32(m_iMovementActivity);
  n += out.PutU32(m_uMotionSteps);
  n += out.PutU32(m_bReserved3);
  n += out.PutU32(m_uMovingSteps);
  n += out.PutFloat(m_fFuse);
  return n + ProjectileRound::SnapshotTo(out);
}

uint32_t RuvaMineRound::RestoreFrom(SnapshotReader& in) {
  int32_t state = 0, activity = -1;
  uint32_t flags = 0, launch = 0, motion = 0, flag3 = 0, moving = 0;
  float fuse = 0.0f;
  // Everything is read into locals first, so a refused block or a pass that does not apply leaves
  // the mine's own fields untouched.
  uint32_t n = in.GetS32(state);
  n += in.GetU32(flags);
  n += in.GetU32(launch);
  n += in.GetS32(activity);
  n += in.GetU32(motion);
  n += in.GetU32(flag3);
  n += in.GetU32(moving);
  n += in.GetFloat(fuse);
  if (!in.IsFailed() && (state < kInactive || state > kTriggered)) {
    g_PlobsVAZ_LogContext.Error().PrintF("RuvaMineRound: snapshot refused (mine state %d)\n", (int)state);
    in.Fail();
  }
  n += ProjectileRound::RestoreFrom(in);
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_iMineState = state;
  m_bReserved1 = (uint8_t)(flags & 0xFF);
  m_bReserved2 = (uint8_t)((flags >> 8) & 0xFF);
  m_uLaunchTime = launch;
  // The saved id is taken over without registering anything; any value but -1 stops
  // CreateMovementActivity from adding a second activity.
  m_iMovementActivity = activity;
  m_uMotionSteps = motion;
  m_bReserved3 = (uint8_t)(flag3 & 0xFF);
  m_uMovingSteps = moving;
  m_fFuse = fuse;
  return n;
}
