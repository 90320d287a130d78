// TutorialsService: the running tutorial's answers to the areas below it
// (ITutorials): the pad inputs the lesson allows, whether a lesson runs,
// and its pop-ups (or the third lesson's page) hidden before the pause menu
// opens; whether one of the first lessons runs and the weapon a creature
// switched to by itself; for the turn logic the lesson's wind and input,
// the third lesson's pages, the credits and the unlock of the next lesson.
// Without a lesson the pad stays as read and nothing is hidden; the
// drowning creature hack is the fallback's false, since no lesson sets it.
// The program's composition registers Instance() in g_Tutorials.
#pragma once

#include "tutorials/api/TutorialsFallback.h"

class TutorialsService final : public TutorialsFallback {
 public:
  // The program's one service.
  static TutorialsService& Instance();

  // BaseTutorial::MaskInput on the running lesson.
  void MaskTutorialInput(GamePad& pad) override;
  bool IsTutorialRunning() override;
  void HideTutorialPopUps() override;
  // BaseTutorial::GetInstance (Tutorial3 is no lesson of this kind).
  bool IsBaseLessonRunning() override;
  // BaseTutorial::AlternateWeaponSelected with the current creature's new
  // weapon or utility.
  void TutorialAlternateWeaponSelected() override;
  bool GetTutorialWind(float& wind) override;
  // BaseTutorial::ProcessInput on the running lesson.
  void ForwardInputToTutorial(uint32_t time, uint32_t mask, uint32_t player) override;
  bool IsTutorialWaiting() override;
  bool GetTutorialCredits(uint32_t& credits) override;
  bool IsTutorial3Running() override;
  void UnlockNextTutorial() override;
};
