/*
 * Passes the event banners' lay-of-the-land request on to the HUD manager, without the surface
 * argument.
 */
#include "hud/HudEventsSFXNeighboursService.h"

#include "hud/HudMan2.h"

HudEventsSFXNeighboursService& HudEventsSFXNeighboursService::Instance() {
  static HudEventsSFXNeighboursService s_instance;
  return s_instance;
}

void HudEventsSFXNeighboursService::DisplayLayOfLand(uint32_t) { HudMan2::DisplayLayOfLand(); }
