// BaseGridItem: the base of every cell of a grid list. A cell owns its frame
// (a MenuBox), a row of five status icons from the sprite set "StatusIcons"
// that grow and shrink smoothly, and a price label that turns red while the
// player cannot afford it. It picks its colours from its state (focused,
// marked, locked, disabled, squashed by scrolling). Setters only raise dirty
// bits; the next update applies them through a fixed chain of virtual
// update operations that the concrete cells override.
#pragma once

#include <array>
#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "Xrm/XSpriteSetInstance.h"
#include "Xrm/XTextInstance.h"
#include "frontend/BaseWindow.h"
#include "widgets/MenuBox.h"

ZYM_DECLARE_CLASS(BaseGridItem);

class BaseGridItem : public BaseWindow {
  ZYM_CLASS_EX(BaseGridItem, XEntityClass);

 public:
  enum eGridItemStatusFlags : uint32_t {
    eStatusTicked = 0,
    eStatusLocked = 1,
    eStatusForSale = 2,
    eStatusNew = 3,
    eStatusComplete = 4,
    eStatusLast = eStatusComplete,
  };
  static constexpr uint32_t kNumStatusIcons = eStatusLast + 1;
  static constexpr uint32_t kNumPriceTexts = 9;

  // Dirty bits.
  static constexpr uint32_t kDirtySize = 0x01;
  static constexpr uint32_t kDirtyVisibility = 0x02;
  static constexpr uint32_t kDirtyFocus = 0x08;
  static constexpr uint32_t kDirtyScale = 0x10;
  static constexpr uint32_t kDirtyCredits = 0x20;
  static constexpr uint32_t kDirtyGraphicsChanged = 0x40;
  static constexpr uint32_t kDirtyMarked = 0x80;

  // Colour pairs: [1] while the cell is locked, [0] otherwise.
  static const XColor4ub c_vNormalColour[2];
  static const XColor4ub c_vFocusColour[2];
  static const XColor4ub c_vIconNormalColour[2];
  static const XColor4ub c_vIconFocusColour[2];
  static const XColor4ub c_vBorderNormalColour[2];
  static const XColor4ub c_vBorderFocusColour[2];
  static const XColor4ub c_vDisabledColour;
  static const XColor4ub c_vBorderDisabledColour;
  static const XColor4ub c_vIconDisabledColour;
  // The text of a marked cell without the cursor.
  static const XColor4ub c_vMarkedColour;

  BaseGridItem();
  ~BaseGridItem() override;

  // ---- Task and window operations -----------------------------------------
  // The window's update, the focus-window test, the credits, the dirty
  // chain and the icons' growth; 16.
  int32_t LogicUpdate(uint32_t time) override;
  // Makes the frame, the icons and the price texts; the cell starts hidden.
  void Initialize() override;
  void CleanUp() override;
  void SetSize(const XVector2f& size) override;
  // The owner grid is selectable (or there is none) and the window is.
  bool IsSelectable() const override;
  void SetVisible(bool bVisible) override;

  // ---- Update chain, in slot order ----------------------------------------
  // Runs the handler of every dirty bit in its fixed order.
  virtual void UpdateGridItem();
  virtual void UpdateVisibility();
  virtual void UpdateMarked();
  virtual void UpdateSize();
  virtual void UpdateFocus();
  virtual void UpdateScale();
  virtual void UpdateCreditsAvailable();
  virtual void UpdateGraphicsChanged();

  // ---- State --------------------------------------------------------------
  void SetStatus(eGridItemStatusFlags flag);
  void UnsetStatus(eGridItemStatusFlags flag);
  bool QueryStatus(eGridItemStatusFlags flag) const;
  void SetFocus(bool bFocus);
  bool IsFocused() const { return m_bFocused; }
  void SetMarked(bool bMarked);
  bool IsMarked() const { return m_bMarked; }
  // Passes a changed x or y on to the window and raises the scale bit.
  void SetScale(const XVector3& scale);
  void EnableGridItem();
  void DisableGridItem();
  void SetDisplayBackground(bool bDisplay);
  // Text normal [0] = the colour, [1] = the colour at half brightness.
  void SetGridItemsColour(const XColor4ub& colour);
  void SetPurchaseValue(unsigned int value);
  unsigned int GetPurchaseValue() const { return m_uPurchaseValue; }
  void GetGridItemsColour(XColor4ub& text, XColor4ub& back, XColor4ub& border, XColor4ub& icon, bool bApplyAlpha) const;
  // 1 above a vertical scale of 0.7, 0 below 0.1, linear between.
  float GetAlphaMultiplier() const;
  // Lays the icons and the price label out from the cell's size.
  void UpdateStatusIcons();
  void RaiseDirty(uint32_t bits) { m_uDirty |= bits; }
  void MarkGraphicsChanged() { m_uDirty |= kDirtyGraphicsChanged; }

  void SetOwnerGrid(BaseWindow* pGrid) { m_pOwnerGrid = pGrid; }
  BaseWindow* GetOwnerGrid() const { return m_pOwnerGrid; }
  void SetGridIdentifier(uint32_t id) { m_uGridId = id; }
  uint32_t GetGridIdentifier() const { return m_uGridId; }
  uint32_t GetDirty() const { return m_uDirty; }
  MenuBox* GetFrame() const { return m_pFrame.Get(); }
  XSpriteSetInstance* GetStatusIcons() const { return m_pStatusIcons.Get(); }
  XTextInstance* GetPriceText(uint32_t index) const {
    return index < kNumPriceTexts ? m_PriceTexts[index].Get() : nullptr;
  }
  float GetIconScale(uint32_t index) const { return index < kNumStatusIcons ? m_fIconScale[index] : 0.0f; }
  float GetIconTarget(uint32_t index) const { return index < kNumStatusIcons ? m_fIconTarget[index] : 0.0f; }

 protected:
  void SetFrameStyle(MenuBox::BoxTypeEnum style) { m_eFrameStyle = style; }
  // Whether the front-end manager's focused window is this cell.
  bool IsFocusWindow() const { return m_bIsFocusWindow; }
  bool IsParentDisabled() const;

  uint32_t m_uDirty = 0;
  BaseWindow* m_pOwnerGrid = nullptr;
  uint32_t m_uGridId = 0xFFFFFFFFu;
  uint32_t m_uLastTime = 0;
  bool m_bHadUpdate = false;
  MenuBox::BoxTypeEnum m_eFrameStyle = MenuBox::kBoxType_GridCell;
  ZymPtr<MenuBox> m_pFrame;
  bool m_bFocused = false;
  bool m_bDisplayBackground = true;
  uint32_t m_uStatus = 0;
  ZymPtr<XSpriteSetInstance> m_pStatusIcons;
  float m_fIconScale[kNumStatusIcons] = {};
  float m_fIconTarget[kNumStatusIcons] = {};
  unsigned int m_uPurchaseValue = 0;
  std::array<ZymPtr<XTextInstance>, kNumPriceTexts> m_PriceTexts;
  uint32_t m_uCreditsSeen = 0;
  bool m_bIsFocusWindow = false;
  bool m_bMarked = false;
  XColor4ub m_TextNormal[2] = {};
  XColor4ub m_TextFocus[2] = {};
  XColor4ub m_BorderNormal[2] = {};
  XColor4ub m_BorderFocus[2] = {};
  XColor4ub m_IconNormal[2] = {};
  XColor4ub m_IconFocus[2] = {};
  XColor4ub m_TextDisabled = {};
  XColor4ub m_BorderDisabled = {};
  XColor4ub m_IconDisabled = {};
};
