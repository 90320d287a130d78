/*
 * Builds the g_FlagNeighbours slot around a default object: no creature, zero turns, nothing to
 * switch off.
 */
#include "golf/FlagNeighboursFallback.h"

namespace {
FlagNeighboursFallback l_theFlagNeighboursFallback;
}  // namespace

GameInterfaceSlot<IFlagNeighbours> g_FlagNeighbours("IFlagNeighbours", l_theFlagNeighboursFallback);

// Neither output is written when this returns false.
bool FlagNeighboursFallback::GetCurrentPlob(XVector3&, uint32_t&) { return false; }
uint32_t FlagNeighboursFallback::GetNumTurns(uint32_t) { return 0; }
void FlagNeighboursFallback::SwitchOffRuvaUtility() {}
