/*
 * Answers the landscape code by passing its calls to whichever background, water and exit point
 * managers are running. Each call reads the manager's instance pointer afresh, so the service
 * keeps no manager of its own and needs no notice when one is made or destroyed. With the manager
 * absent, setters do nothing and queries return null or false.
 */
#include "backdrop/BackdropLandscapeNeighboursService.h"

#include "backdrop/BackgroundMan.h"
#include "backdrop/WaterMan.h"
#include "turns/ExitPointMan.h"

BackdropLandscapeNeighboursService& BackdropLandscapeNeighboursService::Instance() {
  static BackdropLandscapeNeighboursService s_instance;
  return s_instance;
}

void BackdropLandscapeNeighboursService::SetBackgroundTheme() {
  // The base service's version runs first, whether or not a background manager exists.
  LandscapeNeighboursService::SetBackgroundTheme();
  if (BackgroundMan* pMan = BackgroundMan::c_pTheInstance) pMan->SetTheme();
}

void BackdropLandscapeNeighboursService::ResetBackgroundAnims() {
  if (BackgroundMan* pMan = BackgroundMan::c_pTheInstance) pMan->ResetBackgroundAnims();
}

void BackdropLandscapeNeighboursService::SetWaterLevel(float level) {
  if (WaterMan* pWater = WaterMan::c_pTheInstance) pWater->SetWaterLevel(level);
}

bool BackdropLandscapeNeighboursService::GetWaterLevel(float& level) {
  WaterMan* pWater = WaterMan::c_pTheInstance;
  // level is left untouched here, so a caller may use it only after a true result.
  if (!pWater) return false;
  level = pWater->GetWaterLevel();
  return true;
}

TaskObject* BackdropLandscapeNeighboursService::GetWaterMan() { return WaterMan::c_pTheInstance; }

TaskObject* BackdropLandscapeNeighboursService::GetBackgroundMan() { return BackgroundMan::c_pTheInstance; }

bool BackdropLandscapeNeighboursService::IsWithinExitPoint(const XVector3& point) {
  const ExitPointMan* pExits = ExitPointMan::c_pTheInstance;
  return pExits && pExits->IsWithinExitPoint(point, 0.0f, false);
}
