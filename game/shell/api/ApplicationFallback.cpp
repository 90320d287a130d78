#include "shell/api/ApplicationFallback.h"

namespace {
ApplicationFallback l_theApplicationFallback;
}  // namespace

// The fallback is defined above the slot, so within this file it is constructed first.
GameInterfaceSlot<IApplication> g_App("IApplication", l_theApplicationFallback);

// Copies z as well, so hud.z need not be 0 here.
void ApplicationFallback::WorldToHUD(const XVector3& world, XVector3& hud, bool) { hud = world; }
void ApplicationFallback::WorldToHUD(XVector2f*, int, bool) {}
void ApplicationFallback::WorldToHUD(XVector3*, int, bool) {}
void ApplicationFallback::HUDToWorld(XVector2f*, int) {}
void ApplicationFallback::FEToHUD(XVector2f*, int) {}
void ApplicationFallback::HUDToFE(XVector2f*, int) {}
bool ApplicationFallback::IsOnScreen(const XVector3&, bool) { return true; }
// Half of 480 x 272: 240 and 136.
XVector3 ApplicationFallback::GetHudCentre() { return XVector3{240.0f, 136.0f, 0.0f}; }
// Half of 480 x 320: 240 and 160.
XVector3 ApplicationFallback::GetFrontendCentre() { return XVector3{240.0f, 160.0f, 0.0f}; }
// Callers of the frustum and camera getters must be ready for null.
const XFrustum* ApplicationFallback::GetHUDFrustum() { return nullptr; }
const XFrustum* ApplicationFallback::GetFrontendFrustum() { return nullptr; }
IXCamera* ApplicationFallback::GetHudCamera() { return nullptr; }
IXCamera* ApplicationFallback::GetFrontendCamera() { return nullptr; }
void ApplicationFallback::HideHudCam(bool) {}
bool ApplicationFallback::IsWideScreen() { return false; }
float ApplicationFallback::GetSafeZonePc() { return 0.0f; }
void ApplicationFallback::SetSafeZonePc(float) {}
void ApplicationFallback::SetZymVolumes(float, float) {}
void ApplicationFallback::ResetClearColour() {}
void ApplicationFallback::SetupCameras() {}
void ApplicationFallback::RefreshCameras() {}
void ApplicationFallback::StartPerfBracket(const XColor4ub&, const char*) {}
void ApplicationFallback::EndPerfBracket() {}
