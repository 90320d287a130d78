/*
 * Keeps a grid cell's frame, status icons and outlined price in step with its state through a word
 * of dirty bits. Most setters record a value and raise a bit; LogicUpdate adds the focus and
 * credit changes it detects by polling, then UpdateGridItem hands the raised bits to virtual
 * handlers. Icon sizes run beside that chain: status changes set targets, and LogicUpdate moves
 * the scales towards them and repeats the layout while one differs. The price texts take their
 * size from the for-sale icon's scale, so one value drives both. Initialize resets part of what
 * the setters write, so it has to come first.
 */
#include "widgets/BaseGridItem.h"

#include <cmath>
#include <cstdio>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FrontEndService.h"
#include "frontend/WindowsService.h"
#include "profile/UserProfileMan.h"
#include "tasks/TaskMan.h"

ZYM_DEFINE_CLASS_FULL(BaseGridItem, XEntityClass, BaseWindow, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6A41C3D7,
                      0x2E95, 0x4B7A, 0x8C13, 0x90D2E45F71A8);
ZYM_INTERFACE_MAP(BaseGridItem, ZYM_INTERFACE(IXSerializable));

// Initialize copies the normal, focus and disabled colours into members of the cell, which
// GetGridItemsColour reads, so one cell can differ from the rest. The marked colour has no such
// copy and is read straight from the class.
const XColor4ub BaseGridItem::c_vNormalColour[2] = {{220, 220, 250, 255}, {120, 120, 140, 255}};
const XColor4ub BaseGridItem::c_vFocusColour[2] = {{255, 180, 0, 255}, {170, 170, 200, 255}};
const XColor4ub BaseGridItem::c_vIconNormalColour[2] = {{220, 220, 220, 255}, {120, 120, 120, 255}};
const XColor4ub BaseGridItem::c_vIconFocusColour[2] = {{255, 255, 255, 255}, {170, 170, 170, 255}};
const XColor4ub BaseGridItem::c_vBorderNormalColour[2] = {{220, 220, 220, 255}, {120, 120, 120, 255}};
const XColor4ub BaseGridItem::c_vBorderFocusColour[2] = {{255, 255, 255, 255}, {170, 170, 170, 255}};
// A greyed item's text: plainly darker than the normal text, and still
// readable on the dark box of a greyed item (about 6 to 1).
const XColor4ub BaseGridItem::c_vDisabledColour = {160, 160, 160, 255};
const XColor4ub BaseGridItem::c_vBorderDisabledColour = {100, 100, 100, 255};
const XColor4ub BaseGridItem::c_vIconDisabledColour = {100, 100, 100, 255};
const XColor4ub BaseGridItem::c_vMarkedColour = {251, 253, 74, 255};

namespace {

// The scene layer of the icons and the price label.
constexpr unsigned char kIconScene = 25;
// The frame's scene without a parent window.
constexpr unsigned char kDefaultFrameScene = 23;
// The rate at which an icon's scale follows its target, per second.
constexpr float kIconRate = 6.0f;
// The price outline's offsets, in the order of the outline texts.
constexpr float kOutline[8][2] = {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};
// Index 8, the readable text. Indices 0 to 7 are its outline copies and also index kOutline, so
// that table needs one row for each of them.
constexpr uint32_t kMainPriceText = BaseGridItem::kNumPriceTexts - 1;

// Expects f between 0 and 1, the range GetAlphaMultiplier returns, so the product fits a byte. The
// fraction is cut off: 255 at 0.5 gives 127.
uint8_t ScaleAlpha(uint8_t alpha, float f) { return static_cast<uint8_t>(static_cast<float>(alpha) * f); }

// The player's credits; none while no profile is loaded.
uint32_t CreditsNow() { return UserProfileMan::GetCurrent() ? UserProfileMan::GetCreditsAvailable() : 0; }

}  // namespace

// Starting from the present credits keeps the first update from seeing a change that never
// happened.
BaseGridItem::BaseGridItem() { m_uCreditsSeen = CreditsNow(); }

