#include "backdrop/BackdropTurnNeighboursService.h"

#include "backdrop/BlurMan.h"
#include "backdrop/WaterMan.h"

BackdropTurnNeighboursService& BackdropTurnNeighboursService::Instance() {
  static BackdropTurnNeighboursService s_instance;
  return s_instance;
}

void BackdropTurnNeighboursService::RaiseWater() {
  if (WaterMan* pWater = WaterMan::c_pTheInstance) pWater->RaiseWater();
}

void BackdropTurnNeighboursService::MultiplyBlurEffect(uint32_t slot, float factor) {
  if (BlurMan* pBlur = BlurMan::c_pTheInstance) pBlur->MultiplyBlurEffect(slot, factor);
}

void BackdropTurnNeighboursService::RestoreBlurEffect(uint32_t slot) {
  if (BlurMan* pBlur = BlurMan::c_pTheInstance) pBlur->RestoreBlurEffect(slot);
}
