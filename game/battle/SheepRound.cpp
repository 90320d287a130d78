/*
 * Runs a sheep that walks and jumps over the land until it is detonated, drowns or, with kSuper
 * set, takes off in steered flight. ResetRound starts it walking with a jump pending; LogicUpdate
 * then applies steering, lets UpdateSheepState act for the current m_iState, and tests for water.
 * Walking and jumping find the ground by height checks, while a collision in flight or falling
 * detonates the sheep unless it met a crate. RunSimulation drives the same LogicUpdate, and this
 * class then starts no sounds, animations or trail.
 */
#include "battle/SheepRound.h"

#include <cmath>

#include "XApp/SSRandom.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XMeshInstance.h"
#include "backdrop/WaterMan.h"
#include "base/PlobsVAZUnit.h"
#include "battle/BattleRoundLooks.h"
#include "course/Crate.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "golf/Round.h"
#include "golf/SimulationData.h"
#include "golf/WeaponsService.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "sound/BaseSound.h"
#include "sound/RandomSound.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/TeamLogic.h"
#include "turns/TurnsService.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(SheepRound, XEntityClass, Round, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xD2C0D745, 0xC7C8,
                      0x4B1C, 0x99CB, 0x9240E43D6FA6);
ZYM_INTERFACE_MAP(SheepRound, ZYM_INTERFACE(IXSerializable));

// Written for a sheep facing right; Jump mirrors x for the other direction.
const XVector3 SheepRound::kSheepJumpImpulse = {30.0f, 80.0f, 0.0f};
// Radians: 0.12217305 is 7 degrees.
const float SheepRound::kCapeFlapAngles[3] = {-0.12217305f, 0.0f, 0.12217305f};
// The AI's smoothed turn per step. It is static, so sheep share it, and AIControlSuperSheep sets
// it to zero at each take-off it starts.
float SheepRound::s_fAIRate = 0.0f;

