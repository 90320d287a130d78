// AICameraNeighboursService: the cameras' neighbours (the intro camera's
// and the HUD's answers) with the running lesson's input mask on the
// camera's pad. The program's composition registers Instance() in
// g_CameraNeighbours.
#pragma once

#include "hud/IntroCameraNeighboursService.h"

class AICameraNeighboursService final : public IntroCameraNeighboursService {
 public:
  static AICameraNeighboursService& Instance();

  // BaseTutorial::MaskInput on the running lesson.
  void MaskTutorialInput(GamePad& pad) override;
};
