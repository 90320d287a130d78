/*
 * Both calls go through function-local or looked-up singletons; with no lesson running, the pad is
 * left unchanged.
 */
#include "ai/AICameraNeighboursService.h"

#include "ai/BaseTutorial.h"

AICameraNeighboursService& AICameraNeighboursService::Instance() {
  static AICameraNeighboursService s_instance;
  return s_instance;
}

void AICameraNeighboursService::MaskTutorialInput(GamePad& pad) {
  if (BaseTutorial* p = BaseTutorial::GetInstance()) p->MaskInput(pad);
}
