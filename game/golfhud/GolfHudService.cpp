/*
 * Builds the golf elements for the HUD manager's slots and passes its requests on to them. The
 * service keeps no pointers: each forwarding call looks the element up in the manager's slot and
 * checks its class with dynamic_cast. An empty slot or an element of another class therefore makes
 * the call do nothing or return a neutral value.
 */
#include "golfhud/GolfHudService.h"

#include "golfhud/BallControlHud.h"
#include "golfhud/HelpInfoHud.h"
#include "golfhud/HoleInfoHud.h"
#include "golfhud/HotSeatHud.h"
#include "golfhud/PowerHudRuva3.h"
#include "golfhud/ReplayHudRuva.h"
#include "golfhud/RuvaBagHud2.h"
#include "golfhud/ScoreHudRuva.h"
#include "golfhud/TimerHudRuva.h"
#include "golfhud/WindHudRuva.h"
#include "hud/HudMan2.h"

GolfHudService& GolfHudService::Instance() {
  // Constructed on the first call and kept until the program ends, so its address can be held in a
  // registry.
  static GolfHudService s_instance;
  return s_instance;
}

// Slot: class (constructor arguments). Slots whose class is not built stay
// empty.
//   0 TimerHudRuva, 1 WindHudRuva, 11 PowerHudRuva3 (the manager's creature
//   tracker), 12 BallControlHud, 13 HoleInfoHud, 14 RuvaBagHud2,
//   15 ScoreHudRuva, 16 HelpInfoHud, 17 HotSeatHud, 18 ReplayHudRuva
BaseHud* GolfHudService::CreateElement(HudMan2& hud, uint32_t slot) {
  // The new element is handed over as a raw pointer and not recorded here, so releasing it falls
  // to the caller. An unlisted slot gives null, which callers must allow for.
  switch (slot) {
    case HudMan2::kComponent_Power:
      // The element is given the address of this manager's own tracker, not a copy.
      return new PowerHudRuva3(&hud.GetTracker());
    case HudMan2::kComponent_Bag:
      return new RuvaBagHud2();
    // The timer, wind, ball control, hole card, score, help, hot-seat banner
    // and replay request.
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
    case HudMan2::kComponent_HelpInfo:
      return new HelpInfoHud();
    case HudMan2::kComponent_HotSeat:
      return new HotSeatHud();
    case HudMan2::kComponent_ReplayRequest:
      return new ReplayHudRuva();
    default:
      return nullptr;
  }
}

void GolfHudService::ShowOnBallPanel(HudMan2& hud, uint32_t display) {
  // The range is checked before the cast to the enum below, so a number outside the panel's
  // displays is ignored.
  if (display < BallControlHud::kDisplay_LayOfLand || display > BallControlHud::kDisplay_InteractiveObject) return;
  if (auto* pPanel = dynamic_cast<BallControlHud*>(hud.GetElement(HudMan2::kComponent_BallControl)))
    pPanel->SetWhatWeAreDisplaying((BallControlHud::DisplayedControlEnum)display);
}

uint32_t GolfHudService::GetBagSelectionType(HudMan2& hud) {
  const auto* pBag = dynamic_cast<const RuvaBagHud2*>(hud.GetElement(HudMan2::kComponent_Bag));
  // A result of 0 also covers the case without a bag element.
  return pBag ? pBag->GetSelectionType() : 0;
}

void GolfHudService::SetUpHelpInfo(HudMan2& hud, const char* pKey, const char* pPicture, uint32_t flags) {
  if (auto* pHelp = dynamic_cast<HelpInfoHud*>(hud.GetElement(HudMan2::kComponent_HelpInfo)))
    pHelp->Setup(pKey, pPicture, flags);
}

bool GolfHudService::ShouldBallControlStay(HudMan2& hud) {
  const auto* pPanel = dynamic_cast<const BallControlHud*>(hud.GetElement(HudMan2::kComponent_BallControl));
  return pPanel && pPanel->ShouldBeDisplayed();
}
