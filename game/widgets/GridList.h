// GridList: the scrolling grid of cells behind the golf menus. It keeps its
// cells in display order, lays them out from a fixed number of columns and
// visible rows, moves a cursor over them with the pad, keys and mouse
// (passing a key on at the edges), scrolls row by row with a smooth
// animation that squashes the rows at the top and bottom edges, and draws an
// optional background frame and a vertical scroll bar. The cells are child
// windows of the grid, which owns them; the grid's own list holds plain
// pointers.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "Xrm/IXResourceInstance.h"
#include "frontend/BaseWindow.h"
#include "widgets/BaseGridItem.h"
#include "widgets/MenuBox.h"

class TextButtonGridItem;
class CustomiseGridItem;
class PlayerGridItem;
class OptionsGridItem;
class VolumeGridItem;

ZYM_DECLARE_CLASS(GridList);

class GridList : public BaseWindow {
  ZYM_CLASS_EX(GridList, XEntityClass);

 public:
  // No current cell.
  static constexpr uint32_t kNoItem = 9999;
  // No marked cell.
  static constexpr uint32_t kNotMarked = 0xFFFFFFFFu;
  // AddItem's position that appends.
  static constexpr unsigned char kAppend = 255;
  // A cell added with this identifier takes the cell count.
  static constexpr uint32_t kNextIdentifier = 0xFFFFFFFFu;
  static constexpr float kMinSize = 10.0f;
  // Updates the grid stays unselectable after a wheel step.
  static constexpr uint32_t kWheelHoldOff = 8;
  // Updates it stays unselectable while a scroll is far from its target.
  static constexpr uint32_t kScrollHoldOff = 2;
  // The left mouse button's pad bit.
  static constexpr unsigned int kLeftMouseButton = 16;

  // Dirty bits.
  static constexpr uint32_t kDirtyItems = 0x01;
  static constexpr uint32_t kDirtyScroll = 0x02;

  // The live grid lists.
  static uint32_t c_uInstanceCount;

  GridList();
  ~GridList() override;

  // A grid made by class, placed, sized and named, with the screen's layer,
  // the pads and the cell size of the background rule, added to the parent.
  // Fewer than one visible row or column becomes one (logged). Null (logged)
  // without a parent or when the class cannot make one.
  static ZymPtr<GridList> Create(const char* pIdentifier, const XVector3& position, const XVector2f& size,
                                 float visibleRows, float columns, BaseWindow* pParent, BaseScreen* pScreen, float padX,
                                 float padY);

  // ---- Task and window operations -------------------------------------------
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  int32_t GetUpdateType() override;
  void Initialize() override;
  void CleanUp() override;
  // Each component at least the minimum size; the cell size stays.
  void SetSize(const XVector2f& size) override;
  // The band around the scroll bar, or a rectangle far away.
  std::array<XVector3, 4> GetCorners() override;
  void Show() override;
  void OnCursorOver() override;
  void OnUp() override;
  void OnDown() override;
  void OnLeft() override;
  void OnRight() override;
  void OnLMB() override;
  void OnMouseWheelUp() override;
  void OnMouseWheelDown() override;
  void OnMouseDragged() override;
  void SetRelativePosition(const XVector3& position) override;
  IXResourceInstance* pResource() const override;
  void NotifyOfNewlyFocusedChild(BaseWindow* pChild) override;

  // ---- Own virtual operations, in slot order ---------------------------------
  virtual void SetTopRow(float row);
  virtual void UpdateBackground();
  virtual void InitBackground();

