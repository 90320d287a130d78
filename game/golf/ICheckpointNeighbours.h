// ICheckpointNeighbours: what the checkpoint manager asks of the areas
// above it: the current creature.
//
// Reached through g_CheckpointNeighbours; each method says what a caller
// gets while nothing is registered.
#pragma once

#include "base/GameInterfaceSlot.h"

class ICheckpointNeighbours {
 public:
  // The x of PlobMan's current creature; false without a creature manager
  // or a current creature. Unregistered: false.
  virtual bool GetCurrentPlobX(float& x) = 0;

 protected:
  ~ICheckpointNeighbours() = default;
};

extern GameInterfaceSlot<ICheckpointNeighbours> g_CheckpointNeighbours;
