/*
 * Gives g_LandscapeNeighbours do-nothing answers, a null task and zero obstacles with pX left
 * unwritten, so the slot can be called at any time.
 */
#include "landscape/LandscapeNeighboursFallback.h"

namespace {
LandscapeNeighboursFallback l_theLandscapeNeighboursFallback;
}  // namespace

GameInterfaceSlot<ILandscapeNeighbours> g_LandscapeNeighbours("ILandscapeNeighbours", l_theLandscapeNeighboursFallback);

TaskObject* LandscapeNeighboursFallback::GetFrontendManTask() { return nullptr; }
uint32_t LandscapeNeighboursFallback::GetDropObstacles(bool, bool, bool, float*, uint32_t) { return 0; }
