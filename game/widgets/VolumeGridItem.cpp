/*
 * Lets the player set a small level in place, with a label on the left and four bars between two
 * arrows on the right. Left, Right and clicks on the meter all end in Step, which changes the
 * caller's value and has UpdateVolumeGraphic recolour the meter. The value is read afresh at each
 * recolouring, so a change made elsewhere shows only at the next one. UpdateSize makes the label
 * and UpdateVolumeGraphic the meter, each when first needed, while GraphicUpdate runs down the
 * arrow flashes.
 */
#include "widgets/VolumeGridItem.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XMath/XMatrix43.h"
#include "Xrm/GRM.h"
#include "Xrm/XTextDescriptor.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FrontEndService.h"
#include "input/RawInputTranslator.h"
#include "tasks/TaskMan.h"
#include "widgets/GridIcons.h"

ZYM_DEFINE_CLASS_FULL(VolumeGridItem, XEntityClass, BaseGridItem, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x657A9DEE,
                      0x3F97, 0x4005, 0xBF46, 0x7DF7422C8AC5);
ZYM_INTERFACE_MAP(VolumeGridItem, ZYM_INTERFACE(IXSerializable));

namespace {

// A factor on the maximum label size, not a distance: a size of 20 puts the label at y = -2.
constexpr float kMeterTextDrop = -0.1f;
constexpr float kMeterLeastFitWidth = 10.0f;
constexpr float kMeterMinFitScale = 10.0f;
// The meter's frames: the four bars, then the left and right arrows.
constexpr GridIcons::Frame kMeterFrames[VolumeGridItem::kSprites] = {GridIcons::kBars[0],   GridIcons::kBars[1],
                                                                     GridIcons::kBars[2],   GridIcons::kBars[3],
                                                                     GridIcons::kLeftArrow, GridIcons::kRightArrow};

}  // namespace

VolumeGridItem::VolumeGridItem() { SetFrameStyle(MenuBox::kBoxType_MenuItem); }

VolumeGridItem::~VolumeGridItem() {
  m_pLabelText = nullptr;
  m_pMeter = nullptr;
}

// The cell is filled in before AddChildWindow, so it is complete when the grid takes it over. Only
// the address of the level is kept, so the caller's variable must outlive the cell.
ZymPtr<VolumeGridItem> VolumeGridItem::Create(const char* pIdentifier, const XString& text, float maxSize,
                                              uint32_t* pBound, BaseWindow* pParent) {
  if (!pParent || !pBound) {
    g_PlobsVAZ_LogContext.Error().PrintF("VolumeGridItem: %s needs a grid and a value and is not made\n",
                                         pIdentifier ? pIdentifier : "(no identifier)");
    return nullptr;
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_VolumeGridItem);
  ZymPtr<VolumeGridItem> pCell(pObject ? ZymFromPrimaryInterface<VolumeGridItem>(pObject.Get()) : nullptr);
  if (!pCell) {
    g_PlobsVAZ_LogContext.Error().PrintF("VolumeGridItem: the class cannot be made\n");
    return nullptr;
  }
  pCell->SetIdentifier(pIdentifier ? pIdentifier : "");
  pCell->m_strText = text;
  pCell->m_fMaxSize = maxSize;
  pCell->SetOwnerGrid(pParent);
  pCell->m_pBound = pBound;
  pParent->AddChildWindow(pCell.Get());
  return pCell;
}

int32_t VolumeGridItem::LogicUpdate(uint32_t time) {
  BaseGridItem::LogicUpdate(time);
  return 16;
}

int32_t VolumeGridItem::GraphicUpdate(uint32_t time) {
  BaseWindow::GraphicUpdate(time);
  // The first frame has no predecessor and counts as 0 elapsed. The unsigned difference stays
  // right when the clock wraps.
  const uint32_t elapsed = m_bHadFrame ? time - m_uLastFrameTime : 0;
  m_bHadFrame = true;
  m_uLastFrameTime = time;
  // Noted before the countdown, so the frame in which a flash reaches 0 still recolours and the
  // arrow lights again. With 10 left and 16 elapsed the flash becomes 0 rather than wrapping.
  const bool bFlashing = m_uLeftFlash != 0 || m_uRightFlash != 0;
  m_uLeftFlash = m_uLeftFlash > elapsed ? m_uLeftFlash - elapsed : 0;
  m_uRightFlash = m_uRightFlash > elapsed ? m_uRightFlash - elapsed : 0;
  if (bFlashing) UpdateVolumeGraphic();
  return 0;
}

void VolumeGridItem::Initialize() { BaseGridItem::Initialize(); }

void VolumeGridItem::CleanUp() { BaseGridItem::CleanUp(); }

