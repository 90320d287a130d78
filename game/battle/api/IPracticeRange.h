// IPracticeRange: what the turn logic asks of the practice range (the
// battle weapons' firing range): whether one runs, its wind, its input,
// whether it waits for a shot and whether its menu is up.
//
// Reached through g_PracticeRange; each method says what a caller gets while
// nothing is registered.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"

class IPracticeRange {
 public:
  // Whether a practice range exists. Unregistered: false.
  virtual bool HasPracticeRange() = 0;
  // The practice range's wind; false when none exists. Unregistered: false.
  virtual bool GetPracticeRangeWind(float& wind) = 0;
  // Hands the turn's input to the practice range when one exists.
  // Unregistered: nothing, none exists.
  virtual void ForwardInputToPracticeRange(uint32_t time, uint32_t mask, uint32_t player) = 0;
  // The practice range is in its state 4 (waiting for a shot).
  // Unregistered: true, there is no range to wait for.
  virtual bool IsPracticeRangeIdle() = 0;
  // The practice range's menu is up. Unregistered: false.
  virtual bool IsPracticeRangeMenuUp() = 0;
  // The steps the pause menu offers on the range: targets or dummies
  // added, the wind or the water level adjusted; and the range's tip
  // hidden. Unregistered, or without a range: nothing.
  enum ePracticeRangeStep : uint32_t {
    kRangeStep_AddTargets = 0,
    kRangeStep_AddDummies = 1,
    kRangeStep_AdjustWind = 2,
    kRangeStep_AdjustWater = 3
  };
  virtual void RunPracticeRangeStep(ePracticeRangeStep step) = 0;
  virtual void HidePracticeRangeTip() = 0;

 protected:
  ~IPracticeRange() = default;
};

extern GameInterfaceSlot<IPracticeRange> g_PracticeRange;
