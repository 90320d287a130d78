// What callers of ICheckpointNeighbours get while nothing is registered;
// tests derive their fakes from it and override what they need.
#pragma once

#include "golf/ICheckpointNeighbours.h"

class CheckpointNeighboursFallback : public ICheckpointNeighbours {
 public:
  bool GetCurrentPlobX(float& x) override;
};
