/*
 * A grid cell with a label on the left and, on the right, one option text between two arrows. Step
 * moves the index without wrapping, writes it to the caller's variable and marks the graphics as
 * changed, while LogicUpdate picks up changes that the caller makes to the same variable. The
 * arrows and texts are made on first need by UpdateVolumeGraphic and UpdateText and only refreshed
 * after that. The arrows have to come first, because the room for the value text depends on
 * m_fArrowWidth.
 */
#include "widgets/OptionsGridItem.h"

#include <algorithm>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XMath/XMatrix43.h"
#include "Xrm/GRM.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "input/RawInputTranslator.h"
#include "tasks/TaskMan.h"
#include "widgets/GridIcons.h"

ZYM_DEFINE_CLASS_FULL(OptionsGridItem, XEntityClass, BaseGridItem, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x7964E3FC,
                      0xE53B, 0x4E7C, 0xA3D4, 0x92671E42F0BF);
ZYM_INTERFACE_MAP(OptionsGridItem, ZYM_INTERFACE(IXSerializable));

namespace {

// The label's and value's vertical offset, per unit of text size.
constexpr float kOptionsTextDrop = -0.1f;
// The arrows' frames on the "icons05" page: left, then right.
constexpr GridIcons::Frame kOptionsArrowFrames[] = {GridIcons::kLeftArrow, GridIcons::kRightArrow};

}  // namespace

OptionsGridItem::OptionsGridItem() { SetFrameStyle(MenuBox::kBoxType_MenuItem); }

OptionsGridItem::~OptionsGridItem() {
  m_pLabelText = nullptr;
  m_pValueText = nullptr;
  m_pArrows = nullptr;
}

ZymPtr<OptionsGridItem> OptionsGridItem::Create(const char* pIdentifier, const char* pLabelKey, float textSize,
                                                const char* const* pOptions, uint32_t count, uint32_t* pBound,
                                                BaseWindow* pParent) {
  const char* pName = pIdentifier ? pIdentifier : "(no identifier)";
  // Unlike SetProperties, which copes with null arguments, this refuses a cell without a parent, a
  // bound variable or at least one option.
  if (!pParent || !pBound || !pOptions || count == 0) {
    g_PlobsVAZ_LogContext.Error().PrintF("OptionsGridItem: %s needs a grid, options and a value and is not made\n",
                                         pName);
    return nullptr;
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_OptionsGridItem);
  ZymPtr<OptionsGridItem> pCell(pObject ? ZymFromPrimaryInterface<OptionsGridItem>(pObject.Get()) : nullptr);
  if (!pCell) {
    g_PlobsVAZ_LogContext.Error().PrintF("OptionsGridItem: the class cannot be made\n");
    return nullptr;
  }
  // The options and the index are in place before the cell joins the parent's tree.
  pCell->SetProperties(pIdentifier, pLabelKey, textSize, pOptions, count, pBound, pParent);
  pParent->AddChildWindow(pCell.Get());
  return pCell;
}

void OptionsGridItem::SetProperties(const char* pIdentifier, const char* pLabelKey, float textSize,
                                    const char* const* pOptions, uint32_t count, uint32_t* pBound,
                                    BaseWindow* pParent) {
  SetIdentifier(pIdentifier ? pIdentifier : "");
  m_strLabel = TextMan::GetText(pLabelKey ? pLabelKey : "");
  // A key for which no text is found is shown as it stands, and GetValueString treats the options
  // the same way.
  if (m_strLabel.IsEmpty()) m_strLabel = pLabelKey ? pLabelKey : "";
  m_fTextSize = textSize;
  SetOwnerGrid(pParent);
  // Taken over unchecked; SetOptions below brings it into the list, so it has to run after this
  // line. With three options, a bound value of 5 gives a current option of 2.
  m_uCurrentOption = pBound ? *pBound : 0;
  // Only the pointer is kept, and every logic update reads through it, so the variable must
  // outlive the cell.
  m_pBound = pBound;
  m_uOptionCount = count;
  SetOptions(pOptions, count);
}

void OptionsGridItem::SetOptions(const char* const* pOptions, uint32_t count) {
  m_Options.clear();
  for (uint32_t i = 0; pOptions && i < count; ++i) m_Options.emplace_back(pOptions[i] ? pOptions[i] : "");
  // The cell indexes its texts with the current option: a list needs one.
  if (m_Options.empty()) m_Options.emplace_back("");
  // The list holds at least one entry by now, so subtracting 1 from this unsigned count cannot
  // wrap round.
  m_uOptionCount = static_cast<uint32_t>(m_Options.size());
  if (m_uCurrentOption > m_uOptionCount - 1) m_uCurrentOption = m_uOptionCount - 1;
  MarkGraphicsChanged();
}

