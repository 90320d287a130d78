// ITutorials: what the areas below the computer player's lessons ask of
// the running tutorial: which pad inputs it allows, whether a lesson runs,
// and its pop-ups hidden before the pause menu opens. The cameras, the game
// flow and the pause ask it.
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
  // Whether a lesson runs (BaseTutorial::GetInstance or
  // Tutorial3::GetInstance). Unregistered: none runs.
  virtual bool IsTutorialRunning() = 0;
  // BaseTutorial::HidePopUp and Tutorial3::HidePopup, on those that run.
  // Unregistered: nothing.
  virtual void HideTutorialPopUps() = 0;

 protected:
  ~ITutorials() = default;
};

extern GameInterfaceSlot<ITutorials> g_Tutorials;
