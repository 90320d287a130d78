/*
 * Shows one string within a maximum width, as a plain text instance or, when it is still too wide
 * at its fitted scale, as a ScrollingText child task. Create only stores the settings; Initialize
 * makes the first build, which measures the string, picks scale and mode and creates the instance
 * for that mode. Later changes of text or width go through Rebuild, which updates that instance in
 * place or swaps it when the mode changes. Position, colours and justification are stored as well
 * as passed on, so a swap keeps them.
 */
#include "frontend/LimitedSizeText.h"

#include "XBase/Vezed.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XTextDescriptor.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/ScrollingText.h"
#include "frontend/TextFlow.h"
#include "frontend/TextMan.h"
#include "tasks/TaskMan.h"

ZYM_DEFINE_CLASS_FULL(LimitedSizeText, XEntityClass, BaseEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x7A69B063,
                      0x54B9, 0x48AB, 0xA969, 0x8A1BE84F0F3E);
ZYM_INTERFACE_MAP(LimitedSizeText, ZYM_INTERFACE(IXSerializable));

namespace {

// The width of the text at scale 1 from the "Font" resource; 0 without it.
float WidthAtScaleOne(const XString& text) {
  XGraphicalResourceManager* pGrm = XGraphicalResourceManager::c_pInstance;
  if (!pGrm || !pGrm->IsInitialised()) return 0.0f;
  const char* pName = "Font";
  IXBaseResourceDescriptor* pDescriptor = pGrm->GetResourceDescriptor(pName);
  // The type check has to come before the downcast, since the lookup only gives the base
  // descriptor.
  if (!pDescriptor || pDescriptor->GetType() != kResourceDescriptorType_Text) return 0.0f;
  return static_cast<XTextDescriptor*>(pDescriptor)->GetUTF8Width(text.c_str());
}

}  // namespace

// Front-end presentation: no part of whole-game snapshots.
LimitedSizeText::LimitedSizeText() { SetSnapshotMask(0); }

LimitedSizeText::~LimitedSizeText() = default;

ZymPtr<LimitedSizeText> LimitedSizeText::Create(const char* pText, float maxWidth, float scale, uint8_t layer,
                                                const XVector3& position, const XColor4ub& colour,
                                                const XColor4ub& backColour, bool) {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_LimitedSizeText);
  ZymPtr<LimitedSizeText> p(pObject ? ZymFromPrimaryInterface<LimitedSizeText>(pObject.Get()) : nullptr);
  if (!p) return p;
  p->m_strText = ConvertibleUTF8(pText);
  p->m_fMaxWidth = maxWidth;
  p->m_fScale = scale;
  // The scale asked for is also the ceiling. Fitting overwrites m_fScale, so this copy is what
  // lets a shrunk text grow back when a shorter string arrives.
  p->m_fMaxScale = scale;
  p->m_nLayer = layer;
  p->m_vPosition = position;
  p->m_Colour = colour;
  p->m_BackColour = backColour;
  p->m_eJustification = kTextJustification_Centre;
  return p;
}

void LimitedSizeText::Initialize() {
  BaseEntity::Initialize();
  Build();
}

int32_t LimitedSizeText::LogicUpdate(uint32_t time) {
  BaseEntity::LogicUpdate(time);
  return 16;
}

void LimitedSizeText::CleanUp() {
  DropShown();
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->KillAllChildren(this);
  BaseEntity::CleanUp();
}

// Hides each instance before letting go of it, because a parent resource or the task tree may
// still hold a reference and would keep it on screen.
void LimitedSizeText::DropShown() {
  if (m_pScrollingText) {
    m_pScrollingText->SetVisibility(false);
    m_pScrollingText = nullptr;
  }
  if (m_pText) {
    m_pText->SetVisibility(false);
    m_pText = nullptr;
  }
}

