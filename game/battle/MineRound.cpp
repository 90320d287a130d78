/*
 * Runs the mine as a small state machine on top of Round's step. ResetRound enters kSettling, the
 * first TimerExpired arms the mine, UpdateMineState lights the fuse when a creature comes near,
 * and the next TimerExpired explodes or fizzles it. Arming delay and fuse share m_uFuseTime, so
 * the state alone tells which of them ran out. LogicUpdate also keeps one activity registered
 * while the mine moves; its id is in m_iMovingActivity, with -1 for none.
 */
#include "battle/MineRound.h"

#include <algorithm>

#include "XApp/SSRandom.h"
#include "XBase/XTextStream.h"
#include "backdrop/WaterMan.h"
#include "base/PlobsVAZUnit.h"
#include "battle/BattleRoundLooks.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "golf/Round.h"
#include "golf/Weapon.h"
#include "golf/WeaponsService.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(MineRound, XEntityClass, Round, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x5C1D2E73, 0x84A0,
                      0x4B19, 0x9E35, 0x7A02C4D8B61F);
ZYM_INTERFACE_MAP(MineRound, ZYM_INTERFACE(IXSerializable));

namespace {

// A step shorter than this (squared) leaves the mine lying still.
constexpr float kStillMineMoveSq = 0.00001f;

// Squared length of the last step, so callers compare it with squared limits and need no root.
float MineMoveSq(const CollidableEntity& body) {
  const XVector3& a = body.GetPosition();
  const XVector3& b = body.GetPrevPosition();
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

}  // namespace

MineRound::MineRound() = default;

MineRound::~MineRound() {
  m_pDudEffect = nullptr;
  m_pImpactSound = nullptr;
  m_pDudSound = nullptr;
  m_pDetonationSound = nullptr;
  m_pTickSound = nullptr;
}

// ---- Life cycle -------------------------------------------------------------

void MineRound::Initialize() {
  Round::Initialize();
  m_uRoundFlags &= ~kShowFuse;
  BattleRoundLooks::BindWeapon(*this, kWeaponId, false);
  m_iState = kIdle;
  m_uResetTime = 0;
  m_bPlaced = 0;
  m_bDud = 0;
  m_bInstant = 0;
  m_uMovingSteps = 0;
  m_iMovingActivity = -1;
  m_pTickSound = BaseSound::Create(kTickSound, SoundMan::kBank_Misc, false, this);
  m_pDetonationSound = BaseSound::Create(kDetonationSound, SoundMan::kBank_Misc, false, this);
  m_pDudSound = BaseSound::Create(kDudSound, SoundMan::kBank_Misc, false, this);
  m_pImpactSound = BaseSound::Create(kImpactSound, SoundMan::kBank_Misc, false, this);
  // A sound that could not be created is null and skipped here; the code that plays or stops them
  // tests again.
  for (BaseSound* pSound : {m_pTickSound.Get(), m_pDetonationSound.Get(), m_pDudSound.Get(), m_pImpactSound.Get()})
    if (pSound) pSound->m_uTrackedObject = m_Trackable.m_uID;
  m_pDudEffect = MakeEffect();
  if (m_pDudEffect) m_pDudEffect->InitialiseEffect("DudMine");
  SetCollisionClass(CollisionMan::kClassMine);
  EnableCollisions(~kKeptClasses);
}

void MineRound::CleanUp() {
  DropMovingActivity();
  Round::CleanUp();
}

int32_t MineRound::GraphicUpdate(uint32_t time) {
  Round::GraphicUpdate(time);
  return 0;
}

// Can be called repeatedly: the id is forgotten even when the manager is gone, so a later call
// does nothing.
void MineRound::DropMovingActivity() {
  if (m_iMovingActivity != -1 && ActivityMan::c_pTheInstance)
    ActivityMan::c_pTheInstance->Unregister((uint32_t)m_iMovingActivity);
  m_iMovingActivity = -1;
}

// Does nothing without a loaded mesh or when the clip is not found. The burning fuse loops the
// clip, since its ticks follow the loops; a dud plays it once.
void MineRound::PlayFlash(bool bLoop) {
  BaseMesh* pMesh = m_RoundMesh.Get();
  if (!pMesh || !pMesh->m_pMesh) return;
  const int32_t clip = pMesh->GetAnimID("MineFlash");
  if (clip >= 0) pMesh->PlayAnim((uint32_t)clip, 1.0f, bLoop, false, 0.0f, false);
}

// ---- Flight -------------------------------------------------------------------

void MineRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool) {
  // A mine taken over while it still moved leaves no activity behind.
  DropMovingActivity();
  Round::ResetRound(time, start, bIgnore, false);
  m_uLifetimeEnd = 0;
  EnableCollisions(~kKeptClasses);
  // Must come after the enabling line, whose mask 0xFFFF9F7F includes both ignored bits and would
  // switch them on again.
  DisableCollisions(kIgnoredClasses);
  // A reset at 12000 arms the mine at 15000.
  m_uFuseTime = time + kArmingDelay;
  // The reset clears the placed, dud and instant marks, so SetPlaced, SetDud and SetInstant have
  // to be called after it.
  m_bPlaced = 0;
  m_bDud = 0;
  m_uResetTime = time;
  m_uPhysicsFlags |= kFlatGround;
  m_bInstant = 0;
  m_uMovingSteps = 0;
  m_iState = kSettling;
}

