/*
 * Keeps one text label inside a grid cell's frame and refits it when the cell's size,
 * justification or size limit changes. Create stores the text and the limit, then hands the cell
 * to its parent. The setters raise the size bit, and UpdateSize does the layout through
 * UpdateText, which makes the label when there is none and otherwise refits it. Changes of mark
 * and focus go through UpdateScale, which sets the colours of the label and the frame.
 */
#include "widgets/TextButtonGridItem.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "base/PlobsVAZUnit.h"
#include "tasks/TaskMan.h"

ZYM_DEFINE_CLASS_FULL(TextButtonGridItem, XEntityClass, BaseGridItem, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x6A41C3D8, 0x7B02, 0x4E61, 0xA5F4, 0x1C83B97D2E06);
ZYM_INTERFACE_MAP(TextButtonGridItem, ZYM_INTERFACE(IXSerializable));

namespace {

// A text area narrower than this (less one unit) draws the label at scale 1.
constexpr float kLeastFitWidth = 10.0f;
// The label's vertical offset, per unit of maximum size.
constexpr float kLabelDrop = -0.1f;
// The label's back colour after a colour change: white, fully transparent.
constexpr XColor4ub kLabelBack = {255, 255, 255, 0};

}  // namespace

TextButtonGridItem::TextButtonGridItem() { SetFrameStyle(MenuBox::kBoxType_MenuItem); }

TextButtonGridItem::~TextButtonGridItem() { m_pLabel = nullptr; }

ZymPtr<TextButtonGridItem> TextButtonGridItem::Create(const char* pIdentifier, const XString& text, float maxSize,
                                                      BaseWindow* pParent) {
  if (!pParent) {
    g_PlobsVAZ_LogContext.Error().PrintF("TextButtonGridItem: %s has no grid and is not made\n",
                                         pIdentifier ? pIdentifier : "(no identifier)");
    return nullptr;
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_TextButtonGridItem);
  ZymPtr<TextButtonGridItem> pCell(pObject ? ZymFromPrimaryInterface<TextButtonGridItem>(pObject.Get()) : nullptr);
  if (!pCell) {
    g_PlobsVAZ_LogContext.Error().PrintF("TextButtonGridItem: the class cannot be made\n");
    return nullptr;
  }
  // The values go in before AddChildWindow, so the parent never holds a cell without its text and
  // limit.
  pCell->SetIdentifier(pIdentifier ? pIdentifier : "");
  pCell->m_strText = text;
  pCell->m_fMaxSize = maxSize;
  pCell->SetOwnerGrid(pParent);
  pParent->AddChildWindow(pCell.Get());
  return pCell;
}

int32_t TextButtonGridItem::LogicUpdate(uint32_t time) {
  BaseGridItem::LogicUpdate(time);
  return 16;
}

void TextButtonGridItem::Initialize() { BaseGridItem::Initialize(); }

void TextButtonGridItem::CleanUp() { BaseGridItem::CleanUp(); }

void TextButtonGridItem::UpdateVisibility() {
  BaseGridItem::UpdateVisibility();
  if (m_pLabel) m_pLabel->SetVisibility(IsVisible());
}

void TextButtonGridItem::UpdateMarked() {
  BaseGridItem::UpdateMarked();
  UpdateScale();
}

void TextButtonGridItem::UpdateFocus() {
  BaseGridItem::UpdateFocus();
  UpdateScale();
}

void TextButtonGridItem::UpdateScale() {
  BaseGridItem::UpdateScale();
  // This override adds only colours to the base step; the label's scale is set in UpdateText. Of
  // the four colours fetched, the text and border ones are used.
  XColor4ub text, back, border, icon;
  GetGridItemsColour(text, back, border, icon, true);
  if (m_pLabel) {
    m_pLabel->SetColor(text);
    m_pLabel->SetBackColor(kLabelBack);
  }
  if (m_pFrame) m_pFrame->SetColour(border);
}

