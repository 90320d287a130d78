// What callers of IPracticeRange get while nothing is registered; tests
// derive their fakes from it and override what they need.
#pragma once

#include "battle/api/IPracticeRange.h"

class PracticeRangeFallback : public IPracticeRange {
 public:
  bool HasPracticeRange() override;
  bool GetPracticeRangeWind(float& wind) override;
  void ForwardInputToPracticeRange(uint32_t time, uint32_t mask, uint32_t player) override;
  bool IsPracticeRangeIdle() override;
  bool IsPracticeRangeMenuUp() override;
  void RunPracticeRangeStep(ePracticeRangeStep step) override;
  void HidePracticeRangeTip() override;
};
