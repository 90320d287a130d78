// SetUpScreensService: the game set-up screens' answers to the areas
// below them (ISetUpScreens): whether the match plays on a landscape the
// host sent (NewLandscapeScreen). The program's composition registers
// Instance() in g_SetUpScreens.
#pragma once

#include "data/ISetUpScreens.h"

class SetUpScreensService final : public ISetUpScreens {
 public:
  // The program's one service.
  static SetUpScreensService& Instance();

  // NewLandscapeScreen::c_bIsUsingCustomLandscape.
  bool IsUsingCustomLandscape() override;
};