void MineRound::TimerExpired(uint32_t time) {
  Round::TimerExpired(time);
  const bool bSim = IsSimulation();
  WeaponsService* pMan = WeaponsService::Running();
  if (m_iState == kSettling) {
    // A dropped mine stops counting as an activity and, in play, reports to its weapon here,
    // although it stays on the land. A placed mine skips both.
    if (!m_bPlaced) {
      RemoveFromActivityMan();
      if (!bSim && pMan && pMan->GetWeapon()) pMan->GetWeapon()->RoundDeactivated();
    }
    m_iState = kArmed;
  } else if (m_iState == kFuseBurning) {
    if (!bSim && m_pTickSound) m_pTickSound->Stop();
    if (m_bDud) {
      // UpdateMineState has no case for this state, so a fizzled dud no longer scans for creatures
      // and cannot be triggered again.
      m_iState = kDudFizzled;
      RemoveFromActivityMan();
      if (m_pDudEffect) {
        // Emitters left from an earlier use go first, before the effect is moved to the mine and
        // started anew.
        if (m_pDudEffect->GetFlags() & BaseParticleEffect::kFlagCreated) m_pDudEffect->DestroyEmitters(false, false);
        m_pDudEffect->SetPosition(GetPosition());
        if (!bSim) m_pDudEffect->CreateEmitters(true, false);
      }
      if (!bSim && m_pDudSound) m_pDudSound->Play(false);
      PlayFlash(false);
    } else {
      DetonateMine(true);
    }
  }
  // Cleared only if this mine holds the place, so another active round is not displaced.
  if (pMan && pMan->GetCurrentActiveRound() == this) pMan->SetCurrentActiveRound(nullptr);
}

void MineRound::DetonateMine(bool bPlaySound) {
  // The old picture is removed and the current side's set up before Explode runs.
  if (m_ExplosionMesh && m_ExplosionMesh->m_pMesh) m_ExplosionMesh->DestroyMesh();
  BattleRoundLooks::InitialiseSideExplosion(m_ExplosionMesh.Get());
  Explode();
  if (bPlaySound && !IsSimulation() && m_pDetonationSound) m_pDetonationSound->Play(false);
  if (m_RoundMesh) m_RoundMesh->StopAnim(false);
  DeactivateRound(kResultBattleEnded);
  // In kIdle the mine waits in UpdateMineState until its explosion picture has run out, then
  // suspends.
  m_iState = kIdle;
}

