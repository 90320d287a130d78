// IMenus: what the areas below the front end's menus and pop-up windows
// ask of them: the theme service has the menus read their cell rectangles
// and decoration pieces from the theme file when a theme is set; the turn
// logic opens and closes its briefing box, a named pop-up window.
//
// Reached through g_Menus; each method says what a caller gets while
// nothing is registered.
#pragma once

#include "base/GameInterfaceSlot.h"

class TaskObject;

class IMenus {
 public:
  // ScrolledMenu::LoadTweaks and GridMenu::LoadTweaks, which parse the
  // theme file for the menus' cell rectangles, and the decoration pieces'.
  // Unregistered: nothing.
  virtual void LoadMenuTweaks() = 0;
  // A named pop-up window with the text, owned by the caller and without
  // callbacks (PopupWindow::Show); the window, or null when none opened.
  // Unregistered: null, no window.
  virtual TaskObject* ShowPopupWindow(const char* pName, const char* pText, TaskObject* pOwner) = 0;
  // The pop-up closed and released (PopupWindow::Close). Unregistered:
  // nothing.
  virtual void ClosePopupWindow(const char* pName, TaskObject* pOwner, TaskObject* pWindow) = 0;

 protected:
  ~IMenus() = default;
};

extern GameInterfaceSlot<IMenus> g_Menus;
