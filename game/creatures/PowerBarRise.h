// PowerBarRise: how the golf power bar rises while fire is held in a
// stroke. Its first step is 0.3 of the club meter's power-up speed, each
// further step is faster by the meter's rise factor, and the level stops at
// the top. The creature's stroke starts its bar with it, and the computer
// golfer finds with it the level at which its own stroke lets go, so that
// the power it plans is a level the bar really stops at.
#pragma once

#include <cstdint>

class ClubMeterInfo;

class PowerBarRise {
 public:
  // The share of the meter's power-up speed that the bar's first step
  // takes.
  static constexpr float kFirstStepShare = 0.3f;
  // The most steps LevelReaching looks at; any meter that moves the bar
  // tops out long before.
  static constexpr uint32_t kMaxSteps = 1000;

  // The rise of a club's meter. Without a meter the bar does not move: a
  // first step of 0 and a factor of 1.
  explicit PowerBarRise(const ClubMeterInfo* pMeter);

  float GetFirstStep() const { return m_fFirstStep; }
  float GetFactor() const { return m_fFactor; }

  // The first level of the rise from an empty bar that reaches power (at
  // or above it): where a stroke held until its bar reaches the power lets
  // go; the top (1) when only the top reaches it. The power itself when
  // the bar does not rise.
  float LevelReaching(float power) const;

 private:
  float m_fFirstStep = 0.0f;
  float m_fFactor = 1.0f;
};
