// What callers of ScorecardHooks get while nothing is registered: there is
// no scorecard. Tests derive their fakes from it.
#pragma once

#include "frontend/ScorecardHooks.h"

class ScorecardHooksFallback : public ScorecardHooks {
 public:
  void PushScorecardScreen(ScreenChoiceCallback pNextHole, ScreenChoiceCallback pLeaveCourse) override;
  bool HasScorecardScreen() override;
  uint32_t GetScorecardChoice() override;
};
