// BackdropTurnNeighboursService: the turn logic's neighbours with the
// sudden-death raise of the water served by the water manager; everything
// else is the turns area's service. The program's composition registers
// Instance() in g_TurnNeighbours.
#pragma once

#include "turns/TurnNeighboursService.h"

class BackdropTurnNeighboursService final : public TurnNeighboursService {
 public:
  static BackdropTurnNeighboursService& Instance();

  // WaterMan::RaiseWater when a water manager exists.
  void RaiseWater() override;
};
