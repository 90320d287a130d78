/*
 * Most calls here pass straight to the static functions and instances of the widget classes; the
 * prompt is the one thing the service runs itself. ShowPrompt builds a list box under a root
 * window and records the box, the focused window and the active screen. OnClosePrompt uses those
 * three to give the cursor back and then clears them. A non-null m_pPrompt is the sign that a
 * prompt is open, so one prompt exists at a time.
 */
#include "widgets/MenusService.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/BaseScreen.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/WindowsService.h"
#include "shell/api/IApplication.h"
#include "widgets/BaseMenuItem.h"
#include "widgets/FrontEndParserMan.h"
#include "widgets/GridMenu.h"
#include "widgets/ListBox.h"
#include "widgets/LocationBox.h"
#include "widgets/PopupWindow.h"
#include "widgets/SWKeyboard2.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"
#include "widgets/UIDecorHelper.h"
#include "widgets/WrappedTextMenuItem.h"

namespace {

// Climbs the parent links to the topmost window; a null start gives null, which ShowPrompt takes
// as its cue to try the active screen's root.
BaseWindow* PromptRoot(BaseWindow* pWindow) {
  while (pWindow && pWindow->GetParent()) pWindow = pWindow->GetParent();
  return pWindow;
}

// A blank row the cursor passes over.
void AddBlank(ScrolledMenu* pMenu, const char* pIdentifier) {
  if (TextMenuItem* pBlank = pMenu->AddTextItem(pIdentifier, "", MenusService::kTextSize, nullptr)) {
    pBlank->SetNavigable(false);
    pBlank->SetSelectable(false);
  }
}

}  // namespace

MenusService& MenusService::Instance() {
  static MenusService s_instance;
  return s_instance;
}

void MenusService::LoadMenuTweaks() {
  ScrolledMenu::LoadTweaks();
  UIDecorHelper::LoadTweaks();
  GridMenu::LoadTweaks();
}

TaskObject* MenusService::ShowPopupWindow(const char* pName, const char* pText, TaskObject* pOwner) {
  // The local reference ends on return, so the caller holds a plain pointer that is good only
  // while the owner's tree keeps the window.
  ZymPtr<PopupWindow> pWindow = PopupWindow::Show(pName, pText, pOwner, nullptr, nullptr, true);
  return pWindow.Get();
}

void MenusService::ClosePopupWindow(const char* pName, TaskObject* pOwner, TaskObject* pWindow) {
  // The cast gives null for a null window or one that is not a PopupWindow, and Close then
  // receives null.
  PopupWindow::Close(pName, pOwner, dynamic_cast<PopupWindow*>(pWindow));
}