void VolumeGridItem::Step(bool bRight) {
  // The arrow answers the press even at a limit.
  if (bRight)
    m_uRightFlash = kFlashTime;
  else
    m_uLeftFlash = kFlashTime;
  if (!m_pBound) return;
  // Tested before the change, so a step never goes below 0 or above 4; >= also stops a value that
  // was already too high. A refused step has its own sound and does not reach the base handler.
  if (bRight ? *m_pBound >= kMaxLevel : *m_pBound == 0) {
    FrontEndService::Instance().PlaySound(2);
    return;
  }
  *m_pBound = bRight ? *m_pBound + 1 : *m_pBound - 1;
  UpdateVolumeGraphic();
  FrontEndService::Instance().PlaySound(6);
  // The qualified call is needed: a plain OnRight() would come back into Step. It runs after the
  // change, so the base handler finds the new level in place.
  if (bRight)
    BaseWindow::OnRight();
  else
    BaseWindow::OnLeft();
}

void VolumeGridItem::OnLeft() { Step(false); }

void VolumeGridItem::OnRight() { Step(true); }

// Takes the click path, so the pointer's position decides here too, and nothing happens while it
// is off the meter.
void VolumeGridItem::OnCross() { OnLMB(); }

void VolumeGridItem::OnLMB() {
  if (!m_pMeter) return;
  RawInputTranslator* pInput = RawInputTranslator::GetInstance();
  if (!pInput) return;
  const float x = pInput->GetMouseLocation().x;
  XMatrix43 world;
  if (m_pMeter->GetAccumulatedMatrix(world) < 0) return;
  const float h = const_cast<VolumeGridItem*>(this)->GetSize().y;
  const float start = world.GetTranslation().x;
  // The meter's layout starts at x = 0 and is drawn at a scale of 1.25 * h. With h = 40, a layout
  // width of 2 and start at 100, the end is 200; a click right of 150 steps up, one at 150 or left
  // of it steps down.
  const float end = start + 1.25f * h * m_fMeterWidth;
  if (!(x > start && x < end)) return;
  if (x > (start + end) / 2.0f)
    OnRight();
  else
    OnLeft();
}

void VolumeGridItem::UpdateVisibility() {
  BaseGridItem::UpdateVisibility();
  if (m_pLabelText) m_pLabelText->SetVisibility(IsVisible());
  GridIcons::ShowAll(m_pMeter.Get(), IsVisible());
}

// Focus changes the colours, and those are chosen in UpdateScale.
void VolumeGridItem::UpdateFocus() {
  BaseGridItem::UpdateFocus();
  UpdateScale();
}

void VolumeGridItem::UpdateScale() {
  BaseGridItem::UpdateScale();
  XColor4ub text, back, border, icon;
  // Only the text and border colours are used here; the meter asks GridIcons for its own lit and
  // dim colours.
  GetGridItemsColour(text, back, border, icon, true);
  if (m_pLabelText) {
    m_pLabelText->SetColor(text);
    m_pLabelText->SetBackColor(XColor4ub{0, 0, 0, 0});
  }
  if (m_pFrame) m_pFrame->SetColour(border);
  UpdateVolumeGraphic();
}

float VolumeGridItem::TextAreaWidth() const {
  const XVector2f& size = const_cast<VolumeGridItem*>(this)->GetSize();
  // A cell of 300 by 45 gives 300 - 30 = 270.
  return size.x - size.y / 1.5f;
}

// Keeps 2.5 heights plus 1 free for the meter and divides the rest by the text's width. For a 300
// by 45 cell 156.5 remains, so a text width of 10 gives 15.65. Too little room, an empty text or
// no usable font gives 1.
float VolumeGridItem::CalculateFontSize() const {
  const float h = const_cast<VolumeGridItem*>(this)->GetSize().y;
  const float available = TextAreaWidth() - (2.5f * h + 1.0f);
  if (available < kMeterLeastFitWidth) return 1.0f;
  if (m_strText.IsEmpty()) return 1.0f;
  IXBaseResourceDescriptor* pDescriptor = GRM::GetResourceDescriptor("Font");
  if (!pDescriptor || pDescriptor->GetType() != kResourceDescriptorType_Text) return 1.0f;
  const float width = static_cast<XTextDescriptor*>(pDescriptor)->GetUTF8Width(m_strText.c_str());
  if (!(width > 0.0f)) return 1.0f;
  float fit = available / width;
  // The floor comes after the cap and so wins: with a maximum of 8 the result is 10.
  if (fit > m_fMaxSize) fit = m_fMaxSize;
  if (fit < kMeterMinFitScale) fit = kMeterMinFitScale;
  return fit;
}

