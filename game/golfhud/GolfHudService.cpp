#include "golfhud/GolfHudService.h"

#include "golfhud/BallControlHud.h"
#include "golfhud/HoleInfoHud.h"
#include "golfhud/ReplayHudRuva.h"
#include "golfhud/ScoreHudRuva.h"
#include "golfhud/TimerHudRuva.h"
#include "golfhud/WindHudRuva.h"
#include "hud/HudMan2.h"

GolfHudService& GolfHudService::Instance() {
  static GolfHudService s_instance;
  return s_instance;
}

// Slot: class (constructor arguments). Slots whose class is not built stay
// empty.
BaseHud* GolfHudService::CreateElement(HudMan2&, uint32_t slot) {
  switch (slot) {
    // The timer, wind, ball control, hole card, score and replay request.
    case HudMan2::kComponent_Timer:
      return new TimerHudRuva();
    case HudMan2::kComponent_Wind:
      return new WindHudRuva();
    case HudMan2::kComponent_BallControl:
      return new BallControlHud();
    case HudMan2::kComponent_HoleInfo:
      return new HoleInfoHud();
    case HudMan2::kComponent_Score:
      return new ScoreHudRuva();
    case HudMan2::kComponent_ReplayRequest:
      return new ReplayHudRuva();
    default:
      return nullptr;
  }
}

void GolfHudService::ShowOnBallPanel(HudMan2& hud, uint32_t display) {
  if (display < BallControlHud::kDisplay_LayOfLand || display > BallControlHud::kDisplay_InteractiveObject) return;
  if (auto* pPanel = dynamic_cast<BallControlHud*>(hud.GetElement(HudMan2::kComponent_BallControl)))
    pPanel->SetWhatWeAreDisplaying((BallControlHud::DisplayedControlEnum)display);
}

void GolfHudService::SetPowerLevel(HudMan2&, float) {}

void GolfHudService::OnClubChanged(HudMan2&, uint32_t) {}

uint32_t GolfHudService::GetBagSelectionType(HudMan2&) { return 0; }
