// AIGameLogicService: the running game's answers (GameLogicService) with the
// lessons' part: whether a lesson runs, and its pop-up (or the third
// lesson's page) hidden before the pause menu opens. The program's
// composition registers Instance() in g_InGame.
#pragma once

#include "turns/GameLogicService.h"

class AIGameLogicService final : public GameLogicService {
 public:
  static AIGameLogicService& Instance();

  // BaseTutorial::GetInstance or Tutorial3::GetInstance.
  bool IsTutorialRunning() override;
  // BaseTutorial::HidePopUp and Tutorial3::HidePopup, on those that run.
  void HideTutorialPopUps() override;
};
