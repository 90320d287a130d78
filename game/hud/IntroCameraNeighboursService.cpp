/*
 * Hands the cameras' question to IntroCameraMan's static function, which also answers when no
 * intro camera is running.
 */
#include "hud/IntroCameraNeighboursService.h"

#include "hud/IntroCameraMan.h"

IntroCameraNeighboursService& IntroCameraNeighboursService::Instance() {
  static IntroCameraNeighboursService s_instance;
  return s_instance;
}

bool IntroCameraNeighboursService::IsIntroSequenceInProgress(uint32_t& state) {
  return IntroCameraMan::IsRunningSequenceInProgress(state);
}
