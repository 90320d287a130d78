// GolfHudService: the golf HUD area's side of IGolfHud: makes the golf
// elements for the HUD manager's slots and forwards the manager's calls
// into particular golf elements to the elements in its slots. The
// program's composition registers Instance() in g_GolfHud.
#pragma once

#include "golfhud/api/IGolfHud.h"

class GolfHudService final : public IGolfHud {
 public:
  // The program's one service.
  static GolfHudService& Instance();

  BaseHud* CreateElement(HudMan2& hud, uint32_t slot) override;
  void ShowOnBallPanel(HudMan2& hud, uint32_t display) override;
  uint32_t GetBagSelectionType(HudMan2& hud) override;
  void SetUpHelpInfo(HudMan2& hud, const char* pKey, const char* pPicture, uint32_t flags) override;
  // False without a ball-control element in its slot.
  bool ShouldBallControlStay(HudMan2& hud) override;
};
