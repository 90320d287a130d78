/*
 * Shows one centred text on an instance that exists only from Initialize on; until then most
 * setters merely store their value. Changes of text or width go through FillStrings, which also
 * makes the next placement due. The position reaches the instance only in GraphicUpdate, which
 * limits how often it is applied.
 */
#include "frontend/ScrollingText.h"

#include "XBase/Vezed.h"
#include "XBase/ZymClock.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/TextFlow.h"
#include "frontend/TextMan.h"

ZYM_DEFINE_CLASS_FULL(ScrollingText, XEntityClass, BaseEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x2DAB5F8F,
                      0x728D, 0x4C11, 0x9910, 0xC86D7FDC9B23);
ZYM_INTERFACE_MAP(ScrollingText, ZYM_INTERFACE(IXSerializable));

// Front-end presentation: no part of whole-game snapshots.
ScrollingText::ScrollingText() { SetSnapshotMask(0); }

ScrollingText::~ScrollingText() = default;

// Only stores values: the layer must be in place before Initialize, which makes the instance with
// it.
ZymPtr<ScrollingText> ScrollingText::Create(const char* pText, float maxWidth, const XVector3& position,
                                            const XColor4ub& colour, const XColor4ub& backColour, float scale, float,
                                            uint8_t layer) {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_ScrollingText);
  ZymPtr<ScrollingText> p(pObject ? ZymFromPrimaryInterface<ScrollingText>(pObject.Get()) : nullptr);
  if (!p) return p;
  p->m_strText = ConvertibleUTF8(pText);
  p->m_fMaxWidth = maxWidth;
  p->m_vPosition = position;
  p->m_Colour = colour;
  p->m_BackColour = backColour;
  p->m_vScale = XVector3{scale, scale, scale};
  p->m_nLayer = layer;
  return p;
}

void ScrollingText::Initialize() {
  BaseEntity::Initialize();
  m_pText = CreateFontInstance(m_nLayer, "ScrollingText");
  Rebuild();
}

int32_t ScrollingText::LogicUpdate(uint32_t) { return 16; }

int32_t ScrollingText::GetUpdateType() { return 6; }

void ScrollingText::CleanUp() {}

void ScrollingText::Rebuild() {
  if (m_pText) {
    m_pText->SetVisibility(true);
    m_pText->SetScale(m_vScale, false);
    m_pText->SetUTF8String("", nullptr);
    m_pText->SetColor(m_Colour);
    m_pText->SetBackColor(m_BackColour);
  }
  FillStrings();
}

void ScrollingText::FillStrings() {
  if (m_pText) {
    m_pText->SetUTF8String(m_strText.c_str(), nullptr);
    // The instance stays centred whatever justification is stored; GraphicUpdate turns the stored
    // one into a shift of the position.
    m_pText->SetJustification(kTextJustification_Centre);
    TextMan::SetTextColour(m_pText.Get(), m_Colour, m_strText.c_str());
    m_pText->SetBackColor(m_BackColour);
  }
  m_uNextUpdateTime = 0;
}

void ScrollingText::SetUTF8String(const char* pText) {
  XString text = ConvertibleUTF8(pText);
  // The comparison is made after conversion, since the held text is in converted form too.
  if (text == m_strText) return;
  m_strText = text;
  if (m_pText) m_pText->SetUTF8String(m_strText.c_str(), nullptr);
  FillStrings();
}

void ScrollingText::SetMaxWidth(float width) {
  m_fMaxWidth = width;
  Rebuild();
}

void ScrollingText::SetColor(const XColor4ub& colour) {
  m_Colour = colour;
  TextMan::SetTextColour(m_pText.Get(), m_Colour, m_strText.c_str());
}

void ScrollingText::SetBackColor(const XColor4ub& colour) {
  m_BackColour = colour;
  if (m_pText) m_pText->SetBackColor(m_BackColour);
}

void ScrollingText::SetVisibility(bool bVisible) {
  if (m_pText) m_pText->SetVisibility(bVisible);
}

IXResourceInstance* ScrollingText::GetParent() { return m_pText ? m_pText->GetParent() : nullptr; }

void ScrollingText::AppendToResource(IXResourceInstance* pParent) {
  if (pParent && m_pText) pParent->AppendChild(m_pText.Get(), nullptr);
}

int32_t ScrollingText::GraphicUpdate(uint32_t time) {
  BaseEntity::GraphicUpdate(time);
  const uint32_t now = ZymGetSystemTime();
  // A placement at 1000 sets the next time to 1033, so the first call after 1033 places again; a
  // position stored in between waits until then.
  if (now <= m_uNextUpdateTime) return 0;
  m_uNextUpdateTime = now + kPlacementPeriod;
  XVector3 at = m_vPosition;
  // The stored position is the box's edge for left or right, but the text hangs from its centre.
  // With x 100 and width 200, left gives 200 and right gives 0.
  if (m_eJustification & kTextJustification_Left)
    at.x = m_vPosition.x + m_fMaxWidth / 2.0f;
  else if (m_eJustification & kTextJustification_Right)
    at.x = m_vPosition.x - m_fMaxWidth / 2.0f;
  if (m_pText) m_pText->SetPosition(at, false);
  return 0;
}
