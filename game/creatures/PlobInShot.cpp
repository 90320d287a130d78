// The creature while its shot flies: it stays settled on the ground, the
// fire button switches the team's golf utility, and the walk buttons (or a
// mouse drag) steer the ball with aftertouch, a sideways push that fades
// with every bounce. Leaving the state restores what the flight changed.
#include <cmath>
#include <cstdint>

#include "XBase/XTextStream.h"
#include "XMath/XVector3.h"
#include "ZymHelp/ZymAppBase.h"
#include "base/PlobsVAZUnit.h"
#include "course/api/ICourseObjects.h"
#include "creatures/Plob.h"
#include "golf/ClubMeterInfo.h"
#include "golf/ProjectileRound.h"
#include "golf/Round.h"
#include "golf/RuvaClubs.h"
#include "golf/WeaponsService.h"
#include "hud/api/IHud.h"
#include "input/GameInputService.h"
#include "physics/CollisionMan.h"
#include "scoring/StatsService.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/api/ITurns.h"
#include "visuals/BaseParticleEffect.h"

namespace {

constexpr uint32_t kTurnStateReplayShown = 13;
// The trail the aftertouch puts out.
constexpr Round::TrailEffectEnum kAftertouchStopsTrail = Round::kTrailSuper;
// A mouse drag: pixels of the 480-wide screen to aftertouch.
constexpr float kMouseDragScale = 40.0f;
constexpr float kMouseDragWidth = 480.0f;

bool IsReplayShowing() { return GameInputService::Instance()->IsReplaying(); }

// Null without a running WeaponsService; the aftertouch code then uses zero for its limits, which
// leaves no push.
const RuvaClubs::Tunables* FlightTunables() {
  WeaponsService* pWeapons = WeaponsService::Running();
  return pWeapons ? &pWeapons->GetClubs()->GetTunables() : nullptr;
}

float ClampAftertouch(float v) { return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v); }

}  // namespace

Round* Plob::ActiveRound() {
  WeaponsService* pWeapons = WeaponsService::Running();
  return pWeapons ? pWeapons->GetCurrentActiveRound() : nullptr;
}

// m_uStateStep holds the golf utility's step during the flight. The off and running steps both
// update the utility, and any other value means that no utility is in play.
void Plob::UpdateState_InShot(uint32_t time) {
  EnableCollisions(CollisionMan::kClassLandscape);
  // The activity the end of the turn registered is released here: the turn
  // waits for the flight itself, not for the creature that struck it.
  EndActivity(m_iActivityId);
  m_fTailConformFactor = 1.0f;
  if (m_uFlags & kFlagFallAnim) SettleAndStopAnim();
  // Clearing the flag makes the trail's emitters go once, not in every update of the flight.
  if (m_uFlags & kFlagTrail) {
    if (m_pBlastedTrail) m_pBlastedTrail->DestroyEmitters(false, false);
    m_uFlags &= ~kFlagTrail;
  }
  RestOnGroundOrFall();

  if (m_uStateStep == kUtilityStepOff) {
    UpdateRuvaUtilityState(time);
  } else if (m_uStateStep == kUtilityStepRunning) {
    UpdateRuvaUtilityState(time);
    // A running utility is switched off here once its time is used up, without the player pressing
    // anything.
    if (GetRuvaUtilityTimeRemaining() == 0) SetRuvaUtilityActivity(false, false);
  } else {
    m_uRuvaUtilityStatus = kUtilityStatusNone;
  }
}

bool Plob::HandleInput_InShot() {
  uint32_t turnState = 0;
  // While the replay is shown, input is taken as handled, so neither the utility nor the
  // aftertouch reacts.
  if (g_Turns->GetTurnLogicState(turnState) && turnState == kTurnStateReplayShown) return true;
  // With a course object active, the ball can still be steered, but fire does not switch the
  // utility.
  if (g_CourseObjects->IsCourseObjectActive()) {
    HandleInput_UsingTheForce();
    return true;
  }
  if ((m_Pad.m_uPressed & kPadFire) || g_Hud->IsBallControlClicked()) {
    if (m_uStateStep == kUtilityStepRunning) {
      SetRuvaUtilityActivity(false, false);
    } else {
      const Round* pRound = ActiveRound();
      // Switching on needs a ball that is still moving and out of the water, and some utility time
      // left. Switching off has no such conditions.
      if (pRound && !pRound->IsAtRest() && !(pRound->m_uRoundFlags & Round::kInWater) &&
          GetRuvaUtilityTimeRemaining() > 0)
        SetRuvaUtilityActivity(true, false);
    }
  }
  HandleInput_UsingTheForce();
  return true;
}

