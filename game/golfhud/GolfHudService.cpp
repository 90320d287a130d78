#include "golfhud/GolfHudService.h"

#include "golfhud/PowerHudRuva3.h"
#include "golfhud/RuvaBagHud2.h"
#include "hud/HudMan2.h"

GolfHudService& GolfHudService::Instance() {
  static GolfHudService s_instance;
  return s_instance;
}

// Slot: class (constructor arguments). Slots whose class is not built stay
// empty.
//   11 PowerHudRuva3 (the manager's creature tracker), 14 RuvaBagHud2
BaseHud* GolfHudService::CreateElement(HudMan2& hud, uint32_t slot) {
  switch (slot) {
    case HudMan2::kComponent_Power:
      return new PowerHudRuva3(&hud.GetTracker());
    case HudMan2::kComponent_Bag:
      return new RuvaBagHud2();
    default:
      return nullptr;
  }
}

void GolfHudService::ShowOnBallPanel(HudMan2&, uint32_t) {}

void GolfHudService::SetPowerLevel(HudMan2& hud, float level) {
  if (auto* pBar = dynamic_cast<PowerHudRuva3*>(hud.GetElement(HudMan2::kComponent_Power))) pBar->SetPowerLevel(level);
}

void GolfHudService::OnClubChanged(HudMan2& hud, uint32_t club) {
  if (auto* pBag = dynamic_cast<RuvaBagHud2*>(hud.GetElement(HudMan2::kComponent_Bag))) pBag->OnClubChanged(club);
  if (auto* pBar = dynamic_cast<PowerHudRuva3*>(hud.GetElement(HudMan2::kComponent_Power))) pBar->RequestRebuild();
}

uint32_t GolfHudService::GetBagSelectionType(HudMan2& hud) {
  const auto* pBag = dynamic_cast<const RuvaBagHud2*>(hud.GetElement(HudMan2::kComponent_Bag));
  return pBag ? pBag->GetSelectionType() : 0;
}
