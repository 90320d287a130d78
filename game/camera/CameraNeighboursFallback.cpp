/*
 * Holds the fixed answers behind g_CameraNeighbours: no sheep hits, no zoom taps on random
 * landscapes, pointer frames ignored.
 */
#include "camera/CameraNeighboursFallback.h"

namespace {
CameraNeighboursFallback l_theCameraNeighboursFallback;
}  // namespace

GameInterfaceSlot<ICameraNeighbours> g_CameraNeighbours("ICameraNeighbours", l_theCameraNeighboursFallback);

uint32_t CameraNeighboursFallback::GetSheepHitCount() { return 0; }
bool CameraNeighboursFallback::RandomLandscapeAllowsZoom() { return false; }
void CameraNeighboursFallback::SetPointerFrame(uint32_t) {}