void MineRound::UpdateMineState(uint32_t time) {
  // A mine never shows the countdown digits.
  m_uRoundFlags &= ~kShowFuse;
  const bool bSim = IsSimulation();
  switch (m_iState) {
    case kArmed: {
      CollidableEntity* pTrigger = nullptr;
      if (CollisionsService* pColl = CollisionsService::Running()) {
        uint32_t count = 0;
        CollidableEntity** ppBodies = pColl->SphereCheck(GetPosition(), kTriggerRadius, this, count, 0);
        for (uint32_t i = 0; ppBodies && i < count && !pTrigger; ++i) {
          CollidableEntity* pBody = ppBodies[i];
          if (!pBody) continue;
          const uint32_t cls = pBody->GetCollisionClass();
          if (cls != CollisionMan::kClassPlob && cls != CollisionMan::kClassPhantomPlob) continue;
          // The computer's phantom stand-in walks over a mine unnoticed in
          // play; its own simulations must see the mine go off.
          const Plob* pPlob = PlobMan::FindPlob(pBody);
          if (pPlob && pPlob->IsPhantom() && !bSim) continue;
          pTrigger = pBody;
        }
      }
      if (pTrigger) {
        // With the instant mark set, a creature already in reach at the first armed scan makes the
        // mine vanish without an explosion.
        if (m_bInstant) {
          DeactivateRound(kResultBattleEnded);
          m_iState = kIdle;
          m_bInstant = 0;
          return;
        }
        // A dropped mine burns for 3000 ms. A placed one takes the scheme's seconds: 3 gives 3000
        // ms, and a random draw of 0.5 cuts that to 1500. Without a scheme the fuse is 0.
        uint32_t fuse = kDroppedFuse;
        if (m_bPlaced) {
          const SchemeData* pScheme = CommonGameData::c_pTheInstance ? CommonGameData::GetScheme() : nullptr;
          const float seconds = pScheme ? (float)pScheme->GetMineFuseTime() : 0.0f;
          float ms = seconds * 1000.0f;
          if (pScheme && pScheme->GetMineRandomFuseTime()) ms = XApp::SSRLogicalRandFloat() * ms;
          // Converting a negative float to an unsigned integer is undefined, so anything not above
          // zero becomes 0.
          fuse = ms > 0.0f ? (uint32_t)ms : 0u;
        }
        m_uFuseTime = time + fuse;
        if (!bSim) {
          AddToActivityMan();
          if (WeaponsService* pMan = WeaponsService::Running()) pMan->SetCurrentActiveRound(this);
          PlayFlash(true);
        }
        m_iState = kFuseBurning;
      }
      // The mark lasts for one armed scan; creatures arriving later light the fuse as usual.
      m_bInstant = 0;
      float water = 0.0f;
      // Also checked in the step that lit the fuse, in which case the mine explodes at once,
      // without the detonation sound.
      if (WaterMan::GetRunningLevel(water) && water > GetPosition().y) DetonateMine(false);
      break;
    }
    case kFuseBurning:
      if (!bSim && m_RoundMesh && m_RoundMesh->m_pMesh && m_RoundMesh->HasLooped() && m_pTickSound)
        m_pTickSound->Play(false);
      break;
    case kIdle:
      // Suspending earlier would cut off an explosion picture that is still showing.
      if (time >= m_uExplosionMeshEnd) Suspend();
      break;
    default:
      break;
  }
}

int32_t MineRound::LogicUpdate(uint32_t time) {
  Round::LogicUpdate(time);
  if (!IsInFlight()) {
    // Ended (drowned or fallen out of the world): nothing moves any more,
    // and the mine idles until it suspends itself.
    DropMovingActivity();
    m_iState = kIdle;
    UpdateMineState(time);
    return 16;
  }
  UpdateMineState(time);
  // UpdateMineState may have ended the mine. Leaving here keeps the code below from registering a
  // new activity for it.
  if (!IsInFlight()) {
    DropMovingActivity();
    return 16;
  }
  if (IsAtRest()) {
    // Any step at rest restarts the count, so only uninterrupted motion reaches the limit.
    m_uMovingSteps = 0;
    DropMovingActivity();
  } else {
    ++m_uMovingSteps;
    // The -1 test keeps a mine that moves for many steps from registering more than once.
    if (m_iMovingActivity == -1 && ActivityMan::c_pTheInstance)
      m_iMovingActivity =
          ActivityMan::c_pTheInstance->Register("Weapon round moving:MineRound::LogicUpdate", 3, &m_Trackable);
  }
  if (!IsSimulation()) {
    if (MineMoveSq(*this) > kStillMineMoveSq) {
      UpdateRoundOrientation();
    } else {
      // A lying mine's z angle creeps to zero, and the clamp stops it from swinging past: 0.2 goes
      // to about 0.125, 0.049 and then 0.
      XVector3 o = GetOrientation();
      if (o.z > 0.0f)
        o.z = std::max(0.0f, o.z - kUprightRate);
      else if (o.z < 0.0f)
        o.z = std::min(0.0f, o.z + kUprightRate);
      SetOrientation(o, true, true);
    }
  }
  // The flag set by the reset lasts until the mine first comes to rest; later movement does not
  // bring it back.
  if (IsAtRest()) m_uPhysicsFlags &= ~kFlatGround;
  // The 901st moving step in a row is the first to pass the limit.
  if (m_uMovingSteps > kMaxMovingSteps) {
    DetonateMine(false);
    DropMovingActivity();
  }
  return 16;
}

