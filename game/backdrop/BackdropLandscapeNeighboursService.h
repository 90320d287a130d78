// BackdropLandscapeNeighboursService: the landscape's neighbours with the
// background and water managers served: the theme change of the background
// manager when a theme's bundle is loaded, its animation reset on a
// restart, the water level set by level loading and read wherever
// something may drown, both managers as tasks, and the exit points' test
// of a placement. Everything else is the
// camera area's service. The widgets area's service derives from it and
// adds the menus' theme rectangles; that one is what the program's
// composition registers in g_LandscapeNeighbours.
#pragma once

#include "camera/LandscapeNeighboursService.h"

class BackdropLandscapeNeighboursService : public LandscapeNeighboursService {
 public:
  static BackdropLandscapeNeighboursService& Instance();

  // BackgroundMan::SetTheme when a background manager exists.
  void SetBackgroundTheme() override;
  // The background's ResetBackgroundAnims when one exists.
  void ResetBackgroundAnims() override;
  // WaterMan::SetWaterLevel when a water manager exists.
  void SetWaterLevel(float level) override;
  // The water manager's current level; false without one.
  bool GetWaterLevel(float& level) override;
  TaskObject* GetWaterMan() override;
  TaskObject* GetBackgroundMan() override;
  // ExitPointMan::IsWithinExitPoint(point, 0, false); false without one.
  bool IsWithinExitPoint(const XVector3& point) override;
};
