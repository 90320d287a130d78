// TutorialsService: the running tutorial's answers to the areas below it
// (ITutorials): the pad inputs the lesson allows, whether a lesson runs,
// and its pop-ups (or the third lesson's page) hidden before the pause menu
// opens. Without a lesson the pad stays as read and nothing is hidden. The program's composition registers Instance()
// in g_Tutorials.
#pragma once

#include "input/ITutorials.h"

class TutorialsService final : public ITutorials {
 public:
  // The program's one service.
  static TutorialsService& Instance();

  // BaseTutorial::MaskInput on the running lesson.
  void MaskTutorialInput(GamePad& pad) override;
  bool IsTutorialRunning() override;
  void HideTutorialPopUps() override;
};
