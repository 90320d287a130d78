/*
 * Draws one line of text as a menu row, fitted to a column of the owner window, and lays out the
 * box behind it. Create stores the row's properties and adds it to the parent; Initialize turns
 * the text key into a label in the task tree. Each GraphicUpdate then runs UpdateText, which
 * scales, places and colours the label, and a derived row can call it again for a second column.
 * The two fitted scales are kept between updates, and zero in one makes the next UpdateText
 * measure the text. GetCorners relies on the box state that UpdateBackground stores.
 */
#include "widgets/TextMenuItem.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XTextDescriptor.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/TextMan.h"
#include "tasks/TaskMan.h"

ZYM_DEFINE_CLASS_FULL(TextMenuItem, XEntityClass, BaseMenuItem, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x9B31D6E2,
                      0x47A5, 0x4E08, 0xA2C7, 0x5D19F3086B4E);
ZYM_INTERFACE_MAP(TextMenuItem, ZYM_INTERFACE(IXSerializable));

const XColor4ub TextMenuItem::kHighlightColour = {255, 255, 255, 255};
const XColor4ub TextMenuItem::kNormalColour = {240, 240, 240, 255};
const XColor4ub TextMenuItem::kShadeColour = {0, 0, 0, 96};

namespace {

// The first scene layer of the front end: a box above it goes one layer
// below its text.
constexpr unsigned char kFirstFrontEndLayer = 22;
// The box stands this much wider than the row and this many times taller.
constexpr float kBoxExtraWidth = 20.0f;
constexpr float kBoxHeightFactor = 1.5f;
// A text measured at no width counts this wide.
constexpr float kLeastTextWidth = 0.001f;

bool IsLeft(uint32_t justification) { return (justification & kTextJustification_Left) != 0; }
bool IsRight(uint32_t justification) { return !IsLeft(justification) && (justification & kTextJustification_Right); }

}  // namespace

TextMenuItem::TextMenuItem() {
  m_BackColour = XColor4ub{0, 0, 0, 255};
  m_bSelectable = true;
  m_fPadding = kDefaultPadding;
}

TextMenuItem::~TextMenuItem() = default;

ZymPtr<TextMenuItem> TextMenuItem::Create(const char* pIdentifier, const char* pTextKey,
                                          TextJustificationEnum justification, float fontSize, float textWidth,
                                          float widthFactor, unsigned char layer, BaseWindow* pParent) {
  if (!pParent) {
    g_PlobsVAZ_LogContext.Error().PrintF("TextMenuItem: %s has no parent window and is not made\n",
                                         pIdentifier ? pIdentifier : "(no identifier)");
    return nullptr;
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_TextMenuItem);
  ZymPtr<TextMenuItem> pItem(pObject ? ZymFromPrimaryInterface<TextMenuItem>(pObject.Get()) : nullptr);
  if (!pItem) {
    g_PlobsVAZ_LogContext.Error().PrintF("TextMenuItem: the class cannot be made\n");
    return nullptr;
  }
  pItem->SetProperties(pIdentifier, pTextKey, justification, fontSize, textWidth, widthFactor, layer, pParent);
  pParent->AddChildWindow(pItem.Get());
  return pItem;
}

void TextMenuItem::SetProperties(const char* pIdentifier, const char* pTextKey, TextJustificationEnum justification,
                                 float fontSize, float textWidth, float widthFactor, unsigned char layer,
                                 BaseWindow* pParent) {
  SetIdentifier(pIdentifier ? pIdentifier : "");
  m_pOwnerWindow = pParent;
  SetItemSize(fontSize);
  m_fFontSize = fontSize;
  // Without auto-scaling both columns are drawn at the font size as given: a non-zero stored scale
  // keeps UpdateText from measuring.
  if (!m_bAutoScale) m_fFittedScale = m_fSecondFittedScale = fontSize;
  m_strTextKey = pTextKey ? pTextKey : "";
  m_eJustification = justification;
  m_fTextWidth = textWidth;
  m_fWidthFactor = widthFactor;
  SetLayer(layer);
}

// ---- Task and window operations ---------------------------------------------

int32_t TextMenuItem::LogicUpdate(uint32_t time) {
  BaseMenuItem::LogicUpdate(time);
  return 16;
}

int32_t TextMenuItem::GraphicUpdate(uint32_t time) {
  UpdateText(time, m_pText.Get(), m_eJustification, m_fWidthFactor, false);
  BaseWindow::GraphicUpdate(time);
  return 0;
}