// The texts and icons may be attached to the frame, so they are released before it.
BaseGridItem::~BaseGridItem() {
  for (ZymPtr<XTextInstance>& p : m_PriceTexts) p = nullptr;
  m_pStatusIcons = nullptr;
  m_pFrame = nullptr;
}

// ---- Task and window operations ---------------------------------------------

int32_t BaseGridItem::LogicUpdate(uint32_t time) {
  BaseWindow::LogicUpdate(time);
  bool bFocusWindow = false;
  // The focused window is polled here, so a change raises the bit in time for this same update's
  // handlers.
  if (FrontEndService::Running()) bFocusWindow = WindowsService::Instance().GetFocusedWindow() == this;
  if (bFocusWindow != m_bIsFocusWindow) {
    m_bIsFocusWindow = bFocusWindow;
    m_uDirty |= kDirtyFocus;
  }
  // The first update has no earlier time to measure from and uses 0 seconds. Later the unsigned
  // difference stays right even when the millisecond counter wraps.
  const float dt = m_bHadUpdate ? static_cast<float>(time - m_uLastTime) / 1000.0f : 0.0f;
  m_uLastTime = time;
  m_bHadUpdate = true;
  const uint32_t credits = CreditsNow();
  if (credits != m_uCreditsSeen) {
    m_uCreditsSeen = credits;
    m_uDirty |= kDirtyCredits;
  }
  UpdateGridItem();
  bool bChanged = false;
  for (uint32_t i = 0; i < kNumStatusIcons; ++i) {
    const float target = m_fIconTarget[i];
    if (target == m_fIconScale[i]) continue;
    // Each update closes 6 * dt of the remaining gap: at 16 ms, an icon shrinking from 1 to 0 goes
    // to 0.904, then about 0.817. Such steps alone would only creep towards the target, so a gap
    // under 0.01 is closed outright; the two then compare equal and the layout work stops.
    if (std::fabs(target - m_fIconScale[i]) < 0.01f)
      m_fIconScale[i] = target;
    else
      m_fIconScale[i] += (target - m_fIconScale[i]) * kIconRate * dt;
    bChanged = true;
  }
  if (bChanged) UpdateStatusIcons();
  return 16;
}

