// IMenus: what the theme service asks of the front end's menus: reading
// their cell rectangles and decoration pieces from the theme file when a
// theme is set.
//
// Reached through g_Menus; the method says what a caller gets while nothing
// is registered.
#pragma once

#include "base/GameInterfaceSlot.h"

class IMenus {
 public:
  // ScrolledMenu::LoadTweaks and GridMenu::LoadTweaks, which parse the
  // theme file for the menus' cell rectangles, and the decoration pieces'.
  // Unregistered: nothing.
  virtual void LoadMenuTweaks() = 0;

 protected:
  ~IMenus() = default;
};

extern GameInterfaceSlot<IMenus> g_Menus;
