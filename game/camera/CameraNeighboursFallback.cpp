#include "camera/CameraNeighboursFallback.h"

namespace {
CameraNeighboursFallback l_theCameraNeighboursFallback;
}  // namespace

GameInterfaceSlot<ICameraNeighbours> g_CameraNeighbours("ICameraNeighbours", l_theCameraNeighboursFallback);

uint32_t CameraNeighboursFallback::GetTurnState() { return 0; }
bool CameraNeighboursFallback::IsCameraInputBlocked() { return false; }
void CameraNeighboursFallback::MaskTutorialInput(GamePad&) {}
bool CameraNeighboursFallback::GetCurrentPlob(XVector3&, uint32_t&) { return false; }
uint32_t CameraNeighboursFallback::GetCurrentClub() { return 4; }
bool CameraNeighboursFallback::IsIntroSequenceInProgress(uint32_t&) { return false; }
int32_t CameraNeighboursFallback::GetGolfBallTrackableId() { return -1; }
uint32_t CameraNeighboursFallback::GetSheepHitCount() { return 0; }
bool CameraNeighboursFallback::RandomLandscapeAllowsZoom() { return false; }
void CameraNeighboursFallback::SetPointerFrame(uint32_t) {}
