/*
 * Moves a mole between a list of surface points and steals a golf ball that touches it.
 * LogicUpdate picks a handler by m_iState, and m_iStep counts the stages within that state; the
 * usual round is underground, surfacing, up, submerging. Waits end either at the shared deadline
 * m_uStepTime or when the current clip has finished. A collision while the mole is up leads
 * through SetStealRound into the stealing state, which carries the ball to m_vHome, throws it out
 * and rejoins the round at submerging. Whoever changes the state must also reset the step and
 * leave the deadline the next handler expects.
 */
#include "course/MoleTransporterHazard.h"

#include <cmath>

#include "XApp/SSRandom.h"
#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "golf/Round.h"
#include "golf/WeaponsService.h"
#include "online/api/INetwork.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(MoleTransporterHazard, XEntityClass, Hazard, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xB05C5F73,
                      0x2F46, 0x4367, 0x88F5, 0x67961B71C7CF);
ZYM_INTERFACE_MAP(MoleTransporterHazard, ZYM_INTERFACE(IXSerializable));

namespace {

// Creates an effect as a child task of the owner, initialised before it is given its name. Returns
// null if the object can't be created, which Burrow accepts.
ZymPtr<BaseParticleEffect> MakeMoleEffect(TaskObject* pOwner, const char* pName) {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseParticleEffect);
  ZymPtr<BaseParticleEffect> pEffect(pObject ? ZymFromPrimaryInterface<BaseParticleEffect>(pObject.Get()) : nullptr);
  if (!pEffect) return pEffect;
  pEffect->Initialize();
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(pOwner, pEffect.Get());
  pEffect->InitialiseEffect(pName);
  return pEffect;
}

// Squared, so callers compare it with a squared limit and need no root.
float MoleDistanceSq(const XVector3& a, const XVector3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

}  // namespace

MoleTransporterHazard::MoleTransporterHazard() {
  m_bTracksPathDots = true;
  // -1 stands for a missing clip; PlayClip ignores negative ids, so a mole without a mesh still
  // runs its states.
  m_iIdleAnim = m_iAppearAnim = m_iDisappearAnim = m_iStealAnim = -1;
  m_pBurrowEffect = nullptr;
  m_pHideEffect = nullptr;
  m_pStealSound = nullptr;
  m_pDigSound = nullptr;
  m_pDisappearSound = nullptr;
  m_pStolenRound = nullptr;
}

MoleTransporterHazard::~MoleTransporterHazard() {
  m_pStolenRound = nullptr;
  m_pDisappearSound = nullptr;
  m_pDigSound = nullptr;
  m_pStealSound = nullptr;
  m_pHideEffect = nullptr;
  m_pBurrowEffect = nullptr;
}

void MoleTransporterHazard::Initialize() {
  Hazard::Initialize();
  if (BaseMesh* pMesh = m_pMesh.Get()) {
    pMesh->InitialiseMesh("Mole");
    pMesh->CreateMesh(kMeshScene);
    m_iIdleAnim = pMesh->GetAnimID("Idle");
    m_iAppearAnim = pMesh->GetAnimID("Appear");
    m_iDisappearAnim = pMesh->GetAnimID("Disappear");
    m_iStealAnim = pMesh->GetAnimID("Steal");
  }
  if (m_pEffect) m_pEffect->InitialiseEffect("Explosion");
  m_pBurrowEffect = MakeMoleEffect(this, "MoleBurrow");
  m_pHideEffect = MakeMoleEffect(this, "MoleHide");
  m_pStealSound = BaseSound::Create(kSoundSteal, SoundMan::kBank_RuvaGame, false, this);
  m_pDigSound = BaseSound::Create(kSoundDig, SoundMan::kBank_RuvaGame, false, this);
  m_pDisappearSound = BaseSound::Create(kSoundDisappear, SoundMan::kBank_RuvaGame, false, this);
  // Ties the three sounds to the mole's trackable id; a sound that could not be created is
  // skipped.
  for (BaseSound* pSound : {m_pStealSound.Get(), m_pDigSound.Get(), m_pDisappearSound.Get()})
    if (pSound) pSound->m_uTrackedObject = m_Trackable.GetID();

  CollisionVolume volume;
  volume.m_vOffset = XVector3{0.0f, kBoxOffsetY, 0.0f};
  volume.m_fHalfWidth = kHalfWidth;
  volume.m_fHalfHeight = kHalfHeight;
  volume.m_uClass = kCollisionClass;
  TakeCollisionVolume(volume, kMaskOff, kMaskOn);
  m_fWindFactor = 0.0f;
  m_fGravityFactor = 0.0f;
  m_fRestitution = kRestitution;

  m_iState = kUnderground;
  // Step 1 makes the first underground update start the full wait.
  m_iStep = 1;
  m_uCurrentTime = 0;
  m_uStepTime = 0;
  m_iRandomOrder = 0;
  // The point list and its order are cleared here, so AddSurfaceLocation and any change of
  // m_iRandomOrder must come after Initialize.
  m_iSurfacePointCount = 0;
  m_iNextSurfacePoint = 0;
  for (XVector3& p : m_SurfacePoints) p = XVector3{0.0f, 0.0f, 0.0f};
  m_pStolenRound = nullptr;
  m_fScale = kScale;
  SetFacingDirection(kFacingLeft);
  RemoveActivityHandle();
  // Comes after the volume is taken and the clip ids are looked up, since these two calls work on
  // them.
  SetSolid(false);
  HoldAppearPose();
}

