// BackdropPlobNeighboursService: the creatures' neighbours with the
// backdrop's part served: a drowning creature's splash by the water manager
// and the creatures' background events by the background manager;
// everything else is the turns area's service. The HUD's service derives
// from it, and the program's composition registers that one in
// g_PlobNeighbours.
#pragma once

#include "turns/PlobNeighboursService.h"

class BackdropPlobNeighboursService : public PlobNeighboursService {
 public:
  static BackdropPlobNeighboursService& Instance();

  // WaterMan::AddSplash when a water manager exists.
  void AddWaterSplash(const XVector3& position) override;
  // BackgroundMan::TriggerBackgroundEvent with the event when a background
  // manager exists.
  void TriggerBackgroundEvent(uint32_t event) override;
};
