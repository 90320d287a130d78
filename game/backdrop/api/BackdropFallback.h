// What callers of IBackdrop get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "backdrop/api/IBackdrop.h"

class BackdropFallback : public IBackdrop {
 public:
  void SetBackgroundTheme() override;
  void ResetBackgroundAnims() override;
  void SetWaterLevel(float level) override;
  bool GetWaterLevel(float& level) override;
  TaskObject* GetWaterMan() override;
  TaskObject* GetBackgroundMan() override;
  void AddWaterSplash(const XVector3& position) override;
  void TriggerBackgroundEvent(uint32_t event) override;
  void SetBackdropLightning(bool bOn, float flash) override;
  // False; logs once that no area answers it.
  bool IsBackdropMagnetOn() override;
  void RaiseWater() override;
  void MultiplyBlurEffect(uint32_t slot, float factor) override;
  void RestoreBlurEffect(uint32_t slot) override;
  bool HasBackground() override;
  void UpdateBackgroundSpecialEvent() override;
  uint32_t GetBackgroundEvent() override;
  void FinishBackgroundEvent() override;
  void StartBackgroundSuddenDeath(uint32_t time) override;
  // Nothing; each logs once that no area answers it.
  void SetMenuBackdrop(const XString& name) override;
  void PlayMenuBackdropTransition(const XString& name) override;
  void PlayMenuBackdropFocus(const XString& name) override;
  void ShowMenuBackdropLogo() override;
  void HideMenuBackdropLogo() override;
  void PositionMenuBackdrop() override;
  void ShowFrontendSplash() override;
  void ShowFrontendLogo() override;
  void HideFrontendLogo() override;
  void ShowFrontendBackground() override;
  void CreateBlurEffect(uint32_t slot, uint32_t scene) override;
  void UpdateBlurEffect(uint32_t slot, const XColor4ub& blend, const XColor4ub& feedback, uint32_t separation) override;
  void DestroyBlurEffect(uint32_t slot) override;
  void CreateDarkOverlay() override;
  void DestroyDarkOverlay() override;
  // False.
  bool IsInsideBackgroundFlakCloud(float x, float y, float z) override;
  void ShakeBackgroundEarthquake(float strength) override;

  virtual ~BackdropFallback() = default;
};
