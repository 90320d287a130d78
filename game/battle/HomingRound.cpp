/*
 * Flies a round in three phases: it tumbles under gravity, steers itself to a target under thrust,
 * then tumbles again until it ends. ResetRound sets both times and takes the target, LogicUpdate
 * starts and steers the homing, and TimerExpired stops it. The homing flag selects the branch of
 * each step, and the homing-over flag keeps the last phase from returning to the second. The
 * trail, the sound and the gravity factor are switched along with the phases.
 */
#include "battle/HomingRound.h"

#include <cmath>

#include "XBase/XTextStream.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "base/PlobsVAZUnit.h"
#include "battle/BattleRoundLooks.h"
#include "golf/Round.h"
#include "golf/WeaponsService.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(HomingRound, XEntityClass, ProjectileRound, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x0DD858FC,
                      0x1E6C, 0x4984, 0x8663, 0x3E3811ABE0F3);
ZYM_INTERFACE_MAP(HomingRound, ZYM_INTERFACE(IXSerializable));

namespace {

constexpr float kHomingPi = 3.14159265f;
constexpr float kHomingTwoPi = 6.2831855f;
constexpr float kHomingHalfPi = 1.5707964f;

}  // namespace

HomingRound::HomingRound() = default;

HomingRound::~HomingRound() { m_pHomingSound = nullptr; }

// ---- Life cycle -------------------------------------------------------------

void HomingRound::Initialize() {
  ProjectileRound::Initialize();
  BattleRoundLooks::BindWeapon(*this, kWeaponId, false);
  if (m_pEffect) m_pEffect->InitialiseEffect("BazookaTrail");
  m_uRoundFlags &= ~kEffectRunning;
  m_uHomingStartTime = 0;
  m_fHeading = 0.0f;
  m_bHoming = 0;
  m_bFirstStep = 1;
  m_bHomingOver = 0;
  m_pHomingSound = BaseSound::Create(kHomingSound, SoundMan::kBank_Misc, false, this);
  if (m_pHomingSound) m_pHomingSound->m_uTrackedObject = m_Trackable.m_uID;
  m_pFlightSound = BaseSound::Create(kLaunchSound, SoundMan::kBank_Misc, false, this);
}

void HomingRound::CleanUp() { ProjectileRound::CleanUp(); }

int32_t HomingRound::GraphicUpdate(uint32_t time) {
  ProjectileRound::GraphicUpdate(time);
  // The trail shows only while homing (its flag is set then).
  BattleRoundLooks::UpdateTrail(*this);
  return 0;
}

// ---- Flight -------------------------------------------------------------------

void HomingRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) {
  m_uRoundFlags &= ~kEffectRunning;
  ProjectileRound::ResetRound(time, start, bIgnore, bSub);
  // Written after the base reset, so these times stand for the new shot. The fuse bounds the
  // homing: its expiry goes to TimerExpired, which ends the steering.
  m_uFuseTime = time + kHomingTime;
  m_uHomingStartTime = time + kHomingDelay;
  m_bHoming = 0;
  m_bFirstStep = 1;
  m_bHomingOver = 0;
  if (WeaponsService* pMan = WeaponsService::Running()) {
    // The target is copied before it is invalidated, so this shot keeps its own copy and the next
    // one needs a new choice.
    pMan->GetTargetPosition(m_vTarget);
    pMan->InvalidateTarget();
  }
  if (!IsSimulation()) BattleRoundLooks::InitialiseSideExplosion(m_ExplosionMesh.Get());
}

// Ends the homing without an explosion of its own: gravity returns and LogicUpdate goes back to
// tumbling from the heading reached. The first-step flag stays 0, so that heading is not read
// anew.
void HomingRound::TimerExpired(uint32_t time) {
  Round::TimerExpired(time);
  m_bHoming = 0;
  m_bHomingOver = 1;
  m_fGravityFactor = 1.0f;
  m_uRoundFlags &= ~kEffectRunning;
  if (m_pEffect) {
    m_pEffect->SetPosition(XVector3{0.0f, 0.0f, 0.0f});
    if (!IsSimulation()) m_pEffect->DestroyEmitters(false, false);
  }
  if (m_pHomingSound && m_pHomingSound->IsPlaying()) m_pHomingSound->Stop();
}