XString OptionsGridItem::GetValueString() const {
  ZYM_ASSERT(m_uCurrentOption < m_uOptionCount);
  // Tests the list itself and not the count, because CleanUp empties the list and leaves the count
  // as it was.
  if (m_uCurrentOption >= m_Options.size()) return XString();
  const XString& option = m_Options[m_uCurrentOption];
  XString text = TextMan::GetText(option.c_str());
  if (text.IsEmpty()) text = option;
  return text;
}

int32_t OptionsGridItem::LogicUpdate(uint32_t time) {
  BaseGridItem::LogicUpdate(time);
  // Step writes the variable as it moves the index, so after a step the two agree and this branch
  // is for changes made elsewhere.
  if (m_pBound && *m_pBound != m_uCurrentOption) {
    // A value past the list would index past the texts: the caller broke
    // the cell's contract; show the last option rather than read past it.
    ZYM_ASSERT(*m_pBound < m_uOptionCount);
    m_uCurrentOption = std::min(*m_pBound, m_uOptionCount - 1);
    UpdateValue();
    UpdateVolumeGraphic();
  }
  return 16;
}

int32_t OptionsGridItem::GraphicUpdate(uint32_t time) {
  BaseWindow::GraphicUpdate(time);
  // The first frame counts as no time passed, since there is no earlier time to subtract. Unsigned
  // subtraction also gives the right difference when the clock wraps.
  const uint32_t elapsed = m_bHadFrame ? time - m_uLastFrameTime : 0;
  m_bHadFrame = true;
  m_uLastFrameTime = time;
  // Read before the countdown, so the frame in which a flash runs out still redraws the arrows and
  // gives them back their normal colour.
  const bool bFlashing = m_uLeftFlash != 0 || m_uRightFlash != 0;
  // Stops at 0 instead of wrapping: with 70 left, 30 elapsed leaves 40 and 100 elapsed leaves 0.
  m_uLeftFlash = m_uLeftFlash > elapsed ? m_uLeftFlash - elapsed : 0;
  m_uRightFlash = m_uRightFlash > elapsed ? m_uRightFlash - elapsed : 0;
  if (bFlashing) UpdateVolumeGraphic();
  return 0;
}

void OptionsGridItem::Initialize() { BaseGridItem::Initialize(); }

void OptionsGridItem::CleanUp() {
  m_Options.clear();
  BaseGridItem::CleanUp();
}

// Both directions share this path. A disabled cell only passes the key to the window class. A move
// past either end plays a sound and stops there, without that call; a real step makes the call
// last, when the bound variable already has the new index.
void OptionsGridItem::Step(bool bRight) {
  if (!IsEnabled()) {
    if (bRight)
      BaseWindow::OnRight();
    else
      BaseWindow::OnLeft();
    return;
  }
  // With three options and index 2, a step right finds 3 >= 3 and is refused.
  if (bRight ? m_uCurrentOption + 1 >= m_uOptionCount : m_uCurrentOption == 0) {
    FrontEndService::Instance().PlaySound(2);
    return;
  }
  m_uCurrentOption = bRight ? m_uCurrentOption + 1 : m_uCurrentOption - 1;
  FrontEndService::Instance().PlaySound(6);
  if (m_pBound) *m_pBound = m_uCurrentOption;
  MarkGraphicsChanged();
  if (bRight) {
    // While this is above 0 UpdateVolumeGraphic draws the arrow dim, which marks the press;
    // GraphicUpdate counts it down.
    m_uRightFlash = kFlashTime;
    BaseWindow::OnRight();
  } else {
    m_uLeftFlash = kFlashTime;
    BaseWindow::OnLeft();
  }
}

void OptionsGridItem::OnLeft() { Step(false); }

void OptionsGridItem::OnRight() { Step(true); }

// Cross goes by the mouse location just as a click does, so its place over the value part decides
// the direction.
void OptionsGridItem::OnCross() { OnLMB(); }

