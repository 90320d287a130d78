/*
 * Builds a modal page of text with up to two choices and runs it from creation to closing. Create
 * hangs a hidden box in the window tree, AddText and AddOption only store what the page will say,
 * and Show turns that into menu items and button bindings. Text and choices must therefore be
 * added before Show. Show also remembers the focused window, which Close needs to put the cursor
 * back.
 */
#include "widgets/WizardBox.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/BaseScreen.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "frontend/WindowsService.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TabularTextTemplate.h"
#include "widgets/TextMenuItem.h"
#include "widgets/UIDecorHelper.h"
#include "widgets/WrappedTextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(WizardBox, XEntityClass, ListBox, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x1BD7E605, 0xF4A2,
                      0x4C38, 0x97B5, 0x6A0E2D84C91F);
ZYM_INTERFACE_MAP(WizardBox, ZYM_INTERFACE(IXSerializable));

// A plain pointer that owns nothing. The constructor overwrites it and the destructor clears it
// only if it still names that box, so destroying an older box leaves the newer one in place.
WizardBox* WizardBox::c_pInstance = nullptr;

namespace {

// Climbs to the window that has no parent; null in gives null out.
BaseWindow* RootOf(BaseWindow* pWindow) {
  while (pWindow && pWindow->GetParent()) pWindow = pWindow->GetParent();
  return pWindow;
}

}  // namespace

WizardBox::WizardBox() {
  c_pInstance = this;
  SetScrollable(false);
  SetTitle("");
  SetJustify(static_cast<TextJustificationEnum>(4));
  SetSelectable(true);
  SetModal(true);
}

WizardBox::~WizardBox() {
  if (c_pInstance == this) c_pInstance = nullptr;
}

ZymPtr<WizardBox> WizardBox::Create(const XVector3& position, unsigned char layer, BaseWindow* pParent,
                                    float textSize) {
  FrontEndService* pMan = FrontEndService::Running();
  BaseScreen* pScreen = pMan ? pMan->GetActiveScreen() : nullptr;
  BaseWindow* pFocused = pMan ? WindowsService::Instance().GetFocusedWindow() : nullptr;
  // The focused window wins over the given parent, which counts only when nothing has the focus.
  BaseWindow* pRoot = RootOf(pFocused ? pFocused : pParent);
  // Checked before the object is made, so a failure here leaves nothing to undo.
  if (!pRoot) {
    g_PlobsVAZ_LogContext.Error().PrintF("WizardBox: no window tree to add the page to\n");
    return nullptr;
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_WizardBox);
  ZymPtr<WizardBox> pBox(pObject ? ZymFromPrimaryInterface<WizardBox>(pObject.Get()) : nullptr);
  if (!pBox) {
    g_PlobsVAZ_LogContext.Error().PrintF("WizardBox: the class made no box\n");
    return nullptr;
  }
  pBox->SetIdentifier("wiz1");
  pBox->m_fTextSize = textSize;
  pBox->WindowBox::SetRelativePosition(position, false);
  pBox->SetScreen(pScreen);
  // The given layer is used only when there is no active screen.
  pBox->SetLayer(pScreen ? pScreen->GetFirstLayer() : layer);
  // Adding a window initialises it, so the identifier, text size, screen and layer are set before
  // this call.
  pRoot->AddChildWindow(pBox.Get());
  pBox->SetVisible(false);
  return pBox;
}

void WizardBox::Initialize() { ListBox::Initialize(); }

int32_t WizardBox::LogicUpdate(uint32_t time) {
  ListBox::LogicUpdate(time);
  return 0;
}

// Calls WindowBox directly, so a ListBox version of this update would not run.
int32_t WizardBox::GraphicUpdate(uint32_t time) { return WindowBox::GraphicUpdate(time); }

void WizardBox::InitSprites() {
  ZymPtr<XSpriteSetInstance> pSet = UIDecorHelper::CreateWizardSpriteset(GetLayer(), 1);
  if (!pSet) return;
  m_pGraphic = pSet.Get();
  GetWindowPart().AddChild(*m_pGraphic);
}

