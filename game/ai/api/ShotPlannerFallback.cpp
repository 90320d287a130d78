/*
 * Defines the g_ShotPlanner slot and the fallback behind it, which answers false to both
 * questions.
 */
#include "ai/api/ShotPlannerFallback.h"

namespace {
ShotPlannerFallback l_theShotPlannerFallback;
}  // namespace

GameInterfaceSlot<IShotPlanner> g_ShotPlanner("IShotPlanner", l_theShotPlannerFallback);

bool ShotPlannerFallback::IsShotPlannerSimulating() { return false; }
bool ShotPlannerFallback::IsLuckyShot() { return false; }
