/*
 * Defines the global g_MatchStart slot, whose fallback enters nothing.
 */
#include "match/api/IMatchStart.h"

namespace {
MatchStartFallback l_theMatchStartFallback;
}  // namespace

GameInterfaceSlot<IMatchStart> g_MatchStart("IMatchStart", l_theMatchStartFallback);