// ---- Points -------------------------------------------------------------------

bool MoleTransporterHazard::AddSurfaceLocation(float x, float y) {
  // The sign is tested before the cast, as a negative count would otherwise index before the
  // array.
  if (m_iSurfacePointCount < 0 || (uint32_t)m_iSurfacePointCount >= kMaxSurfacePoints) return false;
  // Points lie on the z = 0 plane, which RestoreFrom insists on.
  m_SurfacePoints[m_iSurfacePointCount++] = XVector3{x, y, 0.0f};
  return true;
}

// Picks the next point and reports whether the mole may come up there. False means no usable list,
// an unknown order, or a current plob too near; in the last case the position has been written all
// the same.
bool MoleTransporterHazard::GetNextSurfaceLocation(XVector3& position) {
  const int32_t count = m_iSurfacePointCount;
  if (count <= 0 || count > (int32_t)kMaxSurfacePoints || (m_iRandomOrder != 0 && m_iRandomOrder != 1)) return false;
  if (m_iRandomOrder == 1) {
    // Uses the logical random stream, so each attempt in random order takes a draw, including
    // attempts then refused for nearness.
    position = m_SurfacePoints[XApp::SSRLogicalRand() % (uint32_t)count];
  } else {
    const int32_t next = m_iNextSurfacePoint >= 0 && m_iNextSurfacePoint < count ? m_iNextSurfacePoint : 0;
    position = m_SurfacePoints[next];
    // The index moves on even if the point is refused below, so the next attempt tries another
    // one. With three points, index 2 is followed by (2 + 1) % 3 = 0.
    m_iNextSurfacePoint = (next + 1) % count;
  }
  const Plob* pPlob = PlobMan::GetRunningCurrentPlob();
  // With no current plob any point will do; otherwise it must be strictly farther away than
  // kKeepAway.
  return !pPlob || MoleDistanceSq(position, pPlob->GetPosition()) > kKeepAway * kKeepAway;
}

// A walk test always passes. Otherwise the point must be farther than kKeepAway from every listed
// surface point and from the home, where stolen balls come out.
bool MoleTransporterHazard::IsRoundSafeHere(XVector3 point, bool bWalkTest) {
  if (bWalkTest) return true;
  const float reach = kKeepAway * kKeepAway;
  // Capped so the loop can't leave the array; a negative count simply skips the loop.
  const int32_t count = m_iSurfacePointCount < (int32_t)kMaxSurfacePoints ? m_iSurfacePointCount : kMaxSurfacePoints;
  for (int32_t i = 0; i < count; ++i)
    if (MoleDistanceSq(point, m_SurfacePoints[i]) <= reach) return false;
  return MoleDistanceSq(point, m_vHome) > reach;
}

// ---- Clips ------------------------------------------------------------------------

void MoleTransporterHazard::PlayClip(int32_t clip, float speed, bool bLoop) {
  if (m_pMesh && clip >= 0) m_pMesh->PlayAnim((uint32_t)clip, speed, bLoop, false, 0.0f, false);
}

// A missing mesh counts as ended, otherwise the states that wait for a clip would never move on.
bool MoleTransporterHazard::ClipEnded() const { return !m_pMesh || m_pMesh->GetCurrentAnim() == BaseMesh::kNoAnim; }

