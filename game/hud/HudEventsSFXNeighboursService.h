// HudEventsSFXNeighboursService: the event banners' neighbours with the
// HUD's lay of the land served by the running HUD manager. The program's
// composition registers Instance() in g_EventsSFXNeighbours.
#pragma once

#include "turns/EventsSFXNeighboursService.h"

class HudEventsSFXNeighboursService : public EventsSFXNeighboursService {
 public:
  // The program's one service.
  static HudEventsSFXNeighboursService& Instance();

  // The ball panel shows the lay of the land (the panel reads the surface
  // itself); nothing without a HUD manager.
  void DisplayLayOfLand(uint32_t surface) override;
};
