// BackdropService: the backdrop's answers to the areas below it
// (IBackdrop), served by the running background manager (BackgroundMan):
// its theme change and animation reset, and by the running water manager
// (WaterMan): the water level set and read and its sudden-death rise; the
// splashes of drowning creatures and falling rounds, the creatures'
// background events, the background's special events and sudden death, and
// the blur service's (BlurMan) dimmed replay blur, and the sky's lightning
// record a creature's lightning strike writes (BackgroundMan).
// Without them nothing changes and no water is found; the background's
// magnet (IsBackdropMagnetOn) is the fallback's false, since no theme sets
// it. The areas above reach the backdrop's managers only through this
// service: the water's level and splashes (WaterMan) for the course's
// objects, the firing range and the landscape screens; the golf menus'
// backdrop (RuvaBackgroundMan), changed, its clips queued, its logo shown
// and hidden and placed again; the front end's splash logo
// (FrontendBackground); the blur service's (BlurMan) blurs and dark overlay;
// and the background's flak cloud and earthquake shaking (BackgroundMan) for
// the computer player and the earthquake. Without the manager nothing
// changes. The program's composition registers Instance() in g_Backdrop.
#pragma once

#include "backdrop/api/BackdropFallback.h"

class BackdropService final : public BackdropFallback {
 public:
  // The program's one service.
  static BackdropService& Instance();
  // Instance() while the blur service runs, else null: the door to the
  // blurs for the areas above that keep whether they laid one.
  static BackdropService* Blur();

  // BackgroundMan::SetTheme when a background manager exists.
  void SetBackgroundTheme() override;
  // The background's ResetBackgroundAnims when one exists.
  void ResetBackgroundAnims() override;
  // WaterMan::SetWaterLevel when a water manager exists.
  void SetWaterLevel(float level) override;
  // The water manager's current level; false without one.
  bool GetWaterLevel(float& level) override;
  TaskObject* GetWaterMan() override;
  TaskObject* GetBackgroundMan() override;
  // WaterMan::AddSplash when a water manager exists.
  void AddWaterSplash(const XVector3& position) override;
  // BackgroundMan::TriggerBackgroundEvent with the event when a background
  // manager exists.
  void TriggerBackgroundEvent(uint32_t event) override;
  // BackgroundMan::SetLightning when a background manager exists.
  void SetBackdropLightning(bool bOn, float flash) override;
  // WaterMan::RaiseWater when a water manager exists.
  void RaiseWater() override;
  // BlurMan's MultiplyBlurEffect and RestoreBlurEffect when the blur
  // service exists.
  void MultiplyBlurEffect(uint32_t slot, float factor) override;
  void RestoreBlurEffect(uint32_t slot) override;
  // Whether the background manager has a background.
  bool HasBackground() override;
  void UpdateBackgroundSpecialEvent() override;
  // The background's special-event id (0 without a background).
  uint32_t GetBackgroundEvent() override;
  // Ends the background's special event.
  void FinishBackgroundEvent() override;
  // The background's sudden death at the time, then its event 3.
  void StartBackgroundSuddenDeath(uint32_t time) override;

  // The running menu backdrop manager's SetBackgroundMesh,
  // PlayTransitionAnim, PlayFocusAnim, ShowLogo, HideLogo and
  // PositionBackgroundMesh; without one, nothing.
  void SetMenuBackdrop(const XString& name) override;
  void PlayMenuBackdropTransition(const XString& name) override;
  void PlayMenuBackdropFocus(const XString& name) override;
  void ShowMenuBackdropLogo() override;
  void HideMenuBackdropLogo() override;
  void PositionMenuBackdrop() override;

  // The running front-end background's ShowSplashScreen, ShowLogo, HideLogo
  // and ShowBackground; without one, nothing.
  void ShowFrontendSplash() override;
  void ShowFrontendLogo() override;
  void HideFrontendLogo() override;
  void ShowFrontendBackground() override;

  // The running blur service's CreateBlurEffect (the white blur),
  // UpdateBlurEffect, DestroyBlurEffect, CreateDarkOverlay and
  // DestroyDarkOverlay; without one, nothing.
  void CreateBlurEffect(uint32_t slot, uint32_t scene) override;
  void UpdateBlurEffect(uint32_t slot, const XColor4ub& blend, const XColor4ub& feedback, uint32_t separation) override;
  void DestroyBlurEffect(uint32_t slot) override;
  void CreateDarkOverlay() override;
  void DestroyDarkOverlay() override;

  // The current background's IsInsideFlakCloud (false without one) and
  // EarthquakeTurbulenceShakePlobs (nothing without one).
  bool IsInsideBackgroundFlakCloud(float x, float y, float z) override;
  void ShakeBackgroundEarthquake(float strength) override;
};