void TextButtonGridItem::UpdateSize() {
  BaseGridItem::UpdateSize();
  if (!m_pLabel) {
    UpdateText();
    return;
  }
  // A later layout keeps the stored justification and refits the scale, so
  // that a resized or re-justified cell keeps its label where it was asked.
  m_pLabel->SetMaxWidth(TextAreaWidth());
  m_pLabel->SetVisibility(IsVisible());
  // UpdateText leaves the maximum width of an existing label alone, which is why it is set above.
  UpdateText();
}

void TextButtonGridItem::SetMaxSize(float maxSize) {
  // The negated test refuses NaN as well as zero and negative sizes. An unchanged size returns
  // here too and raises no layout.
  if (!(maxSize > 0.0f) || maxSize == m_fMaxSize) return;
  m_fMaxSize = maxSize;
  RaiseDirty(kDirtySize);
}

void TextButtonGridItem::SetJustification(TextJustificationEnum justification) {
  if (justification == m_eJustification) return;
  m_eJustification = justification;
  RaiseDirty(kDirtySize);
}

float TextButtonGridItem::TextAreaWidth() const {
  // GetSize is not const, hence the cast. A cell 200 by 60 has a text area of 200 - 40 = 160.
  const XVector2f& size = const_cast<TextButtonGridItem*>(this)->GetSize();
  return size.x - size.y / 1.5f;
}

XVector3 TextButtonGridItem::LabelPosition() const {
  // Offsets are taken from the middle: an area of 160 puts a left label at x = -80, a right one at
  // 80 and any other at 0. Left wins when both bits are set.
  const float a = TextAreaWidth();
  float x = 0.0f;
  if (m_eJustification & kTextJustification_Left)
    x = -a / 2.0f;
  else if (m_eJustification & kTextJustification_Right)
    x = a / 2.0f;
  return XVector3{x, kLabelDrop * m_fMaxSize, 0.0f};
}

float TextButtonGridItem::CalculateFontSize() const {
  const float available = TextAreaWidth() - 1.0f;
  if (available < kLeastFitWidth) return 1.0f;
  if (m_strText.IsEmpty()) return 1.0f;
  IXBaseResourceDescriptor* pDescriptor = GRM::GetResourceDescriptor("Font");
  if (!pDescriptor || pDescriptor->GetType() != kResourceDescriptorType_Text) return 1.0f;
  const float width = static_cast<XTextDescriptor*>(pDescriptor)->GetUTF8Width(m_strText.c_str());
  if (!(width > 0.0f)) return 1.0f;
  // With a limit of 20, an available width of 159 and a text measured 10 wide give 15.9; a limit
  // of 12 would cut that to 12. A text measured 40 wide fits at 3.975 and is raised to 10.
  const float fit = available / width;
  if (fit > m_fMaxSize) return m_fMaxSize;
  if (fit < kMinFitScale) return kMinFitScale;
  return fit;
}

void TextButtonGridItem::UpdateText() {
  const float scale = CalculateFontSize();
  if (m_pLabel) {
    m_pLabel->SetScale(XVector3{scale, scale, scale}, true);
    m_pLabel->SetPosition(LabelPosition());
    m_pLabel->SetJustification(m_eJustification);
    m_pLabel->SetUTF8String(m_strText.c_str());
    return;
  }
  // The label goes one layer above the frame it is drawn over; a cell without a frame counts from
  // its own layer.
  const unsigned char layer = static_cast<unsigned char>((m_pFrame ? m_pFrame->GetScene() : GetLayer()) + 1);
  m_pLabel = LimitedSizeText::Create(m_strText.c_str(), TextAreaWidth(), scale, layer, LabelPosition(),
                                     XColor4ub{255, 255, 255, 255}, XColor4ub{0, 0, 0, 255}, false);
  if (!m_pLabel) return;
  m_pLabel->Initialize();
  if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
    pTaskMan->AddChild(this, m_pLabel.Get());
    pTaskMan->m_bTreeChanged = 1;
  }
  m_pLabel->SetJustification(m_eJustification);
  if (m_pFrame && m_pFrame->pResource()) m_pLabel->AppendToResource(m_pFrame->pResource());
  m_pLabel->SetVisibility(IsVisible());
}