void OptionsGridItem::OnLMB() {
  if (!IsEnabled()) return;
  RawInputTranslator* pInput = RawInputTranslator::GetInstance();
  if (!pInput) return;
  const float x = pInput->GetMouseLocation().x;
  float centre = GetWindowPart().GetAbsolutePosition().x;
  if (m_pFrame && m_pFrame->pResource()) {
    XMatrix43 world;
    // The frame's accumulated matrix gives the cell's centre when it can be had; otherwise the
    // window part's position stands.
    if (m_pFrame->pResource()->GetAccumulatedMatrix(world) >= 0) centre = world.GetTranslation().x;
  }
  const float w = const_cast<OptionsGridItem*>(this)->GetSize().x;
  // The value part is the right-hand kValueShare of the cell, and its halves step left and right.
  // With a centre of 500, a width of 200 and a share of 0.5 it runs from 500 to 600, so a click at
  // 560 steps right and one at 540 left. Its exact borders do nothing.
  const float start = centre - w / 2.0f + (1.0f - kValueShare) * w;
  const float end = start + kValueShare * w;
  if (!(x > start && x < end)) return;
  if (x > (start + end) / 2.0f)
    OnRight();
  else
    OnLeft();
}

void OptionsGridItem::UpdateVisibility() {
  BaseGridItem::UpdateVisibility();
  const bool bVisible = IsVisible();
  if (m_pLabelText) m_pLabelText->SetVisibility(bVisible);
  if (m_pValueText) m_pValueText->SetVisibility(bVisible);
  GridIcons::ShowAll(m_pArrows.Get(), bVisible);
}

void OptionsGridItem::UpdateFocus() {
  BaseGridItem::UpdateFocus();
  // A change of focus goes through the scale pass, which is where the colours are set.
  UpdateScale();
}

void OptionsGridItem::UpdateScale() {
  BaseGridItem::UpdateScale();
  XColor4ub text, back, border, icon;
  GetGridItemsColour(text, back, border, icon, true);
  for (LimitedSizeText* p : {m_pLabelText.Get(), m_pValueText.Get()}) {
    if (!p) continue;
    p->SetColor(text);
    p->SetBackColor(XColor4ub{0, 0, 0, 0});
  }
  if (m_pFrame) m_pFrame->SetColour(border);
  // Recolours the arrows, whose lit and dim colours are fetched anew on each call.
  UpdateVolumeGraphic();
}

void OptionsGridItem::UpdateGraphicsChanged() {
  UpdateVolumeGraphic();
  UpdateText();
}

float OptionsGridItem::TextAreaWidth() const {
  const XVector2f& size = const_cast<OptionsGridItem*>(this)->GetSize();
  // The width shared by label and value, less a margin that grows with the height: a cell of 300
  // by 30 leaves 300 - 20 = 280.
  return size.x - size.y / 1.5f;
}

void OptionsGridItem::UpdateVolumeGraphic() {
  const float h = const_cast<OptionsGridItem*>(this)->GetSize().y;
  const float a = TextAreaWidth();
  // Made on the first call that succeeds; after a failure the next call tries again.
  if (!m_pArrows) {
    m_pArrows = GridIcons::Make(kOptionsArrowFrames, 2, m_pFrame.Get(), GetIdentifier().c_str());
    if (!m_pArrows) return;
    GridIcons::ShowAll(m_pArrows.Get(), IsVisible());
  }
  XVector2f* pSizes = m_pArrows->EditSpriteSizes();
  XCoord3f* pPositions = m_pArrows->EditSpritePositions();
  XColor4ub* pColours = m_pArrows->EditSpriteColors();
  if (!pSizes || !pPositions || !pColours) return;
  for (uint32_t i = 0; i < 2; ++i)
    pSizes[i] = XVector2f{kOptionsArrowFrames[i].w / 256.0f * 1.25f * h, kOptionsArrowFrames[i].h / 256.0f * 1.25f * h};
  // The sprite sizes count as half extents, so the full arrow width is twice this. A frame 32 wide
  // in a cell 40 high gives 32 / 256 * 1.25 * 40 = 6.25, hence an arrow width of 12.5.
  const float half = pSizes[0].x;
  m_fArrowWidth = 2.0f * half;
  // Positions are relative to the middle of the value part, and the arrows' outer edges meet its
  // borders. With a text area of 280, a share of 0.5 and a half extent of 6.25 they lie at -63.75
  // and 63.75.
  pPositions[0] = XCoord3f{-kValueShare * a / 2.0f + half, 0.0f, 0.0f};
  pPositions[1] = XCoord3f{kValueShare * a / 2.0f - half, 0.0f, 0.0f};
  XColor4ub lit, dim;
  GridIcons::Colours(*this, lit, dim);
  // An arrow is dim during its flash and also when there is nothing further on its side.
  pColours[0] = (m_uLeftFlash != 0 || m_uCurrentOption == 0) ? dim : lit;
  pColours[1] = (m_uRightFlash != 0 || m_uCurrentOption + 1 >= m_uOptionCount) ? dim : lit;
  // Moves the pair to the middle of the value part: 140 - 70 = 70 for a text area of 280 and a
  // share of 0.5.
  m_pArrows->SetPosition(XVector3{a / 2.0f - kValueShare * a / 2.0f, 0.0f, 0.0f}, true);
  m_pArrows->SetScale(XVector3{1.0f, 1.0f, 1.0f}, true);
}