int32_t HomingRound::LogicUpdate(uint32_t time) {
  ProjectileRound::LogicUpdate(time);
  if (!IsInFlight()) return 16;
  const XVector3& p = GetPosition();
  if (m_bHoming) {
    // The heading points away from the travel direction, hence the minus signs in the thrust
    // below. For a target straight to the right, atan2 gives pi/2 and phi becomes -pi, which the
    // next line turns into pi; -cos(pi) is then 1, a push to the right.
    float phi = -std::atan2(m_vTarget.x - p.x, m_vTarget.y - p.y) - kHomingHalfPi;
    if (!(phi > -kHomingPi)) phi = phi + kHomingTwoPi;
    float turn = phi - m_fHeading;
    // Takes the shorter way round: from heading 3.0 to phi -3.0 the difference is -6.0, which
    // becomes about 0.28. The limit on the turn must come after this, or the round would turn the
    // wrong way.
    if (turn > kHomingPi) turn = turn - kHomingTwoPi;
    if (turn < -kHomingPi) turn = turn + kHomingTwoPi;
    if (turn > kHomingMaxTurnRate) turn = kHomingMaxTurnRate;
    if (turn < -kHomingMaxTurnRate) turn = -kHomingMaxTurnRate;
    m_fHeading = m_fHeading + turn;
    SetOrientation(0.0f, 0.0f, m_fHeading, true);
    ApplyImpulse(XVector3{-kThrust * std::cos(phi), -kThrust * std::sin(phi), 0.0f});
    const XVector3 v = GetVelocity();
    const float speedSq = v.x * v.x + v.y * v.y + v.z * v.z;
    if (speedSq > kMaxSpeed * kMaxSpeed) {
      // Scales all three parts alike, so the direction is kept: at twice the top speed the factor
      // is 0.5.
      const float scale = kMaxSpeed / std::sqrt(speedSq);
      SetVelocity(XVector3{v.x * scale, v.y * scale, v.z * scale}, true);
    }
    return 16;
  }
  if (m_bFirstStep) {
    // The tumble starts from the orientation the round was launched with, read once per shot.
    m_fHeading = GetOrientation().z;
    m_bFirstStep = 0;
  }
  SetOrientation(0.0f, 0.0f, m_fHeading, true);
  // The spin follows the horizontal direction, falling when moving right and rising otherwise,
  // also at a speed of exactly 0. The new heading is shown in the next step, as the orientation
  // was set before it.
  if (GetVelocity().x > 0.0f)
    m_fHeading = m_fHeading - kTumbleRate;
  else
    m_fHeading = m_fHeading + kTumbleRate;
  if (m_fHeading < -kHomingPi) m_fHeading = m_fHeading + kHomingTwoPi;
  if (m_fHeading > kHomingPi) m_fHeading = m_fHeading - kHomingTwoPi;
  // The flag is what prevents a second homing: the start time is 0 once homing has begun, so the
  // time test alone would pass again after TimerExpired. Steering itself begins with the next
  // step.
  if (!m_bHomingOver && time >= m_uHomingStartTime) {
    m_bHoming = 1;
    m_uHomingStartTime = 0;
    m_uRoundFlags |= kEffectRunning;
    if (!IsSimulation() && m_pHomingSound) m_pHomingSound->Play(false);
    // Without gravity the thrust alone bends the path; TimerExpired sets the factor back to 1.
    m_fGravityFactor = 0.0f;
  }
  return 16;
}

// ---- Snapshot -----------------------------------------------------------------------

uint32_t HomingRound::GetDataSize() { return kRecordSize + ProjectileRound::GetDataSize(); }

void HomingRound::CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) {
  ProjectileRound::CompareSnaps(pFirst, pSecond);
}
void HomingRound::CustomSnapshot() {}
void HomingRound::CustomRestore() {}

uint32_t HomingRound::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutU32(m_uHomingStartTime);
  n += out.PutFloat(m_fHeading);
  n += out.PutFloat(m_vTarget.x) + out.PutFloat(m_vTarget.y) + out.PutFloat(m_vTarget.z);
  // The zero byte fills the three flags up to a full word, making 24 bytes before the base's
  // block.
  n += out.PutU8(m_bHoming) + out.PutU8(m_bFirstStep) + out.PutU8(m_bHomingOver) + out.PutU8(0);
  return n + ProjectileRound::SnapshotTo(out);
}

uint32_t HomingRound::RestoreFrom(SnapshotReader& in) {
  uint32_t start = 0;
  float heading = 0.0f;
  XVector3 target = {0.0f, 0.0f, 0.0f};
  uint8_t homing = 0, first = 0, over = 0, pad = 0;
  uint32_t n = in.GetU32(start);
  n += in.GetFloat(heading);
  n += in.GetFloat(target.x) + in.GetFloat(target.y) + in.GetFloat(target.z);
  n += in.GetU8(homing) + in.GetU8(first) + in.GetU8(over) + in.GetU8(pad);
  if (!in.IsFailed()) {
    // The steering may carry the heading a turn's width past pi.
    const bool bHeading = std::fabs(heading) <= kHomingTwoPi;
    const bool bTarget = std::isfinite(target.x) && std::isfinite(target.y) && std::isfinite(target.z);
    // A heading that is not a number fails the comparison above and is refused as well. The target
    // must be finite because it goes straight into the steering's atan2.
    if (homing > 1 || first > 1 || over > 1 || !bHeading || !bTarget) {
      g_PlobsVAZ_LogContext.Error().PrintF("HomingRound: snapshot refused (flags %u %u %u, heading %g)\n",
                                           (unsigned)homing, (unsigned)first, (unsigned)over, (double)heading);
      in.Fail();
    }
  }
  n += ProjectileRound::RestoreFrom(in);
  // Members change only here, after both blocks were read without failure and only when the reader
  // applies.
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_uHomingStartTime = start;
  m_fHeading = heading;
  m_vTarget = target;
  m_bHoming = homing;
  m_bFirstStep = first;
  m_bHomingOver = over;
  return n;
}
