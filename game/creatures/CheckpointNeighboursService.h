// CheckpointNeighboursService: what the creature area tells the checkpoint
// manager: the x of the creature manager's current creature. The watched
// round comes from the weapon manager, which this service does not reach
// yet: without it no round is watched.
#pragma once

#include "golf/ICheckpointNeighbours.h"

class CheckpointNeighboursService : public ICheckpointNeighbours {
 public:
  static CheckpointNeighboursService& Instance();

  // False: no weapon manager is reached from here.
  bool GetWatchedRound(float& previousX, XVector3& position) override;
  // PlobMan's current creature's x; false without a manager or a current
  // creature.
  bool GetCurrentPlobX(float& x) override;
};
