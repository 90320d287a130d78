// MenusService: the front-end menus' answer to the theme service (IMenus):
// when a theme is set, the scrolled and grid menus read their cell
// rectangles from the theme file, and the decoration pieces theirs; and the
// turn logic's briefing box, a named PopupWindow opened over play without
// callbacks, and its closing. The program's composition registers
// Instance() in g_Menus.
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
  // PopupWindow::Show with the name, text and owner, no callbacks, closing
  // on a press. The window stays with its owner's tree, which keeps it.
  TaskObject* ShowPopupWindow(const char* pName, const char* pText, TaskObject* pOwner) override;
  // PopupWindow::Close.
  void ClosePopupWindow(const char* pName, TaskObject* pOwner, TaskObject* pWindow) override;
};
