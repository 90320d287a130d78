/*
 * Forwards view, camera, volume and profiling calls to the running PlobsVAZApp, so callers need no
 * pointer to it. The application is looked up anew on each call. Without one, single-point
 * conversion, the on-screen test and the centres come from ApplicationFallback, getters of
 * pointers give null, and other forwarded calls do nothing.
 */
#include "shell/ApplicationService.h"

#include "shell/PlobsVAZApp.h"

namespace {

// The cast gives null both when no application exists and when the instance is of another type.
PlobsVAZApp* RunningApp() { return dynamic_cast<PlobsVAZApp*>(ZymHelp::ZymAppBase::c_pTheInstance); }

}  // namespace

ApplicationService& ApplicationService::Instance() {
  static ApplicationService s_instance;
  return s_instance;
}

void ApplicationService::WorldToHUD(const XVector3& world, XVector3& hud, bool bUnused) {
  if (PlobsVAZApp* p = RunningApp())
    p->WorldToHUD(world, hud, bUnused);
  else
    ApplicationFallback::WorldToHUD(world, hud, bUnused);
}

// Points are converted in place; without an application they keep their world coordinates, and the
// caller is not told.
void ApplicationService::WorldToHUD(XVector2f* pPoints, int count, bool bUnused) {
  if (PlobsVAZApp* p = RunningApp()) p->WorldToHUD(pPoints, count, bUnused);
}

void ApplicationService::WorldToHUD(XVector3* pPoints, int count, bool bUnused) {
  if (PlobsVAZApp* p = RunningApp()) p->WorldToHUD(pPoints, count, bUnused);
}

void ApplicationService::HUDToWorld(XVector2f* pPoints, int count) {
  if (PlobsVAZApp* p = RunningApp()) p->HUDToWorld(pPoints, count);
}

void ApplicationService::FEToHUD(XVector2f* pPoints, int count) {
  if (PlobsVAZApp* p = RunningApp()) p->FEToHUD(pPoints, count);
}

void ApplicationService::HUDToFE(XVector2f* pPoints, int count) {
  if (PlobsVAZApp* p = RunningApp()) p->HUDToFE(pPoints, count);
}

bool ApplicationService::IsOnScreen(const XVector3& world, bool bUnused) {
  PlobsVAZApp* p = RunningApp();
  return p ? p->IsOnScreen(world, bUnused) : ApplicationFallback::IsOnScreen(world, bUnused);
}

XVector3 ApplicationService::GetHudCentre() {
  return RunningApp() ? PlobsVAZApp::GetHudCentre() : ApplicationFallback::GetHudCentre();
}

XVector3 ApplicationService::GetFrontendCentre() {
  return RunningApp() ? PlobsVAZApp::GetFrontendCentre() : ApplicationFallback::GetFrontendCentre();
}

const XFrustum* ApplicationService::GetHUDFrustum() {
  PlobsVAZApp* p = RunningApp();
  return p ? p->GetHUDFrustum() : nullptr;
}

const XFrustum* ApplicationService::GetFrontendFrustum() {
  PlobsVAZApp* p = RunningApp();
  return p ? p->GetFrontendFrustum() : nullptr;
}

// SetupCameras replaces this camera with a new one, so fetch it again afterwards.
IXCamera* ApplicationService::GetHudCamera() {
  PlobsVAZApp* p = RunningApp();
  return p ? p->GetHudCamera() : nullptr;
}

IXCamera* ApplicationService::GetFrontendCamera() {
  PlobsVAZApp* p = RunningApp();
  return p ? p->GetFrontendCamera() : nullptr;
}

// Hiding moves the camera sideways; SetupCameras recognises that position and keeps the new camera
// hidden.
void ApplicationService::HideHudCam(bool bHide) {
  if (PlobsVAZApp* p = RunningApp()) p->HideHudCam(bHide);
}

// True when the aspect ratio is nearer 16:9 than 4:3: 1.6 counts as wide, 1.5 does not.
bool ApplicationService::IsWideScreen() {
  PlobsVAZApp* p = RunningApp();
  return p && p->IsWideScreen();
}

// The shell's safe zone is kept with or without a running application.
float ApplicationService::GetSafeZonePc() { return kfSafeZonePc; }

void ApplicationService::SetSafeZonePc(float fraction) { kfSafeZonePc = fraction; }

// The application scales music by 0.8, so 0.5 becomes 0.4; effects pass unchanged.
void ApplicationService::SetZymVolumes(float music, float effects) {
  if (PlobsVAZApp* p = RunningApp()) p->SetZymVolumes(music, effects);
}

void ApplicationService::ResetClearColour() {
  if (PlobsVAZApp* p = RunningApp()) p->ResetClearColour();
}

void ApplicationService::SetupCameras() {
  if (PlobsVAZApp* p = RunningApp()) p->SetupCameras();
}

void ApplicationService::RefreshCameras() {
  if (PlobsVAZApp* p = RunningApp()) p->RefreshCameras();
}

void ApplicationService::StartPerfBracket(const XColor4ub& colour, const char* pName) {
  if (PlobsVAZApp* p = RunningApp()) p->StartPerfBracket(colour, pName);
}

void ApplicationService::EndPerfBracket() {
  if (PlobsVAZApp* p = RunningApp()) p->EndPerfBracket();
}
