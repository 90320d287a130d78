// ITutorials: what the areas below the computer player's lessons ask of
// the running tutorial: which pad inputs it allows, whether a lesson runs,
// and its pop-ups hidden before the pause menu opens. The cameras, the game
// flow and the pause ask it; the creatures and the weapon manager ask
// whether one of the first lessons runs, the creatures tell it the weapon a
// creature switched to and ask for its drowning creature hack. The turn
// logic asks for the lesson's wind, hands it the turn's input, asks about
// the third lesson and the credits, and unlocks the next lesson.
//
// Reached through g_Tutorials; each method says what a caller gets while
// nothing is registered.
#pragma once

#include <cstdint>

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
  // which keeps a drowning creature active. No lesson sets it, so the
  // answer is false whoever answers: the fallback gives it, registered or
  // not.
  virtual bool IsDrowningPlobHack() = 0;

  // ---- The turn's lesson ------------------------------------------------
  // The running lesson's wind; false when none runs. Unregistered: false.
  virtual bool GetTutorialWind(float& wind) = 0;
  // Hands the turn's input to the running lesson. Unregistered: nothing.
  virtual void ForwardInputToTutorial(uint32_t time, uint32_t mask, uint32_t player) = 0;
  // Whether a Tutorial3 exists whose ready flag is still clear.
  // Unregistered: false.
  virtual bool IsTutorialWaiting() = 0;
  // The credits the running lesson gives when it is won
  // (BaseTutorial::GetCreditsAwarded); false when no lesson object runs.
  // Unregistered: false.
  virtual bool GetTutorialCredits(uint32_t& credits) = 0;
  // Whether a Tutorial3 runs. Unregistered: false.
  virtual bool IsTutorial3Running() = 0;
  // BaseTutorial::UnlockNext: the next lesson becomes playable.
  // Unregistered: nothing is unlocked.
  virtual void UnlockNextTutorial() = 0;

 protected:
  ~ITutorials() = default;
};

extern GameInterfaceSlot<ITutorials> g_Tutorials;