// Works out scale and mode without changing the object. With a maximum width of 400 and a maximum
// scale of 15, a text 20 wide could take 399 / 20 = 19.95, is capped to 15 and fits at 300. A text
// 40 wide gets 9.975 and fits at 399; with a minimum scale of 12 it would need 480 and scrolls.
void LimitedSizeText::Fit(float& scale, bool& bScrolling) const {
  float width = WidthAtScaleOne(m_strText);
  // Written as a negated comparison so that a NaN width is replaced too, as is the 0 of a missing
  // font.
  if (!(width >= kMinTextWidth)) width = kMinTextWidth;
  scale = m_fScale;
  if (m_bFit) {
    // The one unit held back keeps rounding in the product below from tipping a fitted text into
    // scrolling.
    scale = (m_fMaxWidth - 1.0f) / width;
    if (scale > m_fMaxScale) scale = m_fMaxScale;
    // The minimum is applied last, so it wins over the width; this is how a fitted text comes to
    // scroll.
    if (scale < m_fMinScale) scale = m_fMinScale;
  }
  bScrolling = width * scale > m_fMaxWidth;
}

void LimitedSizeText::Build() {
  bool bScrolling = false;
  // The output here is m_fScale itself, so Fit must read that member before it writes its result.
  Fit(m_fScale, bScrolling);
  m_bScrolling = bScrolling;
  m_bBuilt = true;
  if (m_bScrolling) {
    m_pText = nullptr;
    m_pScrollingText = ScrollingText::Create(m_strText.c_str(), m_fMaxWidth, m_vPosition, m_Colour, m_BackColour,
                                             m_fScale, kScrollSpeed, m_nLayer);
    // The mode is already recorded at this point, so after a failed creation the other methods
    // have to test the pointer as well as the mode.
    if (!m_pScrollingText) return;
    m_pScrollingText->SetJustification(m_eJustification);
    m_pScrollingText->Initialize();
    if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, m_pScrollingText.Get());
    return;
  }
  m_pText = CreateFontInstance(m_nLayer, "LimitedSizeText");
  if (!m_pText) return;
  m_pText->SetUTF8String(m_strText.c_str(), nullptr);
  m_pText->SetJustification(m_eJustification);
  m_pText->SetScale(XVector3{m_fScale, m_fScale, m_fScale}, false);
  m_pText->SetPosition(m_vPosition, false);
  TextMan::SetTextColour(m_pText.Get(), m_Colour, m_strText.c_str());
  m_pText->SetBackColor(m_BackColour);
}

// Refits after a change of text or width. Position and justification are not sent again in the
// unchanged mode, since their setters have already passed them on.
void LimitedSizeText::Rebuild() {
  // Nothing is shown before the first build.
  if (!m_bBuilt) return;
  float scale = m_fScale;
  bool bScrolling = false;
  Fit(scale, bScrolling);
  m_fScale = scale;
  if (bScrolling == m_bScrolling) {
    if (m_bScrolling) {
      if (!m_pScrollingText) return;
      m_pScrollingText->SetUTF8String(m_strText.c_str());
      m_pScrollingText->SetMaxWidth(m_fMaxWidth);
      m_pScrollingText->SetScale(XVector3{scale, scale, scale});
      m_pScrollingText->SetColor(m_Colour);
      m_pScrollingText->SetBackColor(m_BackColour);
    } else if (m_pText) {
      m_pText->SetUTF8String(m_strText.c_str(), nullptr);
      m_pText->SetScale(XVector3{scale, scale, scale}, false);
      TextMan::SetTextColour(m_pText.Get(), m_Colour, m_strText.c_str());
      m_pText->SetBackColor(m_BackColour);
    }
    return;
  }
  // The mode changes: the new instance goes where the old one hung.
  ZymPtr<IXResourceInstance> pParent;
  // The parent must be read before DropShown, as it is known only through the shown instance;
  // without it the new instance would belong to no scene node.
  if (XTextInstance* pShown = GetTextInstance()) {
    pShown->SetUTF8String("", nullptr);
    pParent = pShown->GetParent();
  }
  if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->KillAllChildren(this);
  DropShown();
  Build();
  if (pParent) AppendToResource(pParent.Get());
}

void LimitedSizeText::SetUTF8String(const char* pText) {
  XString text = ConvertibleUTF8(pText);
  // The comparison uses the converted string, the form m_strText holds, and saves measuring again
  // when callers set the same text repeatedly.
  if (text == m_strText) return;
  m_strText = text;
  Rebuild();
}

