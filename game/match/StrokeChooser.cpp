#include "match/StrokeChooser.h"

#include <cmath>

namespace {

// First guesses of each club's reach (units at full power): the driver, the
// iron, the wedge, the putter, any other.
constexpr float kFirstReach[StrokeChooser::kNumModels] = {770.0f, 550.0f, 400.0f, 880.0f, 500.0f};
// The aims of the driver and the iron: flat, under the wind; the others
// keep their own.
constexpr float kKeepAim = -1000.0f;
constexpr float kClubAims[StrokeChooser::kNumModels] = {10.5f, 12.5f, kKeepAim, kKeepAim, kKeepAim};
// A putt aims this far past the cup, so that a ball slowing down still
// crosses it (a slow ball over the cup drops in).
constexpr float kPuttPast = 1.0f;
// A stroke must have carried at least this far forward to teach its club
// (a ball that hardly moves, off a lie that takes the power away, teaches
// that the club reaches little from there).
constexpr float kMinCarry = 0.05f;
// A learnt reach is blended with the one before, against the noise of wind
// and bounces.
constexpr float kKeep = 0.4f;
// One stroke moves a club's reach by at most this factor either way: a ball
// a hazard put down elsewhere says little of the club.
constexpr float kMaxLesson = 3.0f;
// A ball back within this of where it was struck was put back by a hazard
// (water, out of bounds) or rolled back to it (a slope): the stroke teaches
// nothing, and the strokes from there try other ways, in turn: less power,
// more, less still, more still, then a lofted aim.
constexpr float kReturnedWithin = 1.0f;
constexpr uint32_t kNumRetries = 6;
constexpr float kRetryScale[kNumRetries] = {0.7f, 1.5f, 0.49f, 2.0f, 1.0f, 0.7f};
constexpr bool kRetryLofted[kNumRetries] = {false, false, false, false, true, true};
constexpr float kLoftedAim = 45.0f;

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

StrokeChooser::StrokeChooser() {
  for (uint32_t i = 0; i < kNumModels; ++i) {
    m_fReach[i] = kFirstReach[i];
    m_bLearnt[i] = false;
  }
}

float StrokeChooser::AimFor(uint32_t club) { return kClubAims[Model(club)]; }

void StrokeChooser::NewTurn() {
  m_ePhase = kPhase_Wait;
  m_uCount = 0;
}

float StrokeChooser::PowerFor(uint32_t club, float distance) const {
  const float d = distance < 0.0f ? 0.0f : distance;
  return Clamp(std::sqrt(d / m_fReach[Model(club)]), kMinPower, kMaxPower);
}

void StrokeChooser::Learn(uint32_t club, float power, float carried) {
  if (!(power > 0.0f) || !(carried >= kMinCarry)) return;
  const uint32_t m = Model(club);
  const float lesson = Clamp(carried / (power * power), m_fReach[m] / kMaxLesson, m_fReach[m] * kMaxLesson);
  const float reach = Clamp(lesson, kMinReach, kMaxReach);
  m_fReach[m] = m_bLearnt[m] ? kKeep * m_fReach[m] + (1.0f - kKeep) * reach : reach;
  m_bLearnt[m] = true;
}

void StrokeChooser::Plan(const View& view) {
  if (m_bPending) {
    m_bPending = false;
    if (std::fabs(view.m_fGolferX - m_fStrokeX) < kReturnedWithin) {
      ++m_uReturns;
    } else {
      m_uReturns = 0;
      if (!m_bLofted) Learn(m_uStrokeClub, m_fStrokePower, (view.m_fGolferX - m_fStrokeX) * m_fStrokeDir);
    }
  }
  const float gap = view.m_fFlagX - view.m_fGolferX;
  m_fStrokeDir = gap < 0.0f ? -1.0f : 1.0f;
  const float distance = std::fabs(gap) + (view.m_uClub == kPutter ? kPuttPast : 0.0f);
  m_fTarget = PowerFor(view.m_uClub, distance);
  m_bLofted = false;
  if (m_uReturns != 0) {
    const uint32_t retry = (m_uReturns - 1) % kNumRetries;
    m_fTarget = Clamp(m_fTarget * kRetryScale[retry], kMinPower, kMaxPower);
    m_bLofted = kRetryLofted[retry];
  }
  m_uStrokeClub = view.m_uClub;
  m_fStrokeX = view.m_fGolferX;
  m_fStrokePower = 0.0f;
  m_fLastBar = 0.0f;
  m_fPlanAim = view.m_fAim;
  m_bMirror = false;
  m_uCount = 0;
  m_ePhase = kPhase_Face;
  ++m_uPlans;
}

uint32_t StrokeChooser::Step(const View& view) {
  switch (m_ePhase) {
    case kPhase_Wait:
      if (!view.m_bInTurn || !view.m_bIdle) return 0;
      Plan(view);
      [[fallthrough]];
    case kPhase_Face: {
      const bool bRight = m_fStrokeDir > 0.0f;
      if (view.m_bFacingRight != bRight && view.m_bCharging) {
        // The bar is up: no turning any more, the aim goes behind.
        m_bMirror = true;
      } else if (view.m_bFacingRight != bRight) {
        // One press, then the golfer turns (it is not idle meanwhile).
        const uint32_t at = m_uCount++;
        if (at > kTurnPause) m_uCount = 0;
        return at == 0 && view.m_bIdle ? (bRight ? kButtonRight : kButtonLeft) : 0;
      }
      if (!view.m_bIdle) return 0;
      m_ePhase = kPhase_Aim;
      m_uCount = 0;
      [[fallthrough]];
    }
    case kPhase_Aim: {
      float want = m_bLofted ? kLoftedAim : AimFor(view.m_uClub);
      if (want < -90.0f) want = m_fPlanAim;
      if (m_bMirror) want = 180.0f - want;
      const float off = view.m_fAim - want;
      if (std::fabs(off) > kAimTolerance) {
        // One aim step a press, each seen before the next.
        const uint32_t at = m_uCount++;
        if (at >= kAimPause) m_uCount = 0;
        return at == 0 && view.m_bIdle ? (off > 0.0f ? kButtonDown : kButtonUp) : 0;
      }
      if (!view.m_bIdle) return 0;
      m_ePhase = kPhase_Fire;
      m_uCount = 0;
      return kButtonFire;
    }
    case kPhase_Fire: {
      if (!view.m_bCharging) {
        if (view.m_bReleased) {
          // The bar let go by itself (at its top).
          m_ePhase = kPhase_Struck;
          m_uCount = 0;
          return Step(view);
        }
        if (++m_uCount < kFireGiveUp) return kButtonFire;
        m_ePhase = kPhase_Struck;
        m_uCount = 0;
        return 0;
      }
      const float rise = view.m_fBar > m_fLastBar ? view.m_fBar - m_fLastBar : 0.0f;
      m_fLastBar = view.m_fBar;
      if (view.m_fBar + rise < m_fTarget) return kButtonFire;
      m_ePhase = kPhase_Struck;
      m_uCount = 0;
      return 0;
    }
    case kPhase_Struck:
      if (view.m_bReleased && view.m_fStruck > 0.0f && !m_bPending) {
        m_bPending = true;
        m_fStrokePower = view.m_fStruck;
      }
      // Nothing struck and the golfer waits again: aim anew.
      if (!m_bPending && view.m_bInTurn && view.m_bIdle && ++m_uCount >= kStrikeGiveUp) {
        m_ePhase = kPhase_Wait;
        m_uCount = 0;
      }
      return 0;
  }
  return 0;
}
