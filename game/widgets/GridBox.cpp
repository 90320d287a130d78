/*
 * Builds a box around one grid menu and refits it on each logic update. Create stores the pointer
 * resource, justification and counts, and Initialize makes the menu from them. Before Initialize
 * and after CleanUp the menu pointer is null, so the methods that use it check it first.
 */
#include "widgets/GridBox.h"

#include <algorithm>
#include <cstring>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/BaseScreen.h"
#include "frontend/StaticText.h"

ZYM_DEFINE_CLASS_FULL(GridBox, XEntityClass, WindowBox, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6A41C3DC, 0x6F13,
                      0x4C80, 0xB2D5, 0x58E17A03C9B6);
ZYM_INTERFACE_MAP(GridBox, ZYM_INTERFACE(IXSerializable));

GridBox::GridBox() = default;

GridBox::~GridBox() = default;

ZymPtr<GridBox> GridBox::Create(const char* pIdentifier, const char* pPointerResource, const XVector3& position,
                                const char* pTitle, const XVector2f& size, const XColor4ub& colour,
                                TextJustificationEnum justification, unsigned char rows, unsigned char columns,
                                BaseWindow* pParent, BaseScreen* pScreen) {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_GridBox);
  ZymPtr<GridBox> pBox(pObject ? ZymFromPrimaryInterface<GridBox>(pObject.Get()) : nullptr);
  if (!pBox) {
    g_PlobsVAZ_LogContext.Error().PrintF("GridBox: the class cannot be made\n");
    return nullptr;
  }
  // A null resource leaves the member's default pointer in place.
  if (pPointerResource) pBox->m_strPointerResource = pPointerResource;
  pBox->SetIdentifier(pIdentifier ? pIdentifier : "");
  pBox->SetRelativePosition(position, false);
  pBox->SetColour(colour);
  pBox->SetSize(size);
  pBox->SetTitle(pTitle ? pTitle : "");
  pBox->m_eJustification = justification;
  pBox->SetGridCounts(rows, columns);
  pBox->SetScreen(pScreen);
  pBox->SetLayer(pScreen ? pScreen->GetFirstLayer() : 0);
  if (pParent) pParent->AddChildWindow(pBox.Get());
  return pBox;
}

void GridBox::SetGridCounts(unsigned char rows, unsigned char columns) {
  // A row count of 0 is stored as given; only columns are raised to 1.
  m_uRows = rows;
  // The menu's layout and moves divide by the column count.
  if (columns < 1) {
    g_PlobsVAZ_LogContext.Warning().PrintF("GridBox: %s given no columns, uses 1\n", GetIdentifier().c_str());
    columns = 1;
  }
  m_uColumns = columns;
}

void GridBox::Initialize() {
  WindowBox::Initialize();
  XString name = GetIdentifier();
  name += ".Menu";
  ZymPtr<GridMenu> pMenu = GridMenu::Create(name.c_str(), m_strPointerResource.c_str(), XVector3{0.0f, 0.0f, 0.0f},
                                            m_eJustification, m_uRows, m_uColumns, GetLayer(), this);
  m_pMenu = pMenu.Get();
}

void GridBox::CleanUp() {
  // Cleared first, so the raw pointer cannot outlast a menu released by the base clean-up.
  m_pMenu = nullptr;
  WindowBox::CleanUp();
}

int32_t GridBox::LogicUpdate(uint32_t time) {
  WindowBox::LogicUpdate(time);
  if (!m_pMenu) return 16;
  float tw = 0.0f;
  float th = 0.0f;
  if (!GetTitleKey().IsEmpty() && GetTitle()) {
    tw = GetTitle()->GetSize().x;
    th = GetTitleSize();
  }
  const float h = m_pMenu->GetTotalSize();
  const float w = m_pMenu->GetWidth();
  // The wider of title and menu sets the width, while their heights add up. A 120 by 20 title over
  // a 100 by 60 menu gives 136 by 96 with margins of 16.
  SetSize(XVector2f{std::max(tw, w) + m_vMargin.x, h + th + m_vMargin.y});
  const float boxHeight = GetSize().y;
  m_pMenu->SetRelativePosition(XVector3{0.0f, (boxHeight - (h + m_vMargin.y + th)) / 2.0f, 0.0f});
  // Repeated each update so that the menu's name follows a box renamed after Initialize.
  if (GetIdentifier() != WindowBox::kNotSet) {
    XString name = GetIdentifier();
    name += ".Menu";
    m_pMenu->SetIdentifier(name.c_str());
  }
  return 16;
}

void GridBox::OnCursorOver() {
  if (m_pMenu) m_pMenu->OnCursorOver();
}

BaseWindow* GridBox::ChildWindow() const { return m_pMenu ? m_pMenu->ChildWindow() : nullptr; }

void GridBox::SetRows(unsigned char rows) {
  // Only the menu changes: m_uRows keeps its value, and a later Initialize would use that.
  if (m_pMenu) m_pMenu->SetRows(rows);
}

void GridBox::SetColumns(unsigned char columns) {
  if (m_pMenu) m_pMenu->SetColumns(columns);
}

void GridBox::SetBackground(const char* pName) {
  if (!m_pMenu) return;
  uint32_t style = 0;
  // The match is exact and case-sensitive, so "Border" gives style 0, as null does.
  if (pName && std::strcmp(pName, "border") == 0)
    style = 1;
  else if (pName && std::strcmp(pName, "grid") == 0)
    style = 2;
  m_pMenu->SetBackground(style);
}