void BaseGridItem::Initialize() {
  BaseWindow::Initialize();
  // Written to the field directly, so no visibility bit is raised; the icons and texts are hidden
  // by hand below. The first SetVisible(true) then counts as a change and shows everything through
  // UpdateVisibility.
  m_bVisible = false;
  m_pFrame = MenuBox::Create(m_eFrameStyle);
  if (m_pFrame) {
    BaseWindow* pParent = GetParent();
    // One layer above the parent's. The icons and price use the fixed kIconScene instead, whatever
    // the parent's layer is.
    m_pFrame->SetScene(pParent ? static_cast<unsigned char>(pParent->GetLayer() + 1) : kDefaultFrameScene);
    m_pFrame->Initialize();
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
      pTaskMan->AddChild(this, m_pFrame.Get());
      pTaskMan->m_bTreeChanged = 1;
    }
    if (IXResourceInstance* pGraphic = m_Impl.GetResource()) m_pFrame->AttachToGraphic(pGraphic);
  }
  // These copies overwrite earlier values, so a cell's own text colour must be set after
  // Initialize.
  m_TextNormal[0] = c_vNormalColour[0];
  m_TextNormal[1] = c_vNormalColour[1];
  m_TextFocus[0] = c_vFocusColour[0];
  m_TextFocus[1] = c_vFocusColour[1];
  m_BorderNormal[0] = c_vBorderNormalColour[0];
  m_BorderNormal[1] = c_vBorderNormalColour[1];
  m_BorderFocus[0] = c_vBorderFocusColour[0];
  m_BorderFocus[1] = c_vBorderFocusColour[1];
  m_IconNormal[0] = c_vIconNormalColour[0];
  m_IconNormal[1] = c_vIconNormalColour[1];
  m_IconFocus[0] = c_vIconFocusColour[0];
  m_IconFocus[1] = c_vIconFocusColour[1];
  m_TextDisabled = c_vDisabledColour;
  m_BorderDisabled = c_vBorderDisabledColour;
  m_IconDisabled = c_vIconDisabledColour;

  // A missing or wrongly typed sprite set only logs a warning; the cell goes on without icons, and
  // later uses of the pointer test it.
  ZymPtr<IXResourceInstance> pIcons;
  if (GRM::CreateInstance("StatusIcons", pIcons, kIconScene, false) == ZYM_OK && pIcons &&
      pIcons->GetResourceType() == kResourceDescriptorType_SpriteSet) {
    m_pStatusIcons = ZymPtr<XSpriteSetInstance>(static_cast<XSpriteSetInstance*>(pIcons.Get()));
    if (m_pFrame && m_pFrame->pResource()) m_pFrame->AttachChild(m_pStatusIcons.Get());
    m_pStatusIcons->SetPosition(XVector3{0.0f, 0.0f, 0.0f}, true);
    m_pStatusIcons->SetScale(XVector3{1.0f, 1.0f, 0.0f}, true);
    m_pStatusIcons->SetVisibility(false);
    m_pStatusIcons->SetNumSprites(kNumStatusIcons);
    uint8_t* pFrames = m_pStatusIcons->EditSpriteFrames();
    XColor4ub* pColours = m_pStatusIcons->EditSpriteColors();
    uint8_t* pVisible = m_pStatusIcons->EditSpriteVisibilities();
    for (uint32_t i = 0; i < kNumStatusIcons; ++i) {
      // Sprite i shows sheet frame i, so the order of eGridItemStatusFlags has to match the order
      // of the frames.
      if (pFrames) pFrames[i] = static_cast<uint8_t>(i);
      if (pColours) pColours[i] = XColor4ub{255, 255, 255, 255};
      if (pVisible) pVisible[i] = 1;
    }
  } else {
    g_PlobsVAZ_LogContext.Warning().PrintF("BaseGridItem: %s has no \"StatusIcons\"\n", GetIdentifier().c_str());
  }
  // m_uStatus is not reset with the scales. A status set before this point would keep its bit but
  // lose its icon, and setting it again would return early, so statuses belong after Initialize.
  for (uint32_t i = 0; i < kNumStatusIcons; ++i) m_fIconScale[i] = m_fIconTarget[i] = 0.0f;

  for (uint32_t i = 0; i < kNumPriceTexts; ++i) {
    ZymPtr<IXResourceInstance> pText;
    // A text that cannot be made leaves its slot null, and the loops over m_PriceTexts skip it.
    if (GRM::CreateInstance("Font", pText, kIconScene, false) != ZYM_OK || !pText ||
        pText->GetResourceType() != kResourceDescriptorType_Text)
      continue;
    ZymPtr<XTextInstance> p(static_cast<XTextInstance*>(pText.Get()));
    p->SetUTF8String("", nullptr);
    p->SetVisibility(false);
    if (i != kMainPriceText) p->SetShadowing(false);
    if (m_pFrame && m_pFrame->pResource()) m_pFrame->AttachChild(p.Get());
    m_PriceTexts[i] = p;
  }
  UpdateStatusIcons();
  // The frame, label and icons take the cell's colours in the first update;
  // until then they show the plain white they were made with.
  m_uDirty |= kDirtyScale;
}

void BaseGridItem::CleanUp() { BaseWindow::CleanUp(); }

void BaseGridItem::SetSize(const XVector2f& size) {
  m_uDirty |= kDirtySize;
  BaseWindow::SetSize(size);
}

// m_pOwnerGrid is a plain pointer followed on each call, so the grid must outlive the cell or be
// cleared with SetOwnerGrid(nullptr).
bool BaseGridItem::IsSelectable() const {
  if (m_pOwnerGrid && !m_pOwnerGrid->IsSelectable()) return false;
  return BaseWindow::IsSelectable();
}

// Only the window changes at once; the frame, icons and price follow at the next update.
void BaseGridItem::SetVisible(bool bVisible) {
  if (bVisible == IsVisible()) return;
  m_uDirty |= kDirtyVisibility;
  BaseWindow::SetVisible(bVisible);
}

// ---- Update chain -------------------------------------------------------------

