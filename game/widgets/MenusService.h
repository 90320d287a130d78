// MenusService: the front-end menus' answer to the theme service (IMenus):
// when a theme is set, the scrolled and grid menus read their cell
// rectangles from the theme file, and the decoration pieces theirs. The
// program's composition registers Instance() in g_Menus.
#pragma once

#include "landscape/IMenus.h"

class MenusService final : public IMenus {
 public:
  // The program's one service.
  static MenusService& Instance();

  // ScrolledMenu::LoadTweaks, UIDecorHelper::LoadTweaks (which reads the
  // decoration pieces when they have not been read yet) and
  // GridMenu::LoadTweaks.
  void LoadMenuTweaks() override;
};
