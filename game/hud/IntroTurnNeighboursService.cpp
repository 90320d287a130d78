/*
 * Connects the turn logic to IntroCameraMan's static functions; the HUD is enabled first, even
 * when no intro camera waits to begin.
 */
#include "hud/IntroTurnNeighboursService.h"

#include "hud/IntroCameraMan.h"

IntroTurnNeighboursService& IntroTurnNeighboursService::Instance() {
  static IntroTurnNeighboursService s_instance;
  return s_instance;
}

uint32_t IntroTurnNeighboursService::GetIntroCameraState() { return IntroCameraMan::GetRunningState(); }

void IntroTurnNeighboursService::BeginIntroFlyOver() {
  EnableHud(true);
  IntroCameraMan::BeginRunning();
}
