// The creature thrown and sliding: the blast that sends it flying, the
// blasted flight, the slide along the ground with its bounces and land
// friction, the push that knocks the creatures ahead into slides, and the
// overlap marks of creatures standing inside one another.
#include <cmath>

#include "XApp/SSRandom.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "landscape/BaseLandscape.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "physics/CollisionMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

namespace plobblast {

// The index of "Skid" in the other clips.
constexpr uint32_t kSkidClip = 11;
// m_uFlags2: no land at the walking fall-test point.
constexpr uint32_t kFlag2NoLandAhead = 0x8;
// The states a push never starts a slide in: Blasted, Sliding,
// FirePunching, BlowTorching, FiringWeapon, OnJetPack, OnNinjaRope and
// UsingDrill.
constexpr uint32_t kUnpushableStates = 0x4C83C0;
constexpr uint32_t kPainSounds[6] = {33, 34, 35, 39, 40, 41};
constexpr float kRadiansToDegrees = 57.2957795f;
// The last step's motion per second.
constexpr float kStepsPerSecond = 62.499996f;

// Null while no PlobMan exists, so each caller tests the pointer and brings its own fallback
// number, such as 0.8 for the slide speeds.
const PlobMan::Tweaks* Tweaks() { return PlobMan::c_pTheInstance ? &PlobMan::c_pTheInstance->GetTweaks() : nullptr; }

}  // namespace plobblast

namespace pb = plobblast;

// ---- Blast ------------------------------------------------------------------

void Plob::BlastPlob(const XVector3&, bool bRegisterActivity) {
  // The vector parameter is unnamed and never read here. A caller sets the velocity itself before
  // the call, as UpdateState_FirePunching does with SetVelocity.
  if (!IsActive()) return;
  // The flight starts from the land as it now is.
  if (LandscapeService* pLandMan = LandscapeService::Running()) pLandMan->GetLandscape()->Update();
  // The order matters: everything goes on first and the concrete donkey is then taken out.
  // Swapped, the full mask would switch the donkey straight back on. UpdateState_Blasted restores
  // that class once the creature rests.
  EnableCollisions(CollisionMan::kMaskEverything);
  DisableCollisions(CollisionMan::kClassConcreteDonkey);
  m_uFlags &= ~kFlagOnGround;
  // A slide holds gravity at 0, so a creature blasted out of one would otherwise fly in a straight
  // line.
  m_fGravityFactor = 1.0f;
  EnableCollisions(CollisionMan::kClassLandscape);
  HideWeapon();
  if (bRegisterActivity) {
    // The old activity ends before a new one can overwrite m_iActivityId, or its id would be lost.
    // A phantom ends its old activity too but registers none.
    EndActivity(m_iActivityId);
    if (!IsPhantom() && ActivityMan::c_pTheInstance)
      m_iActivityId = ActivityMan::c_pTheInstance->Register("Blasted plob", 3, &m_Trackable);
  }
  const PlobMan::Tweaks* pTweaks = pb::Tweaks();
  m_fRestitution = pTweaks ? pTweaks->m_fPlobRestitution : 0.5f;
}