bool MineRound::RunSimulation(uint32_t time) {
  LogicUpdate(time);
  // An armed mine with no creature near would wait without end, so resting closes the simulated
  // flight. If this step lit the fuse, the state is already kFuseBurning and the run goes on to
  // the explosion.
  if (IsInFlight() && IsAtRest() && m_iState == kArmed) DeactivateRound(kResultBattleEnded);
  return (m_uRoundFlags & kSimulationEnded) != 0;
}

void MineRound::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                               const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) {
  Round::CollisionEvent(pOther, velocityBefore, normal, pSurfaceType);
  if (IsSimulation() || !m_pImpactSound) return;
  // The limit squared is 0.0625: a step of 0.3 (0.09) is heard, one of 0.2 (0.04) is not.
  if (MineMoveSq(*this) > kImpactMove * kImpactMove) m_pImpactSound->Play(false);
}

// ---- Snapshot -----------------------------------------------------------------------

uint32_t MineRound::GetDataSize() { return kRecordSize + Round::GetDataSize(); }

void MineRound::CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) { Round::CompareSnaps(pFirst, pSecond); }
void MineRound::CustomSnapshot() {}
void MineRound::CustomRestore() {}

uint32_t MineRound::SnapshotTo(SnapshotWriter& out) {
  // RestoreFrom reads the same fields in the same order, so both must change together with
  // kRecordSize. The six groups of four bytes make its 24; the reserved bytes are carried along
  // unchanged.
  uint32_t n = out.PutS32(m_iState);
  n += out.PutU8(m_bPlaced) + out.PutU8(m_bDud) + out.PutU8(m_Reserved[0]) + out.PutU8(m_Reserved[1]);
  n += out.PutU32(m_uResetTime);
  n += out.PutS32(m_iMovingActivity);
  n += out.PutU8(m_bInstant) + out.PutU8(m_Reserved2[0]) + out.PutU8(m_Reserved2[1]) + out.PutU8(m_Reserved2[2]);
  n += out.PutU32(m_uMovingSteps);
  return n + Round::SnapshotTo(out);
}

uint32_t MineRound::RestoreFrom(SnapshotReader& in) {
  // Everything is read into locals first, so a refused block leaves the mine's own fields as they
  // were.
  int32_t state = 0, activity = -1;
  uint8_t placed = 0, dud = 0, instant = 0;
  uint8_t reserved[2] = {0, 0};
  uint8_t reserved2[3] = {0, 0, 0};
  uint32_t resetTime = 0, steps = 0;
  uint32_t n = in.GetS32(state);
  n += in.GetU8(placed) + in.GetU8(dud) + in.GetU8(reserved[0]) + in.GetU8(reserved[1]);
  n += in.GetU32(resetTime);
  n += in.GetS32(activity);
  n += in.GetU8(instant) + in.GetU8(reserved2[0]) + in.GetU8(reserved2[1]) + in.GetU8(reserved2[2]);
  n += in.GetU32(steps);
  // Skipped once the reader has failed, since the locals may then not hold real values.
  if (!in.IsFailed() &&
      (state < kIdle || state > kLastState || placed > 1 || dud > 1 || instant > 1 || activity < -1)) {
    g_PlobsVAZ_LogContext.Error().PrintF("MineRound: snapshot refused (state %d, flags %u %u %u, activity %d)\n",
                                         (int)state, (unsigned)placed, (unsigned)dud, (unsigned)instant, (int)activity);
    in.Fail();
  }
  // Round's block is read before the fields below are stored, so a failure in it also leaves them
  // untouched.
  n += Round::RestoreFrom(in);
  // A reader that is not applying still goes through the reading and the checks, but changes none
  // of the fields below.
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_iState = state;
  m_bPlaced = placed;
  m_bDud = dud;
  m_Reserved[0] = reserved[0];
  m_Reserved[1] = reserved[1];
  m_uResetTime = resetTime;
  m_iMovingActivity = activity;
  m_bInstant = instant;
  m_Reserved2[0] = reserved2[0];
  m_Reserved2[1] = reserved2[1];
  m_Reserved2[2] = reserved2[2];
  m_uMovingSteps = steps;
  return n;
}
