#include "hud/HudService.h"

#include "hud/HudMan2.h"
#include "hud/IntroCameraMan.h"

HudService& HudService::Instance() {
  static HudService s_instance;
  return s_instance;
}

void HudService::ShowLayOfLand() { HudMan2::DisplayLayOfLand(); }

bool HudService::IsIntroSequenceInProgress(uint32_t& state) {
  return IntroCameraMan::IsRunningSequenceInProgress(state);
}
