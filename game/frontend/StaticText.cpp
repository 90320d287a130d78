/*
 * Shows one line of text in a window, from key lookup through width fitting to per-frame drawing
 * state. Create stores the key and joining the parent leads to Initialize, which makes the text
 * instance and sends the key through SetLabel, SetUntranslatedLabel and SetWidth. GraphicUpdate
 * then copies the window's current state onto the instance. Without an instance, labels are still
 * stored but nothing is measured or drawn.
 */
#include "frontend/StaticText.h"

#include "XBase/Vezed.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/TextFlow.h"
#include "frontend/TextMan.h"

ZYM_DEFINE_CLASS_FULL(StaticText, XEntityClass, BaseWindow, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x9406F2F6, 0x2D5E,
                      0x4147, 0x8EEE, 0x8E57C3332D8D);
ZYM_INTERFACE_MAP(StaticText, ZYM_INTERFACE(IXSerializable));

StaticText::StaticText() : m_strLabel("Static Text Uninitialised") {}

StaticText::~StaticText() = default;

StaticText* StaticText::Create(const char* pIdentifier, const char* pTextKey, const XVector3& position,
                               bool bSelectable, TextJustificationEnum justification, float textSize,
                               BaseWindow* pParent, uint8_t layer) {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_StaticText);
  ZymPtr<StaticText> pText(pObject ? ZymFromPrimaryInterface<StaticText>(pObject.Get()) : nullptr);
  if (!pText || !pParent) return nullptr;
  // Only stored here, since Initialize does the lookup once the instance exists. This and the
  // settings below must precede AddChildWindow, which triggers that initialisation.
  pText->m_strLabel = XString(pTextKey ? pTextKey : "");
  pText->SetRelativePosition(position);
  pText->SetSelectable(bSelectable);
  pText->m_eJustification = justification;
  pText->m_fTextSize = textSize;
  pText->SetLayer(layer);
  pText->SetIdentifier(pIdentifier ? pIdentifier : "");
  pParent->AddChildWindow(pText.Get());
  return pText.Get();
}

void StaticText::Initialize() {
  BaseWindow::Initialize();
  m_pText = CreateFontInstance(GetLayer(), "StaticText");
  // The label may be changed by SetLabel: the key is copied first.
  XString key = m_strLabel;
  SetLabel(key.c_str());
}

int32_t StaticText::LogicUpdate(uint32_t time) {
  BaseWindow::LogicUpdate(time);
  return 16;
}

int32_t StaticText::GetUpdateType() { return 6; }

void StaticText::CleanUp() {
  BaseWindow::CleanUp();
  m_pText = nullptr;
}

IXResourceInstance* StaticText::pResource() const { return m_pText.Get(); }

void StaticText::SetLabel(const char* pTextKey) {
  XString key(pTextKey ? pTextKey : "");
  XString text = TextMan::GetText(key.c_str());
  // From here on m_strLabel holds the displayed text and the key is gone, so a language change
  // needs SetLabel called again with the key.
  SetUntranslatedLabel(text.IsEmpty() ? key.c_str() : text.c_str());
}

void StaticText::SetUntranslatedLabel(const char* pText) {
  m_strLabel = XString(pText ? pText : "");
  m_strShown = ConvertibleUTF8(m_strLabel.c_str());
  if (m_pText) m_pText->SetUTF8String(m_strShown.c_str(), nullptr);
  SetWidth();
  // Must follow SetWidth, which may lower the text size as well as measure the width.
  SetSize(XVector2f{m_fTextWidth, m_fTextSize});
}

void StaticText::SetWidth() {
  if (!m_pText) return;
  float s = m_fTextSize;
  m_pText->SetScale(XVector3{s, s, s}, false);
  const float width = m_pText->GetWidth();
  if (width > m_fMaxWidth) {
    // With maximum 380, size 15 and width 500 give 11.4; width 760 gives 7.5, raised to 10, so
    // that text still exceeds the maximum.
    s = m_fMaxWidth / width * s;
    if (s < kMinTextSize) s = kMinTextSize;
    m_fTextSize = s;
  }
  m_pText->SetScale(XVector3{s, s, s}, false);
  m_fTextWidth = m_pText->GetWidth();
}

int32_t StaticText::GraphicUpdate(uint32_t time) {
  BaseWindow::GraphicUpdate(time);
  if (!m_pText) return 0;
  m_pText->SetJustification(m_eJustification);
  m_pText->SetPosition(GraphicAbsolutePosition(), false);
  m_pText->SetVisibility(IsVisible());
  // Through the text service, so that button glyphs stay white.
  if (!IsEnabled()) {
    // Colours are assigned by character position, so the string passed must be the one the
    // instance shows.
    TextMan::SetTextColour(m_pText.Get(), GetDisabledColour(), m_strShown.c_str());
    m_pText->SetBackColor(m_InactiveBackColour);
  } else if (HasCursorOver()) {
    TextMan::SetTextColour(m_pText.Get(), m_HighlightColour, m_strShown.c_str());
    m_pText->SetBackColor(m_HighlightBackColour);
  } else {
    TextMan::SetTextColour(m_pText.Get(), GetColour(), m_strShown.c_str());
    m_pText->SetBackColor(m_InactiveBackColour);
  }
  // Applies a size set through SetTextSize without fitting it again.
  m_pText->SetScale(XVector3{m_fTextSize, m_fTextSize, 0.0f}, false);
  return 0;
}
