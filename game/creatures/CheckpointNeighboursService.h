// CheckpointNeighboursService: what the creature area tells the checkpoint
// manager: the x of the creature manager's current creature.
#pragma once

#include "golf/ICheckpointNeighbours.h"

class CheckpointNeighboursService : public ICheckpointNeighbours {
 public:
  static CheckpointNeighboursService& Instance();

  // PlobMan's current creature's x; false without a manager or a current
  // creature.
  bool GetCurrentPlobX(float& x) override;
};