// Speed 0 holds the Appear clip still, the pose the mole waits in until UpdateSurfacing plays it.
void MoleTransporterHazard::HoldAppearPose() { PlayClip(m_iAppearAnim, 0.0f, false); }

// The volume and the physics flag are switched together; changing just one would leave them
// disagreeing.
void MoleTransporterHazard::SetSolid(bool bSolid) {
  SetOwnVolumeActive(bSolid);
  if (bSolid)
    m_uPhysicsFlags |= kSubclassOwn;
  else
    m_uPhysicsFlags &= ~kSubclassOwn;
}

// Restarts an effect at the mole's current position and plays a sound. The mole must therefore be
// moved before the call; either argument may be null.
void MoleTransporterHazard::Burrow(BaseParticleEffect* pEffect, BaseSound* pSound) {
  if (pEffect) {
    if (pEffect->AnyEmittersActive()) pEffect->DestroyEmitters(true, true);
    pEffect->SetPosition(GetPosition());
    pEffect->CreateEmitters(true, false);
  }
  if (pSound) pSound->Play(true);
}

// ---- Steps ------------------------------------------------------------------

int32_t MoleTransporterHazard::LogicUpdate(uint32_t time) {
  Hazard::LogicUpdate(time);
  ProcessDebugSprites();
  m_uCurrentTime = time;
  switch (m_iState) {
    case kUnderground:
      UpdateUnderground(time);
      break;
    case kSurfacing:
      UpdateSurfacing(time);
      break;
    case kUp:
      UpdateUp(time);
      break;
    case kSubmerging:
      UpdateSubmerging(time);
      break;
    case kStealing:
      UpdateStealRound(time);
      break;
    default:
      break;
  }
  return 16;
}

void MoleTransporterHazard::UpdateUnderground(uint32_t now) {
  if (m_iStep == 1) {
    // With now at 10000 and a timer of 4000, the mole looks for a point from 14000 on.
    m_uStepTime = now + m_uTimer;
    m_iStep = 2;
    return;
  }
  if (now < m_uStepTime) return;
  XVector3 at;
  // A refusal leaves step and deadline alone, so the search is repeated at each following update
  // until a point is accepted.
  if (!GetNextSurfaceLocation(at)) return;
  SetPosition(at, true);
  SetFacingDirection((XApp::SSRLogicalRand() & 1) != 0 ? kFacingRight : kFacingLeft);
  m_iState = kSurfacing;
  // UpdateSurfacing reads this deadline in its first step, so it has to be set here.
  m_uStepTime = now + kSurfaceDelay;
  m_iStep = 1;
}

void MoleTransporterHazard::UpdateSurfacing(uint32_t now) {
  if (m_iStep == 1) {
    if (now < m_uStepTime) return;
    PlayClip(m_iAppearAnim, 1.0f, false);
    Burrow(m_pBurrowEffect.Get(), m_pDigSound.Get());
    m_iStep = 2;
    return;
  }
  if (!ClipEnded()) return;
  // Solid only once the Appear clip has ended, so a ball can't hit the mole's volume while it is
  // still climbing out.
  SetSolid(true);
  PlayClip(m_iIdleAnim, 1.0f, true);
  m_iState = kUp;
  m_iStep = 1;
}

void MoleTransporterHazard::UpdateUp(uint32_t now) {
  if (m_iStep == 1) {
    m_uStepTime = now + kUpTime;
    m_iStep = 2;
    return;
  }
  if (now < m_uStepTime) return;
  // The volume goes before the Disappear clip starts, which ends the time in which a ball can be
  // stolen.
  SetSolid(false);
  m_iState = kSubmerging;
  // A deadline of now lets UpdateSubmerging begin at its next call without a pause.
  m_uStepTime = now;
  m_iStep = 1;
}

void MoleTransporterHazard::UpdateSubmerging(uint32_t now) {
  if (m_iStep == 1) {
    if (now < m_uStepTime) return;
    PlayClip(m_iDisappearAnim, 1.0f, false);
    Burrow(m_pHideEffect.Get(), m_pDisappearSound.Get());
    m_iStep = 2;
    return;
  }
  if (!ClipEnded()) return;
  // Gives back the handle SetStealRound obtained. The ordinary round passes here too, without
  // having taken one in this code.
  RemoveActivityHandle();
  SetSolid(false);
  HoldAppearPose();
  m_iState = kUnderground;
  m_iStep = 1;
}