void Plob::UpdateState_Blasted() {
  EnableCollisions(CollisionMan::kClassLandscape);
  m_uFlags2 &= ~pb::kFlag2NoLandAhead;
  const XVector3 p = GetPosition();
  // The top is only ever raised, so it holds the peak of the flight when ApplyFallDamage runs:
  // heights of 10, 14 and 12 leave 14.
  if (p.y > m_fFallTopY) m_fFallTopY = p.y;
  if (IsAtRest()) {
    ApplyFallDamage();
    LeaveFallAnim();
    if (m_pMesh) m_pMesh->StopAnim(false);
    const XVector3 o = GetOrientation();
    // The roll gained in flight is cleared so that the creature stands upright when it goes to
    // Idle.
    SetOrientation(o.x, o.y, 0.0f, false);
    EnableCollisions(CollisionMan::kClassConcreteDonkey);
    ChangePlobState(Idle);
    return;
  }
  const PlobMan::Tweaks* pTweaks = pb::Tweaks();
  const float coef = pTweaks ? pTweaks->m_fSlideBlastedSpeedCoef : 0.8f;
  const XVector3 v = GetVelocity();
  // On ground contact, c tells a glancing touch from a hard landing. It is the cosine between the
  // motion and the land normal: 0 runs along the surface, 1 goes straight into it. On flat land,
  // velocity (10, -1) gives about 0.1, below the fallback 0.25, and a slide starts at 10 x 0.8 =
  // 8. Velocity (3, -4) gives 0.8 and the flight goes on.
  if (CheckForPlobOnGround(false, false, false, false, true)) {
    float c = 0.0f;
    // Guards the division by len. With no motion c stays 0, which is under the fallback limit, so
    // a slide of speed 0 starts and UpdateState_Sliding ends it on its first step.
    if (v.x != 0.0f || v.y != 0.0f) {
      const BaseLandscape* pLand = CollisionMan::GetLand();
      XVector3 n = {0.0f, 1.0f, 0.0f};
      if (pLand) n = pLand->GetLandNormalAt(p.x, p.y, v.x, v.y, nullptr);
      const float len = std::sqrt(v.x * v.x + v.y * v.y);
      c = std::fabs((v.x / len) * n.x + (v.y / len) * n.y);
    }
    if (c < (pTweaks ? pTweaks->m_fBlastToSlideAngle : 0.25f)) {
      ApplyFallDamage();
      // StartSliding refuses a creature with m_bSlideHit set. The flight then continues, measuring
      // its fall from this height and not from the peak already charged.
      m_fFallTopY = p.y;
      // Starting at 5 puts this slide past the early steps in which MakeNearbyPlobsSlide refuses
      // to push, so a creature landing from a blast can knock others on at once.
      m_uSlideSteps = 5;
      StartSliding(v.x * coef);
      return;
    }
  }
  // Still in flight, the creature pushes those ahead of it. The speed is scaled twice on the way:
  // with the fallback, 10 becomes 8 here and MakeNearbyPlobsSlide hands on 0.8 of that, 6.4.
  MakeNearbyPlobsSlide(v.x * coef, pTweaks ? pTweaks->m_fSlideBlastedRange : 7.0f, true);
}

// ---- Slides -----------------------------------------------------------------

void Plob::FaceSlideDirection() {
  // Between the two limits the facing is left as it was, so a slide that has all but stopped does
  // not turn the creature.
  if (m_fWalkSpeed > 0.00001f)
    SetFacing(1, false);
  else if (m_fWalkSpeed < -0.00001f)
    SetFacing(0, false);
}

void Plob::StartSliding(float speed) {
  if (m_bSlideHit) return;
  // A creature already sliding only takes the new speed, and only from the sixth step after a
  // bounce, so that a push cannot undo a fresh bounce. Its counters, position and clip carry on.
  if (m_eState == Sliding) {
    if (m_uSlideStepsSinceBounce > 5) m_fWalkSpeed = speed;
    return;
  }
  HideWeapon();
  // kFlagTrail keeps a second set of emitters from being created. It survives a slide that runs
  // off an edge into flight, and is cleared when a slide ends in UpdateState_Sliding.
  if (!(m_uFlags & kFlagTrail) && !IsPhantom() && m_pBlastedTrail) {
    m_pBlastedTrail->CreateEmitters(true, false);
    m_uFlags |= kFlagTrail;
  }
  // While sliding, the speed lives in m_fWalkSpeed, so the body's own velocity and gravity are
  // taken out of play.
  m_fGravityFactor = 0.0f;
  SetVelocity(0.0f, 0.0f, false);
  m_vSlideLastPos = GetPosition();
  // There is no earlier slide step to measure from yet, so the first step must skip the slope
  // test.
  m_uFlags &= ~kFlagSlidePrevStep;
  m_uFlags |= kFlagOnGround;
  m_fFallTopY = 0.0f;
  m_fWalkSpeed = speed;
  const XVector3 o = GetOrientation();
  SetOrientation(o.x, o.y, 0.0f, false);
  FaceSlideDirection();
  const int32_t skid = m_OtherAnimIdx[pb::kSkidClip];
  if (m_pMesh && skid >= 0) m_pMesh->PlayAnim((uint32_t)skid, 1.0f, true, false, 0.0f, false);
  ChangePlobState(Sliding);
}

// Counts bounces that follow closely on one another, as when a creature is caught between two
// steep slopes. A bounce in the first 10 steps of a slide, or 10 or more steps after the last one,
// sets the count to 0. Two quick ones later on, say at steps 14 and 18 after a bounce at step 10,
// bring it to 2, and the next update ends the slide.
void Plob::CountSlideBounce() {
  if (m_uSlideSteps <= 10 || m_uSlideStepsSinceBounce > 9)
    m_uSlideBounces = 0;
  else
    ++m_uSlideBounces;
  m_uSlideStepsSinceBounce = 0;
}

