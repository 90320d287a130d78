// HudService: the HUD's answers to the areas below it (IHud), served by the
// running HUD manager (HudMan2): the ball panel's lay of the land, and by
// the running intro camera (IntroCameraMan): the fly-over's sequence.
// Without them nothing is shown and no intro runs. The program's composition registers
// Instance() in g_Hud.
#pragma once

#include "data/IHud.h"

class HudService final : public IHud {
 public:
  // The program's one service.
  static HudService& Instance();

  void ShowLayOfLand() override;
  bool IsIntroSequenceInProgress(uint32_t& state) override;
};
