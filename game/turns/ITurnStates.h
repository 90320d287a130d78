// ITurnStates: the phases of a turn that follow its start (the turn in
// play and its input, the end of the turn with its damage and the win
// conditions, the end of the game, the shot replay and the briefing box).
// The turn logic's state machine dispatches those states here; the work
// that serves them registers itself as it lands.
//
// Reached through g_TurnStates; each method says what the turn logic gets
// while nothing is registered.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"

class TurnLogic;

class ITurnStates {
 public:
  // One update of a main state the turn start does not own: 5 to 13, 15,
  // 18 to 22 and 25. Unregistered: nothing, the machine stays in the state.
  virtual void UpdateState(TurnLogic& logic, uint32_t state, uint32_t time) = 0;
  // The turn logic's share of the input of a logic step. Unregistered:
  // nothing, the input is ignored.
  virtual void ProcessInput(TurnLogic& logic, uint32_t time, uint32_t mask, uint32_t player) = 0;
  // The win condition; true when the game ends (the machine then moves to
  // the end of the game). Unregistered: false, the game goes on.
  virtual bool ProcessWinCondition(TurnLogic& logic, bool bAfterDamage) = 0;
  // One step of a running shot replay. Unregistered: nothing.
  virtual void UpdateReplayStep(TurnLogic& logic) = 0;

 protected:
  ~ITurnStates() = default;
};

extern GameInterfaceSlot<ITurnStates> g_TurnStates;