void Plob::SayPainSound() {
  // A phantom leaves before the draw and so takes no number from the logical random sequence.
  if (IsPhantom()) return;
  // Drawn before the rules are tested: every peer draws the same.
  const uint32_t sound = pb::kPainSounds[XApp::SSRLogicalRandUInt(6)];
  PlobMan* pMan = PlobMan::c_pTheInstance;
  // While the phantom is the current creature, the others keep quiet as well.
  const bool bPhantomActive = pMan && pMan->GetPhantom() && pMan->GetCurrentPlob() == pMan->GetPhantom();
  if (pMan && !bPhantomActive && m_uSpeechBank != 0xFFFFFFFFu) pMan->PlayPlobSpeech(m_uSpeechBank, sound, false);
}

void Plob::UpdateState_Sliding() {
  // The slide follows the land through CheckForPlobOnGround instead of colliding with it.
  // UpdateState_Blasted switches the class on again if the ground runs out.
  DisableCollisions(CollisionMan::kClassLandscape);
  m_uFlags2 &= ~pb::kFlag2NoLandAhead;
  SetAtRest(false);
  ++m_uSlideSteps;
  ++m_uSlideStepsSinceBounce;
  // A slide ends when its speed is used up, when it has run too many steps, or after a second
  // quick bounce. The last two stop a creature that would otherwise slide back and forth.
  if (std::fabs(m_fWalkSpeed) < 0.00001f || m_uSlideSteps > kMaxSlideSteps || m_uSlideBounces > 1) {
    LeaveFallAnim();
    if (m_pMesh) m_pMesh->StopAnim(false);
    m_fGravityFactor = 1.0f;
    m_uFlags &= ~kFlagSlidePrevStep;
    if (m_pBlastedTrail) m_pBlastedTrail->DestroyEmitters(false, false);
    m_uFlags &= ~kFlagTrail;
    // StartSliding does not reset these counters, so they must be zeroed here for the next slide.
    m_uSlideSteps = m_uSlideStepsSinceBounce = m_uSlideBounces = 0;
    ChangePlobState(Idle);
    return;
  }
  const PlobMan::Tweaks* pTweaks = pb::Tweaks();
  if (std::fabs(m_fWalkSpeed) > 1.0f)
    MakeNearbyPlobsSlide(m_fWalkSpeed * (pTweaks ? pTweaks->m_fSlideSlidingSpeedCoef : 0.8f),
                         pTweaks ? pTweaks->m_fSlideSlidingRange : 3.0f, true);
  CheckForPlobContention();
  const bool bGround = CheckForPlobOnGround(false, false, false, true, false);
  // Measured against the position stored at the end of the previous step, so dx and dy are what
  // the creature moved in one step.
  const XVector3 p = GetPosition();
  const float dx = p.x - m_vSlideLastPos.x, dy = p.y - m_vSlideLastPos.y, dz = p.z - m_vSlideLastPos.z;
  const float slideDecel = pTweaks ? pTweaks->m_fSlideDeceleration : 20.0f;
  float a = slideDecel;
  // Only a climb counts as a slope, and only with ground under both this step and the one before.
  // A tiny dx is left out because it is the divisor.
  if (dy > 0.00001f && std::fabs(dx) > 0.00001f && bGround && (m_uFlags & kFlagSlidePrevStep)) {
    const float r = dy / std::fabs(dx);
    // With the fallback limits, a step of dx 0.1 and dy 0.15 gives 1.5, too steep, and the slide
    // turns back from its last position. A dy of 0.05 gives 0.5, which is climbed at the uphill
    // deceleration. A dy of 0.02 gives 0.2 and keeps the plain one.
    if (r > (pTweaks ? pTweaks->m_fMaxSlideableSlope : 1.0f)) {
      m_fWalkSpeed = -m_fWalkSpeed;
      CountSlideBounce();
      // The creature is turned at once below, so the countdown restarts to hold off the next turn
      // until ten more climbing steps have passed.
      m_uSlideFaceCountdown = 10;
      FaceSlideDirection();
      SetPosition(m_vSlideLastPos, true);
      SayPainSound();
    } else {
      // A countdown already at 0 turns the creature now rather than wrapping.
      if (m_uSlideFaceCountdown > 0) --m_uSlideFaceCountdown;
      if (m_uSlideFaceCountdown == 0) {
        FaceSlideDirection();
        m_uSlideFaceCountdown = 10;
      }
      if (r > 0.367f) a = pTweaks ? pTweaks->m_fUphillSlideDeceleration : 50.0f;
    }
  }
  m_uFlags |= kFlagSlidePrevStep;
  // Read afresh, because a bounce may have put the creature back since p was taken.
  m_vSlideLastPos = GetPosition();
  if (const BaseLandscape* pLand = CollisionMan::GetLand()) {
    const float friction = pLand->GetSurfaceFriction();
    // The low limit is tested first and wins if both would match. A deceleration of 20 becomes 5
    // on slippery land and 60 on rough land.
    if (pLand->GetLowLandFriction() >= friction)
      a *= 0.25f;
    else if (friction >= pLand->GetHighLandFriction())
      a *= 3.0f;
  }
  // Speed lost in one step of 0.016 seconds: at 20 that is 0.32, so a slide at 8 lasts about 25
  // steps. Stopping at exactly 0 keeps friction from driving the creature backwards.
  const float step = a * 0.016f;
  if (m_fWalkSpeed > 0.0f)
    m_fWalkSpeed = m_fWalkSpeed > step ? m_fWalkSpeed - step : 0.0f;
  else if (m_fWalkSpeed < 0.0f)
    m_fWalkSpeed = m_fWalkSpeed < -step ? m_fWalkSpeed + step : 0.0f;
  // The ground has run out, so the slide becomes a flight. The body's velocity was zeroed by
  // StartSliding and is rebuilt from the last step: a dx of 0.16 gives about 10 per second.
  if (!bGround) {
    m_uFlags &= ~(kFlagOnGround | kFlagSlidePrevStep);
    m_fGravityFactor = 1.0f;
    SetVelocity(XVector3{dx * pb::kStepsPerSecond, dy * pb::kStepsPerSecond, dz * pb::kStepsPerSecond}, false);
    ChangePlobState(Blasted);
    // UpdateState_Blasted would take a creature marked at rest as landed and end the flight on its
    // first update.
    SetAtRest(false);
    m_uStationaryCount = 0;
  }
}

