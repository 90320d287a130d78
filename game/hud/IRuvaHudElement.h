// IRuvaHudElement: what the HUD manager asks of a golf HUD element beyond
// the element interface. The golf elements (timer, wind, power bar, ball
// panel, hole information, club bag, score, help panel, hot-seat banner and
// replay request) implement it through their common base in the golf HUD
// area; the manager reaches these operations only for the golf element
// slots.
#pragma once

#include <cstdint>

#include "hud/BaseHud.h"

class IRuvaHudElement : public BaseHud {
 public:
  // Switches the element's active look.
  virtual void SetActive(bool bActive, uint32_t value) = 0;
  // Whether the hit area was clicked, read from the slot's mouse record;
  // a click found is consumed (clicked area 0, release pending 1).
  virtual bool IsClicked(uint32_t slot, uint32_t area) = 0;
  // Whether the button is held down over the hit area.
  virtual bool IsBeingPressed(uint32_t slot, uint32_t area) = 0;
};
