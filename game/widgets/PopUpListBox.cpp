/*
 * Gives pop-up lists their shared opening and closing steps. Make, in the header, relies on
 * Prepare to note the focus and deactivate the screen's root, then Open hangs the finished list
 * under that root; Delete hides it, hands the cursor back and closes it.
 */
#include "widgets/PopUpListBox.h"

#include "XMath/XVector3.h"
#include "flow/GameFlowService.h"
#include "frontend/FrontEndService.h"
#include "frontend/WindowsService.h"

ZYM_DEFINE_CLASS_FULL(PopUpListBox, XEntityClass, ListBox, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x5C0E7A19, 0x3B64,
                      0x4F2D, 0x8A71, 0xE2D94B60C358);
ZYM_INTERFACE_MAP(PopUpListBox, ZYM_INTERFACE(IXSerializable));

PopUpListBox::PopUpListBox() = default;

PopUpListBox::~PopUpListBox() = default;

void PopUpListBox::PlaceOver(const XVector3& inGame) {
  uint32_t state = 0;
  // The state counts only when GetState succeeds; a failed read places the list at the origin.
  const bool bInGame = GameFlowService::Instance().GetState(state) && state == kInGameState;
  WindowBox::SetRelativePosition(bInGame ? inGame : XVector3{0.0f, 0.0f, 0.0f}, false);
}

bool PopUpListBox::Prepare(BaseScreen* pScreen, const char* pName, ZymPtr<BaseWindow>& focus) {
  BaseWindow* pRoot = pScreen ? pScreen->GetRootWindow() : nullptr;
  if (!pRoot) {
    g_PlobsVAZ_LogContext.Error().PrintF("%s: no screen to open over\n", pName);
    return false;
  }
  // Read before the root is deactivated, so that it names the window in use until now. It stays
  // null when the front end is not running.
  if (FrontEndService::Running()) focus = WindowsService::Instance().GetFocusedWindow();
  pRoot->Deactivate();
  return true;
}

void PopUpListBox::Open(BaseScreen* pScreen) {
  SetScreen(pScreen);
  if (BaseWindow* pRoot = pScreen ? pScreen->GetRootWindow() : nullptr) pRoot->AddChildWindow(this);
  Show();
}

void PopUpListBox::Delete() {
  // The flag is set before any closing step, so a repeated call does nothing.
  if (m_bClosed) return;
  m_bClosed = true;
  // Held until the close is over: the close drops the tree's reference.
  ZymPtr<PopUpListBox> pSelf(this);
  Hide();
  OnCursorOut();
  if (m_pPrevFocus) m_pPrevFocus->OnCursorOver();
  m_pPrevFocus = nullptr;
  if (IXResourceInstance* pInstance = pResource()) pInstance->SetVisibility(false);
  Close();
}

int32_t PopUpListBox::LogicUpdate(uint32_t time) {
  ListBox::LogicUpdate(time);
  return 16;
}

void PopUpListBox::CleanUp() {
  m_pPrevFocus = nullptr;
  ListBox::CleanUp();
}
