// PracticeRangeService: the practice range's answers (IPracticeRange),
// served by the running firing range (FiringRange): to the turn logic that
// it exists, its wind, its input, whether it is idle and whether its tip
// (the range's menu) is up; to the pause menu the range's steps and the
// tip hidden. Without a range each answers as the fallback does. The
// program's composition registers Instance() in g_PracticeRange.
#pragma once

#include "battle/api/PracticeRangeFallback.h"

class PracticeRangeService final : public PracticeRangeFallback {
 public:
  // The program's one service.
  static PracticeRangeService& Instance();

  bool HasPracticeRange() override;
  // The range's wind while it exists.
  bool GetPracticeRangeWind(float& wind) override;
  // FiringRange::ProcessInput.
  void ForwardInputToPracticeRange(uint32_t time, uint32_t mask, uint32_t player) override;
  // Its idle mode; true without a range.
  bool IsPracticeRangeIdle() override;
  // Its tip is active: the creatures get the input marked as used.
  bool IsPracticeRangeMenuUp() override;
  void RunPracticeRangeStep(ePracticeRangeStep step) override;
  void HidePracticeRangeTip() override;
};
