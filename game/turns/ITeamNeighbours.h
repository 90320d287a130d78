// ITeamNeighbours: what the teams ask of the in-game root and the turn
// state machine beside them: the turn counter (which tells the first go of
// a hole) and whether the match is won.
//
// Reached through g_TeamNeighbours; each method says what a caller gets
// while nothing is registered.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"

class ITeamNeighbours {
 public:
  // TurnLogic's turn counter: 1 on the first go of a hole. Unregistered: 0,
  // no go has started.
  virtual uint32_t GetTurnCounter() = 0;
  // GameLogic::IsMatchWon. Unregistered: false, the match goes on.
  virtual bool IsMatchWon() = 0;

 protected:
  ~ITeamNeighbours() = default;
};

extern GameInterfaceSlot<ITeamNeighbours> g_TeamNeighbours;