void OptionsGridItem::UpdateText() {
  // Once the texts exist only their strings are replaced; widths and places are UpdateSize's work.
  if (m_pLabelText) {
    m_pLabelText->SetUTF8String(m_strLabel.c_str());
    UpdateValue();
    return;
  }
  const float a = TextAreaWidth();
  const uint8_t layer = GridIcons::kScene;
  const XVector3 labelAt{-a / 2.0f, kOptionsTextDrop * m_fTextSize, 0.0f};
  const XVector3 valueAt{a / 2.0f - kValueShare * a / 2.0f, kOptionsTextDrop * m_fTextSize, 0.0f};
  m_pLabelText = LimitedSizeText::Create(m_strLabel.c_str(), kLabelShare * a, m_fTextSize, layer, labelAt,
                                         XColor4ub{255, 255, 255, 255}, XColor4ub{0, 0, 0, 255}, false);
  const XString value = GetValueString();
  // Two arrow widths go to the arrows and a third is left as space: 140 - 37.5 = 102.5 for a value
  // part of 140 and arrows 12.5 wide.
  m_pValueText = LimitedSizeText::Create(value.c_str(), kValueShare * a - 3.0f * m_fArrowWidth, m_fTextSize, layer,
                                         valueAt, XColor4ub{255, 255, 255, 255}, XColor4ub{0, 0, 0, 255}, false);
  const TextJustificationEnum justifications[] = {kTextJustification_Left, kTextJustification_Centre};
  LimitedSizeText* texts[] = {m_pLabelText.Get(), m_pValueText.Get()};
  for (int i = 0; i < 2; ++i) {
    LimitedSizeText* p = texts[i];
    if (!p) continue;
    p->Initialize();
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
      pTaskMan->AddChild(this, p);
      pTaskMan->m_bTreeChanged = 1;
    }
    p->SetJustification(justifications[i]);
    // Hung on the frame's graphic, which is why the positions above are measured from the cell's
    // middle.
    if (m_pFrame && m_pFrame->pResource()) p->AppendToResource(m_pFrame->pResource());
    p->SetVisibility(IsVisible());
  }
  // The texts take the cell's colours in the next scale pass.
  RaiseDirty(kDirtyScale);
}

void OptionsGridItem::UpdateValue() {
  if (m_pValueText) m_pValueText->SetUTF8String(GetValueString().c_str());
}

void OptionsGridItem::UpdateSize() {
  BaseGridItem::UpdateSize();
  // Comes before the texts, because both branches below use the m_fArrowWidth it sets.
  UpdateVolumeGraphic();
  if (!m_pLabelText) {
    UpdateText();
  } else {
    const float a = TextAreaWidth();
    const bool bVisible = IsVisible();
    // These widths and places repeat the formulas in UpdateText, so a change to the layout has to
    // be made in both.
    m_pLabelText->SetMaxWidth(kLabelShare * a);
    m_pLabelText->SetVisibility(bVisible);
    m_pLabelText->SetJustification(kTextJustification_Left);
    m_pLabelText->SetPosition(XVector3{-a / 2.0f, kOptionsTextDrop * m_fTextSize, 0.0f});
    if (m_pValueText) {
      m_pValueText->SetMaxWidth(kValueShare * a - 3.0f * m_fArrowWidth);
      m_pValueText->SetVisibility(bVisible);
      m_pValueText->SetJustification(kTextJustification_Centre);
      m_pValueText->SetPosition(XVector3{a / 2.0f - kValueShare * a / 2.0f, kOptionsTextDrop * m_fTextSize, 0.0f});
    }
  }
  m_uDirty &= ~kDirtyGraphicsChanged;
}
