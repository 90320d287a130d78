#include "landscape/LandscapeNeighboursFallback.h"

namespace {
LandscapeNeighboursFallback l_theLandscapeNeighboursFallback;
}  // namespace

GameInterfaceSlot<ILandscapeNeighbours> g_LandscapeNeighbours("ILandscapeNeighbours", l_theLandscapeNeighboursFallback);

TaskObject* LandscapeNeighboursFallback::GetFrontendManTask() { return nullptr; }
void LandscapeNeighboursFallback::LoadMenuTweaks() {}
void LandscapeNeighboursFallback::SetBackgroundTheme() {}
void LandscapeNeighboursFallback::ResetBackgroundAnims() {}
TaskObject* LandscapeNeighboursFallback::GetWaterMan() { return nullptr; }
TaskObject* LandscapeNeighboursFallback::GetBackgroundMan() { return nullptr; }
void LandscapeNeighboursFallback::SetWaterLevel(float) {}
void LandscapeNeighboursFallback::SetUpCollisionAreas() {}
void LandscapeNeighboursFallback::FitCameraToLandscape() {}
bool LandscapeNeighboursFallback::GetWaterLevel(float&) { return false; }
uint32_t LandscapeNeighboursFallback::FindBodies(const XVector3&, float, float*, uint32_t*, uint32_t) { return 0; }
bool LandscapeNeighboursFallback::IsWithinExitPoint(const XVector3&) { return false; }
uint32_t LandscapeNeighboursFallback::GetDropObstacles(bool, bool, bool, float*, uint32_t) { return 0; }