void TextMenuItem::Initialize() {
  BaseMenuItem::Initialize();
  SetVisible(true);
  m_HighlightColour = kHighlightColour;
  SetColour(kNormalColour);
  // A text width of 400 with a factor of 0.5 limits the label to 200. A text width of 0 counts as
  // not given and takes the default.
  const float maxWidth = m_fTextWidth != 0.0f ? m_fTextWidth * m_fWidthFactor : kDefaultTextWidth;
  XString text = TextMan::GetText(m_strTextKey.c_str());
  // A key whose lookup gives an empty text is shown as it stands, so a literal text can be passed
  // as the key.
  if (text.IsEmpty()) text = m_strTextKey;
  m_pText = LimitedSizeText::Create(text.c_str(), maxWidth, m_fFontSize, GetLayer(), RelativePosition(), GetColour(),
                                    GetBackColour(), false);
  if (m_pText) {
    m_pText->Initialize();
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
      pTaskMan->AddChild(this, m_pText.Get());
      pTaskMan->m_bTreeChanged = 1;
    }
  }
  // Called for its effect: it refreshes m_vItemSize now that the label's drawn width can count.
  GetSize();
  // A row on layer 23 puts its box on 22; on layer 22 or below the box keeps the scene it has.
  if (GetLayer() > kFirstFrontEndLayer && m_pBackgroundBox)
    m_pBackgroundBox->SetScene(static_cast<unsigned char>(GetLayer() - 1));
}

void TextMenuItem::CleanUp() { BaseMenuItem::CleanUp(); }

const XVector2f& TextMenuItem::GetSize() {
  // Each call overwrites the member that the returned reference points to, so a caller that needs
  // the old size must copy it.
  m_vItemSize = XVector2f{GetWidth(), GetItemSize()};
  return m_vItemSize;
}

std::array<XVector3, 4> TextMenuItem::GetCorners() {
  float left, right, top, bottom;
  if (m_pBackgroundBox && m_bBoxShown) {
    // The box hangs on this row's graphic at its own offset.
    const XVector3 graphic = GraphicAbsolutePosition();
    const XVector3 centre = {graphic.x + m_vBoxPosition.x, graphic.y + m_vBoxPosition.y, graphic.z + m_vBoxPosition.z};
    // The size must follow the same formula as in UpdateBackground, or the corners leave the drawn
    // box. A width of 100 and an item height of 20 put them 60 to each side of the centre and 15
    // above and below it.
    const float halfW = (GetWidth() + kBoxExtraWidth) / 2.0f;
    const float halfH = kBoxHeightFactor * m_fItemHeight / 2.0f;
    left = centre.x - halfW;
    right = centre.x + halfW;
    top = centre.y + halfH;
    bottom = centre.y - halfH;
    return {XVector3{left, top, centre.z}, XVector3{right, top, centre.z}, XVector3{right, bottom, centre.z},
            XVector3{left, bottom, centre.z}};
  }
  // With no box shown, the corners are built around the text's anchor: the world position of its
  // text instance if there is one, else the row's graphic.
  XVector3 anchor = GraphicAbsolutePosition();
  if (m_pText) {
    if (XTextInstance* pInstance = m_pText->GetTextInstance()) {
      XMatrix43 world;
      pInstance->GetAccumulatedMatrix(world);
      anchor = world.GetTranslation();
    }
  }
  const XVector2f size = GetSize();
  const uint32_t justification = m_eJustification;
  if (IsLeft(justification)) {
    left = anchor.x;
    right = anchor.x + size.x;
  } else if (IsRight(justification)) {
    left = anchor.x - size.x;
    right = anchor.x;
  } else {
    left = anchor.x - size.x / 2.0f;
    right = anchor.x + size.x / 2.0f;
  }
  // The low two bits carry the vertical part. The y axis grows upwards, so a top-justified text
  // hangs below its anchor.
  const uint32_t vertical = justification & 3u;
  if (vertical == kTextJustification_Top) {
    top = anchor.y;
    bottom = anchor.y - size.y;
  } else if (vertical == kTextJustification_Bottom) {
    top = anchor.y + size.y;
    bottom = anchor.y;
  } else {
    top = anchor.y + size.y / 2.0f;
    bottom = anchor.y - size.y / 2.0f;
  }
  return {XVector3{left, top, anchor.z}, XVector3{right, top, anchor.z}, XVector3{right, bottom, anchor.z},
          XVector3{left, bottom, anchor.z}};
}

bool TextMenuItem::HasChildren() const { return false; }

// Takes the greatest of the base width, the requested text width and the drawn width, so the box
// and the corners also cover a text drawn wider than asked.
float TextMenuItem::GetWidth() const {
  float width = BaseMenuItem::GetWidth();
  if (m_fTextWidth > width) width = m_fTextWidth;
  if (m_pText) {
    const float drawn = m_pText->GetWidth();
    if (drawn > width) width = drawn;
  }
  return width;
}

void TextMenuItem::UpdateBackground() {
  if (!m_pBackgroundBox) return;
  const float width = GetWidth();
  float x = 0.0f;
  if (IsLeft(m_eJustification)) {
    const float ownerWidth = m_pOwnerWindow ? m_pOwnerWindow->GetSize().x : 0.0f;
    // Lines the row's left edge up with the owner's: a width of 200 in an owner 400 wide gives x =
    // 100 - 200 = -100, so the row spans -200 to 0. The box reaches 10 further at each side.
    x = width / 2.0f - ownerWidth / 2.0f;
  }
  m_vBoxPosition = XVector3{x, 0.0f, 0.0f};
  m_pBackgroundBox->SetPosition(m_vBoxPosition);
  m_pBackgroundBox->SetSize(width + kBoxExtraWidth, kBoxHeightFactor * m_fItemHeight);
  const bool bNavigable = IsNavigable();
  // Stored because GetCorners needs to know whether the box or the bare text bounds the row.
  m_bBoxShown = m_bVisible && bNavigable && IsRowActive();
  m_pBackgroundBox->SetVisibility(m_bBoxShown);
  m_pBackgroundBox->SetHighlight(bNavigable && HasCursorOver());
}