// Gathers input into m_fAftertouch, kept within -1 to 1, then turns it into a sideways impulse on
// the ball. Without new input, or with the ball too slow, the stored value fades but still pushes
// until it is close to zero.
void Plob::HandleInput_UsingTheForce() {
  Round* pRound = ActiveRound();
  if (!pRound) return;
  const XVector3& v = pRound->GetVelocity();
  const float speedSq = v.x * v.x + v.y * v.y + v.z * v.z;
  bool bInput = false;
  if (speedSq > kAftertouchMinSpeedSq) {
    // The walk buttons count on release, so each tap adds one step however long it was held. Right
    // wins if both are released in the same update.
    if (m_Pad.m_uReleased & kPadRight) {
      m_fAftertouch += kAftertouchStep;
      m_fAftertouchDecay = kAftertouchDecay;
      bInput = true;
    } else if (m_Pad.m_uReleased & kPadLeft) {
      m_fAftertouch -= kAftertouchStep;
      m_fAftertouchDecay = kAftertouchDecay;
      bInput = true;
    } else if (m_Pad.m_uHeld & kPadMouseButton) {
      const int16_t x = m_Pad.m_nMouseX;
      // Zero stands for no drag in progress. Leaving here skips the fade and the push for this
      // update.
      if (m_iMouseXPrev == 0) {
        // The drag's first update only marks where it began.
        m_iMouseXPrev = x;
        return;
      }
      const int16_t dx = (int16_t)(x - m_iMouseXPrev);
      // A move of 6 pixels since the last update gives 6 * 40 / 480 = 0.5, and 12 pixels or more
      // reach the limit of 1.
      const float drag = ClampAftertouch((float)dx * kMouseDragScale / kMouseDragWidth);
      // Half the difference between the last drag and this one is added: 0.5 followed by 0.25 adds
      // 0.125. After a zero there is nothing to compare with, so the drag is only stored.
      if (m_fMouseDragPrev != 0.0f) m_fAftertouch += (m_fMouseDragPrev - drag) * 0.5f;
      m_fMouseDragPrev = drag;
      m_iMouseXPrev = x;
      m_fAftertouchDecay = kAftertouchDecay;
      bInput = true;
    }
  }
  if (!bInput) {
    m_iMouseXPrev = 0;
    m_fMouseDragPrev = 0.0f;
    m_fAftertouch *= m_fAftertouchDecay;
    // The factor shrinks as well, so the fade speeds up. If kAftertouchDecay were 0.9, the value
    // would be multiplied by 0.9, then 0.81, then 0.729, leaving about 0.53 after three updates.
    // New input resets the factor.
    m_fAftertouchDecay *= kAftertouchDecay;
  }

  if (std::fabs(m_fAftertouch) <= 0.01f) {
    pRound->SetTrailsRotationSpeed(0, 0);
    // Moving the time along while idle keeps the next push from handing the trails the whole idle
    // span as elapsed time.
    m_uAftertouchTime = m_uTime;
    return;
  }
  m_fAftertouch = ClampAftertouch(m_fAftertouch);
  const RuvaClubs::Tunables* pTunables = FlightTunables();
  const float quadrants = pTunables ? pTunables->m_fAftertouchMaxQuadrants : 0.0f;
  // The cast drops the fraction: 0.5 of 3 quadrants is 1.5 and becomes 1, and a small push gives
  // 0.
  pRound->SetTrailsRotationSpeed(m_uTime - m_uAftertouchTime, (int32_t)(m_fAftertouch * quadrants));
  m_uAftertouchTime = m_uTime;

  ClubMeterInfo* pMeter = CurrentClubMeter();
  const float output = pMeter ? pMeter->GetOutputPower(m_fFingerPowerLevel) : 0.0f;
  // The added 1 avoids a division by zero before the first bounce. An output of 0.8 with
  // aftertouch 0.5 gives 0.4 in the first flight and 0.2 after one bounce.
  float push = output * m_fAftertouch / (float)(pRound->GetNumBounces() + 1);
  if (pTunables &&
      (m_uRuvaUtilityStatus == kUtilityStatusSwitchedOn || m_uRuvaUtilityStatus == kUtilityStatusRunning)) {
    if (m_eRuvaUtility == Parachute)
      push *= pTunables->m_fUtilityParachuteAftertouch;
    else if (m_eRuvaUtility == Watch)
      push *= pTunables->m_fUtilityWatchAftertouch;
  }
  const float maxForce = pTunables ? pTunables->m_fAftertouchMaxForce : 0.0f;
  pRound->ApplyImpulse(XVector3{push * maxForce, 0.0f, 0.0f});
  m_fSpin = 1.1f * m_fAftertouch;
  pRound->StopTrailEffect(kAftertouchStopsTrail, 0, false);
  StatsService::Instance().SetAfterTouched(m_uTeam, true);
}

