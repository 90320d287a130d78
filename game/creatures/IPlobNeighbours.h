// IPlobNeighbours: what the creatures and their manager ask of the turn
// logic's teams, which sit above them and are not built yet.
//
// Reached through g_PlobNeighbours; each method says what a caller gets
// while nothing is registered.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"

class IPlobNeighbours {
 public:
  // TeamLogic::IsAITeam for the game slot, false without a turn logic.
  // Unregistered: false, every team is played by a person.
  virtual bool IsAITeam(uint32_t team) = 0;
  // TurnLogic's main state; false when no turn logic exists. Unregistered:
  // false, there is no turn logic.
  virtual bool GetTurnLogicState(uint32_t& state) = 0;

 protected:
  ~IPlobNeighbours() = default;
};

extern GameInterfaceSlot<IPlobNeighbours> g_PlobNeighbours;
