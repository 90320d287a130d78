// What callers of ITeamNeighbours get while nothing is registered; tests
// derive their fakes from it and override what they need.
#pragma once

#include "turns/ITeamNeighbours.h"

class TeamNeighboursFallback : public ITeamNeighbours {
 public:
  uint32_t GetTurnCounter() override;
  bool IsMatchWon() override;
};
