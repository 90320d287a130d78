// IMenus: what the areas below the front end's menus and pop-up windows
// ask of them: the theme service has the menus read their cell rectangles
// and decoration pieces from the theme file when a theme is set; the turn
// logic opens and closes its briefing box, a named pop-up window. The
// front-end manager and its screens ask for the count of open pop-ups, the
// on-screen keyboard, the location box's modal input, the older in-screen
// prompt and the screens' layout files; the wrapped text asks whether its
// parent is a menu item the cursor may stop on.
//
// Reached through g_Menus; each method says what a caller gets while
// nothing is registered.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "base/GameInterfaceSlot.h"

class BaseScreen;
class BaseWindow;
class FrontEndCallback;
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

  // ---- The front-end manager's and the screens' questions ----------------
  // PopupWindow::c_nNumActive. Unregistered: 0.
  virtual uint32_t GetNumActivePopUps() = 0;
  // The on-screen keyboard's window while it is open. Unregistered: null.
  virtual BaseWindow* GetOnScreenKeyboard() = 0;
  // Whether the window is a menu item the cursor may stop on
  // (BaseMenuItem::IsNavigable). Unregistered: no window is such an item.
  virtual bool IsNavigableMenuItem(BaseWindow* pWindow) = 0;
  // When the location box exists and holds the input, gives it this
  // update's input and returns true. Unregistered: false, no location box.
  virtual bool GiveInputToModalLocationBox(uint32_t time, uint32_t mask, uint32_t flags) = 0;
  // The in-screen prompt list box built under the focused window's root on
  // the current screen; closing it gives the cursor back to the window that
  // had the focus. Unregistered: no prompt, and none of the callbacks runs.
  virtual void ShowPrompt(const char* pIdentifier, const XString& text, const XString& positive1,
                          const XString& positive2, const XString& negative, const ZymPtr<FrontEndCallback>& pPositive1,
                          const ZymPtr<FrontEndCallback>& pPositive2, const ZymPtr<FrontEndCallback>& pNegative) = 0;
  virtual void OnClosePrompt() = 0;
  // FrontEndParserMan::ParseFile: reads the screen's layout file. False
  // when the file was not read. Unregistered: false (the caller logs).
  virtual bool ParseLayoutFile(int32_t file, BaseScreen* pScreen) = 0;

 protected:
  ~IMenus() = default;
};

extern GameInterfaceSlot<IMenus> g_Menus;
