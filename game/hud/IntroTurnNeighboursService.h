// IntroTurnNeighboursService: the turn logic's neighbours with the intro
// fly-over served by the running level-intro camera (IntroCameraMan): its
// state as the begin-game state asks for it, and the fly-over's start with
// the HUD enabled. Everything else is the HUD's or the turn area's own
// answer. The program's composition registers Instance() in
// g_TurnNeighbours.
#pragma once

#include "hud/HudTurnNeighboursService.h"

class IntroTurnNeighboursService : public HudTurnNeighboursService {
 public:
  // The program's one service.
  static IntroTurnNeighboursService& Instance();

  // 0 without an intro camera or when its sequence is over, 1 while it
  // waits to begin, 2 while a sequence is in progress.
  uint32_t GetIntroCameraState() override;
  // The HUD enabled (through this service's EnableHud), then the intro
  // camera's Begin.
  void BeginIntroFlyOver() override;
};
