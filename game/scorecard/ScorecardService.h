// ScorecardService: the scorecard's answers (IScorecard): it pushes
// ScorecardScreen with the turn logic's two choices wrapped as front-end
// callbacks, answers whether a scorecard exists and what the player chose on
// it, and leaves the course as the scorecard's button does (for the network
// driver above it). The program's composition registers Instance() in
// g_Scorecard.
#pragma once

#include "scorecard/api/ScorecardFallback.h"

class ScorecardService final : public ScorecardFallback {
 public:
  static ScorecardService& Instance();

  void PushScorecardScreen(ScreenChoiceCallback pNextHole, ScreenChoiceCallback pLeaveCourse) override;
  bool HasScorecardScreen() override;
  uint32_t GetScorecardChoice() override;
  bool LeaveCourse() override;

  // What a wrapped choice runs: the turn logic's callback (nothing when
  // null).
  void RunChoice(ScreenChoiceCallback pChoice);
};
