// ScorecardHooksService: the scorecard area's side of the scorecard hooks:
// it pushes ScorecardScreen with the turn logic's two choices wrapped as
// front-end callbacks, and answers whether a scorecard exists and what the
// player chose on it. The program's composition registers Instance() in
// g_ScorecardHooks.
#pragma once

#include "frontend/ScorecardHooksFallback.h"

class ScorecardHooksService final : public ScorecardHooksFallback {
 public:
  static ScorecardHooksService& Instance();

  void PushScorecardScreen(ScreenChoiceCallback pNextHole, ScreenChoiceCallback pLeaveCourse) override;
  bool HasScorecardScreen() override;
  uint32_t GetScorecardChoice() override;

  // What a wrapped choice runs: the turn logic's callback (nothing when
  // null).
  void RunChoice(ScreenChoiceCallback pChoice);
};
