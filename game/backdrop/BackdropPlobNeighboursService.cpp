/*
 * Passes splashes and background events to the managers running at the time of the call; with none
 * running, the call is dropped and not kept for later.
 */
#include "backdrop/BackdropPlobNeighboursService.h"

#include "backdrop/BackgroundMan.h"
#include "backdrop/WaterMan.h"

BackdropPlobNeighboursService& BackdropPlobNeighboursService::Instance() {
  static BackdropPlobNeighboursService s_instance;
  return s_instance;
}

void BackdropPlobNeighboursService::AddWaterSplash(const XVector3& position) {
  if (WaterMan* pWater = WaterMan::c_pTheInstance) pWater->AddSplash(position);
}

void BackdropPlobNeighboursService::TriggerBackgroundEvent(uint32_t event) {
  // The cast checks no range, so the number must already be a BackgroundEvent value.
  if (BackgroundMan* pMan = BackgroundMan::c_pTheInstance)
    pMan->TriggerBackgroundEvent((BaseBackground::BackgroundEvent)event);
}
