/*
 * Supplies the IHud answers for when nothing is registered, and defines the g_Hud slot.
 */
#include "data/HudFallback.h"

namespace {
HudFallback l_theHudFallback;
}  // namespace

GameInterfaceSlot<IHud> g_Hud("IHud", l_theHudFallback);

void HudFallback::ShowLayOfLand() {}
// Leaves state unwritten, so it means nothing after false.
bool HudFallback::IsIntroSequenceInProgress(uint32_t&) { return false; }