void VolumeGridItem::UpdateVolumeGraphic() {
  const XVector2f size = const_cast<VolumeGridItem*>(this)->GetSize();
  const float w = size.x;
  const float h = size.y;
  // The layout is made once, in units independent of the cell's size; position and scale below
  // follow the size on every call. If the set cannot be made, the next call tries again.
  if (!m_pMeter) {
    m_pMeter = GridIcons::Make(kMeterFrames, kSprites, m_pFrame.Get(), GetIdentifier().c_str());
    if (!m_pMeter) return;
    GridIcons::ShowAll(m_pMeter.Get(), IsVisible());
    XVector2f* pSizes = m_pMeter->EditSpriteSizes();
    XCoord3f* pPositions = m_pMeter->EditSpritePositions();
    if (pSizes && pPositions) {
      float s[kSprites];
      for (uint32_t i = 0; i < kSprites; ++i) {
        pSizes[i] = XVector2f{kMeterFrames[i].w / 256.0f, kMeterFrames[i].h / 256.0f};
        s[i] = pSizes[i].x;
      }
      float x[kSprites];
      // Positions are centres and s holds half widths. With every s at 0.1 the left arrow sits at
      // 0.1, the bars at 0.5, 0.7, 0.9 and 1.1, the right arrow at 1.5, and the width is 1.6; bars
      // touch, and each arrow stands one arrow's width away.
      x[kLeftArrowSprite] = s[kLeftArrowSprite];
      x[0] = 4.0f * s[kLeftArrowSprite] + s[0];
      for (uint32_t i = 1; i < 4; ++i) x[i] = x[i - 1] + s[i - 1] + s[i];
      x[kRightArrowSprite] = x[3] + s[3] + 3.0f * s[kRightArrowSprite];
      for (uint32_t i = 0; i < kSprites; ++i) pPositions[i] = XCoord3f{x[i], 0.0f, 0.0f};
      m_fMeterWidth = x[kRightArrowSprite] + s[kRightArrowSprite];
    }
  }
  XColor4ub* pColours = m_pMeter->EditSpriteColors();
  if (pColours) {
    XColor4ub lit, dim;
    GridIcons::Colours(*this, lit, dim);
    const uint32_t level = m_pBound ? *m_pBound : 0;
    // Level 2 lights sprites 0 and 1 and dims 2 and 3.
    for (uint32_t k = 1; k <= 4; ++k) pColours[k - 1] = level >= k ? lit : dim;
    // An arrow is dim while it flashes and also for as long as its limit is reached.
    pColours[kLeftArrowSprite] = (m_uLeftFlash != 0 || level == 0) ? dim : lit;
    pColours[kRightArrowSprite] = (m_uRightFlash != 0 || level > 3) ? dim : lit;
  }
  // For a 300 by 45 cell the meter starts at 142.5 - 112.5 = 30. The label starts at -135 and may
  // be 157.5 wide, so it ends at 22.5, clear of the meter.
  m_pMeter->SetPosition(XVector3{(w - h / 3.0f) / 2.0f - 2.5f * h, 0.0f, 0.0f}, true);
  m_pMeter->SetScale(XVector3{1.25f * h, 1.25f * h, 1.0f}, true);
}

void VolumeGridItem::UpdateSize() {
  BaseGridItem::UpdateSize();
  const float a = TextAreaWidth();
  const float h = GetSize().y;
  const XVector3 at{-a / 2.0f, kMeterTextDrop * m_fMaxSize, 0.0f};
  if (!m_pLabelText) {
    // The font size is worked out only here; later size changes adjust the width limit and the
    // position. White is a starting colour that UpdateScale replaces.
    m_pLabelText = LimitedSizeText::Create(m_strText.c_str(), a - 2.5f * h, CalculateFontSize(), GridIcons::kScene, at,
                                           XColor4ub{255, 255, 255, 255}, XColor4ub{0, 0, 0, 255}, false);
    if (m_pLabelText) {
      m_pLabelText->Initialize();
      if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
        pTaskMan->AddChild(this, m_pLabelText.Get());
        pTaskMan->m_bTreeChanged = 1;
      }
      m_pLabelText->SetJustification(kTextJustification_Left);
      if (m_pFrame && m_pFrame->pResource()) m_pLabelText->AppendToResource(m_pFrame->pResource());
      m_pLabelText->SetVisibility(IsVisible());
      // The new label still needs its state colours, which UpdateScale sets.
      RaiseDirty(kDirtyScale);
    }
  } else {
    m_pLabelText->SetMaxWidth(a - 2.5f * h);
    m_pLabelText->SetVisibility(IsVisible());
    m_pLabelText->SetJustification(kTextJustification_Left);
    m_pLabelText->SetPosition(at);
  }
  // The meter's place and scale depend on the cell's size, so they are renewed as well.
  UpdateVolumeGraphic();
}
