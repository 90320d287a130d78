// What callers of IScorecard get while nothing is registered: there is
// no scorecard. Tests derive their fakes from it.
#pragma once

#include "scorecard/api/IScorecard.h"

class ScorecardFallback : public IScorecard {
 public:
  void PushScorecardScreen(ScreenChoiceCallback pNextHole, ScreenChoiceCallback pLeaveCourse) override;
  bool HasScorecardScreen() override;
  uint32_t GetScorecardChoice() override;
  bool LeaveCourse() override;
};