void MenusService::ShowPrompt(const char* pIdentifier, const XString& text, const XString& positive1,
                              const XString& positive2, const XString& negative,
                              const ZymPtr<FrontEndCallback>& pPositive1, const ZymPtr<FrontEndCallback>& pPositive2,
                              const ZymPtr<FrontEndCallback>& pNegative) {
  FrontEndService* pMan = FrontEndService::Running();
  if (!pMan) {
    g_PlobsVAZ_LogContext.Error().PrintF("Prompt \"%s\" not shown: no front end\n", pIdentifier ? pIdentifier : "");
    return;
  }
  BaseScreen* pScreen = pMan->GetActiveScreen();
  BaseWindow* pFocused = WindowsService::Instance().GetFocusedWindow();
  BaseWindow* pRoot = PromptRoot(pFocused);
  if (!pRoot && pScreen) pRoot = pScreen->GetRootWindow();
  if (!pRoot) {
    g_PlobsVAZ_LogContext.Error().PrintF("Prompt \"%s\" not shown: no window tree to hold it\n",
                                         pIdentifier ? pIdentifier : "");
    return;
  }
  // The open prompt is closed only once a root is found: the early returns above leave it
  // standing, while a failure below ends with no prompt at all.
  if (m_pPrompt) OnClosePrompt();

  // The prompt sits at the HUD's centre, given relative to its root.
  const XVector3 centre = g_App->GetHudCentre();
  const XVector3 rootAt = pRoot->AbsolutePosition();
  // With the HUD centre at (400, 300) and the root at (100, 50), the box goes to (300, 250) within
  // the root.
  const XVector3 at = {centre.x - rootAt.x, centre.y - rootAt.y, 0.0f};
  ZymPtr<ListBox> pBox = ListBox::Create(pIdentifier ? pIdentifier : "", at, "", XVector2f{0.0f, 0.0f},
                                         kTextJustification_Centre, false, pRoot, pScreen);
  if (!pBox || !pBox->pMenu()) {
    g_PlobsVAZ_LogContext.Error().PrintF("Prompt \"%s\" not shown: its list box could not be made\n",
                                         pIdentifier ? pIdentifier : "");
    // A box that came without its menu is closed here, since it was created with the root as its
    // parent.
    if (pBox) pBox->Close();
    return;
  }
  ScrolledMenu* pMenu = pBox->pMenu();
  AddBlank(pMenu, "Blank1");
  if (WrappedTextMenuItem* pText = pMenu->AddWrappedTextItem("Text", text.c_str(), kTextSize, kTextWidth, nullptr)) {
    pText->SetNavigable(false);
    pText->SetSelectable(false);
  }
  AddBlank(pMenu, "Blank2");
  pMenu->AddTextItem("Positive1", positive1.c_str(), kTextSize, pPositive1);
  pMenu->AddTextItem("Positive2", positive2.c_str(), kTextSize, pPositive2);
  // This row has to stay last, because the cursor is set to CountItems() - 1, which is index 5
  // when all six rows were made.
  pMenu->AddTextItem("Negative", negative.c_str(), kTextSize, pNegative);

  ZymPtr<FrontEndCallback> pClose;
  pMan->GetClosePromptCallback(pClose);
  pMenu->SetCallbackOnCross(pClose);
  pMenu->SetCallbackOnCircle(pClose);
  pBox->SetCallbackOnLMB(pClose);

  // Recorded only after the box is complete. m_pScreen is a plain pointer, so the screen must live
  // as long as the prompt's window tree.
  m_pPrompt = pBox;
  m_pPreviousFocus = pFocused;
  m_pScreen = pScreen;
  // The cursor starts on the last row, "Negative".
  pMenu->SetCursor(pMenu->CountItems() - 1);
}

void MenusService::OnClosePrompt() {
  if (!m_pPrompt) return;
  // The members are emptied before Close runs, so a second call arriving during the close finds no
  // prompt and returns at once.
  ZymPtr<ListBox> pBox = m_pPrompt;
  ZymPtr<BaseWindow> pPrevious = m_pPreviousFocus;
  m_pPrompt = nullptr;
  m_pPreviousFocus = nullptr;
  // A prompt whose window tree has gone (its parent cleaned up) has no
  // screen left to hand the cursor to.
  if (pBox->GetParent()) {
    pBox->Close();
    if (m_pScreen) {
      // The earlier window is passed on even when it is null, that is, when nothing had the focus
      // as the prompt opened.
      m_pScreen->SetCursor(pPrevious.Get());
    } else if (pPrevious) {
      pPrevious->OnCursorOver();
    }
  }
  m_pScreen = nullptr;
}

uint32_t MenusService::GetNumActivePopUps() { return PopupWindow::c_nNumActive; }

bool MenusService::IsNavigableMenuItem(BaseWindow* pWindow) {
  // The class test comes before the static_cast and makes it valid; IsA is asked about the base
  // class, so derived rows pass as well.
  if (!pWindow || !pWindow->GetClass()->IsA(&BaseMenuItem::c_class)) return false;
  return static_cast<BaseMenuItem*>(pWindow)->IsNavigable();
}

bool MenusService::ParseLayoutFile(int32_t file, BaseScreen* pScreen) {
  return FrontEndParserMan::ParseFile(file, pScreen);
}

bool MenusService::GiveInputToModalLocationBox(uint32_t time, uint32_t mask, uint32_t flags) {
  LocationBox* pBox = LocationBox::c_pTheInstance;
  // True means that the box took the input, whatever ProcessInput made of it; false leaves the
  // input to the caller.
  if (!pBox || !pBox->IsEditing()) return false;
  pBox->ProcessInput(time, mask, flags);
  return true;
}

BaseWindow* MenusService::GetOnScreenKeyboard() { return SWKeyboard2::c_pTheInstance; }