void BaseGridItem::UpdateGridItem() {
  if (m_uDirty == 0) return;
  struct Step {
    uint32_t m_uBit;
    void (BaseGridItem::*m_pHandler)();
  };
  // The order matters: scale comes before credits because UpdateScale already does the credit
  // colouring and clears that bit, which saves a second pass. The member pointers dispatch
  // virtually, so a derived cell's overrides run from this table.
  static constexpr Step kSteps[] = {
      {kDirtyVisibility, &BaseGridItem::UpdateVisibility},
      {kDirtyGraphicsChanged, &BaseGridItem::UpdateGraphicsChanged},
      {kDirtyMarked, &BaseGridItem::UpdateMarked},
      {kDirtySize, &BaseGridItem::UpdateSize},
      {kDirtyFocus, &BaseGridItem::UpdateFocus},
      {kDirtyScale, &BaseGridItem::UpdateScale},
      {kDirtyCredits, &BaseGridItem::UpdateCreditsAvailable},
  };
  for (const Step& step : kSteps) {
    if ((m_uDirty & step.m_uBit) == 0) continue;
    (this->*step.m_pHandler)();
    // Cleared after the handler, so a handler cannot re-raise its own bit. A bit it raises for a
    // later step is served in this pass; one for an earlier step waits for the next update.
    m_uDirty &= ~step.m_uBit;
  }
}

void BaseGridItem::UpdateVisibility() {
  const bool bVisible = IsVisible();
  if (m_pFrame) {
    m_pFrame->SetVisibility(bVisible);
    // With a frame present, selectability is overwritten to match visibility, so a hidden cell
    // cannot be picked.
    SetSelectable(bVisible);
  }
  if (m_pStatusIcons) m_pStatusIcons->SetVisibility(bVisible);
  for (ZymPtr<XTextInstance>& p : m_PriceTexts)
    if (p) p->SetVisibility(bVisible && !QueryStatus(eStatusLocked));
}

void BaseGridItem::UpdateMarked() {}

void BaseGridItem::UpdateSize() {
  if (m_pFrame) m_pFrame->SetSize(GetSize().x, GetSize().y);
  UpdateStatusIcons();
}

void BaseGridItem::UpdateFocus() {
  // Two different states are needed: the cell's own focus flag, given through SetFocus, and the
  // front end's focused window being this cell.
  if (m_pFrame) m_pFrame->SetHighlight(m_bFocused && m_bIsFocusWindow);
}

void BaseGridItem::UpdateScale() {
  XColor4ub text, back, border, icon;
  GetGridItemsColour(text, back, border, icon, true);
  if (m_pStatusIcons) {
    XColor4ub* pColours = m_pStatusIcons->EditSpriteColors();
    const uint32_t n = m_pStatusIcons->GetNumSprites();
    for (uint32_t i = 0; pColours && i < n; ++i)
      pColours[i] = m_bFocused ? c_vIconFocusColour[0] : c_vIconNormalColour[0];
  }
  if (m_PriceTexts[kMainPriceText]) {
    // The outline stays black but takes the text's alpha, so both fade together as the cell is
    // squashed.
    for (uint32_t i = 0; i < kMainPriceText; ++i)
      if (m_PriceTexts[i]) m_PriceTexts[i]->SetColor(XColor4ub{0, 0, 0, text.a});
    // Dropping green and blue while keeping red tints the price: the normal (220, 220, 250)
    // becomes (220, 50, 50). A price of 0 never gets here, as the credits are unsigned.
    if (m_uCreditsSeen < m_uPurchaseValue) {
      text.g = 50;
      text.b = 50;
    }
    m_PriceTexts[kMainPriceText]->SetBackColor(back);
    m_PriceTexts[kMainPriceText]->SetColor(text);
  }
  m_uDirty &= ~(kDirtyCredits | kDirtyMarked);
}

void BaseGridItem::UpdateCreditsAvailable() { UpdateScale(); }

void BaseGridItem::UpdateGraphicsChanged() {}

// ---- State ----------------------------------------------------------------------

