// What callers of IFlagNeighbours get while nothing is registered; tests
// derive their fakes from it and override what they need.
#pragma once

#include "golf/IFlagNeighbours.h"

class FlagNeighboursFallback : public IFlagNeighbours {
 public:
  bool GetCurrentPlob(XVector3& position, uint32_t& team) override;
  uint32_t GetNumTurns(uint32_t team) override;
  void SwitchOffRuvaUtility() override;
};
