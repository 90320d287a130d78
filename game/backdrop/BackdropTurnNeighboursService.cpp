#include "backdrop/BackdropTurnNeighboursService.h"

#include "backdrop/WaterMan.h"

BackdropTurnNeighboursService& BackdropTurnNeighboursService::Instance() {
  static BackdropTurnNeighboursService s_instance;
  return s_instance;
}

void BackdropTurnNeighboursService::RaiseWater() {
  if (WaterMan* pWater = WaterMan::c_pTheInstance) pWater->RaiseWater();
}