XVector3 MoleTransporterHazard::ThrowDirection() const {
  XVector3 d = m_vDirection;
  // A squared length up to 1e-10, that is a length up to 0.00001, counts as no direction and
  // becomes +x, which also avoids dividing by zero.
  if (d.x * d.x + d.y * d.y + d.z * d.z <= 1e-10f) d = XVector3{1.0f, 0.0f, 0.0f};
  const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // A direction of (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0).
  return XVector3{d.x / len, d.y / len, d.z / len};
}

// Five steps: let the Steal clip end, move mole and ball home, start the mole's return, throw the
// ball, then rest before submerging.
void MoleTransporterHazard::UpdateStealRound(uint32_t now) {
  switch (m_iStep) {
    case 1:
      if (!ClipEnded()) return;
      m_uStepTime = now + kStealPause;
      m_iStep = 2;
      break;
    case 2: {
      if (now < m_uStepTime) return;
      SetPosition(m_vHome, true);
      // The hidden ball moves along with the mole; it may be null, and then the sequence runs
      // without it.
      if (Round* pRound = m_pStolenRound.Get()) pRound->SetPosition(m_vHome, true);
      const XVector3 d = ThrowDirection();
      // Faces the way the ball will really fly, so the strength's sign counts: 0.6 x -10 gives -6
      // and the mole faces left. A throw straight up also faces left.
      SetFacingDirection(d.x * m_fStrength > 1e-5f ? kFacingRight : kFacingLeft);
      m_uStepTime = now + kStealCarry;
      m_iStep = 3;
      break;
    }
    case 3:
      if (now < m_uStepTime) return;
      PlayClip(m_iAppearAnim, 1.0f, false);
      // The mole was moved in step 2, so the effect shows at the home.
      Burrow(m_pBurrowEffect.Get(), m_pDigSound.Get());
      m_uStepTime = now + kStealAppear;
      m_iStep = 4;
      break;
    case 4:
      if (now < m_uStepTime) return;
      // This step is repeated until the Appear clip ends. Clearing the pointer after the throw
      // makes sure the ball is thrown only once.
      if (Round* pRound = m_pStolenRound.Get()) {
        const XVector3 d = ThrowDirection();
        // Placed one unit above the home and given its velocity before Activate, so it is already
        // set up when it wakes.
        pRound->SetPosition(XVector3{m_vHome.x, m_vHome.y + 1.0f, m_vHome.z}, true);
        pRound->SetVelocity(XVector3{d.x * m_fStrength, d.y * m_fStrength, d.z * m_fStrength}, false);
        pRound->SetVisibility(true);
        pRound->Activate();
        m_pStolenRound = nullptr;
      }
      if (!ClipEnded()) return;
      PlayClip(m_iIdleAnim, 1.0f, true);
      m_uStepTime = now + kStealRest;
      m_iStep = 5;
      break;
    default:
      if (now < m_uStepTime) return;
      // The mole has not been solid since SetStealRound, so it can't take another ball while
      // resting at home.
      SetSolid(false);
      m_iState = kSubmerging;
      m_uStepTime = now;
      m_iStep = 1;
      break;
  }
}

// ---- Steals ---------------------------------------------------------------------

void MoleTransporterHazard::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore,
                                           const XVector3& normal,
                                           const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) {
  Hazard::CollisionEvent(pOther, velocityBefore, normal, pSurfaceType);
  // The class is checked before the cast below, because anything may collide with the mole.
  // Outside the up state a touch steals nothing.
  if (m_iState != kUp || !pOther || !pOther->GetClass()->IsA(&Round::c_class)) return;
  Round* pRound = static_cast<Round*>(pOther);
  const uint32_t roundClass = pRound->GetCollisionClass();
  // Simulated balls must not start a steal, as that would change the real mole.
  if (pRound->IsSimulation() || (roundClass != kRoundClass && roundClass != kMineRoundClass)) return;
  SetStealRound(pRound);
}

// Takes the ball out of play: hidden, trails stopped, suspended, and remembered until
// UpdateStealRound throws it. The activity handle obtained here is held until the mole has
// submerged again.
void MoleTransporterHazard::SetStealRound(Round* pRound) {
  ObtainActivityHandle();
  SetSolid(false);
  PlayClip(m_iStealAnim, 1.0f, false);
  Burrow(m_pBurrowEffect.Get(), m_pStealSound.Get());
  m_pStolenRound = ZymPtr<Round>(pRound);
  if (pRound) {
    pRound->SetVisibility(false);
    pRound->StopAllTrailEffects(0);
    pRound->Suspend();
  }
  // Leaving kUp also makes CollisionEvent ignore further balls.
  m_iState = kStealing;
  m_iStep = 1;
  g_Network->AwardAchievement(kAchGoingUnderground);
}

