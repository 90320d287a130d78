/*
 * Answers callers of the golf HUD while no real one is registered: requests do nothing, and
 * questions get null, 0 or false.
 */
#include "golfhud/api/GolfHudFallback.h"

namespace {
GolfHudFallback l_theGolfHudFallback;
}  // namespace

// The fallback is defined above so that it is constructed before the slot that refers to it.
GameInterfaceSlot<IGolfHud> g_GolfHud("IGolfHud", l_theGolfHudFallback);

BaseHud* GolfHudFallback::CreateElement(HudMan2&, uint32_t) { return nullptr; }
void GolfHudFallback::ShowOnBallPanel(HudMan2&, uint32_t) {}
uint32_t GolfHudFallback::GetBagSelectionType(HudMan2&) { return 0; }
void GolfHudFallback::SetUpHelpInfo(HudMan2&, const char*, const char*, uint32_t) {}
bool GolfHudFallback::ShouldBallControlStay(HudMan2&) { return false; }
