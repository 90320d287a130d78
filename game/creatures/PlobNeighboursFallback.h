// What callers of IPlobNeighbours get while nothing is registered; tests
// derive their fakes from it and override what they need.
#pragma once

#include "creatures/IPlobNeighbours.h"

class PlobNeighboursFallback : public IPlobNeighbours {
 public:
  bool IsAITeam(uint32_t team) override;
  bool GetTurnLogicState(uint32_t& state) override;
};
