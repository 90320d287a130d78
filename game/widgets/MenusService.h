// MenusService: the front-end menus' answer to the theme service (IMenus):
// when a theme is set, the scrolled and grid menus read their cell
// rectangles from the theme file, and the decoration pieces theirs; and the
// turn logic's briefing box, a named PopupWindow opened over play without
// callbacks, and its closing; and for the front-end manager and its
// screens the count of open pop-up windows, the on-screen keyboard, the
// location box's modal input, the screens' layout files, whether a window
// is a navigable menu item, and the older in-screen prompt, a list box
// built under the root of the focused window's chain. The program's
// composition registers Instance() in g_Menus.
#pragma once

#include "XBase/ZymPtr.h"
#include "widgets/api/IMenus.h"

class ListBox;

class MenusService final : public IMenus {
 public:
  // The prompt's text sizes and the width of its text.
  static constexpr float kTextSize = 15.0f;
  static constexpr float kTextWidth = 300.0f;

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

  // The pop-up windows open now (PopupWindow::c_nNumActive).
  uint32_t GetNumActivePopUps() override;
  // The on-screen keyboard box while one exists (SWKeyboard2::c_pTheInstance).
  BaseWindow* GetOnScreenKeyboard() override;
  // A BaseMenuItem the cursor may stop on.
  bool IsNavigableMenuItem(BaseWindow* pWindow) override;
  // The live location box takes the update's input while it is editing.
  bool GiveInputToModalLocationBox(uint32_t time, uint32_t mask, uint32_t flags) override;
  // Builds the prompt list box: a blank line, the wrapped text "Text", a
  // blank line and the rows "Positive1", "Positive2" and "Negative" with
  // their texts and callbacks; Cross and Circle on its menu and the left
  // mouse button on the box close it; the cursor starts on "Negative". A
  // prompt already open is closed first. Nothing (with a log line) when no
  // window tree is there to hold it.
  void ShowPrompt(const char* pIdentifier, const XString& text, const XString& positive1, const XString& positive2,
                  const XString& negative, const ZymPtr<FrontEndCallback>& pPositive1,
                  const ZymPtr<FrontEndCallback>& pPositive2, const ZymPtr<FrontEndCallback>& pNegative) override;
  // Closes the prompt and gives the cursor back to the window that had the
  // focus when it opened; nothing without a prompt.
  void OnClosePrompt() override;
  // FrontEndParserMan::ParseFile: the layout file built into the screen.
  bool ParseLayoutFile(int32_t file, BaseScreen* pScreen) override;

  // The open prompt's list box, or null.
  ListBox* GetPrompt() const { return m_pPrompt.Get(); }

 private:
  ZymPtr<ListBox> m_pPrompt;
  ZymPtr<BaseWindow> m_pPreviousFocus;
  BaseScreen* m_pScreen = nullptr;
};
