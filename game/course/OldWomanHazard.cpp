/*
 * Runs a walking character that waits for the golf ball and swats it, as a state machine stepped
 * by LogicUpdate. Idle and walking lead to a wind-up once a strike is left and the ball is in
 * range; the wind-up closes in on the ball, and the strike returns to idle when its clip ends. A
 * fast ball reported to CollisionEvent cuts in with a stun, which also leads to the wind-up.
 * TurnStarted grants the strike that SetStrikeRuvaRound spends. Initialize must run first, since
 * it resolves the clips, effects and sounds that the states use.
 */
#include "course/OldWomanHazard.h"

#include <cmath>

#include "XApp/SSRandom.h"
#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "Xrm/XMeshInstance.h"
#include "base/PlobsVAZUnit.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "golf/Round.h"
#include "online/api/INetwork.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(OldWomanHazard, XEntityClass, Hazard, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x0B155B01, 0xCFE0,
                      0x4F4F, 0x92FA, 0x0CF20384C416);
ZYM_INTERFACE_MAP(OldWomanHazard, ZYM_INTERFACE(IXSerializable));

namespace {

float OldWomanLength(const XVector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

OldWomanHazard::OldWomanHazard() {
  m_bTracksPathDots = true;
  // -1 marks a clip that is not resolved yet; PlayClip ignores negative ids, so playing one before
  // Initialize does nothing.
  m_iWalkAnim = m_iWindUpAnim = m_iHitAnim = m_iRecoilAnim = m_iIdleAnim = -1;
  m_pHitEffect = nullptr;
  m_pThwackMesh = nullptr;
  m_pImpactSound = nullptr;
  m_pScreamSound = nullptr;
  m_pSwingSound = nullptr;
}

OldWomanHazard::~OldWomanHazard() {
  m_pSwingSound = nullptr;
  m_pScreamSound = nullptr;
  m_pImpactSound = nullptr;
  m_pThwackMesh = nullptr;
  m_pHitEffect = nullptr;
}

void OldWomanHazard::Initialize() {
  Hazard::Initialize();
  if (BaseMesh* pMesh = m_pMesh.Get()) {
    pMesh->InitialiseMesh("OldLady");
    pMesh->CreateMesh(BaseMesh::kOwnScene);
    m_iWalkAnim = pMesh->GetAnimID("Walk");
    m_iWindUpAnim = pMesh->GetAnimID("WindUp");
    m_iHitAnim = pMesh->GetAnimID("Hit");
    m_iRecoilAnim = pMesh->GetAnimID("Recoil");
    m_iIdleAnim = pMesh->GetAnimID("Idle1");
  }
  if (m_pEffect) m_pEffect->InitialiseEffect("Explosion");

  TaskMan* pTasks = TaskMan::c_pTheInstance;
  ZymPtr<IUnknown> pEffectObject = ZymInternalCreateInstance(CLSID_BaseParticleEffect);
  m_pHitEffect = ZymPtr<BaseParticleEffect>(
      pEffectObject ? ZymFromPrimaryInterface<BaseParticleEffect>(pEffectObject.Get()) : nullptr);
  // Creation can yield null, so the effect is set up only when it exists, and
  // SetStunnedByRuvaRound checks it again before use.
  if (m_pHitEffect) {
    m_pHitEffect->Initialize();
    if (pTasks) pTasks->AddChild(this, m_pHitEffect.Get());
    m_pHitEffect->InitialiseEffect("OldLady_Hit");
  }
  ZymPtr<IUnknown> pMeshObject = ZymInternalCreateInstance(CLSID_BaseMesh);
  m_pThwackMesh = ZymPtr<BaseMesh>(pMeshObject ? ZymFromPrimaryInterface<BaseMesh>(pMeshObject.Get()) : nullptr);
  if (m_pThwackMesh) {
    m_pThwackMesh->Initialize();
    if (pTasks) pTasks->AddChild(this, m_pThwackMesh.Get());
    m_pThwackMesh->InitialiseMesh("Thwack");
    m_pThwackMesh->CreateMesh(BaseMesh::kOwnScene);
    // The picture stays hidden until a strike places it and shows it.
    if (m_pThwackMesh->m_pMesh) m_pThwackMesh->m_pMesh->SetVisibility(false);
  }
  m_pImpactSound = BaseSound::Create(kSoundImpact, SoundMan::kBank_RuvaGame, false, this);
  m_pScreamSound = BaseSound::Create(kSoundScream, SoundMan::kBank_Game, false, this);
  m_pSwingSound = BaseSound::Create(kSoundSwing, SoundMan::kBank_RuvaGame, false, this);
  for (BaseSound* pSound : {m_pImpactSound.Get(), m_pScreamSound.Get(), m_pSwingSound.Get()})
    if (pSound) pSound->m_uTrackedObject = m_Trackable.GetID();

  // With the offset 9.75 and the half-height 8.75 the box spans 1.0 to 18.5 above her feet; its
  // top equals kGroundHeight, the height given to PlaceOnGround.
  CollisionVolume volume;
  volume.m_vOffset = XVector3{0.0f, kBoxOffsetY, 0.0f};
  volume.m_fHalfWidth = kHalfWidth;
  volume.m_fHalfHeight = kHalfHeight;
  volume.m_uClass = kCollisionClass;
  TakeCollisionVolume(volume, kMaskOff, kMaskOn);
  m_uPhysicsFlags |= kSubclassOwn;
  // Gravity and wind are off because LogicUpdate moves her along x itself and puts her on the
  // ground each step.
  m_fGravityFactor = 0.0f;
  m_fWindFactor = 0.0f;
  m_fRestitution = kRestitution;

  m_uCurrentTime = 0;
  m_uHitReArmTime = 0;
  m_bRecentlyHit = 0;
  m_iState = kIdle;
  m_iStrikesLeft = 0;
  m_fScale = kScale;
  SetFacingDirection(kFacingLeft);
  StopClip();
  // Equal to the current time, so no rest is pending and she may walk or wind up from her first
  // step.
  m_uNextActionTime = m_uCurrentTime;
}

// ---- Clips and camera ---------------------------------------------------------

void OldWomanHazard::PlayClip(int32_t clip, float speed, bool bLoop) {
  if (m_pMesh && clip >= 0) m_pMesh->PlayAnim((uint32_t)clip, speed, bLoop, false, 0.0f, false);
}

void OldWomanHazard::StopClip() {
  if (m_pMesh) m_pMesh->StopAnim(false);
}

// Without a mesh this reports idle, so a state that waits for its clip to end moves on instead of
// hanging.
bool OldWomanHazard::MeshIdle() const { return !m_pMesh || m_pMesh->GetCurrentAnim() == BaseMesh::kNoAnim; }

void OldWomanHazard::ZoomCamera(uint32_t level) {
  if (RuvaCamera* pCamera = CameraMan::GetTheCamera()) pCamera->SetZoomLevelIndex(level);
}

// Entered from idle or walking only. It takes the activity handle and sets zoom level 0; EndAction
// undoes both, so every way out of a wind-up or strike has to pass through EndAction.
void OldWomanHazard::StartWindUp() {
  PlayClip(m_iWindUpAnim, 1.0f, true);
  m_iState = kWindingUp;
  ObtainActivityHandle();
  ZoomCamera(0);
}

// Counts the rest from m_uCurrentTime, which LogicUpdate sets before it runs the states. A strike
// ending at 20000 with a rest of 1000 allows the next walk or wind-up from 21000; a rest of 0
// allows it at once.
void OldWomanHazard::EndAction(uint32_t restTime) {
  StopClip();
  m_uNextActionTime = m_uCurrentTime + restTime;
  m_iState = kIdle;
  RemoveActivityHandle();
  ZoomCamera(1);
}

// ---- Steps ------------------------------------------------------------------

int32_t OldWomanHazard::LogicUpdate(uint32_t time) {
  Hazard::LogicUpdate(time);
  ProcessDebugSprites();
  m_uCurrentTime = time;
  // The latch set by CollisionEvent is cleared here, before the states run.
  if (m_bRecentlyHit && time >= m_uHitReArmTime) m_bRecentlyHit = 0;

  switch (m_iState) {
    case kIdle:
      if (MeshIdle()) {
        // A choice is made only when no clip is playing. An odd draw, or a rest still running,
        // plays the idle clip once more; an even draw after the rest starts a walk to a random x.
        const bool bOdd = (XApp::SSRLogicalRand() & 1) != 0;
        if (bOdd || time < m_uNextActionTime) {
          PlayClip(m_iIdleAnim, 1.0f, false);
        } else {
          SetRandomTargetX();
          PlayClip(m_iWalkAnim, 0.6f, true);
          m_iState = kWalking;
        }
      }
      // Tested apart from the clip, so a ball in range interrupts a running idle clip, and even a
      // walk chosen just above in the same step.
      if (time >= m_uNextActionTime && m_iStrikesLeft > 0 && IsRuvaRoundInRange(nullptr, true)) StartWindUp();
      break;
    case kWalking:
      if (m_iStrikesLeft > 0 && IsRuvaRoundInRange(nullptr, true)) {
        StartWindUp();
      } else if (MoveToTargetX(kWalkStep)) {
        StopClip();
        m_uNextActionTime = time;
        m_iState = kIdle;
      }
      break;
    case kStunned:
      // Sets the wind-up directly instead of calling StartWindUp, because CollisionEvent already
      // took the activity handle and zoomed. If no strike is left or the ball is gone, the next
      // step's wind-up ends in EndAction, which releases both.
      if (time >= m_uNextActionTime) {
        PlayClip(m_iWindUpAnim, 1.0f, true);
        m_iState = kWindingUp;
      }
      break;
    case kWindingUp: {
      Round* pBall = nullptr;
      // The conditions are checked again each step, as the ball may leave the range during the
      // wind-up. No rest follows, so she can react again on the next step.
      if (m_iStrikesLeft <= 0 || !IsRuvaRoundInRange(&pBall, true) || !pBall) {
        EndAction(0);
        break;
      }
      const XVector3& ball = pBall->GetPosition();
      const XVector3& at = GetPosition();
      SetTargetX(ball.x);
      // In reach she turns to the ball before any strike, because StrikeDirection depends on the
      // facing. A ball 10 to the right and 4 up is struck at once. At 12 up it is struck only when
      // slower than 0.5; otherwise she stays wound up and tests again next step.
      if (std::fabs(ball.x - at.x) <= kStrikeReachX) {
        SetFacingDirection(ball.x > at.x ? kFacingRight : kFacingLeft);
        if (std::fabs(ball.y - at.y) > kStrikeReachY) {
          XTextStream& log = g_PlobsVAZ_LogContext.Message();
          log.PrintF("\n**** Old woman - Not striking round as its too high/low ****");
          if (OldWomanLength(pBall->GetVelocity()) < kStuckSpeed) {
            log.PrintF("\n**** Old woman - Force strike as round appears to have stopped and is therefore stuck ****");
            SetStrikeRuvaRound(pBall);
          }
        } else {
          SetStrikeRuvaRound(pBall);
        }
      } else {
        // Out of reach she walks on: a resting ball 20 away takes 40 steps, as the 5 units beyond
        // her reach are covered at 0.128 a step.
        MoveToTargetX(kWalkStep);
      }
      break;
    }
    case kStriking:
      if (MeshIdle()) {
        EndAction(kRestTime);
        // Turns the box back on, which SetStrikeRuvaRound turned off.
        SetOwnVolumeActive(true);
      }
      break;
    default:
      break;
  }
  // Runs after every state, so velocity left by a collision never carries her along; her walking
  // comes from MoveToTargetX.
  SetVelocity(XVector3{0.0f, 0.0f, 0.0f}, false);
  PlaceOnGround(kGroundHalfWidth, kGroundHeight);
  return 16;
}

// ---- Hits and strikes -------------------------------------------------------------

void OldWomanHazard::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                                    const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) {
  Hazard::CollisionEvent(pOther, velocityBefore, normal, pSurfaceType);
  if (!pOther) return;
  // Simulated rounds are dropped before the latch is touched, so a predicted shot can neither stun
  // her nor block a real hit.
  if (pOther->GetClass()->IsA(&Round::c_class) && static_cast<Round*>(pOther)->IsSimulation()) return;
  const uint32_t otherClass = pOther->GetCollisionClass();
  if (otherClass != kRoundClass && otherClass != kMineRoundClass) return;
  if (m_bRecentlyHit) return;
  // Slow hits set the latch too. A touch at speed 3 at time 10000 makes her ignore even a fast
  // ball until a step at 10500 or later clears it.
  m_bRecentlyHit = 1;
  m_uHitReArmTime = m_uCurrentTime + kHitReArm;
  const float speed = OldWomanLength(pOther->GetVelocity());
  g_PlobsVAZ_LogContext.Message().PrintF("\n\nRound speed on collision with old woman: %.2f\n\n", (double)speed);
  if (speed >= kStunSpeed) {
    SetStunnedByRuvaRound();
    ObtainActivityHandle();
    ZoomCamera(0);
  }
}

void OldWomanHazard::SetStunnedByRuvaRound() {
  PlayClip(m_iRecoilAnim, 1.0f, false);
  if (m_pImpactSound) m_pImpactSound->Play(true);
  if (m_pScreamSound) m_pScreamSound->Play(true);
  if (BaseParticleEffect* pEffect = m_pHitEffect.Get()) {
    // Emitters still running from an earlier hit are removed first, so the burst starts afresh at
    // her present position.
    if (pEffect->AnyEmittersActive()) pEffect->DestroyEmitters(true, true);
    pEffect->SetPosition(GetPosition());
    pEffect->CreateEmitters(true, false);
  }
  m_uNextActionTime = m_uCurrentTime + kStunTime;
  m_iState = kStunned;
}

// Only x is mirrored, so the upward part of the swat is the same on both sides: a direction of (3,
// 4, 0) gives (0.6, 0.8, 0) facing right and (-0.6, 0.8, 0) facing left. The fallback for a
// near-zero direction also keeps the division by the length valid.
XVector3 OldWomanHazard::StrikeDirection() const {
  XVector3 d = m_vDirection;
  if (d.x * d.x + d.y * d.y + d.z * d.z <= 1e-10f) d = XVector3{1.0f, 0.0f, 0.0f};
  if (m_eFacing == kFacingLeft) d.x = -d.x;
  const float len = OldWomanLength(d);
  return XVector3{d.x / len, d.y / len, d.z / len};
}

void OldWomanHazard::SetStrikeRuvaRound(Round* pRound) {
  // LogicUpdate calls this only with a strike left, so the count stays 0 or 1, the values
  // RestoreFrom accepts.
  --m_iStrikesLeft;
  PlayClip(m_iHitAnim, 1.0f, false);
  const XVector3 d = StrikeDirection();
  if (pRound) {
    // The old velocity is cleared first, so the swat depends only on direction and strength, not
    // on how the ball arrived.
    pRound->SetVelocity(0.0f, 0.0f, false);
    pRound->ApplyImpulse(XVector3{d.x * m_fStrength, d.y * m_fStrength, d.z * m_fStrength});
    pRound->CreateMovementActivity();
  }
  // With the box on, the departing ball could touch her and count as a hit that stuns her.
  SetOwnVolumeActive(false);
  if (m_pSwingSound) m_pSwingSound->Play(true);
  SoundMan::PlaySound(SoundMan::kBank_RuvaGame, kSoundVox + XApp::SSRLogicalRandUInt(3));
  if (m_pThwackMesh && m_pThwackMesh->m_pMesh) {
    XMeshInstance* pThwack = m_pThwackMesh->m_pMesh.Get();
    const XVector3& at = GetPosition();
    pThwack->SetPosition(XVector3{at.x, at.y + kThwackHeight, at.z}, true);
    pThwack->SetOrientation(XVector3{0.0f, 0.0f, m_eFacing == kFacingRight ? 0.0f : kThwackTurn}, true);
    pThwack->SetScale(XVector3{kThwackScale, kThwackScale, kThwackScale}, true);
    pThwack->SetVisibility(true);
    const int32_t clip = m_pThwackMesh->GetAnimID("Go");
    if (clip >= 0) m_pThwackMesh->PlayAnim((uint32_t)clip, 1.0f, false, false, 0.0f, false);
  }
  m_iState = kStriking;
  g_Network->AwardAchievement(kAchOctogenarian);
}

// ---- Hooks ------------------------------------------------------------------------

bool OldWomanHazard::IsRoundSafeHere(XVector3 point, bool bWalkTest) {
  if (bWalkTest) return true;
  const float dx = point.x - m_vHome.x, dy = point.y - m_vHome.y, dz = point.z - m_vHome.z;
  // Measured from her home, not from where she stands; a point exactly at the total range is
  // unsafe.
  return std::sqrt(dx * dx + dy * dy + dz * dz) > m_fTotalRange;
}

// Assigned rather than added, so an unused strike does not carry over.
void OldWomanHazard::TurnStarted() { m_iStrikesLeft = 1; }

// ---- Snapshots ------------------------------------------------------------------

uint32_t OldWomanHazard::SnapshotTo(SnapshotWriter& out) {
  // The order and the three zero bytes must match RestoreFrom; together they make the 24 bytes of
  // kOwnDataSize.
  uint32_t n = out.PutU32(m_uNextActionTime);
  n += out.PutU32(m_uCurrentTime);
  n += out.PutU32(m_uHitReArmTime);
  n += out.PutU8(m_bRecentlyHit);
  n += out.PutU8(0);
  n += out.PutU8(0);
  n += out.PutU8(0);
  n += out.PutS32(m_iState);
  n += out.PutS32(m_iStrikesLeft);
  return n + Hazard::SnapshotTo(out);
}

uint32_t OldWomanHazard::RestoreFrom(SnapshotReader& in) {
  uint32_t next = 0, now = 0, reArm = 0;
  uint8_t recent = 0, pad[3] = {0, 0, 0};
  int32_t state = 0, strikes = 0;
  uint32_t n = in.GetU32(next);
  n += in.GetU32(now);
  n += in.GetU32(reArm);
  n += in.GetU8(recent);
  n += in.GetU8(pad[0]);
  n += in.GetU8(pad[1]);
  n += in.GetU8(pad[2]);
  n += in.GetS32(state);
  n += in.GetS32(strikes);
  // The values are read into locals and checked before any field changes, so a refused record
  // leaves her own fields as they were. The states are single bits, so a mix such as 3 is refused.
  if (!in.IsFailed()) {
    const bool bState =
        state == kIdle || state == kWalking || state == kStunned || state == kWindingUp || state == kStriking;
    if (!bState || recent > 1 || (pad[0] | pad[1] | pad[2]) != 0 || strikes < 0 || strikes > 1) {
      g_PlobsVAZ_LogContext.Error().PrintF(
          "OldWomanHazard: snapshot refused (state %d, recently hit %u, strikes left %d)\n", (int)state,
          (unsigned)recent, (int)strikes);
      in.Fail();
    }
  }
  // A reader that is not applying still has the record read and checked, but nothing is stored.
  if (in.IsApplying() && !in.IsFailed()) {
    m_uNextActionTime = next;
    m_uCurrentTime = now;
    m_uHitReArmTime = reArm;
    m_bRecentlyHit = recent;
    m_iState = state;
    m_iStrikesLeft = strikes;
  }
  return n + Hazard::RestoreFrom(in);
}

void OldWomanHazard::PostRestoreSnapshot() {
  Hazard::PostRestoreSnapshot();
  if (BaseMesh* pMesh = m_pMesh.Get()) pMesh->PostRestoreSnapshot();
  if (BaseMesh* pThwack = m_pThwackMesh.Get()) {
    pThwack->PostRestoreSnapshot();
    if (pThwack->m_pMesh) pThwack->m_pMesh->SetVisibility(false);
  }
}
