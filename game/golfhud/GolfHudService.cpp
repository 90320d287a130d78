#include "golfhud/GolfHudService.h"

#include "hud/HudMan2.h"

GolfHudService& GolfHudService::Instance() {
  static GolfHudService s_instance;
  return s_instance;
}

// Slot: class (constructor arguments). Slots whose class is not built stay
// empty.
BaseHud* GolfHudService::CreateElement(HudMan2&, uint32_t slot) {
  switch (slot) {
    default:
      return nullptr;
  }
}

void GolfHudService::ShowOnBallPanel(HudMan2&, uint32_t) {}

void GolfHudService::SetPowerLevel(HudMan2&, float) {}

void GolfHudService::OnClubChanged(HudMan2&, uint32_t) {}

uint32_t GolfHudService::GetBagSelectionType(HudMan2&) { return 0; }
