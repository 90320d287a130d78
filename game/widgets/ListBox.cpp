/*
 * Wraps a scrolled menu in a titled frame and keeps the frame fitted to it. Initialize builds the
 * menu from settings stored beforehand; after that LogicUpdate measures menu and title, then sets
 * the sizes, the menu's place and its identifier. Visibility, deactivation and the cursor are
 * passed on to the menu. The menu pointer is null before Initialize and after CleanUp, and the
 * methods that use it test for that.
 */
#include "widgets/ListBox.h"

#include <algorithm>
#include <cstring>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/BaseScreen.h"
#include "frontend/StaticText.h"
#include "widgets/ScrolledMenu.h"

ZYM_DEFINE_CLASS_FULL(ListBox, XEntityClass, WindowBox, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x8E41D2B7, 0x2C59,
                      0x4A13, 0xB6E0, 0x91F3C47A0D28);
ZYM_INTERFACE_MAP(ListBox, ZYM_INTERFACE(IXSerializable));

ListBox::ListBox() = default;
ListBox::~ListBox() = default;

ZymPtr<ListBox> ListBox::Create(const char* pIdentifier, const XVector3& position, const char* pTitleKey,
                                const XVector2f& size, TextJustificationEnum justification, bool bScrollable,
                                BaseWindow* pParent, BaseScreen* pScreen) {
  if (!pParent) {
    g_PlobsVAZ_LogContext.Error().PrintF("ListBox: \"%s\" has no parent window\n", pIdentifier ? pIdentifier : "");
    return nullptr;
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_ListBox);
  ZymPtr<ListBox> pBox(pObject ? ZymFromPrimaryInterface<ListBox>(pObject.Get()) : nullptr);
  if (!pBox) {
    g_PlobsVAZ_LogContext.Error().PrintF("ListBox: the class made no box\n");
    return nullptr;
  }
  pBox->SetIdentifier(pIdentifier ? pIdentifier : "");
  pBox->WindowBox::SetRelativePosition(position, false);
  pBox->SetColour(XColor4ub{255, 255, 255, 255});
  pBox->SetSize(size);
  pBox->SetMinSize(size);
  pBox->SetTitle(pTitleKey ? pTitleKey : "");
  pBox->SetIdentifier(pIdentifier ? pIdentifier : "");
  pBox->m_eJustification = justification;
  pBox->m_bScrollable = bScrollable;
  pBox->SetScreen(pScreen);
  pBox->SetLayer(pScreen ? pScreen->GetFirstLayer() : 0);
  // The add comes last because Initialize reads the size, justification, scroll flag, layer and
  // identifier set above.
  pParent->AddChildWindow(pBox.Get());
  return pBox;
}

void ListBox::Initialize() {
  WindowBox::Initialize();
  XString id = GetIdentifier();
  id += ".Menu";
  const XVector2f size = GetSize();
  ZymPtr<ScrolledMenu> pMenu = ScrolledMenu::Create(id.c_str(), XVector3{0.0f, 0.0f, 0.0f}, m_bScrollable, size.y,
                                                    m_eJustification, GetLayer(), this);
  // Only a plain pointer is kept; the counted reference in pMenu ends with this method.
  m_pMenu = pMenu.Get();
  if (m_pMenu) m_pMenu->SetSize(size);
}

int32_t ListBox::LogicUpdate(uint32_t time) {
  if (m_pMenu && IsVisible()) {
    const XVector2f box = GetSize();
    const float m = m_pMenu->GetHeight(false);
    m_pMenu->SetMaxHeight(m);
    const float t = (m_pTitle ? m_pTitle->GetSize().x : 0.0f) + kMargin;
    const float w = m_pMenu->GetWidth(true, true);
    // The present width is a floor, so this line never asks for a narrower box, while the height
    // follows the menu both ways. A title of 150, a menu of 300 by 200 and a box 250 wide give
    // max(170, 300) + 20 = 320 by 210.
    const XVector2f fitted = {std::max(std::max(t, w) + kMargin, box.x), m + kMenuGap};
    if (fitted.x != box.x || fitted.y != box.y) SetSize(fitted);
    m_pMenu->SetSize(XVector2f{std::max(t, m_pMenu->GetWidth(false, false)), m});
    // A positive y offset moves the menu down: an offset of 5 places it at -15.
    m_pMenu->SetRelativePosition(XVector3{m_vMenuOffset.x, -(kMenuGap + m_vMenuOffset.y), 0.0f});
    // The box may have been renamed since Initialize, so the menu's name is derived again, except
    // while the box still has the unset name.
    if (std::strcmp(GetIdentifier().c_str(), kNotSet) != 0) {
      XString id = GetIdentifier();
      id += ".Menu";
      m_pMenu->SetIdentifier(id.c_str());
    }
  }
  WindowBox::LogicUpdate(time);
  return 16;
}

void ListBox::CleanUp() {
  // Cleared before the base clean-up, so that nothing run from there can reach the menu through
  // this pointer.
  m_pMenu = nullptr;
  WindowBox::CleanUp();
}

void ListBox::SetVisible(bool bVisible) {
  BaseWindow::SetVisible(bVisible);
  if (m_pMenu) m_pMenu->SetVisible(bVisible);
}

void ListBox::OnCursorOver() {
  if (m_pMenu && m_pMenu->HasActiveChild()) {
    m_pMenu->OnCursorOver();
    return;
  }
  BaseWindow::OnCursorOver();
}

void ListBox::Deactivate() {
  BaseWindow::Deactivate();
  if (m_pMenu) m_pMenu->Deactivate();
}

BaseWindow* ListBox::ChildWindow() const { return m_pMenu ? m_pMenu->ChildWindow() : nullptr; }

void ListBox::SetScrollable(bool bScrollable) {
  // Stored even without a menu, so a call made before Initialize still takes effect when the menu
  // is created.
  m_bScrollable = bScrollable;
  if (m_pMenu) m_pMenu->SetScrollbarEnabled(bScrollable);
}

void ListBox::SetBackground(const char* pName) {
  if (!m_pMenu) return;
  // A null name counts as any other name and turns the background on.
  m_pMenu->SetBackground(pName && std::strcmp(pName, "none") == 0 ? 0 : 1);
}

void ListBox::MakeNoneSelectable() {
  SetSelectable(false);
  if (m_pMenu) m_pMenu->MakeNoneSelectable();
}
