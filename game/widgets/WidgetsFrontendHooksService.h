// WidgetsFrontendHooksService: what the widgets serve of the front-end
// manager's hooks: the alert screen (GenericScreen), whether a window is a
// navigable menu item, the count of open pop-up windows, the on-screen
// keyboard, the screens' layout files, the location box's modal input, and
// the older in-screen prompt, a list box built under the root of the
// focused window's chain.
// Every other hook still does what its caller gets while nothing serves it
// (the fallback's behaviour), until the areas standing behind them serve
// them. The program's composition
// registers Instance() in g_FrontendHooks.
#pragma once

#include "XBase/ZymPtr.h"
#include "frontend/FrontendHooksFallback.h"

class BaseScreen;
class BaseWindow;
class ListBox;

class WidgetsFrontendHooksService : public FrontendHooksFallback {
 public:
  // The prompt's text sizes and the width of its text.
  static constexpr float kTextSize = 15.0f;
  static constexpr float kTextWidth = 300.0f;

  static WidgetsFrontendHooksService& Instance();

  // The alert screen's class-wide operations.
  void EnsureAlertScreen() override;
  bool IsAlertScreenBeingConstructed() override;
  bool IsAlertOnScreen() override;
  int32_t GetAlertOption(const char* pIdentifier) override;
  void HideAlert(const char* pIdentifier) override;
  bool AlertScreenExists() override;
  void KillAlertScreen() override;
  BaseWindow* GetAlertRoot() override;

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