void BaseGridItem::SetStatus(eGridItemStatusFlags flag) {
  if (flag > eStatusLast || QueryStatus(flag)) return;
  m_uStatus |= 1u << flag;
  if (flag == eStatusLocked) {
    m_fIconTarget[eStatusForSale] = 0.0f;
    m_fIconScale[eStatusForSale] = 0.01f;
  }
  // A locked cell records the for-sale status but keeps that icon, and with it the price, at a
  // target of 0.
  if (flag == eStatusForSale && QueryStatus(eStatusLocked)) {
    m_fIconTarget[eStatusForSale] = 0.0f;
    m_fIconScale[eStatusForSale] = -0.01f;
  } else {
    // Starting just short of the target is deliberate bookkeeping: LogicUpdate sees the gap, snaps
    // it to 1 and lays the sprites out. Starting at exactly 1 would be skipped as unchanged and
    // leave the sprite at its old size.
    m_fIconTarget[flag] = 1.0f;
    m_fIconScale[flag] = 0.99f;
  }
  // New wins over for-sale whichever is set first. All icons share one spot, so the for-sale icon
  // and the price are taken to zero at once.
  if ((flag == eStatusForSale && QueryStatus(eStatusNew)) || (flag == eStatusNew && QueryStatus(eStatusForSale))) {
    m_fIconTarget[eStatusForSale] = 0.0f;
    m_fIconScale[eStatusForSale] = 0.0f;
  }
}

void BaseGridItem::UnsetStatus(eGridItemStatusFlags flag) {
  if (flag > eStatusLast || !QueryStatus(flag)) return;
  m_uStatus &= ~(1u << flag);
  // Only the target moves, so the icon shrinks over the following updates instead of vanishing.
  m_fIconTarget[flag] = 0.0f;
  // Losing the new status gives its place back to the for-sale icon, which grows from its current
  // scale unless the cell is locked.
  if (flag == eStatusNew && QueryStatus(eStatusForSale))
    m_fIconTarget[eStatusForSale] = QueryStatus(eStatusLocked) ? 0.0f : 1.0f;
}

bool BaseGridItem::QueryStatus(eGridItemStatusFlags flag) const {
  // The range test comes first, so the shift count never exceeds 4.
  return flag <= eStatusLast && (m_uStatus & (1u << flag)) != 0;
}

void BaseGridItem::SetFocus(bool bFocus) {
  if (bFocus == m_bFocused) return;
  m_bFocused = bFocus;
  m_uDirty |= kDirtyFocus;
}

void BaseGridItem::SetMarked(bool bMarked) {
  m_bMarked = bMarked;
  m_uDirty |= kDirtyMarked;
}

// Only x and y are compared, so a call that changes z alone is dropped. The scale bit leads to a
// recolouring because the vertical scale sets the cell's alpha.
void BaseGridItem::SetScale(const XVector3& scale) {
  const XVector3 now = m_Impl.GetScale();
  if (scale.x == now.x && scale.y == now.y) return;
  BaseWindow::SetScale(scale);
  m_uDirty |= kDirtyScale;
}

void BaseGridItem::EnableGridItem() {
  Enable();
  m_uDirty |= kDirtyFocus;
}

void BaseGridItem::DisableGridItem() {
  Disable();
  m_uDirty |= kDirtyFocus;
}

// Passed to the frame immediately, without a dirty bit or a wait for the next update.
void BaseGridItem::SetDisplayBackground(bool bDisplay) {
  if (bDisplay == m_bDisplayBackground) return;
  m_bDisplayBackground = bDisplay;
  if (m_pFrame) m_pFrame->SetDisplayFlag(bDisplay);
}

void BaseGridItem::SetGridItemsColour(const XColor4ub& colour) {
  m_TextNormal[0] = colour;
  // The darker entry is used while the cell is locked; halving rounds down, so 251 becomes 125,
  // and alpha is kept. The new pair shows when UpdateScale next runs.
  m_TextNormal[1] = XColor4ub{static_cast<uint8_t>(colour.r / 2), static_cast<uint8_t>(colour.g / 2),
                              static_cast<uint8_t>(colour.b / 2), colour.a};
}