bool TextMenuItem::IsRowActive() const {
  // A row is a leaf: the window test (the cursor somewhere below it) never
  // holds for it. The row counts as active while it has the cursor or its
  // menu holds the cursor.
  if (HasCursorOver() || IsActive()) return true;
  return m_pOwnerWindow && m_pOwnerWindow->IsActive();
}

// ---- Text ---------------------------------------------------------------------

void TextMenuItem::SetValue(const XString& text) {
  if (text == m_strTextKey) return;
  if (m_pText) m_pText->SetUTF8String(text.c_str());
  if (m_bAutoScale) m_fFittedScale = 0.0f;
  GetSize();
}

void TextMenuItem::SetFontSize(float size) {
  m_fFontSize = size;
  if (m_bAutoScale) m_fFittedScale = m_fSecondFittedScale = 0.0f;
}

void TextMenuItem::AutoScaleContents() {
  m_bAutoScale = true;
  // UpdateText replaces each zero with a measured scale and keeps it, so the text is not measured
  // again on every update.
  m_fFittedScale = m_fSecondFittedScale = 0.0f;
}

float TextMenuItem::GetGoodFontSize(const char* pText, float available, float upper, float lower) {
  IXBaseResourceDescriptor* pDescriptor = GRM::GetResourceDescriptor("Font");
  if (!pDescriptor || pDescriptor->GetType() != kResourceDescriptorType_Text) return upper;
  float width = static_cast<XTextDescriptor*>(pDescriptor)->GetUTF8Width(pText ? pText : "");
  // Avoids a division by zero; the fit then becomes so large that any usual upper bound is
  // returned.
  if (width == 0.0f) width = kLeastTextWidth;
  // An available width of 201 and a text measured 10 wide give a fit of 20: bounds of 10 and 30
  // return 20, and an upper bound of 16 returns 16. A text measured 40 wide fits at 5 and returns
  // the lower bound, 10.
  const float fit = (available - 1.0f) / width;
  if (upper < fit) return upper;
  return lower > fit ? lower : fit;
}

float TextMenuItem::ColumnWidth() {
  // A smaller non-zero text width cuts down the owner's width: an owner 400 wide gives 300 for a
  // text width of 300, but 400 for 500 or 0.
  float width = m_pOwnerWindow ? m_pOwnerWindow->GetSize().x : m_fTextWidth;
  if (m_fTextWidth != 0.0f && m_fTextWidth < width) width = m_fTextWidth;
  return width;
}

void TextMenuItem::UpdateText(uint32_t, LimitedSizeText* pText, TextJustificationEnum justification, float factor,
                              bool bSecondColumn) {
  if (!pText) return;
  const float width = ColumnWidth();
  const float columnWidth = width * factor;
  float& fitted = bSecondColumn ? m_fSecondFittedScale : m_fFittedScale;
  if (fitted == 0.0f)
    fitted = GetGoodFontSize(pText->GetText().c_str(), pText->GetMaxWidth(), m_fFontSize, kMinFontSize);
  const float scale = fitted;
  pText->SetScale(XVector3{scale, scale, scale}, true);

  // The offset is taken from the middle of the row. A width of 400 and a factor of 0.5 make a
  // column of 200: a left text starts at -200, a right one ends at 0 and a centred one stands at
  // -100.
  float x;
  if (IsLeft(justification))
    x = -width / 2.0f;
  else if (IsRight(justification))
    x = -width / 2.0f + columnWidth;
  else
    x = (factor - 1.0f) * width / 2.0f;
  // Moves the column to the right end of the row, in the same example by 200: left starts at 0,
  // right ends at 200, centre stands at 100.
  if (bSecondColumn) x += width - columnWidth;
  pText->SetJustification(justification);
  const XVector3 graphic = GraphicAbsolutePosition();
  pText->SetPosition(XVector3{graphic.x + x, graphic.y + m_fTextYOffset, graphic.z});
  pText->SetVisibility(IsVisible());

  // Disabled is tested first, so a disabled row keeps its disabled colours even under the cursor.
  if (!IsEnabled()) {
    pText->SetColor(GetDisabledColour());
    pText->SetBackColor(m_ShadeColour);
  } else if (HasCursorOver()) {
    // A row the cursor cannot stop on keeps the colours it had.
    if (IsNavigable()) {
      pText->SetColor(m_HighlightColour);
      pText->SetBackColor(GetBackColour());
    }
  } else {
    pText->SetColor(GetColour());
    pText->SetBackColor(m_ShadeColour);
  }
}
