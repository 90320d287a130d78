/*
 * Defines the g_RopePlanner slot and its fallback, which never offers an anchor.
 */
#include "ai/api/RopePlannerFallback.h"

namespace {
RopePlannerFallback l_theRopePlannerFallback;
}  // namespace

GameInterfaceSlot<IRopePlanner> g_RopePlanner("IRopePlanner", l_theRopePlannerFallback);

// Leaves x and y unwritten, so callers must test the result first.
bool RopePlannerFallback::GetRopeAnchor(float&, float&) { return false; }
