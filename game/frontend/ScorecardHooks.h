// ScorecardHooks: what the front-end service asks of the scorecard, the
// screen shown when a golf hole ends, which is built above the front end:
// pushing it with the turn logic's two choices, whether it exists, and the
// choice the player made on it.
//
// Reached through g_ScorecardHooks; each method says what a caller gets
// while nothing is registered: there is no scorecard.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"
#include "tasks/IFrontEnd.h"

class ScorecardHooks {
 public:
  // Pushes the scorecard and builds it at once; the next-hole callback is
  // null when no next hole can be played. Unregistered: no screen, and
  // neither callback is ever run.
  virtual void PushScorecardScreen(ScreenChoiceCallback pNextHole, ScreenChoiceCallback pLeaveCourse) = 0;
  // A scorecard exists. Unregistered: none.
  virtual bool HasScorecardScreen() = 0;
  // The exit choice of the scorecard (IFrontEnd::GetScorecardChoice); 0
  // while none is made or without a scorecard. Unregistered: 0.
  virtual uint32_t GetScorecardChoice() = 0;

 protected:
  ~ScorecardHooks() = default;
};

extern GameInterfaceSlot<ScorecardHooks> g_ScorecardHooks;
