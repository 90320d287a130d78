// ICheckpointNeighbours: what the checkpoint manager asks of the areas
// above it or not built yet: the round it watches (the weapon manager's
// golf ball or golf mine) and the current creature.
//
// Reached through g_CheckpointNeighbours; each method says what a caller
// gets while nothing is registered.
#pragma once

#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class ICheckpointNeighbours {
 public:
  // The watched round: the weapon manager's golf ball when it is in flight
  // and not a simulation copy, otherwise its golf mine under the same
  // condition. Gives the round's x at its previous step and its position
  // now; false when there is no weapon manager or neither round qualifies.
  // Unregistered: false, no round is watched.
  virtual bool GetWatchedRound(float& previousX, XVector3& position) = 0;
  // The x of PlobMan's current creature; false without a creature manager
  // or a current creature. Unregistered: false.
  virtual bool GetCurrentPlobX(float& x) = 0;

 protected:
  ~ICheckpointNeighbours() = default;
};

extern GameInterfaceSlot<ICheckpointNeighbours> g_CheckpointNeighbours;
