// ISetUpScreens: what the areas below the front end's game set-up screens
// ask of them: whether the match plays on a landscape the host sent (the
// landscape set-up screen's custom landscape), which the creature manager's
// placements keep to.
//
// Reached through g_SetUpScreens; the method says what a caller gets while
// nothing is registered.
#pragma once

#include "base/GameInterfaceSlot.h"

class ISetUpScreens {
 public:
  // NewLandscapeScreen::c_bIsUsingCustomLandscape. Unregistered: false.
  virtual bool IsUsingCustomLandscape() = 0;

 protected:
  ~ISetUpScreens() = default;
};

extern GameInterfaceSlot<ISetUpScreens> g_SetUpScreens;