// ---- Snapshots ------------------------------------------------------------------

uint32_t MoleTransporterHazard::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutS32(m_iState);
  n += out.PutS32(m_iStep);
  n += out.PutU32(m_uCurrentTime);
  n += out.PutU32(m_uStepTime);
  n += out.PutS32(m_iRandomOrder);
  n += out.PutS32(m_iSurfacePointCount);
  n += out.PutS32(m_iNextSurfacePoint);
  // Every slot is written, used or not, so the record keeps a fixed size. The stolen ball is not
  // recorded; PostRestoreSnapshot finds it again.
  for (const XVector3& p : m_SurfacePoints) {
    n += out.PutFloat(p.x);
    n += out.PutFloat(p.y);
    n += out.PutFloat(p.z);
  }
  return n + Hazard::SnapshotTo(out);
}

uint32_t MoleTransporterHazard::RestoreFrom(SnapshotReader& in) {
  int32_t state = 0, step = 0, order = 0, count = 0, next = 0;
  uint32_t now = 0, stepTime = 0;
  XVector3 points[kMaxSurfacePoints] = {};
  uint32_t n = in.GetS32(state);
  n += in.GetS32(step);
  n += in.GetU32(now);
  n += in.GetU32(stepTime);
  n += in.GetS32(order);
  n += in.GetS32(count);
  n += in.GetS32(next);
  for (XVector3& p : points) {
    n += in.GetFloat(p.x);
    n += in.GetFloat(p.y);
    n += in.GetFloat(p.z);
  }
  if (!in.IsFailed()) {
    // Stealing has five steps, the other states two; a larger number would not belong to the
    // state.
    const int32_t lastStep = state == kStealing ? 5 : 2;
    const bool bState =
        state == kUnderground || state == kSurfacing || state == kUp || state == kSubmerging || state == kStealing;
    bool bPoints = true;
    for (const XVector3& p : points) bPoints = bPoints && std::isfinite(p.x) && std::isfinite(p.y) && p.z == 0.0f;
    const bool bCount = count >= 0 && count <= (int32_t)kMaxSurfacePoints;
    // With three points the index may be 0 to 2; with an empty list only 0 is accepted.
    const bool bNext = bCount && next >= 0 && (count == 0 ? next == 0 : next < count);
    if (!bState || step < 1 || step > lastStep || (order != 0 && order != 1) || !bCount || !bNext || !bPoints) {
      g_PlobsVAZ_LogContext.Error().PrintF(
          "MoleTransporterHazard: snapshot refused (state %d step %d, order %d, points %d next %d%s)\n", (int)state,
          (int)step, (int)order, (int)count, (int)next, bPoints ? "" : ", a point not finite or off the plane");
      in.Fail();
    }
  }
  if (in.IsApplying() && !in.IsFailed()) {
    m_iState = state;
    m_iStep = step;
    m_uCurrentTime = now;
    m_uStepTime = stepTime;
    m_iRandomOrder = order;
    m_iSurfacePointCount = count;
    m_iNextSurfacePoint = next;
    for (uint32_t i = 0; i < kMaxSurfacePoints; ++i) m_SurfacePoints[i] = points[i];
    // A ball held before the restore may not belong to the restored state, so it is dropped here.
    m_pStolenRound = nullptr;
  }
  return n + Hazard::RestoreFrom(in);
}

void MoleTransporterHazard::PostRestoreSnapshot() {
  Hazard::PostRestoreSnapshot();
  // Until the throw the ball lies suspended underground: the golf ball the
  // weapon manager keeps is the one the mole carries.
  m_pStolenRound = nullptr;
  // From step 5 on the ball has been thrown, so there is nothing to find.
  if (m_iState != kStealing || m_iStep > 4) return;
  WeaponsService* pWeapons = WeaponsService::Running();
  Round* pBall = pWeapons ? pWeapons->GetRuvaBallRound() : nullptr;
  // Step 4 covers both the time before the throw and the wait for the clip after it. The suspended
  // test tells them apart, so a ball already flying isn't thrown again.
  if (pBall && pBall->IsSuspended()) m_pStolenRound = ZymPtr<Round>(pBall);
}
