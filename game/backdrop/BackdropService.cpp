#include "backdrop/BackdropService.h"

#include "backdrop/BackgroundMan.h"
#include "backdrop/WaterMan.h"

BackdropService& BackdropService::Instance() {
  static BackdropService s_instance;
  return s_instance;
}

void BackdropService::SetBackgroundTheme() {
  if (BackgroundMan* pMan = BackgroundMan::c_pTheInstance) pMan->SetTheme();
}

void BackdropService::ResetBackgroundAnims() {
  if (BackgroundMan* pMan = BackgroundMan::c_pTheInstance) pMan->ResetBackgroundAnims();
}

void BackdropService::SetWaterLevel(float level) {
  if (WaterMan* pWater = WaterMan::c_pTheInstance) pWater->SetWaterLevel(level);
}

bool BackdropService::GetWaterLevel(float& level) { return WaterMan::GetRunningLevel(level); }

TaskObject* BackdropService::GetWaterMan() { return WaterMan::c_pTheInstance; }

TaskObject* BackdropService::GetBackgroundMan() { return BackgroundMan::c_pTheInstance; }

void BackdropService::AddWaterSplash(const XVector3& position) {
  if (WaterMan* pWater = WaterMan::c_pTheInstance) pWater->AddSplash(position);
}

void BackdropService::TriggerBackgroundEvent(uint32_t event) {
  if (BackgroundMan* pMan = BackgroundMan::c_pTheInstance)
    pMan->TriggerBackgroundEvent((BaseBackground::BackgroundEvent)event);
}
