// BackdropTurnNeighboursService: the turn logic's neighbours with the
// sudden-death raise of the water served by the water manager and the
// replay's dimmed blur by the blur service, and the background's events by
// the background manager; everything else is the turns area's service. The
// program's composition registers Instance() in g_TurnNeighbours.
#pragma once

#include "turns/TurnNeighboursService.h"

class BackdropTurnNeighboursService : public TurnNeighboursService {
 public:
  static BackdropTurnNeighboursService& Instance();

  // WaterMan::RaiseWater when a water manager exists.
  void RaiseWater() override;
  // BlurMan's MultiplyBlurEffect and RestoreBlurEffect when the blur
  // service exists.
  void MultiplyBlurEffect(uint32_t slot, float factor) override;
  void RestoreBlurEffect(uint32_t slot) override;
  // Whether the background manager has a background.
  bool HasBackground() override;
  // BackgroundMan::TriggerBackgroundEvent with the event.
  void SendBackgroundEvent(uint32_t event) override;
  void UpdateBackgroundSpecialEvent() override;
  // The background's special-event id (0 without a background).
  uint32_t GetBackgroundEvent() override;
  // Ends the background's special event.
  void FinishBackgroundEvent() override;
  // The background's sudden death at the time, then its event 3.
  void StartBackgroundSuddenDeath(uint32_t time) override;
};
