// WidgetsLandscapeNeighboursService: the landscape's neighbours with the
// front-end menus served as well: when the theme service sets a theme, the
// scrolled menus read their cell rectangles from the theme file. Everything
// else is the backdrop area's service, from which it derives. The program's
// composition registers Instance() in g_LandscapeNeighbours.
#pragma once

#include "backdrop/BackdropLandscapeNeighboursService.h"

class WidgetsLandscapeNeighboursService final : public BackdropLandscapeNeighboursService {
 public:
  static WidgetsLandscapeNeighboursService& Instance();

  // ScrolledMenu::LoadTweaks, and the decoration pieces (UIDecorHelper)
  // when they have not been read yet.
  void LoadMenuTweaks() override;
};