void Plob::CleanUpInShotState() {
  // A showing replay keeps its time scale; otherwise normal speed returns.
  if (!IsReplayShowing())
    if (ZymHelp::ZymAppBase* pApp = ZymHelp::ZymAppBase::c_pTheInstance) pApp->SetTimeScale(1.0f);
  if (Round* pRound = ActiveRound()) {
    SetNormalFactors(pRound);
    // Only a ProjectileRound has these two fields; the cast gives null for another kind of round,
    // and the step is skipped.
    if (ProjectileRound* pProjectile = dynamic_cast<ProjectileRound*>(pRound)) {
      pProjectile->m_iForcedBounceSound = ProjectileRound::kNoForcedSound;
      pProjectile->m_iLastSurface = ProjectileRound::kNoSurface;
    }
  }
  StopPowerUpSound();
  m_uRuvaUtilityStatus = kUtilityStatusNone;
  // Other states use m_uStateStep for steps of their own, so the utility step must not be left in
  // it.
  m_uStateStep = kStrokeReset;
}

// ---- Snapshot of the flight and utility fields ----------------------------

uint32_t Plob::SnapshotInShot(SnapshotWriter& out) {
  uint32_t n = 0;
  n += out.PutFloat(m_fAftertouchDecay);
  n += out.PutFloat(m_fMouseDragPrev);
  n += out.PutS32(m_iMouseXPrev);
  // No count is written, so writer and reader must agree on the number of utilities.
  for (uint32_t left : m_uRuvaUtilityLeft) n += out.PutU32(left);
  n += out.PutU32(m_uRuvaUtilityStatus);
  n += out.PutU32(m_uRuvaUtilityStartTime);
  return n;
}

uint32_t Plob::ReadInShot(SnapshotReader& in, InShotFields& f) {
  uint32_t n = 0;
  n += in.GetFloat(f.m_fAftertouchDecay);
  n += in.GetFloat(f.m_fMouseDragPrev);
  int32_t mouseX = 0;
  n += in.GetS32(mouseX);
  for (uint32_t& left : f.m_uRuvaUtilityLeft) n += in.GetU32(left);
  n += in.GetU32(f.m_uRuvaUtilityStatus);
  n += in.GetU32(f.m_uRuvaUtilityStartTime);
  // The drag start is stored as 32 bits but kept in 16, so it is checked before narrowing: 40000
  // would otherwise turn into -25536. A read that has already failed is not reported again here.
  if (!in.IsFailed() && (mouseX < INT16_MIN || mouseX > INT16_MAX || f.m_uRuvaUtilityStatus > kUtilityStatusEnding)) {
    g_PlobsVAZ_LogContext.Error().PrintF("Plob: snapshot refused (drag start %d, utility status %u)\n", (int)mouseX,
                                         (unsigned)f.m_uRuvaUtilityStatus);
    in.Fail();
  }
  f.m_iMouseXPrev = (int16_t)mouseX;
  return n;
}

// Does no checking, so it relies on a ReadInShot that did not fail.
void Plob::ApplyInShot(const InShotFields& f) {
  m_fAftertouchDecay = f.m_fAftertouchDecay;
  m_fMouseDragPrev = f.m_fMouseDragPrev;
  m_iMouseXPrev = f.m_iMouseXPrev;
  for (uint32_t i = 0; i < kNumRuvaUtilities; ++i) m_uRuvaUtilityLeft[i] = f.m_uRuvaUtilityLeft[i];
  m_uRuvaUtilityStatus = f.m_uRuvaUtilityStatus;
  m_uRuvaUtilityStartTime = f.m_uRuvaUtilityStartTime;
}
