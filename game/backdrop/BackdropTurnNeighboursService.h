// BackdropTurnNeighboursService: the turn logic's neighbours with the
// sudden-death raise of the water served by the water manager and the
// replay's dimmed blur by the blur service; everything else is the turns
// area's service. The program's composition registers
// Instance() in g_TurnNeighbours.
#pragma once

#include "turns/TurnNeighboursService.h"

class BackdropTurnNeighboursService : public TurnNeighboursService {
 public:
  static BackdropTurnNeighboursService& Instance();

  // WaterMan::RaiseWater when a water manager exists.
  void RaiseWater() override;
  // BlurMan's MultiplyBlurEffect and RestoreBlurEffect when the blur
  // service exists.
  void MultiplyBlurEffect(uint32_t slot, float factor) override;
  void RestoreBlurEffect(uint32_t slot) override;
};
