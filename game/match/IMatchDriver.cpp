/*
 * Defines the match driver slot over a file-local fallback object.
 */
#include "match/IMatchDriver.h"

#include "match/MatchDriverFallback.h"

namespace {
MatchDriverFallback l_matchDriverFallback;
}  // namespace

GameInterfaceSlot<IMatchDriver> g_MatchDriver("IMatchDriver", l_matchDriverFallback);
