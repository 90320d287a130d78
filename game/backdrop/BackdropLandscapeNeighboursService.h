// BackdropLandscapeNeighboursService: the landscape's neighbours with the
// water manager served: the level set by level loading and read wherever
// something may drown, the manager itself among the game logic's children,
// and the water manager rebuilt when a theme's bundle is loaded in a game
// (the step of the background manager's theme change that concerns the
// water; in the front end no water manager exists). Everything else is
// the camera area's service. The program's composition registers Instance()
// in g_LandscapeNeighbours.
#pragma once

#include <cstdint>

#include "camera/LandscapeNeighboursService.h"

class BackdropLandscapeNeighboursService final : public LandscapeNeighboursService {
 public:
  static BackdropLandscapeNeighboursService& Instance();

  // A new water manager for the current theme under the running game
  // logic, the previous one killed; nothing when the theme is the one the
  // live manager was made for, or without a game logic (the front end).
  void SetBackgroundTheme() override;
  // WaterMan::SetWaterLevel when a water manager exists.
  void SetWaterLevel(float level) override;
  // The water manager's current level; false without one.
  bool GetWaterLevel(float& level) override;
  TaskObject* GetWaterMan() override;

 private:
  // The game logic the live water manager hangs under, and its theme.
  TaskObject* m_pWaterParent = nullptr;
  uint32_t m_uWaterTheme = 0;
};