  // ---- Cells -------------------------------------------------------------------
  void AddItem(BaseGridItem* pItem, uint32_t identifier, unsigned char position);
  TextButtonGridItem* AddTextButtonGridItem_NoTranslate(const char* pIdentifier, const XString& text, float size,
                                                        const ZymPtr<FrontEndCallback>& pCallback,
                                                        uint32_t gridIdentifier);
  // The key's localised text, or the key itself when that is empty.
  TextButtonGridItem* AddTranslatedTextButtonGridItem(const char* pIdentifier, const XString& key, float size,
                                                      const ZymPtr<FrontEndCallback>& pCallback,
                                                      uint32_t gridIdentifier);
  CustomiseGridItem* AddCustomiseGridItem(const char* pIdentifier, uint32_t itemId,
                                          const ZymPtr<FrontEndCallback>& pCallback, uint32_t gridIdentifier);
  // A golfer cell for the team index, large or small, the callback on Cross
  // and the left mouse button.
  PlayerGridItem* AddPlayerGridItem(const char* pIdentifier, int32_t teamIndex, bool bLarge,
                                    const ZymPtr<FrontEndCallback>& pCallback, uint32_t gridIdentifier);
  // A hole cell of the course for the hole-choice code (made through the
  // screens' interface), the callback on Cross and the left mouse button,
  // appended under the identifier (kNextIdentifier: the cell count); null
  // when no cell was made.
  BaseGridItem* AddHoleGridItem(const char* pIdentifier, uint32_t course, uint32_t code,
                                const ZymPtr<FrontEndCallback>& pCallback, bool bBlank, uint32_t gridIdentifier);
  // A setting cell bound to the caller's value: the select callback on Cross
  // and the left mouse button, the left and right callbacks on Left and
  // Right (the right one the left one when null).
  OptionsGridItem* AddOptionsGridItem(const char* pIdentifier, const char* pLabelKey, float size,
                                      const char* const* pOptions, uint32_t count, uint32_t* pBound,
                                      const ZymPtr<FrontEndCallback>& pSelect, const ZymPtr<FrontEndCallback>& pLeft,
                                      const ZymPtr<FrontEndCallback>& pRight, uint32_t gridIdentifier);
  // A level cell (0 to 4) bound to the caller's value, the callback on Left
  // and Right.
  VolumeGridItem* AddVolumeGridItem(const char* pIdentifier, const XString& text, float maxSize, uint32_t* pBound,
                                    const ZymPtr<FrontEndCallback>& pCallback, uint32_t gridIdentifier);
  void ClearItems();
  BaseGridItem* GetItemByID(uint32_t identifier) const;
  BaseGridItem* GetCurrentItem() const;
  BaseGridItem* GetItem(uint32_t index) const { return index < m_Items.size() ? m_Items[index] : nullptr; }
  uint32_t GetItemCount() const { return static_cast<uint32_t>(m_Items.size()); }
  void SetCurrentItem(uint32_t index);
  void SetCurrentItemByID(uint32_t identifier);
  uint32_t GetCurrentIndex() const { return m_uCurrent; }
  void SetItemAsMarked(uint32_t index);
  uint32_t GetMarkedIndex() const { return m_uMarked; }
  void EnableGrid(bool bEnable);

  // ---- Layout and scrolling ------------------------------------------------------
  void ShowBackground(bool bShow);
  void SetSliderPosition(const XVector3& offset, float side);
  void MakeSureCurrentItemInView();
  void MakeSureCurrentItemInViewInMiddle();
  void MakeCurrentTopEqualTargetTop();
  float GetCurrentTopRow() const { return m_fCurrentTopRow; }
  float GetTargetTopRow() const { return m_fTargetTopRow; }
  uint32_t GetTotalRows() const;
  float GetCellWidth() const { return m_fCellWidth; }
  float GetCellHeight() const { return m_fCellHeight; }
  float GetVisibleRows() const { return m_fVisibleRows; }
  float GetColumns() const { return m_fColumns; }
  uint32_t GetHoldOff() const { return m_uHoldOff; }
  void SetSelectableWhenIdle(bool b) { m_bSelectableWhenIdle = b; }
  void SetForwardCursorOver(bool b) { m_bForwardCursorOver = b; }
  void SetMoveSound(bool b) { m_bMoveSound = b; }
  MenuBox* GetBackground() const { return m_pBackground.Get(); }
  MenuBox* GetScrollBar() const { return m_pScrollBar.Get(); }
  bool IsDragging() const { return m_bDragging; }

 private:
  void ComputeCellSize();
  void ReCalcItemPositions();
  void UpdateSlider();
  // A successful cursor move: the new cell and the move sound.
  void MoveTo(uint32_t index);
  bool CanMove() const;
  uint32_t ColumnCount() const { return static_cast<uint32_t>(m_fColumns); }
  XVector3 ScrollBarPosition() const;

  XVector2f m_vMinSize = {kMinSize, kMinSize};
  ZymPtr<IXResourceInstance> m_pGraphicRoot;
  ZymPtr<MenuBox> m_pBackground;
  ZymPtr<MenuBox> m_pScrollBar;
  XVector3 m_vScrollBarOffset = {-40.0f, 0.0f, 0.0f};
  float m_fScrollBarSide = -1.0f;
  XVector3 m_vTrackTopLeft = {-1000.0f, -1000.0f, 0.0f};
  XVector3 m_vTrackBottomRight = {-999.0f, -1001.0f, 0.0f};
  uint32_t m_uDirty = 0;
  bool m_bDragging = false;
  uint32_t m_uHoldOff = 0;
  bool m_bSelectableWhenIdle = true;
  float m_fCellWidth = 0.0f;
  float m_fStepX = 0.0f;
  float m_fCellHeight = 0.0f;
  float m_fStepY = 0.0f;
  float m_fVisibleRows = 1.0f;
  float m_fColumns = 1.0f;
  float m_fCurrentTopRow = 0.0f;
  float m_fTargetTopRow = 0.0f;
  float m_fPadX = 0.0f;
  float m_fPadY = 0.0f;
  uint32_t m_uCurrent = kNoItem;
  bool m_bShowBackground = true;
  std::vector<BaseGridItem*> m_Items;
  bool m_bForwardCursorOver = true;
  bool m_bMoveSound = true;
  uint32_t m_uMarked = kNotMarked;
};
