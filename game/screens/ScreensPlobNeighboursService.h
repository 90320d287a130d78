// ScreensPlobNeighboursService: the creatures' neighbours with the screens'
// part: whether the match plays on a landscape the host sent. Everything
// else is the computer player's and the areas below its answer, from whose
// service it derives. The program's composition registers Instance() in
// g_PlobNeighbours.
#pragma once

#include "ai/AIPlobNeighboursService.h"

class ScreensPlobNeighboursService final : public AIPlobNeighboursService {
 public:
  static ScreensPlobNeighboursService& Instance();

  // NewLandscapeScreen::c_bIsUsingCustomLandscape.
  bool IsUsingCustomLandscape() override;
};
