/*
 * Lays a translated label out as separate line instances and keeps their colours in step with the
 * parent window. Setters only store values and raise m_bDirty; the costly layout waits until
 * Rebuild or GetOverflow finds the flag set and calls WrapText. Rebuild runs on each graphic
 * update and always refreshes size and colours, so a change of cursor or enabled state shows
 * without a new layout.
 */
#include "frontend/WrappedText.h"

#include "XBase/Vezed.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/TextFlow.h"
#include "frontend/TextMan.h"
#include "widgets/api/IMenus.h"

ZYM_DEFINE_CLASS_FULL(WrappedText, XEntityClass, BaseWindow, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x482E2B70, 0x6051,
                      0x49E3, 0x92B1, 0x3627D77B4F0A);
ZYM_INTERFACE_MAP(WrappedText, ZYM_INTERFACE(IXSerializable));

WrappedText::WrappedText() : m_strLabel("Wrapped Text Uninitialised") {}

WrappedText::~WrappedText() = default;

WrappedText* WrappedText::Create(const char* pIdentifier, const char* pTextKey, const XVector3& position,
                                 bool bSelectable, TextJustificationEnum justification, float textSize,
                                 const XVector2f& maxDimensions, BaseWindow* pParent, uint8_t layer) {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_WrappedText);
  ZymPtr<WrappedText> pText(pObject ? ZymFromPrimaryInterface<WrappedText>(pObject.Get()) : nullptr);
  if (!pText || !pParent) return nullptr;
  pText->SetText(pTextKey);
  pText->SetRelativePosition(position);
  pText->SetSelectable(bSelectable);
  // This field and m_fTextSize are written directly; SetText has already marked the window dirty,
  // so the first layout picks them up.
  pText->m_eJustification = justification;
  pText->SetMaxDimensions(maxDimensions.x, maxDimensions.y);
  pText->m_fTextSize = textSize;
  pText->SetLayer(layer);
  pText->SetIdentifier(pIdentifier ? pIdentifier : "");
  pParent->AddChildWindow(pText.Get());
  return pText.Get();
}

void WrappedText::Initialize() {
  BaseWindow::Initialize();
  m_bDirty = true;
}

int32_t WrappedText::LogicUpdate(uint32_t time) {
  BaseWindow::LogicUpdate(time);
  return 16;
}

int32_t WrappedText::GraphicUpdate(uint32_t time) {
  BaseWindow::GraphicUpdate(time);
  Rebuild();
  return 0;
}

int32_t WrappedText::GetUpdateType() { return 6; }

void WrappedText::CleanUp() { BaseWindow::CleanUp(); }

// Only the size and z are the window's real ones. A size of 100 by 30 gives half extents 51 and
// 16, so x runs from 9949 to 10051 and y from 9984 to 10016.
std::array<XVector3, 4> WrappedText::GetCorners() {
  const XVector2f& size = GetSize();
  const float halfW = size.x / 2.0f + 1.0f;
  const float halfH = size.y / 2.0f + 1.0f;
  const float z = AbsolutePosition().z;
  const float x = kAwayFromCursor, y = kAwayFromCursor;
  return {XVector3{x - halfW, y + halfH, z}, XVector3{x + halfW, y + halfH, z}, XVector3{x + halfW, y - halfH, z},
          XVector3{x - halfW, y - halfH, z}};
}

void WrappedText::SetRelativePosition(const XVector3& position) {
  BaseWindow::SetRelativePosition(position);
  m_bDirty = true;
}

void WrappedText::SetAbsolutePosition(const XVector3& position) { BaseWindow::SetAbsolutePosition(position); }

// Null until a layout has put an instance in the first slot.
IXResourceInstance* WrappedText::pResource() const { return m_pLines[0].Get(); }

void WrappedText::SetText(const char* pTextKey) {
  m_strLabel = TextMan::GetText(pTextKey);
  // Until the next layout the whole label counts as not fitted.
  m_strOverflow = m_strLabel;
  m_strFitted = XString();
  m_bDirty = true;
}

void WrappedText::SetMaxDimensions(float width, float height) {
  m_vMaxDimensions = XVector2f{width, height};
  m_bDirty = true;
}

void WrappedText::GetOverflow(XString& out) {
  if (m_bDirty) WrapText();
  out = m_strOverflow;
}

// Measures the lines of the last layout and does not wrap by itself, so Rebuild calls WrapText
// first. Without lines the width is 0.
float WrappedText::GetWidth() const {
  float widest = 0.0f;
  for (uint32_t i = 0; i < m_uLineCount && i < kMaxLines; ++i) {
    if (!m_pLines[i]) continue;
    const float width = m_pLines[i]->GetWidth();
    if (width > widest) widest = width;
  }
  return widest;
}

void WrappedText::WrapText() {
  XVector3 at = RelativePosition();
  // The mask keeps bits 2 and 3 of the justification for this choice, while TextFlow gets the full
  // value. At x = 100 with a width of 60, left starts at 70, right at 130, and other values stay
  // at 100. GetSize is the size from before this layout, as Rebuild sets the new one afterwards.
  if ((m_eJustification & 0xCu) == kTextJustification_Left) at.x -= GetSize().x / 2.0f;
  if ((m_eJustification & 0xCu) == kTextJustification_Right) at.x += GetSize().x / 2.0f;
  m_uLineCount = TextFlow(m_strLabel, m_strFitted, m_strOverflow, m_vMaxDimensions, at, m_fTextSize, GetLayer(),
                          m_eJustification, IsVisible(), m_pLines, kMaxLines);
  m_bDirty = false;
}

void WrappedText::Rebuild() {
  if (m_bDirty) WrapText();
  // Must follow the wrap, which sets the line count: 3 lines at text size 15 give a height of 45.
  SetSize(XVector2f{GetWidth(), m_fTextSize * (float)m_uLineCount});
  // The lines take their colours from the menu item they belong to.
  BaseWindow* pParent = GetParent();
  XColor4ub colour = GetColour();
  XColor4ub back = m_OwnBackColour;
  // The disabled colour wins over the highlight, and a window without a parent counts as disabled.
  if (!pParent || !pParent->IsEnabled()) {
    colour = GetDisabledColour();
  } else if (pParent->HasCursorOver() && g_Menus->IsNavigableMenuItem(pParent)) {
    colour = m_HighlightColour;
    back = GetBackColour();
  }
  for (uint32_t i = 0; i < m_uLineCount && i < kMaxLines; ++i) {
    // A slot within the line count may be empty, so it is tested before use.
    if (!m_pLines[i]) continue;
    m_pLines[i]->SetColor(colour);
    m_pLines[i]->SetBackColor(back);
  }
}
