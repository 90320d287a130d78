// ITutorials: what the areas below the computer player's lessons ask of
// the running tutorial: which pad inputs it allows, whether a lesson runs,
// and its pop-ups hidden before the pause menu opens. The cameras, the game
// flow and the pause ask it; the creatures and the weapon manager ask
// whether one of the first lessons runs, the creatures tell it the weapon a
// creature switched to and ask for its drowning creature hack.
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
  // Whether one of the first lessons runs (BaseTutorial::GetInstance; the
  // third lesson is no lesson of this kind). Unregistered: false.
  virtual bool IsBaseLessonRunning() = 0;
  // BaseTutorial::AlternateWeaponSelected on the running lesson with the
  // current creature's new weapon or utility. Unregistered: nothing, no
  // lesson.
  virtual void TutorialAlternateWeaponSelected() = 0;
  // The running lesson's drowning creature hack (g_bDrowningPlobHack),
  // which keeps a drowning creature active. No area answers it yet, so
  // every caller gets the fallback, false, which says so once in the log.
  virtual bool IsDrowningPlobHack() = 0;

 protected:
  ~ITutorials() = default;
};

extern GameInterfaceSlot<ITutorials> g_Tutorials;
