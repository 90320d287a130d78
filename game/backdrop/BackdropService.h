// BackdropService: the backdrop's answers to the areas below it
// (IBackdrop), served by the running background manager (BackgroundMan):
// its theme change and animation reset, and by the running water manager
// (WaterMan): the water level set and read; the splashes of drowning
// creatures and falling rounds, and the creatures' background events.
// Without them nothing changes and no water is found; the sky's lightning
// and the background's magnet (IsBackdropMagnetOn) keep the fallback's
// answers. The program's composition registers Instance() in g_Backdrop.
#pragma once

#include "landscape/BackdropFallback.h"

class BackdropService final : public BackdropFallback {
 public:
  // The program's one service.
  static BackdropService& Instance();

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
};
