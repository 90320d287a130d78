/*
 * Reports no pickups and leaves both counts unwritten, so callers must initialise them.
 */
#include "scoring/HazardsFallback.h"

namespace {
HazardsFallback l_theHazardsFallback;
}  // namespace

GameInterfaceSlot<IHazards> g_Hazards("IHazards", l_theHazardsFallback);

bool HazardsFallback::GetCurrentPickups(uint32_t&, uint32_t&) { return false; }