namespace {

float SheepLengthSq(const XVector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

float SheepDistanceSq(const XVector3& a, const XVector3& b) {
  const XVector3 d = {a.x - b.x, a.y - b.y, a.z - b.z};
  return SheepLengthSq(d);
}

constexpr uint32_t kSheepGameBank = SoundMan::kBank_Game;
constexpr uint32_t kBleats[3] = {57, 58, 59};
constexpr uint32_t kTakeOffSound = 23;
constexpr uint32_t kFlightLoopSound = 24;
constexpr uint32_t kWalkSound = 72;
// Stands for a clip or node that was not found: -1 seen as an unsigned number.
constexpr uint32_t kSheepNone = 0xFFFFFFFFu;
// The effect flag of an effect whose emitters exist.
constexpr uint32_t kSheepEffectEmitting = 2;
// Land whose normal rises above this (slopes up to 70 degrees) is stood on.
constexpr float kStandableNormalY = 0.342f;
// SnapOntoLand probes at whole units along the path, so this is also its reach in units.
constexpr uint32_t kMaxSnapSteps = 51;

// Brings an angle into -pi to pi: 3.2 becomes about -3.083. RestoreFrom refuses headings outside
// that range. The loops need a finite angle.
float SheepWrap(float a) {
  while (a > SheepRound::kPi) a -= SheepRound::kTwoPi;
  while (a < -SheepRound::kPi) a += SheepRound::kTwoPi;
  return a;
}

Plob* SheepCurrentPlob() { return CreaturesService::Instance().GetCurrentPlobOrPhantom(); }

BaseLandscape* SheepLand() { return LandscapeService::Instance().GetLandscape(); }

// A null mesh and an unknown clip name both give kSheepNone, which PlayAnimation ignores, so
// callers need not test the id.
uint32_t SheepAnimId(BaseMesh* pMesh, const char* pName) {
  const int32_t id = pMesh ? pMesh->GetAnimID(pName) : -1;
  return id < 0 ? kSheepNone : (uint32_t)id;
}

bool SheepFinite(const XVector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Gives the generator a defined state until SetRandSeed supplies a seed.
SheepRound::SheepRound() { m_Random.CreateState(0); }

SheepRound::~SheepRound() = default;

// ---- Life cycle -------------------------------------------------------------

void SheepRound::Initialize() {
  Round::Initialize();
  BattleRoundLooks::BindWeapon(*this, kWeaponId, false);
  // The clip ids are looked up once on a mesh made for that.
  if (m_RoundMesh && m_pWeaponData && ZymGetGrm() && m_RoundMesh->GetName()[0]) {
    m_RoundMesh->CreateMesh(BaseMesh::kOwnScene);
    m_uWalkAnim = SheepAnimId(m_RoundMesh.Get(), "Run");
    m_uSinkAnim = SheepAnimId(m_RoundMesh.Get(), "Sink");
    m_uSinkEndAnim = SheepAnimId(m_RoundMesh.Get(), "SinkEnd");
    m_uFlyAnim = SheepAnimId(m_RoundMesh.Get(), "Fly");
    m_RoundMesh->DestroyMesh();
  }
  if (m_pEffect) m_pEffect->InitialiseEffect("Supertrail");
  m_uRoundFlags &= ~(kEffectRunning | kShowFuse);
  m_iState = kStateIdle;
  m_iDirection = 0;
  m_uSheepFlags &= ~(kOnGround | kJumpNext | kNearStart | kSuper);
  m_vStartPoint = XVector3{0.0f, 0.0f, 0.0f};
  m_fHeading = 0.0f;
  const uint32_t banks[3] = {kSheepGameBank, kSheepGameBank, kSheepGameBank};
  m_pBleat = RandomSound::Create(3, kBleats, banks, false, this);
  m_pTakeOffSound = BaseSound::Create(kTakeOffSound, kSheepGameBank, false, this);
  m_pFlightLoop = BaseSound::Create(kFlightLoopSound, kSheepGameBank, true, this);
  // The base's flight sound slot holds the walking sound here: UpdateStateRunning starts it and
  // Jump stops it.
  m_pFlightSound = BaseSound::Create(kWalkSound, kSheepGameBank, true, this);
  m_Pad.Clear();
}

// Overridden as empty, so this event has no effect on a sheep.
void SheepRound::FallenTooLow() {}

void SheepRound::SetSuper(bool bSuper) {
  if (bSuper)
    m_uSheepFlags |= kSuper;
  else
    m_uSheepFlags &= ~kSuper;
}

void SheepRound::SetRandSeed(uint32_t seed) { m_Random.CreateState(seed); }

float SheepRound::RandomFloat() {
  const uint32_t r = m_Random.GetRandU();
  // The mask keeps 24 bits and clears the lowest, so the largest value is 16777214 / 16777215. The
  // result therefore stays below 1, and the thresholds in MoveSheep and CollisionEvent split the
  // range from 0 up to 1.
  return (float)(r & 0x00FFFFFEu) / 16777215.0f;
}

void SheepRound::ProcessInput(uint32_t, uint32_t a, uint32_t b) {
  if (IsSuspended()) return;
  // Only stores the pad state; LogicUpdate reads the held buttons from it while the sheep flies.
  m_Pad.GetVirtualInput(a, b, nullptr);
}

// ---- Flight -------------------------------------------------------------------

void SheepRound::ResetRound(uint32_t time, XVector3& start, bool, bool) {
  // The position stands for the feet. It is lowered by kRaise, and the volume's offset below
  // raises the centre by the same amount, so the body's centre comes out at the start the caller
  // gave.
  m_vStartPoint = XVector3{start.x, start.y - kRaise, start.z};
  // A copy, because the base takes the start by reference and m_vStartPoint must keep its value
  // for the kNearStart test.
  XVector3 from = m_vStartPoint;
  Round::ResetRound(time, from, false, false);
  if (CollisionVolume* pVolume = HasVolume() ? GetCollisionVolume() : nullptr) {
    pVolume->m_vOffset = XVector3{0.0f, kRaise, 0.0f};
    pVolume->m_fHalfWidth = kHalfWidth;
    pVolume->m_fHalfHeight = kHalfHeight;
    // Half the box's diagonal, so the circle encloses the whole box.
    pVolume->m_fRadius = std::sqrt(kHalfWidth * kHalfWidth + kHalfHeight * kHalfHeight);
    // Has to follow the new offset, or the volume's centre would still reflect the old one.
    RefreshVolumeCentre();
  }
  DisableCollisions(kPassedClasses);
  WeaponsService* pMan = WeaponsService::Running();
  // Direction 1 walks towards larger x and 0 towards smaller x; without a running service or
  // weapon the sheep starts with 0.
  m_iDirection = pMan && pMan->GetWeapon() && pMan->GetWeapon()->GetFacing() ? 1 : 0;
  m_fWindFactor = 0.0f;
  m_fGravityFactor = 1.0f;
  m_fRestitution = 0.5f;
  // kJumpNext makes the first LogicUpdate in flight open with a jump. kSuper is left alone, so
  // SetSuper may be called before the reset.
  m_uSheepFlags = (m_uSheepFlags & ~kOnGround) | kJumpNext | kNearStart;
  PlayAnimation(m_uWalkAnim, true, 0.0f);
  m_iState = kStateWalking;
  if (!IsSimulation() && m_ExplosionMesh) {
    // An explosion mesh left from an earlier shot is destroyed before the slot is set up again.
    if (m_ExplosionMesh->m_pMesh) m_ExplosionMesh->DestroyMesh();
    m_ExplosionMesh->InitialiseMesh("SheepExplosion");
  }
}

void SheepRound::PlayAnimation(uint32_t anim, bool bLoop, float start) {
  if (IsSimulation() || anim == kSheepNone || !m_RoundMesh || !m_RoundMesh->m_pMesh) return;
  m_RoundMesh->PlayAnim(anim, 1.0f, bLoop, false, start, false);
}

void SheepRound::StopTrail() {
  if ((m_uRoundFlags & kEffectRunning) && m_pEffect && !IsSimulation()) m_pEffect->DestroyEmitters(false, false);
  // Cleared in a simulation too, where no emitters are touched, so the flag does not outlive the
  // trail.
  m_uRoundFlags &= ~kEffectRunning;
}

void SheepRound::DeactivateRound(eShotResult result) {
  Round::DeactivateRound(result);
  // Stopping the flight sounds here covers each way the round can end: fuse, button, collision or
  // simulation limit.
  if (m_pFlightLoop && m_pFlightLoop->IsPlaying()) m_pFlightLoop->Stop();
  if (m_pTakeOffSound && m_pTakeOffSound->IsPlaying()) m_pTakeOffSound->Stop();
}

void SheepRound::DetonateSheep() {
  // A drowning sheep ends its round without an explosion.
  if (m_iState != kStateDrowning) {
    StopTrail();
    Explode();
  }
  DeactivateRound(kResultBattleEnded);
}

void SheepRound::TimerExpired(uint32_t time) {
  Round::TimerExpired(time);
  // For a drowning sheep this ends the round quietly, since DetonateSheep checks the state.
  DetonateSheep();
}

// A plain sheep explodes at the first press. A super sheep takes three: the first starts the
// flight, the second lets it drop, and the third detonates it as it falls. Presses while drowning
// do nothing.
void SheepRound::HandleFireButton(bool bPressed) {
  if (!bPressed || !IsInFlight()) return;
  if (!IsSuper()) {
    DetonateSheep();
    return;
  }
  switch (m_iState) {
    case kStateDrowning:
      break;
    case kStateFlying:
      EndSuperSheepMode();
      break;
    case kStateFalling:
      DetonateSheep();
      break;
    default:
      StartSuperSheepMode();
      break;
  }
}

// ---- Steps ----------------------------------------------------------------------

int32_t SheepRound::LogicUpdate(uint32_t time) {
  Round::LogicUpdate(time);
  if (!IsInFlight()) return 16;
  // Half a turn about y faces the mesh the other way for direction 1. In flight the orientation is
  // left as StartSuperSheepMode set it, because m_fHeading steers then.
  if (m_iState != kStateFlying) SetOrientation(XVector3{0.0f, m_iDirection == 1 ? kPi : 0.0f, 0.0f}, true, true);
  if (m_uSheepFlags & kJumpNext) {
    Jump();
    m_uSheepFlags &= ~kJumpNext;
  }
  // Compares squares to avoid a root. Once the sheep has gone beyond the reach the flag stays off,
  // even if it walks back, until the next reset or a restored snapshot.
  if ((m_uSheepFlags & kNearStart) && SheepDistanceSq(GetPosition(), m_vStartPoint) > kNearStartReach * kNearStartReach)
    m_uSheepFlags &= ~kNearStart;
  Plob* pPlob = SheepCurrentPlob();
  // On an AI creature's turn a super sheep is steered by the AI alone; the pad is not read.
  if (IsSuper() && pPlob && pPlob->IsAI()) {
    AIControlSuperSheep();
  } else if (m_iState == kStateFlying) {
    if (m_Pad.m_uHeld & 0x10) m_fHeading = SheepWrap(m_fHeading - kTurnStep);
    if (m_Pad.m_uHeld & 0x40) m_fHeading = SheepWrap(m_fHeading + kTurnStep);
  }
  UpdateSheepState(time);
  // The round may have ended during the steps above; water and fuse handling are only for one
  // still in flight.
  if (!IsInFlight()) return 16;

  float water = 0.0f;
  // The state test lets this run once per drowning. Without it the fuse time would be pushed back
  // at each update and the sheep would never finish sinking.
  if (WaterMan::GetRunningLevel(water) && water > GetPosition().y && m_iState != kStateDrowning) {
    m_iState = kStateDrowning;
    EnableCollisions(kDrowningMask);
    StopTrail();
    m_uFuseTime = time + kDrownTime;
    PlayAnimation(m_uSinkAnim, true, 0.0f);
  }
  // The subtraction is unsigned, so a fuse time already past wraps to a huge number and fails the
  // test. With a fuse at 10000 the countdown shows from time 5001 to 10000.
  if (m_iState != kStateIdle && m_iState != kStateDrowning && m_uFuseTime != 0 && m_uFuseTime - time <= 4999)
    m_uRoundFlags |= kShowFuse;
  else
    m_uRoundFlags &= ~kShowFuse;

  if ((m_uRoundFlags & kEffectRunning) && m_pEffect && !IsSimulation()) {
    const XVector3& p = GetPosition();
    // The flight velocity points along minus cosine and minus sine of the heading, so adding them
    // puts the trail 3 units behind the sheep.
    m_pEffect->SetPosition(
        XVector3{p.x + 3.0f * std::cos(m_fHeading), p.y + kRaise + 3.0f * std::sin(m_fHeading), p.z});
  }
  return 16;
}

void SheepRound::UpdateSheepState(uint32_t time) {
  switch (m_iState) {
    case kStateWalking:
      UpdateStateRunning();
      break;
    case kStateJumping:
      UpdateStateJumping();
      break;
    case kStateDrowning:
      // In the last half second the sinking clip gives way to its ending. The current clip is
      // compared so that the ending starts once, and the fuse must lie ahead so that the unsigned
      // subtraction cannot wrap.
      if (m_RoundMesh && m_uSinkAnim != kSheepNone && m_RoundMesh->GetCurrentAnim() == (int32_t)m_uSinkAnim &&
          m_uFuseTime > time && m_uFuseTime - time < 500)
        PlayAnimation(m_uSinkEndAnim, false, 0.0f);
      break;
    case kStateFlying:
      UpdateStateFlying();
      break;
    case kStateFalling:
      // Flight switched gravity off; this brings it back so the sheep drops.
      m_fGravityFactor = 1.0f;
      break;
    default:
      break;
  }
}

void SheepRound::Jump() {
  // A sheep already in the air gets no second impulse.
  if (m_iState == kStateJumping) return;
  if (m_pFlightSound && m_pFlightSound->IsPlaying()) m_pFlightSound->Stop();
  XVector3 impulse = kSheepJumpImpulse;
  if (m_iDirection == 0) impulse.x = -impulse.x;
  ApplyImpulse(impulse);
  m_iState = kStateJumping;
}

void SheepRound::UpdateStateRunning() {
  if (!IsSimulation() && m_pFlightSound && !m_pFlightSound->IsPlaying()) m_pFlightSound->Play(false);
  // MoveSheep sets the height itself while walking, so gravity must not pull as well.
  m_fGravityFactor = 0.0f;
  MoveSheep();
  // MoveSheep may already have started a jump, hence the state test before looking ahead.
  if (m_iState == kStateWalking && CheckGroundAhead()) {
    Jump();
    if (!IsSimulation() && m_pBleat && !m_pBleat->IsPlaying()) m_pBleat->Play(true);
  }
}

// Takes the step on trial, then judges it. A climb of at most kMaxClimb with free head room is
// kept; a blocked head puts the sheep back where it was. Steeper ground or no ground also undoes
// the step, and the sheep then jumps, turns or waits.
void SheepRound::MoveSheep() {
  const XVector3 p0 = GetPosition();
  const float step = m_iDirection == 1 ? kStepLength : -kStepLength;
  SetPosition(XVector3{p0.x + step, p0.y, p0.z}, true);
  const bool bOnGround = PlaceSheepOnGround();
  const float climb = GetPosition().y - p0.y;
  if (bOnGround && climb <= kMaxClimb) {
    if (IsHeadRoomBlocked(*this, GetPosition(), IgnoreMask())) SetPosition(p0, true);
    return;
  }
  bool bJump = false, bTurn = false;
  if (bOnGround) {
    // At a slope too steep to climb, a quarter of the draws turn the sheep, half make it jump and
    // the remaining quarter leave it standing until the next update.
    const float r = RandomFloat();
    bTurn = r >= 0.75f;
    bJump = r >= 0.25f && r < 0.75f;
  } else {
    // No ground within reach means an edge: the sheep jumps off it without a random draw.
    bJump = true;
  }
  // The step is undone before the jump, so the leap starts from the last good position.
  SetPosition(p0, true);
  if (bJump) Jump();
  if (bTurn) m_iDirection = m_iDirection ? 0 : 1;
}

// Stands the body on the highest ground found under its left edge, middle and right edge. Taking
// the highest keeps the other two points out of the land. Returns false and leaves the body where
// it was if nothing is found or no collision service runs.
bool SheepRound::PlaceOnGround(CollidableEntity& body, float range, uint32_t ignore) {
  CollisionsService* pColl = CollisionsService::Running();
  if (!pColl) return false;
  const XVector3 p = body.GetPosition();
  bool bFound = false;
  float top = 0.0f;
  for (float dx : {-kHalfWidth, 0.0f, kHalfWidth}) {
    const float h = pColl->HeightCheck(XVector3{p.x + dx, p.y + 5.5f, 0.0f}, range, &body, ignore, false, nullptr);
    // HeightCheck gives exactly -1 when it finds nothing, so comparing floats for equality is
    // sound here.
    if (h == -1.0f) continue;
    if (!bFound || h > top) top = h;
    bFound = true;
  }
  if (!bFound) return false;
  const BaseLandscape* pLand = SheepLand();
  const float pixel = pLand ? pLand->GetWorldUnitsPerPixelDown() : 0.0f;
  // Slightly more than one pixel above the surface, so rounding does not put the feet back into
  // the land's top pixel. With no landscape the body is set exactly at the height found.
  body.SetPosition(XVector3{p.x, top + 1.001f * pixel, p.z}, true);
  return true;
}

bool SheepRound::PlaceSheepOnGround() {
  // The range counts from 5.5 above the feet: 7.5 goes 2 units past them, so a walking sheep
  // follows ground that falls away, while 5.0 ends 0.5 short of them, so a jump is not cut off by
  // ground just below.
  const float range = m_iState == kStateJumping ? 5.0f : 7.5f;
  if (!PlaceOnGround(*this, range, IgnoreMask())) {
    m_uSheepFlags &= ~kOnGround;
    return false;
  }
  m_uSheepFlags |= kOnGround;
  return true;
}

// Tests the same three columns as PlaceOnGround, over the 5.5 units above the feet. One hit is
// enough to block.
bool SheepRound::IsHeadRoomBlocked(CollidableEntity& body, const XVector3& at, uint32_t ignore) {
  CollisionsService* pColl = CollisionsService::Running();
  if (!pColl) return false;
  for (float dx : {-kHalfWidth, 0.0f, kHalfWidth}) {
    // The checks leave the ignored classes out: anything found blocks.
    if (pColl->HeightCheck(XVector3{at.x + dx, at.y + 5.5f, 0.0f}, 5.5f, &body, ignore, false, nullptr) != -1.0f)
      return true;
  }
  return false;
}

// Looks for a wall worth jumping at, with probes 8, 8.5, 9 and 9.5 units ahead in the walking
// direction.
bool SheepRound::CheckGroundAhead() {
  CollisionsService* pColl = CollisionsService::Running();
  const BaseLandscape* pLand = SheepLand();
  if (!pColl) return false;
  const XVector3 p = GetPosition();
  const float side = m_iDirection == 1 ? 1.0f : -1.0f;
  for (uint32_t n = 0; n < 4; ++n) {
    const float x = p.x + side * (8.0f + 0.5f * (float)n);
    const float h = pColl->HeightCheck(XVector3{x, p.y + 5.5f, 0.0f}, 7.5f, this, IgnoreMask(), false, nullptr);
    // The height difference needed grows with distance: 1.5, 2.55, 3.6 and 4.65 units. A moderate
    // slope stays under these limits and is walked, not jumped. The first test also drops the -1
    // of an empty probe.
    if (!(h > 0.0f) || std::fabs(h - p.y) < 1.5f + 1.05f * (float)n) continue;
    const bool bLand = pLand && pLand->GetLandAt(x, p.y + 1.0f) != 0;
    // A height difference alone could be a drop, so something solid must also stand 1 unit above
    // the feet: land, or a body found by this short check.
    if (bLand || pColl->HeightCheck(XVector3{x, p.y + 1.0f, 0.0f}, 0.1f, this, IgnoreMask(), false, nullptr) != -1.0f)
      return true;
  }
  return false;
}

void SheepRound::UpdateStateJumping() {
  m_fGravityFactor = 1.0f;
  const XVector3 before = GetPosition();
  const bool bPlaced = PlaceSheepOnGround();
  // Tested after placing the sheep, because the new position may push its head into something. It
  // then goes back to where it was, but the jump still ends.
  if (IsHeadRoomBlocked(*this, GetPosition(), IgnoreMask())) {
    SetPosition(before, true);
  } else if (!bPlaced && !IsAtRest()) {
    // Still in the air: no ground was found and the body is moving, so the jump goes on.
    return;
  }
  // The leftover speed of the jump must go, since walking moves the sheep by position and not by
  // velocity.
  SetVelocity(XVector3{0.0f, 0.0f, 0.0f}, true);
  m_iState = kStateWalking;
}

// ---- Collisions ----------------------------------------------------------------------

int32_t SheepRound::CrateKind(CollidableEntity* pBody) {
  if (!pBody || !pBody->GetClass()->IsA(&Crate::c_class)) return -1;
  return (int32_t) static_cast<Crate*>(pBody)->m_uKind;
}

// Returns true when the contact counts as a landing: the body was moving down and the land is flat
// enough to stand on. It then stops the body and walks a copy of its volume along the old path to
// close the gap to the land. Without a volume the body is stopped but not moved.
bool SheepRound::SnapOntoLand(CollidableEntity& body, const XVector3& velocityBefore, const XVector3& normal) {
  if (!(velocityBefore.y < -1e-5f) || !(normal.y > kStandableNormalY)) return false;
  body.SetVelocity(XVector3{0.0f, 0.0f, 0.0f}, true);
  CollisionsService* pColl = CollisionsService::Running();
  CollisionVolume* pVolume = body.GetCollisionVolumeId() >= 0 && pColl ? body.GetCollisionVolume() : nullptr;
  if (!pVolume) return true;
  XVector3 dir = {1.0f, 0.0f, 0.0f};
  const float len = std::sqrt(SheepLengthSq(velocityBefore));
  if (!(len < 1e-6f)) dir = XVector3{velocityBefore.x / len, velocityBefore.y / len, velocityBefore.z / len};
  const XVector3 p0 = body.GetPosition();
  // Probing with a copy leaves the body's own volume where it is.
  CollisionVolume probe = *pVolume;
  const XVector3 still = {0.0f, 0.0f, 0.0f};
  for (uint32_t k = 1; k <= kMaxSnapSteps; ++k) {
    const float f = (float)k;
    probe.m_vCentre = XVector3{p0.x + dir.x * f + pVolume->m_vOffset.x, p0.y + dir.y * f + pVolume->m_vOffset.y,
                               p0.z + dir.z * f + pVolume->m_vOffset.z};
    XVector3 land, contact;
    if (!pColl->CheckForLandscapeCollision(probe, still, land, contact)) continue;
    // Goes back to the last clear step: land first met at step 4 puts the body 3 units along the
    // path, and land met at step 1 leaves it in place. If no step meets land, the body does not
    // move.
    const float back = f - 1.0f;
    body.SetPosition(XVector3{p0.x + dir.x * back, p0.y + dir.y * back, p0.z + dir.z * back}, true);
    break;
  }
  return true;
}

void SheepRound::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                                const RuvaCourseCatalogue::CollisionTypes*) {
  if (!IsInFlight()) return;
  const bool bFlight = m_iState == kStateFlying || m_iState == kStateFalling;
  if (pOther) {
    if (pOther->GetCollisionClass() == CollisionMan::kClassCrate) {
      // Restoring the earlier velocity lets the sheep pass through a crate undeflected; a barrel
      // keeps the effect of the collision.
      if (CrateKind(pOther) != Crate::kKindBarrel) SetVelocity(velocityBefore, true);
      if (Plob* pPlob = SheepCurrentPlob()) pPlob->CollectCrate(pOther, false);
      // Returns before the flight test, so touching a crate does not detonate a flying sheep.
      return;
    }
    if (bFlight) DetonateSheep();
    return;
  }
  if (bFlight) {
    DetonateSheep();
    return;
  }
  if (SnapOntoLand(*this, velocityBefore, normal)) {
    m_uSheepFlags |= kOnGround;
    return;
  }
  // Contact with land that is too steep, or met while not moving down, turns the sheep round in a
  // quarter of the cases.
  if (RandomFloat() >= 0.75f) m_iDirection = m_iDirection ? 0 : 1;
}

// ---- Super sheep -----------------------------------------------------------------------

void SheepRound::StartSuperSheepMode() {
  SetOrientation(XVector3{0.0f, 0.0f, 0.0f}, true, true);
  m_iDirection = 0;
  // Undoes the DisableCollisions of ResetRound: a flying sheep must hit the classes a walking one
  // passes.
  EnableCollisions(kPassedClasses);
  // With this heading UpdateStateFlying gives a velocity straight up.
  m_fHeading = -kPi / 2.0f;
  // A simulated sheep needs only the heading, collisions and state; the trail, clip, cape and
  // sounds below are for show.
  if (IsSimulation()) {
    m_iState = kStateFlying;
    return;
  }
  if (m_pEffect) {
    m_pEffect->SetPosition(GetPosition());
    m_pEffect->CreateEmitters(true, false);
    m_uRoundFlags |= kEffectRunning;
  }
  PlayAnimation(m_uFlyAnim, false, 0.25f);
  // The cape's node of a paper figure (none on any other mesh). Its swing
  // index runs while the sheep flies; the engine has no call that turns a
  // single node, so the index is kept for the record and the figure's clip.
  const int32_t cape = m_RoundMesh && m_RoundMesh->m_pMesh ? m_RoundMesh->m_pMesh->GetPaperNodeID("Cape") : -1;
  m_uCapeNode = cape < 0 ? kSheepNone : (uint32_t)cape;
  m_iCapeIndex = 1;
  m_uSheepFlags |= kCapeUp;
  if (m_pTakeOffSound) m_pTakeOffSound->Play(false);
  if (m_pFlightLoop) m_pFlightLoop->Play(false);
  m_iState = kStateFlying;
}

void SheepRound::UpdateStateFlying() {
  m_fGravityFactor = 0.0f;
  // Set anew at each update, so the speed stays constant and only the heading steers. Heading 0
  // flies towards smaller x, and pi or -pi towards larger x.
  SetVelocity(XVector3{-kFlightSpeed * std::cos(m_fHeading), -kFlightSpeed * std::sin(m_fHeading), 0.0f}, true);
  if (IsSimulation() || !m_RoundMesh || !m_RoundMesh->m_pMesh) return;
  // Maps the heading to a point in the clip: -pi/2 gives 0.25, the start used at take-off, and
  // pi/2 gives 0.75. Both pi and -pi give 0.5, so the pose does not jump where the heading wraps.
  const float t = m_fHeading < 0.0f ? m_fHeading / -kTwoPi : (kTwoPi - m_fHeading) / kTwoPi;
  m_RoundMesh->SetAnimTime(t, true);
  if (m_uSheepFlags & kCapeUp)
    ++m_iCapeIndex;
  else
    --m_iCapeIndex;
  // Turns the swing round at either end, so from 1 the index runs 2, 1, 0, 1, 2. The limits below
  // matter for a restored index of 2 with kCapeUp set, which would otherwise reach 3.
  if (m_iCapeIndex != 1) m_uSheepFlags ^= kCapeUp;
  if (m_iCapeIndex < 0) m_iCapeIndex = 0;
  if (m_iCapeIndex > 2) m_iCapeIndex = 2;
}

void SheepRound::EndSuperSheepMode() {
  PlayAnimation(m_uWalkAnim, true, 0.0f);
  // Beyond a quarter turn the flight was towards larger x, so the sheep keeps facing that way;
  // straight up or down gives 0.
  m_iDirection = std::fabs(m_fHeading) > kPi / 2.0f ? 1 : 0;
  StopTrail();
  if (m_pFlightLoop) m_pFlightLoop->Stop();
  if (m_pTakeOffSound && m_pTakeOffSound->IsPlaying()) m_pTakeOffSound->Stop();
  if (!IsSimulation() && m_pBleat) m_pBleat->Play(true);
  m_iState = kStateFalling;
}

void SheepRound::AIControlSuperSheep() {
  if (m_iState == kStateWalking || m_iState == kStateJumping) {
    const BaseLandscape* pLand = SheepLand();
    if (!pLand) return;
    const XVector3& p = GetPosition();
    const int32_t row = pLand->WorldToPixelRow(p.y);
    for (float dx : {0.0f, -kHalfWidth, kHalfWidth})
      if (pLand->GetCaveRoof(pLand->WorldToPixelX(p.x + dx), row, (uint32_t)(row > 0 ? row : 0) + 1) != -1) return;
    StartSuperSheepMode();
    s_fAIRate = 0.0f;
    return;
  }
  if (m_iState != kStateFlying) return;
  WeaponsService* pMan = WeaponsService::Running();
  if (!pMan) return;
  XVector3 target;
  pMan->GetTargetPosition(target);
  const XVector3& p = GetPosition();
  const XVector3& v = GetVelocity();
  // The sign of this cross product tells on which side of the flight path the target lies. Flying
  // straight up at speed 1 with the target 10 units to the right gives -10, so the heading falls
  // from -pi/2 towards -pi, which is to the right.
  const float c = (target.y - p.y) * v.x - (target.x - p.x) * v.y;
  const float step = c > 0.0f ? kTurnStep : (c < 0.0f ? -kTurnStep : 0.0f);
  bool bBlocked = false;
  if (const BaseLandscape* pLand = SheepLand()) {
    XVector3 end = target;
    bBlocked = pLand->RayCheck(p, end);
  }
  // The turn rate drifts towards the wanted step instead of jumping to it. With a clear line to
  // the target it takes over 4 percent of the step per update; with land in between only 0.1
  // percent, so the sheep mostly keeps its present curve.
  if (bBlocked)
    s_fAIRate = 0.001f * step + 0.999f * s_fAIRate;
  else
    s_fAIRate = 0.04f * step + 0.96f * s_fAIRate;
  m_fHeading = SheepWrap(m_fHeading + s_fAIRate);
}

// ---- Simulation ------------------------------------------------------------------------

bool SheepRound::RunSimulation(uint32_t time) {
  LogicUpdate(time);
  if (!IsInFlight()) return true;
  // A super sheep skips the search for enemies and the time limit below; its simulation runs until
  // the flag is set or the round ends.
  if (IsSuper()) return (m_uRoundFlags & kSimulationEnded) != 0;
  CollisionsService* pColl = CollisionsService::Running();
  Plob* pPlob = SheepCurrentPlob();
  if (pColl && m_pWeaponData) {
    uint32_t count = 0;
    CollidableEntity** ppBodies =
        pColl->SphereCheck(GetPosition(), 0.7f * m_pWeaponData->m_round.fOuterDamageRadius, this, count, 0);
    int32_t total = 0;
    for (uint32_t i = 0; ppBodies && i < count; ++i) {
      CollidableEntity* pBody = ppBodies[i];
      const uint32_t cls = pBody ? pBody->GetCollisionClass() : 0;
      if (cls != CollisionMan::kClassPlob && cls != CollisionMan::kClassPhantomPlob) continue;
      const bool bEnemy = pBody->GetClass()->IsA(&Plob::c_class) &&
                          TurnsService::Instance().AreEnemies(pPlob, static_cast<Plob*>(pBody));
      // Enemies add one and other creatures take one away. Two enemies and one friend total 1 and
      // set off the blast; one of each totals 0 and the sheep walks on.
      total += bEnemy ? 1 : -1;
    }
    if (total > 0 && m_iState != kStateDrowning) {
      Explode();
      DeactivateRound(kResultBattleEnded);
      return (m_uRoundFlags & kSimulationEnded) != 0 || !IsInFlight();
    }
  }
  // The reset time is not stored; it is worked out from the end of the lifetime.
  const uint32_t resetTime = m_uLifetimeEnd - kLifetime;
  if (IsInFlight() && time - resetTime >= kSimulationTime) DeactivateRound(kResultBattleEnded);
  return (m_uRoundFlags & kSimulationEnded) != 0 || !IsInFlight();
}

// ---- Presentation ------------------------------------------------------------------

int32_t SheepRound::GraphicUpdate(uint32_t time) {
  Round::GraphicUpdate(time);
  if (m_iState == kStateFlying && (m_uRoundFlags & kMeshShown) && m_RoundMesh && m_RoundMesh->m_pMesh) {
    const XVector3& p = GetPosition();
    // Lifts the flying mesh from the feet to the centre of the collision volume. It runs after the
    // base's update so that this placement is the last.
    m_RoundMesh->m_pMesh->SetPosition(XVector3{p.x, p.y + kRaise, p.z}, true);
  }
  return 0;
}

// ---- Snapshot -----------------------------------------------------------------------

uint32_t SheepRound::GetDataSize() { return kRecordSize + Round::GetDataSize(); }

void SheepRound::CustomSnapshot() {}
void SheepRound::CustomRestore() {}

// The order written here is the record's layout: RestoreFrom must read the same fields in the same
// order and widths, with the base's record at the end.
uint32_t SheepRound::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutS32(m_iState) + out.PutS32(m_iDirection);
  n += out.PutFloat(m_vStartPoint.x) + out.PutFloat(m_vStartPoint.y) + out.PutFloat(m_vStartPoint.z);
  n += out.PutFloat(m_fHeading) + out.PutU32(m_uCapeNode) + out.PutS32(m_iCapeIndex);
  const XRandom::State_t& r = m_Random.GetState();
  n += out.PutS16(r.m_nIndex) + out.PutS16(r.m_nBudget);
  for (uint32_t w : r.m_s) n += out.PutU32(w);
  const GamePad& pad = m_Pad;
  for (uint32_t w : {pad.m_uLast, pad.m_uHeld, pad.m_uReleased, pad.m_uPressed, pad.m_uLatched, pad.m_uLast2,
                     pad.m_uHeld2, pad.m_uPressed2, pad.m_uLatched2, pad.m_uReleased2, pad.m_uStamp})
    n += out.PutU32(w);
  for (int8_t a : pad.m_Axes) n += out.PutU8((uint8_t)a);
  n += out.PutS16(pad.m_nMouseX) + out.PutS16(pad.m_nMouseY);
  n += out.PutU8((uint8_t)pad.m_nMouseDX) + out.PutU8((uint8_t)pad.m_nMouseDY);
  n += out.PutU32(m_uSheepFlags);
  return n + Round::SnapshotTo(out);
}

uint32_t SheepRound::RestoreFrom(SnapshotReader& in) {
  // The fields are read into locals first, so a refused record cannot leave the sheep half
  // restored.
  int32_t state = 0, direction = 0, cape = 0;
  XVector3 start = {0.0f, 0.0f, 0.0f};
  float heading = 0.0f;
  uint32_t capeNode = 0, flags = 0;
  XRandom::State_t r = {};
  GamePad pad;
  uint32_t n = in.GetS32(state) + in.GetS32(direction);
  n += in.GetFloat(start.x) + in.GetFloat(start.y) + in.GetFloat(start.z);
  n += in.GetFloat(heading) + in.GetU32(capeNode) + in.GetS32(cape);
  n += in.GetS16(r.m_nIndex) + in.GetS16(r.m_nBudget);
  for (uint32_t& w : r.m_s) n += in.GetU32(w);
  for (uint32_t* p : {&pad.m_uLast, &pad.m_uHeld, &pad.m_uReleased, &pad.m_uPressed, &pad.m_uLatched, &pad.m_uLast2,
                      &pad.m_uHeld2, &pad.m_uPressed2, &pad.m_uLatched2, &pad.m_uReleased2, &pad.m_uStamp})
    n += in.GetU32(*p);
  for (int8_t& a : pad.m_Axes) {
    uint8_t b = 0;
    n += in.GetU8(b);
    a = (int8_t)b;
  }
  n += in.GetS16(pad.m_nMouseX) + in.GetS16(pad.m_nMouseY);
  uint8_t dx = 0, dy = 0;
  n += in.GetU8(dx) + in.GetU8(dy);
  pad.m_nMouseDX = (int8_t)dx;
  pad.m_nMouseDY = (int8_t)dy;
  n += in.GetU32(flags);
  if (!in.IsFailed()) {
    // The heading is wrapped after every turn; the generator's index and
    // budget never leave the ranges its own steps keep them in.
    const bool bState = state >= kStateIdle && state <= kStateLast;
    // The small margin allows for float rounding at pi.
    const bool bHeading = std::isfinite(heading) && std::fabs(heading) <= kPi + 1e-4f;
    const bool bRandom = r.m_nIndex >= 0 && r.m_nIndex <= 3 && r.m_nBudget >= 0 && r.m_nBudget <= 64;
    // The cape index is held to the 0 to 2 that UpdateStateFlying keeps, and an unknown flag bit
    // refuses the record.
    if (!bState || direction < 0 || direction > 1 || !SheepFinite(start) || !bHeading || cape < 0 || cape > 2 ||
        !bRandom || (flags & ~kKnownFlags) != 0) {
      g_PlobsVAZ_LogContext.Error().PrintF(
          "SheepRound: snapshot refused (state %d, direction %d, cape %d, random %d/%d, flags 0x%x)\n", (int)state,
          (int)direction, (int)cape, (int)r.m_nIndex, (int)r.m_nBudget, (unsigned)flags);
      in.Fail();
    }
  }
  n += Round::RestoreFrom(in);
  // Reached after the base has read its part; a failure there also keeps this class's fields
  // unchanged.
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_iState = state;
  m_iDirection = direction;
  m_vStartPoint = start;
  m_fHeading = heading;
  m_uCapeNode = capeNode;
  m_iCapeIndex = cape;
  m_Random.GetState() = r;
  m_Pad = pad;
  m_uSheepFlags = flags;
  return n;
}
