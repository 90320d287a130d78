// What callers of IGolfHud get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "golfhud/api/IGolfHud.h"

class GolfHudFallback : public IGolfHud {
 public:
  BaseHud* CreateElement(HudMan2& hud, uint32_t slot) override;
  void ShowOnBallPanel(HudMan2& hud, uint32_t display) override;
  uint32_t GetBagSelectionType(HudMan2& hud) override;
  void SetUpHelpInfo(HudMan2& hud, const char* pKey, const char* pPicture, uint32_t flags) override;
  bool ShouldBallControlStay(HudMan2& hud) override;
};