// ---- Pushes and overlaps ------------------------------------------------------

void Plob::MakeNearbyPlobsSlide(float speed, float range, bool bIgnoreAngle) {
  // A slide must reach its fifth step before it pushes, which gives a creature just knocked on
  // time to move clear of its neighbours.
  if (m_eState == Sliding && m_uSlideSteps <= 4) return;
  PlobMan* pMan = PlobMan::c_pTheInstance;
  if (!pMan || IsPhantom()) return;
  uint32_t count = 0;
  Plob** ppList = pMan->GetPlobsInRange(GetPosition(), range, count, this);
  const PlobMan::Tweaks* pTweaks = pb::Tweaks();
  const float immunity = pTweaks ? pTweaks->m_fSlideVertAngleImmunity : 20.0f;
  const float hitCoef = pTweaks ? pTweaks->m_fSlideHitPlobCoef : 0.8f;
  const XVector3 here = GetPosition();
  for (uint32_t i = 0; i < count; ++i) {
    Plob* p = ppList[i];
    const XVector3& there = p->GetPosition();
    const float dx = there.x - here.x;
    // Keeps only creatures ahead in the direction of travel. Those at the same x drop out, as does
    // everyone when the speed is 0.
    if (!(dx * speed > 0.0f)) continue;
    if ((p->m_eState & pb::kUnpushableStates) || p->m_bSlideHit) continue;
    if (!bIgnoreAngle) {
      // Straight above (or below) within the immunity: spared. A creature
      // level with this one lies at 90 degrees.
      const float angle = std::atan(std::fabs(dx) / (there.y - here.y)) * pb::kRadiansToDegrees;
      // With the fallback of 20 degrees, a creature 1 across and 5 up lies at about 11 degrees and
      // is spared; one 5 across and 5 up lies at 45 and is pushed. The angle is negative for a
      // creature below, hence the absolute value.
      if (std::fabs(angle) < immunity) continue;
    }
    p->StartSliding(0.8f * speed);
    // Each creature knocked on costs the pusher velocity again: with the fallback, two hits take
    // 10 to 8 and then 6.4.
    const XVector3 v = GetVelocity();
    SetVelocity(XVector3{v.x * hitCoef, v.y * hitCoef, v.z * hitCoef}, false);
  }
}

