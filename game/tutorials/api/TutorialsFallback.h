// What callers of ITutorials get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "tutorials/api/ITutorials.h"

class TutorialsFallback : public ITutorials {
 public:
  void MaskTutorialInput(GamePad& pad) override;
  bool IsTutorialRunning() override;
  void HideTutorialPopUps() override;
  bool IsBaseLessonRunning() override;
  void TutorialAlternateWeaponSelected() override;
  bool IsDrowningPlobHack() override;
  bool GetTutorialWind(float& wind) override;
  void ForwardInputToTutorial(uint32_t time, uint32_t mask, uint32_t player) override;
  bool IsTutorialWaiting() override;
  bool GetTutorialCredits(uint32_t& credits) override;
  bool IsTutorial3Running() override;
  void UnlockNextTutorial() override;
};
