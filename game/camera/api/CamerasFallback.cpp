/*
 * Defines g_Cameras together with the stand-by object it is given, whose methods do nothing and
 * return null or false.
 */
#include "camera/api/CamerasFallback.h"

namespace {
// Defined above g_Cameras because objects in one source file are initialised in the order of their
// definitions.
CamerasFallback l_theCamerasFallback;
}  // namespace

GameInterfaceSlot<ICameras> g_Cameras("ICameras", l_theCamerasFallback);

TaskObject* CamerasFallback::CreateCameraMan(IXCamera*) { return nullptr; }
TaskObject* CamerasFallback::GetCameraMan() { return nullptr; }
void CamerasFallback::FitCameraToLandscape() {}
void CamerasFallback::AddPathDot(const XVector3&, const XVector3&, float, bool, uint32_t) {}
void CamerasFallback::ClearPathDots(const XVector3&, uint32_t) {}
void CamerasFallback::ClearTurnsPathDots() {}
bool CamerasFallback::AreAnyPathDotsWithinRange(const XVector3&, float, XVector3&) { return false; }
void CamerasFallback::ProcessCameraInput(uint32_t, uint32_t, uint32_t) {}