// Marks creatures whose boxes overlap, each taken as 4 wide and 5 high times this creature's
// scale, and stops the overlapping ones colliding with creatures. At scale 1, an offset of 3
// across and 4 up overlaps, while 4.5 across does not.
bool Plob::CheckForPlobContention() {
  PlobMan* pMan = PlobMan::c_pTheInstance;
  uint32_t count = 0;
  Plob** ppList = pMan ? pMan->GetPlobsInRange(GetPosition(), 6.0f, count, this) : nullptr;
  const float s = m_fScale;
  const XVector3 here = GetPosition();
  const float centre = here.y + 2.5f * s;
  bool bAny = false;
  for (uint32_t i = 0; i < count; ++i) {
    Plob* p = ppList[i];
    const XVector3& there = p->GetPosition();
    if (std::fabs(there.x - here.x) <= 4.0f * s && std::fabs(there.y + 2.5f * s - centre) <= 5.0f * s) {
      p->m_uFlags |= kFlagContention;
      p->DisableCollisions(CollisionMan::kClassPlob);
      bAny = true;
    }
  }
  if (bAny) {
    m_uFlags |= kFlagContention;
    DisableCollisions(CollisionMan::kClassPlob);
  } else {
    // Only this creature's flag is cleared. Its creature collisions stay as they were, and the
    // others lose their marks through their own calls.
    m_uFlags &= ~kFlagContention;
  }
  return bAny;
}

// ---- Snapshot -----------------------------------------------------------------

uint32_t Plob::SnapshotSlides(SnapshotWriter& out) {
  // The order and widths here must match ReadSlides exactly, since the values carry no names.
  uint32_t n = 0;
  n += out.PutFloat(m_vSlideLastPos.x);
  n += out.PutFloat(m_vSlideLastPos.y);
  n += out.PutFloat(m_vSlideLastPos.z);
  n += out.PutU32(m_uSlideSteps);
  n += out.PutU32(m_uSlideStepsSinceBounce);
  n += out.PutU32(m_uSlideBounces);
  n += out.PutU32(m_uSlideFaceCountdown);
  n += out.PutU8(m_bSlideHit);
  // Three zero bytes fill the one-byte flag up to four.
  for (uint32_t i = 0; i < 3; ++i) n += out.PutU8(0);
  n += out.PutU32(m_uMarkedForDeath);
  n += out.PutU32(m_uDrowned);
  return n;
}

// Reads into a separate SlideFields, so a snapshot that fails partway leaves the creature
// untouched. ApplySlides then copies the result over.
uint32_t Plob::ReadSlides(SnapshotReader& in, SlideFields& f) {
  uint32_t n = 0;
  n += in.GetFloat(f.m_vSlideLastPos.x);
  n += in.GetFloat(f.m_vSlideLastPos.y);
  n += in.GetFloat(f.m_vSlideLastPos.z);
  n += in.GetU32(f.m_uSlideSteps);
  n += in.GetU32(f.m_uSlideStepsSinceBounce);
  n += in.GetU32(f.m_uSlideBounces);
  n += in.GetU32(f.m_uSlideFaceCountdown);
  n += in.GetU8(f.m_bSlideHit);
  for (uint32_t i = 0; i < 3; ++i) {
    uint8_t pad;
    n += in.GetU8(pad);
  }
  n += in.GetU32(f.m_uMarkedForDeath);
  n += in.GetU32(f.m_uDrowned);
  // The values are tested only if the reads succeeded, as a failed read may not have filled them.
  // Accepted are 0 or 1 for the slide hit, 0 to 3 for the death mark, and 0 or 2 for drowned.
  if (!in.IsFailed() && (f.m_bSlideHit > 1 || f.m_uMarkedForDeath > 3 || (f.m_uDrowned != 0 && f.m_uDrowned != 2))) {
    g_PlobsVAZ_LogContext.Error().PrintF("Plob: snapshot refused (slide hit %u, death mark %u, drowned %u)\n",
                                         (unsigned)f.m_bSlideHit, (unsigned)f.m_uMarkedForDeath,
                                         (unsigned)f.m_uDrowned);
    // Failing the reader passes the refusal on to the caller, which can see it through IsFailed.
    in.Fail();
  }
  return n;
}

void Plob::ApplySlides(const SlideFields& f) {
  // Nothing is checked here, so the fields must come from a ReadSlides whose reader has not
  // failed.
  m_vSlideLastPos = f.m_vSlideLastPos;
  m_uSlideSteps = f.m_uSlideSteps;
  m_uSlideStepsSinceBounce = f.m_uSlideStepsSinceBounce;
  m_uSlideBounces = f.m_uSlideBounces;
  m_uSlideFaceCountdown = f.m_uSlideFaceCountdown;
  m_bSlideHit = f.m_bSlideHit;
  m_uMarkedForDeath = f.m_uMarkedForDeath;
  m_uDrowned = f.m_uDrowned;
}
