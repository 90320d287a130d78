// ScreensTurnNeighboursService: the turn logic's neighbours with the
// screens' part: whether the landscape preview task has raised its start
// flag, and taking the loading screen down once a game is up. Everything
// else is the computer player's and the areas below
// its answer, from whose service it derives. The program's composition
// registers Instance() in g_TurnNeighbours.
#pragma once

#include "ai/AITurnNeighboursService.h"

class ScreensTurnNeighboursService final : public AITurnNeighboursService {
 public:
  static ScreensTurnNeighboursService& Instance();

  // The task is the preview task and its start flag is up; a task of any
  // other class never reports done.
  bool IsLandscapeSetUpDone(TaskObject* pSetUp) override;
  // LoadMan::HideIcon(0): the loading wipe opens on the game (held loads
  // keep it, as the loading screen's hold flag says).
  void HideLoadingIcon() override;
};
