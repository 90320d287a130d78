// TeamNeighboursService: what the teams ask of the turn state machine and
// the in-game root beside them (ITeamNeighbours): the turn counter and
// whether the match is won.
#pragma once

#include "turns/TeamNeighboursFallback.h"

class TeamNeighboursService final : public TeamNeighboursFallback {
 public:
  static TeamNeighboursService& Instance();

  uint32_t GetTurnCounter() override;
  bool IsMatchWon() override;
};
