/*
 * Keeps a menu row's measurements and a background box that follows them. Initialize makes the box
 * and ties it to the task tree and the window's graphic, and LogicUpdate then pushes size and
 * visibility to it through UpdateBackground. If no box could be made, the row still measures and
 * navigates as usual.
 */
#include "widgets/BaseMenuItem.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "tasks/TaskMan.h"

ZYM_DEFINE_CLASS_FULL(BaseMenuItem, XEntityClass, BaseWindow, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x5E27C1A4,
                      0x83D0, 0x4B19, 0x9F6A, 0x2C4E71B8D053);
ZYM_INTERFACE_MAP(BaseMenuItem, ZYM_INTERFACE(IXSerializable));

BaseMenuItem::BaseMenuItem() = default;

BaseMenuItem::~BaseMenuItem() = default;

int32_t BaseMenuItem::LogicUpdate(uint32_t time) {
  BaseWindow::LogicUpdate(time);
  if (m_pBackgroundBox) UpdateBackground();
  return 16;
}

void BaseMenuItem::Initialize() {
  BaseWindow::Initialize();
  m_pBackgroundBox = MenuBox::Create(m_eBackgroundBoxType);
  if (!m_pBackgroundBox) return;
  m_pBackgroundBox->Initialize();
  if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
    pTaskMan->AddChild(this, m_pBackgroundBox.Get());
    pTaskMan->m_bTreeChanged = 1;
  }
  if (IXResourceInstance* pGraphic = m_Impl.GetResource()) m_pBackgroundBox->AttachToGraphic(pGraphic);
}

void BaseMenuItem::CleanUp() { BaseWindow::CleanUp(); }

void BaseMenuItem::SetVisible(bool bVisible) { BaseWindow::SetVisible(bVisible); }

float BaseMenuItem::GetWidth() const { return m_fMinWidth; }

// With height 30 and padding 5, a navigable row reports 35 and any other row 30.
float BaseMenuItem::GetItemSize() const { return IsNavigable() ? m_fItemHeight + m_fPadding : m_fItemHeight; }

void BaseMenuItem::UpdateBackground() {
  if (!m_pBackgroundBox) return;
  // The box gets the height without the padding, so the padding stays free as space between rows.
  m_pBackgroundBox->SetSize(GetWidth(), m_fItemHeight);
  m_pBackgroundBox->SetVisibility(HasCallback() && IsVisible());
}

void BaseMenuItem::SetItemSize(float size) {
  m_fItemHeight = size;
  m_fPadding = size;
}

bool BaseMenuItem::IsNavigable() const { return m_bNavigable && HasCallback(); }
