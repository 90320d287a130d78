// ITurnStates: the phases of the turn logic that are not built into it:
// the end of the game with its single-player rewards. The turn logic's
// state machine dispatches those states here; the work that serves them
// registers itself as it lands.
//
// Reached through g_TurnStates; each method says what the turn logic gets
// while nothing is registered.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"

class TurnLogic;

class ITurnStates {
 public:
  // One update of a main state the turn logic does not own (the shot
  // replay's decision, state 13, is its own). Unregistered: nothing, the
  // machine stays in the state.
  virtual void UpdateState(TurnLogic& logic, uint32_t state, uint32_t time) = 0;

 protected:
  ~ITurnStates() = default;
};

extern GameInterfaceSlot<ITurnStates> g_TurnStates;