void WizardBox::CleanUp() {
  for (uint32_t i = 0; i < kMaxOptions; ++i) {
    m_pOptionCallbacks[i] = nullptr;
    m_strOptionKeys[i] = "";
  }
  m_pOptionRow = nullptr;
  ListBox::CleanUp();
}

// Translated at once, unlike the choices' keys, which stay keys until Show looks them up.
void WizardBox::AddText(const char* pKey) { m_strText = TextMan::GetText(pKey ? pKey : ""); }

// The order of calls decides the button: the first choice fills slot 0 for Cross, the second slot
// 1 for Circle, and a third finds m_nOptions at 2 and is refused.
bool WizardBox::AddOption(const char* pKey, const ZymPtr<FrontEndCallback>& pCallback) {
  if (m_nOptions >= kMaxOptions) {
    g_PlobsVAZ_LogContext.Error().PrintF("WizardBox: choice \"%s\" refused, the page holds %u already\n",
                                         pKey ? pKey : "", kMaxOptions);
    return false;
  }
  m_strOptionKeys[m_nOptions] = XString(pKey ? pKey : "");
  m_pOptionCallbacks[m_nOptions] = pCallback;
  ++m_nOptions;
  return true;
}

void WizardBox::Show(bool) {
  ScrolledMenu* pList = pMenu();
  if (pList) {
    pList->AddWrappedTextItem("text", m_strText.c_str(), m_fTextSize, XVector2f{kTextWidth, kTextHeight}, nullptr);
    // The spacer is neither navigable nor selectable, so it only takes up room between the text
    // and the choices.
    if (TextMenuItem* pShim = pList->AddTextItem("shim", "", kShimSize, nullptr)) {
      pShim->SetNavigable(false);
      pShim->SetSelectable(false);
    }
    TabularTextTemplate columns(kTextWidth);
    columns.AddColumn(0.5f, static_cast<TextJustificationEnum>(4), kOptionSize);
    columns.AddColumn(0.5f, static_cast<TextJustificationEnum>(8), kOptionSize);
    m_pOptionRow = pList->AddTabularTextItem("", columns, nullptr, 0, nullptr);
    if (m_pOptionRow) {
      // The choice's index is also its column, so a single choice leaves the second column unset.
      for (uint32_t i = 0; i < m_nOptions; ++i)
        m_pOptionRow->SetString(i, TextMan::GetText(m_strOptionKeys[i].c_str()).c_str());
      m_pOptionRow->SetNavigable(false);
      m_pOptionRow->SetSelectable(true);
    }
  }
  // Both slots are bound whatever the count; a choice that was not added passes a null callback.
  // This happens even when there is no menu to fill.
  SetCallbackOn(FE::Cross, m_pOptionCallbacks[0]);
  SetCallbackOn(FE::Circle, m_pOptionCallbacks[1]);
  BaseWindow::Show();
  if (pList) pList->SetVisible(true);
  SetVisible(true);
  FrontEndService* pMan = FrontEndService::Running();
  m_pPreviousFocus = pMan ? WindowsService::Instance().GetFocusedWindow() : nullptr;
  SetDefButtonText(XString(" "));
}

// Looks for the item that Show adds as "text", so before Show the result is empty.
void WizardBox::GetOverflow(XString& out) {
  out = "";
  ScrolledMenu* pList = pMenu();
  if (!pList) return;
  for (uint32_t i = 0; i < pList->CountItems(); ++i) {
    BaseMenuItem* pItem = pList->GetItem(i);
    if (pItem && pItem->GetIdentifier() == XString("text")) {
      if (WrappedTextMenuItem* pText = dynamic_cast<WrappedTextMenuItem*>(pItem)) pText->GetOverflow(out);
      return;
    }
  }
}

void WizardBox::Close() {
  // A box outside the window tree returns before the cursor is touched.
  if (!GetParent()) return;
  // The cursor goes back only while the box's screen is the one shown: a
  // box closed as its screen is cleaned up (after the next screen was made)
  // must not hand the cursor to a window that is going away.
  BaseScreen* pScreen = GetScreen();
  FrontEndService* pMan = FrontEndService::Running();
  if (pScreen && pMan && pMan->GetActiveScreen() == pScreen) pScreen->SetCursor(m_pPreviousFocus.Get());
  BaseWindow::Close();
}
