// ISetUpScreens: what the areas below the front end's game set-up screens
// ask of them: whether the match plays on a landscape the host sent (the
// landscape set-up screen's custom landscape), which the creature manager's
// placements keep to; and for the in-game root whether the landscape set-up
// task is done, and the marks the set-up screens read when the player
// comes back from a game.
//
// Reached through g_SetUpScreens; each method says what a caller gets while
// nothing is registered.
#pragma once

#include "base/GameInterfaceSlot.h"

class TaskObject;

class ISetUpScreens {
 public:
  // NewLandscapeScreen::c_bIsUsingCustomLandscape. Unregistered: false.
  virtual bool IsUsingCustomLandscape() = 0;
  // Whether the landscape set-up task reports both ready and done.
  // Unregistered: true, there is no set-up screen to wait for.
  virtual bool IsLandscapeSetUpDone(TaskObject* pSetUp) = 0;
  // SinglePlayerScreen::c_bQuickGameEntered set, and
  // GameSetUp::c_bReturnedAfterGame set. Unregistered: nothing, which the
  // fallback says once in the log.
  virtual void MarkQuickGameEntered() = 0;
  virtual void SetReturnedAfterGame() = 0;

 protected:
  ~ISetUpScreens() = default;
};

extern GameInterfaceSlot<ISetUpScreens> g_SetUpScreens;
