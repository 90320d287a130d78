// IScorecard: what the areas below the scorecard, the screen shown when a
// golf hole ends, ask of it: pushing it with the turn logic's two choices,
// whether it exists, and the choice the player made on it.
//
// Reached through g_Scorecard; each method says what a caller gets while
// nothing is registered: there is no scorecard.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"
#include "screens/api/IScreens.h"

class IScorecard {
 public:
  // Pushes the scorecard and builds it at once; the next-hole callback is
  // null when no next hole can be played. Unregistered: no screen, and
  // neither callback is ever run.
  virtual void PushScorecardScreen(ScreenChoiceCallback pNextHole, ScreenChoiceCallback pLeaveCourse) = 0;
  // A scorecard exists. Unregistered: none.
  virtual bool HasScorecardScreen() = 0;
  // The choice the scorecard stored: 1 next hole or decline the challenge,
  // 2 leave the course, 3 accept the challenge, 4 next hole after a
  // challenge, 5 replay the standard game, 6 retry; 0 while none is made or
  // without a scorecard. Unregistered: 0.
  virtual uint32_t GetScorecardChoice() = 0;
  // The scorecard's Leave Course, as if the player had chosen it: false,
  // nothing done, without a scorecard. Unregistered: false.
  virtual bool LeaveCourse() = 0;

 protected:
  ~IScorecard() = default;
};

extern GameInterfaceSlot<IScorecard> g_Scorecard;
