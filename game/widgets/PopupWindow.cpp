/*
 * Runs a dialog window whose visible part is a PopUp task that it owns. The static Show
 * deactivates the active screen's root, creates the window and remembers who had the focus; a key
 * press then runs its callback and AfterPress closes or hides the dialog. Closing hands the cursor
 * back and drops the PopUp before the base closes the window. The count of active windows is
 * shared by the class and follows Initialize and CleanUp.
 */
#include "widgets/PopupWindow.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/BaseScreen.h"
#include "frontend/FrontEndService.h"
#include "frontend/WindowsService.h"
#include "tasks/TaskMan.h"

ZYM_DEFINE_CLASS_FULL(PopupWindow, XEntityClass, BaseWindow, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x2E8D4B17, 0x6A3C,
                      0x4E09, 0x9B52, 0x71C0A3F68E24);
ZYM_INTERFACE_MAP(PopupWindow, ZYM_INTERFACE(IXSerializable));

namespace {

BaseWindow* FocusedWindow() {
  FrontEndService* pMan = FrontEndService::Running();
  return pMan ? WindowsService::Instance().GetFocusedWindow() : nullptr;
}

BaseScreen* ActiveScreen() {
  FrontEndService* pMan = FrontEndService::Running();
  return pMan ? pMan->GetActiveScreen() : nullptr;
}

}  // namespace

uint32_t PopupWindow::c_nNumActive = 0;

PopupWindow::PopupWindow() = default;

PopupWindow::~PopupWindow() = default;

ZymPtr<PopupWindow> PopupWindow::Create(const char* pIdentifier, const XVector3& position, const char* pTextKey,
                                        TaskObject* pOwner) {
  if (!pOwner) {
    g_PlobsVAZ_LogContext.Error().PrintF("PopupWindow: %s has no owner and is not made\n",
                                         pIdentifier ? pIdentifier : "(no identifier)");
    return nullptr;
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_PopupWindow);
  ZymPtr<PopupWindow> pWindow(pObject ? ZymFromPrimaryInterface<PopupWindow>(pObject.Get()) : nullptr);
  if (!pWindow) {
    g_PlobsVAZ_LogContext.Error().PrintF("PopupWindow: the class made no window\n");
    return nullptr;
  }
  // Position and text key must be set before the window joins its owner, because Initialize passes
  // both to the PopUp it creates.
  pWindow->SetRelativePosition(position);
  pWindow->m_strTextKey = pTextKey ? pTextKey : "";
  pWindow->SetIdentifier(pIdentifier ? pIdentifier : "");
  pWindow->SetSelectable(false);
  // A window owner initialises its new child in AddChildWindow; under any other task the window
  // has to be initialised here.
  if (BaseWindow* pParent = dynamic_cast<BaseWindow*>(pOwner)) {
    pParent->AddChildWindow(pWindow.Get());
  } else {
    pWindow->Initialize();
    if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(pOwner, pWindow.Get());
  }
  return pWindow;
}

ZymPtr<PopupWindow> PopupWindow::Show(const char* pIdentifier, const char* pTextKey, TaskObject* pOwner,
                                      const ZymPtr<FrontEndCallback>& pAccept, const ZymPtr<FrontEndCallback>& pBack,
                                      bool bCloseOnPress) {
  // The window that has the cursor before the dialog opens; it gets it back
  // when the dialog closes.
  ZymPtr<BaseWindow> pHadFocus(FocusedWindow());
  BaseScreen* pScreen = ActiveScreen();
  if (pScreen && pScreen->GetRootWindow()) pScreen->GetRootWindow()->Deactivate();
  // Without an owner the dialog hangs under the front end's own task, since Create refuses a null
  // one.
  if (!pOwner) pOwner = FrontEndService::Instance().GetFrontendManTask();
  ZymPtr<PopupWindow> pWindow = Create(pIdentifier, XVector3{0.0f, 0.0f, 0.0f}, pTextKey, pOwner);
  if (!pWindow) return nullptr;
  pWindow->SetCallbackOnCross(pAccept);
  pWindow->SetCallbackOnStart(pAccept);
  pWindow->SetCallbackOnCircle(pBack);
  pWindow->SetCallbackOnSelect(pBack);
  pWindow->OnCursorOver();
  pWindow->m_bBackEnabled = false;
  pWindow->Show();
  // Show notes the window now holding the focus (the dialog itself); the
  // one that had it before is the one to return to.
  if (pHadFocus && pHadFocus.Get() != pWindow.Get()) pWindow->m_pPreviousFocus = pHadFocus;
  // Set only after Create, as Initialize puts the flag back to true.
  pWindow->m_bCloseOnPress = bCloseOnPress;
  return pWindow;
}

