/*
 * Builds the default match driver ahead of the slot that receives it.
 */
#include "online/api/IMatchDriver.h"

#include "online/api/MatchDriverFallback.h"

namespace {
MatchDriverFallback l_matchDriverFallback;
}  // namespace

GameInterfaceSlot<IMatchDriver> g_MatchDriver("IMatchDriver", l_matchDriverFallback);