void BaseGridItem::SetPurchaseValue(unsigned int value) {
  m_uPurchaseValue = value;
  if (!m_PriceTexts[kMainPriceText]) return;
  char text[16] = "";
  // The longest int needs 11 characters and a terminator, which fits the 16 bytes.
  if (value != 0) std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  for (ZymPtr<XTextInstance>& p : m_PriceTexts)
    if (p) p->SetUTF8String(text, nullptr);
  // A new price can change whether the player can afford it, so the colour is worked out again.
  m_uDirty |= kDirtyCredits;
}

bool BaseGridItem::IsParentDisabled() const {
  const BaseWindow* pParent = GetParent();
  return pParent && !pParent->IsEnabled();
}

void BaseGridItem::GetGridItemsColour(XColor4ub& text, XColor4ub& back, XColor4ub& border, XColor4ub& icon,
                                      bool bApplyAlpha) const {
  // Later choices override earlier ones: locked picks the entry of each pair, focus picks the
  // pair, and being disabled, by the cell or its parent, replaces all three. A mark affects only
  // the text of an unfocused cell, where it also beats the locked colour.
  const uint32_t k = QueryStatus(eStatusLocked) ? 1 : 0;
  back = XColor4ub{0, 0, 0, 255};
  if (m_bFocused) {
    text = m_TextFocus[k];
    border = m_BorderFocus[k];
    icon = m_IconFocus[k];
  } else {
    text = m_bMarked ? c_vMarkedColour : m_TextNormal[k];
    border = m_BorderNormal[k];
    icon = m_IconNormal[k];
  }
  if (!IsEnabled() || IsParentDisabled()) {
    text = m_TextDisabled;
    border = m_BorderDisabled;
    icon = m_IconDisabled;
  }
  if (!bApplyAlpha) return;
  const float f = GetAlphaMultiplier();
  text.a = ScaleAlpha(text.a, f);
  border.a = ScaleAlpha(border.a, f);
  icon.a = ScaleAlpha(icon.a, f);
  back.a = ScaleAlpha(back.a, f);
}

float BaseGridItem::GetAlphaMultiplier() const {
  const float y = m_Impl.GetScale().y;
  if (y > 0.7f) return 1.0f;
  if (y < 0.1f) return 0.0f;
  // The divisor is the width of the range from 0.1 to 0.7, so the ramp meets both constants
  // without a jump; a scale of 0.4 gives 0.5.
  return (y - 0.1f) / 0.6f;
}

void BaseGridItem::UpdateStatusIcons() {
  const float w = GetSize().x;
  const float h = GetSize().y;
  // For a 90 by 60 cell, s is 20 and the anchor is (33, -18), 12 units in from the corner at (45,
  // -30). A full-size icon reaches 10 units from its centre, which leaves a margin of 2.
  const float s = h / 3.0f;
  const XVector3 anchor{w / 2.0f - 0.6f * s, -h / 2.0f + 0.6f * s, 0.0f};
  // The sprite count is checked because the loop writes kNumStatusIcons entries into the set's
  // arrays.
  if (m_pStatusIcons && m_pStatusIcons->GetNumSprites() >= kNumStatusIcons) {
    XCoord3f* pPositions = m_pStatusIcons->EditSpritePositions();
    XVector2f* pSizes = m_pStatusIcons->EditSpriteSizes();
    for (uint32_t i = 0; i < kNumStatusIcons; ++i) {
      if (pPositions) pPositions[i] = XCoord3f{anchor.x, anchor.y, anchor.z};
      // Sprite sizes are half-extents.
      const float half = s * m_fIconScale[i] / 2.0f;
      if (pSizes) pSizes[i] = XVector2f{half, half};
    }
  }
  // The outline offsets scale with the text: at t = 20 each copy sits 1 unit away per axis, and at
  // t = 0 the price collapses onto the anchor.
  const float t = s * m_fIconScale[eStatusForSale];
  for (uint32_t i = 0; i < kNumPriceTexts; ++i) {
    XTextInstance* p = m_PriceTexts[i].Get();
    if (!p) continue;
    p->SetScale(XVector3{t, t, 1.0f}, true);
    XVector3 at = anchor;
    if (i != kMainPriceText) {
      at.x += 0.05f * t * kOutline[i][0];
      at.y += 0.05f * t * kOutline[i][1];
    }
    p->SetPosition(at, true);
  }
}