void PopupWindow::Close(const char* pIdentifier, TaskObject* pOwner, PopupWindow* pWindow) {
  // With a screen as owner the window is found by identifier among the root's direct children, and
  // pWindow is not used. Only the first match is closed, and the return keeps the loop off a child
  // list that the close may have changed.
  if (BaseScreen* pScreen = dynamic_cast<BaseScreen*>(pOwner)) {
    BaseWindow* pRoot = pScreen->GetRootWindow();
    if (!pRoot || !pIdentifier) return;
    for (uint32_t i = 0; i < pRoot->GetChildCount(); ++i) {
      BaseWindow* pChild = pRoot->GetChild(i);
      if (pChild && pChild->GetIdentifier() == pIdentifier) {
        pChild->Close();
        return;
      }
    }
    return;
  }
  // For other owners the identifier plays no part: pWindow itself is taken out of the task tree.
  if (pWindow && pOwner && TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->KillChild(pOwner, pWindow);
}

// ---- Task and window operations ------------------------------------------------

int32_t PopupWindow::LogicUpdate(uint32_t time) {
  BaseWindow::LogicUpdate(time);
  return 16;
}

int32_t PopupWindow::GraphicUpdate(uint32_t time) {
  BaseWindow::GraphicUpdate(time);
  // Copied on each update, so the window's own visibility decides; a flag set directly on the
  // PopUp lasts only until the next one.
  if (m_pPopUp) m_pPopUp->Visible(IsVisible());
  return 0;
}

int32_t PopupWindow::GetUpdateType() { return 6; }

void PopupWindow::Initialize() {
  BaseWindow::Initialize();
  // The flag ties the shared count to this window: a second Initialize does not count it twice,
  // and a CleanUp without a count takes nothing off.
  if (!m_bCounted) {
    m_bCounted = true;
    ++c_nNumActive;
  }
  m_pPreviousFocus = nullptr;
  m_bCloseOnPress = true;
  m_pPopUp = PopUp::Create(RelativePosition(), m_strTextKey.c_str(), this, kTextJustification_Centre, 1);
  // The PopUp is a task child of this window, but its graphic has to be hung on the parent
  // window's graphic separately.
  if (m_pPopUp && m_pPopUp->pResource() && GetParent()) {
    if (IXResourceInstance* pGraphic = GetParent()->pResource()) pGraphic->AppendChild(m_pPopUp->pResource(), nullptr);
  }
}

void PopupWindow::CleanUp() {
  if (m_bCounted) {
    m_bCounted = false;
    if (c_nNumActive > 0) --c_nNumActive;
  }
  DropPopUp();
  m_pPreviousFocus = nullptr;
  BaseWindow::CleanUp();
}

void PopupWindow::DropPopUp() {
  if (!m_pPopUp) return;
  m_pPopUp->Hide();
  // The local reference keeps the PopUp alive through KillChild. The member is already null by
  // then, so the call from CleanUp after one from Close finds nothing left to do.
  ZymPtr<PopUp> pPopUp = m_pPopUp;
  m_pPopUp = nullptr;
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->KillChild(this, pPopUp.Get());
}

void PopupWindow::Close() {
  Hide();
  BaseScreen* pScreen = ActiveScreen();
  if (m_pPreviousFocus && pScreen) {
    // Moved to a local reference, so the member is already clear while SetCursor runs and the
    // target still stays alive.
    ZymPtr<BaseWindow> pReturn = m_pPreviousFocus;
    m_pPreviousFocus = nullptr;
    pScreen->SetCursor(pReturn.Get());
  } else if (FrontEndService::Running()) {
    // With no window to return to, or no active screen, the focus is cleared so that it does not
    // stay on the closing dialog.
    WindowsService::Instance().FocusOn(nullptr, false);
  }
  DropPopUp();
  BaseWindow::Close();
}

void PopupWindow::Show() {
  m_pPreviousFocus = FocusedWindow();
  BaseWindow::Show();
  if (m_pPopUp) m_pPopUp->PlayIn();
}

void PopupWindow::AfterPress() {
  if (!m_bCloseOnPress) return;
  // Closing kills this window's task; it lives until the handler returns.
  ZymPtr<PopupWindow> pKeep(this);
  // Without a window to return to, the dialog is only hidden: it keeps its task and its PopUp and
  // can be shown again.
  if (m_pPreviousFocus) {
    Close();
  } else {
    Hide();
  }
}

void PopupWindow::OnCross() {
  // The callback is handled first, since AfterPress may close the window.
  BaseWindow::OnCross();
  AfterPress();
}

// Start answers like Cross, with the Cross callback.
void PopupWindow::OnStart() {
  BaseWindow::OnCross();
  AfterPress();
}

void PopupWindow::OnCircle() {
  // With back disabled the key is ignored completely: no callback runs and the dialog stays open.
  if (!m_bBackEnabled) return;
  BaseWindow::OnCircle();
  AfterPress();
}

// Select answers like Circle, with the Circle callback.
void PopupWindow::OnSelect() {
  if (!m_bBackEnabled) return;
  BaseWindow::OnCircle();
  AfterPress();
}

// Null until Initialize has made the PopUp and again once DropPopUp has run, so callers must check
// it.
IXResourceInstance* PopupWindow::pResource() const { return m_pPopUp ? m_pPopUp->pResource() : nullptr; }