void LimitedSizeText::SetMaxWidth(float width) {
  m_fMaxWidth = width;
  Rebuild();
}

// Only the y component is kept, as both current scale and new ceiling. Without bRebuild the text
// takes the scale unfitted, and the mode stays as it was until the next Rebuild.
void LimitedSizeText::SetScale(const XVector3& scale, bool bRebuild) {
  if (scale.y == m_fScale) return;
  m_fScale = scale.y;
  m_fMaxScale = scale.y;
  if (m_bScrolling) {
    if (m_pScrollingText) m_pScrollingText->SetScale(scale);
  } else if (m_pText) {
    m_pText->SetScale(scale, false);
  }
  if (bRebuild) Rebuild();
}

float LimitedSizeText::GetWidth() {
  // A scrolling text takes up its whole window, however long the string is.
  if (m_bScrolling) return m_fMaxWidth;
  return m_pText ? m_pText->GetWidth() : 0.0f;
}

void LimitedSizeText::SetPosition(const XVector3& position) {
  m_vPosition = position;
  if (m_bScrolling) {
    if (m_pScrollingText) m_pScrollingText->SetPosition(position);
  } else if (m_pText) {
    m_pText->SetPosition(position, true);
  }
}

void LimitedSizeText::SetColor(const XColor4ub& colour) {
  m_Colour = colour;
  if (m_bScrolling) {
    if (m_pScrollingText) m_pScrollingText->SetColor(colour);
  } else {
    TextMan::SetTextColour(m_pText.Get(), colour, m_strText.c_str());
  }
}

void LimitedSizeText::SetBackColor(const XColor4ub& colour) {
  m_BackColour = colour;
  if (m_pScrollingText) m_pScrollingText->SetBackColor(colour);
  if (m_pText) m_pText->SetBackColor(colour);
}

void LimitedSizeText::SetJustification(TextJustificationEnum justification) {
  m_eJustification = justification;
  if (m_bScrolling) {
    if (m_pScrollingText) m_pScrollingText->SetJustification(justification);
  } else if (m_pText) {
    m_pText->SetJustification(justification);
  }
}

void LimitedSizeText::SetVisibility(bool bVisible) {
  if (m_bScrolling) {
    if (m_pScrollingText) m_pScrollingText->SetVisibility(bVisible);
  } else if (m_pText) {
    m_pText->SetVisibility(bVisible);
  }
}

XTextInstance* LimitedSizeText::GetTextInstance() const {
  if (m_bScrolling) return m_pScrollingText ? m_pScrollingText->GetTextInstance() : nullptr;
  return m_pText.Get();
}

// The parent is not stored, so a call before the first build has no effect.
void LimitedSizeText::AppendToResource(IXResourceInstance* pParent) {
  if (!pParent) return;
  if (m_bScrolling) {
    if (m_pScrollingText) m_pScrollingText->AppendToResource(pParent);
  } else if (m_pText) {
    pParent->AppendChild(m_pText.Get(), nullptr);
  }
}

// The low two bits of the justification place the box vertically, the next two horizontally, with
// y pointing up and the height taken as one line of m_fScale. At (100, 50), width 80 and scale 20,
// justification 0 gives left 60, right 140, top 60 and bottom 40.
void LimitedSizeText::GetRect(XVector3& topLeft, XVector3& bottomRight) {
  const float width = GetWidth();
  const XVector3& p = m_vPosition;
  float top = p.y, bottom = p.y, left = p.x, right = p.x;
  switch (m_eJustification & 3u) {
    case 1:
      bottom = p.y - m_fScale;
      break;
    case 2:
      top = p.y + m_fScale;
      break;
    case 0:
      top = p.y + m_fScale / 2.0f;
      bottom = p.y - m_fScale / 2.0f;
      break;
    // With both bits of a pair set, the box has no extent along that axis.
    default:
      break;
  }
  switch (m_eJustification & 0xCu) {
    case 4:
      right = p.x + width;
      break;
    case 8:
      left = p.x - width;
      break;
    case 0:
      left = p.x - width / 2.0f;
      right = p.x + width / 2.0f;
      break;
    default:
      break;
  }
  topLeft = XVector3{left, top, p.z};
  bottomRight = XVector3{right, bottom, p.z};
}
