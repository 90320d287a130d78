// ITutorials: what the areas below the computer player's lessons ask of
// the running tutorial: which pad inputs it allows. The cameras ask it.
//
// Reached through g_Tutorials; each method says what a caller gets while
// nothing is registered.
#pragma once

#include "base/GameInterfaceSlot.h"

class GamePad;

class ITutorials {
 public:
  // Lets a running tutorial clear the pad inputs it does not allow
  // (BaseTutorial::MaskInput). Unregistered: the pad stays as read.
  virtual void MaskTutorialInput(GamePad& pad) = 0;

 protected:
  ~ITutorials() = default;
};

extern GameInterfaceSlot<ITutorials> g_Tutorials;
