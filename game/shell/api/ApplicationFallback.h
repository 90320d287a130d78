// What callers of IApplication get while no application is registered;
// tests derive their fakes from it and override what they need.
#pragma once

#include "shell/api/IApplication.h"

// Overrides every pure method of IApplication so that it can be instantiated; a method added there
// needs a body here too, or the fallback object no longer compiles.
class ApplicationFallback : public IApplication {
 public:
  // A fake that overrides just one WorldToHUD hides the other two for calls made on the fake's own
  // type; calls through IApplication still find them.
  void WorldToHUD(const XVector3& world, XVector3& hud, bool bUnused) override;
  void WorldToHUD(XVector2f* pPoints, int count, bool bUnused) override;
  void WorldToHUD(XVector3* pPoints, int count, bool bUnused) override;
  void HUDToWorld(XVector2f* pPoints, int count) override;
  void FEToHUD(XVector2f* pPoints, int count) override;
  void HUDToFE(XVector2f* pPoints, int count) override;
  bool IsOnScreen(const XVector3& world, bool bUnused) override;
  XVector3 GetHudCentre() override;
  XVector3 GetFrontendCentre() override;
  const XFrustum* GetHUDFrustum() override;
  const XFrustum* GetFrontendFrustum() override;
  IXCamera* GetHudCamera() override;
  IXCamera* GetFrontendCamera() override;
  void HideHudCam(bool bHide) override;
  bool IsWideScreen() override;
  float GetSafeZonePc() override;
  void SetSafeZonePc(float fraction) override;
  void SetZymVolumes(float music, float effects) override;
  void ResetClearColour() override;
  void SetupCameras() override;
  void RefreshCameras() override;
  void StartPerfBracket(const XColor4ub& colour, const char* pName) override;
  void EndPerfBracket() override;

  // Lets a fake be deleted through an ApplicationFallback pointer; IApplication's own destructor
  // is protected and allows no such delete.
  virtual ~ApplicationFallback() = default;
};
