/*
 * Hands splash points to the running water manager, looked up on each call; without one the splash
 * is dropped.
 */
#include "backdrop/BackdropWeaponNeighboursService.h"

#include "backdrop/WaterMan.h"

BackdropWeaponNeighboursService& BackdropWeaponNeighboursService::Instance() {
  static BackdropWeaponNeighboursService s_instance;
  return s_instance;
}

void BackdropWeaponNeighboursService::AddSplash(const XVector3& point) {
  if (WaterMan* pWater = WaterMan::c_pTheInstance) pWater->AddSplash(point);
}
