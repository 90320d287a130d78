// ScrolledMenu: the vertical list of menu items of the front end. It keeps
// its items in display order, a cursor on one of them, the index of the
// first item shown and an optional scroll bar with a ball the mouse drags.
// Every frame it stacks the items it shows from its top edge downwards.
//
// The window of items shown is measured in item heights: items count from
// the first shown one until their heights reach the maximum height less 10.
// The cursor stops only on items that are navigable and enabled and never
// wraps: a step past either end leaves it where it was and queues the
// menu's own Up or Down callback, so that the screen can move the focus to
// a neighbouring widget. A menu in which no item can take the cursor is a
// scrolling text: Up and Down then scroll the window by one item.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "XBase/ZymPtr.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "Xrm/XTextInstance.h"
#include "core/Rect.h"
#include "frontend/BaseWindow.h"

class BaseMenuItem;
class EditMenuItem;
class MenuBox;
class OptionMenuItem;
class TabularTextItem;
class TabularTextTemplate;
class TextMenuItem;
class WrappedTextMenuItem;

ZYM_DECLARE_CLASS(ScrolledMenu);

class ScrolledMenu : public BaseWindow {
  ZYM_CLASS_EX(ScrolledMenu, XEntityClass);

 public:
  // AddItem's position that appends.
  static constexpr uint32_t kAppend = 255;
  // The theme's rectangles read by LoadTweaks, in the order of their keys.
  static constexpr uint32_t kNumTweaks = 18;
  static const char* const kTweakNames[kNumTweaks];
  // The cell rectangles of the current theme; all zero until read.
  static Rect c_Tweaks[kNumTweaks];

  ScrolledMenu();
  ~ScrolledMenu() override;

  // A new menu with that identifier, relative position, scroll bar flag,
  // maximum height, justification for the text items it makes and layer,
  // added to the parent's children (which initialises it). Null, with a
  // log line, without a parent or when the class cannot be made.
  static ZymPtr<ScrolledMenu> Create(const char* pIdentifier, const XVector3& position, bool bScrollbar,
                                     float maxHeight, TextJustificationEnum justification, unsigned char layer,
                                     BaseWindow* pParent);

  // ---- Task operations ---------------------------------------------------
  // The window's initialisation, then InitScrollbar.
  void Initialize() override;
  // The window's update; the drag ends once the left button is no longer
  // held. 16.
  int32_t LogicUpdate(uint32_t time) override;
  // Keeps the cursor's window, shows the items of the window and hides the
  // others, stacks the shown ones from the top edge down and updates the
  // scroll bar. 0.
  int32_t GraphicUpdate(uint32_t time) override;
  // 6: logic and graphic updates.
  int32_t GetUpdateType() override;
  void CleanUp() override;

  // ---- Window operations -------------------------------------------------
  // Stores (GetWidth, GetHeight(false)) as the menu's size and returns it.
  const XVector2f& GetSize() override;
  // The window's size; with the scroll bar enabled the height becomes the
  // sum of the heights of the items that still fit the height asked for.
  void SetSize(const XVector2f& size) override;
  bool IsUnder(const XVector3& point) override;
  // The scroll bar's mouse area (grown while the ball is dragged), or a
  // rectangle no pointer reaches without a graphic or a scroll bar.
  std::array<XVector3, 4> GetCorners() override;
  // When the visibility changes, the cursor goes to 0 and the items that
  // fit the maximum height, from the first on, take the same visibility.
  void SetVisible(bool bVisible) override;
  // Moves the cursor to the first item from the cursor on (wrapping) that
  // is navigable, or enabled and selectable, and gives it the cursor.
  void OnCursorOver() override;
  void OnUp() override;
  void OnDown() override;
  // A click on the menu drags the ball.
  void OnLMB() override;
  void OnMouseWheelUp() override;
  void OnMouseWheelDown() override;
  // Moves the ball, and the cursor or the window with it, to the pointer.
  void OnMouseDragged() override;
  // The first enabled item from the cursor on (wrapping); the cursor's item
  // when none is enabled; null for an empty menu.
  BaseWindow* ChildWindow() const override;
  // The cursor follows a newly focused item while some item is navigable.
  void NotifyOfNewlyFocusedChild(BaseWindow* pChild) override;
  // The cursor goes to the item when it is one of the menu's.
  virtual void SetHighlight(BaseMenuItem* pItem);

  // ---- Items -------------------------------------------------------------
  // Inserts an item (already a child window of the menu) before the item
  // at the position, keeping the cursor on its item; kAppend, or a position
  // past the end, appends. A null item is ignored; an item that is not a
  // child window of the menu is left out with a log line.
  void AddItem(BaseMenuItem* pItem, uint32_t position);
  TextMenuItem* AddTextItem(const char* pIdentifier, const char* pTextKey, float size,
                            const ZymPtr<FrontEndCallback>& pCallback, uint32_t position = kAppend, float width = 0.0f);
  // Clamp the value to count - 1 in place first.
  OptionMenuItem* AddOptionItem(const char* pIdentifier, const char* pTextKey, const char** pOptions, uint32_t count,
                                float width, uint32_t* pValue, float textSize,
                                const ZymPtr<FrontEndCallback>& pSelectCallback,
                                const ZymPtr<FrontEndCallback>& pChangeCallback, float labelShare);
  OptionMenuItem* AddLROptionItem(const char* pIdentifier, const char* pTextKey, const char** pOptions, uint32_t count,
                                  float width, uint32_t* pValue, float textSize,
                                  const ZymPtr<FrontEndCallback>& pSelectCallback,
                                  const ZymPtr<FrontEndCallback>& pLeftCallback,
                                  const ZymPtr<FrontEndCallback>& pRightCallback, float labelShare);
  OptionMenuItem* AddMenuItem(const char* pIdentifier, const char* pTextKey, const char** pOptions, uint32_t count,
                              float width, uint32_t* pValue, float textSize,
                              const ZymPtr<FrontEndCallback>& pSelectCallback,
                              const ZymPtr<FrontEndCallback>& pChangeCallback, float labelShare);
  EditMenuItem* AddEditItem(const char* pIdentifier, const char* pTextKey, const char* pInitialText, float width,
                            float textSize, float labelShare, const ZymPtr<FrontEndCallback>& pCallback);
  EditMenuItem* AddMenuItem(const char* pIdentifier, const char* pTextKey, const char* pInitialText, float width,
                            float textSize, float labelShare, const ZymPtr<FrontEndCallback>& pCallback);
  TabularTextItem* AddTabularTextItem(const char* pIdentifier, const TabularTextTemplate& layout, const char** pColumns,
                                      unsigned char count, const ZymPtr<FrontEndCallback>& pCallback);
  WrappedTextMenuItem* AddWrappedTextItem(const char* pIdentifier, const char* pTextKey, float size,
                                          const XVector2f& extent, const ZymPtr<FrontEndCallback>& pCallback);
  WrappedTextMenuItem* AddWrappedTextItem(const char* pIdentifier, const char* pTextKey, float size, float width,
                                          const ZymPtr<FrontEndCallback>& pCallback);
  // A bare item of height / 2 (its padding the same) as a spacer row.
  BaseMenuItem* AddMenuItem_Padding(const char* pIdentifier, float height);
  // Keeps one text item in step with a condition: removes it when show is
  // false (null), else sets its text or adds it at the position; then the
  // position counts one on.
  TextMenuItem* UpdateTextItem(unsigned char& position, bool bShow, const ZymPtr<FrontEndCallback>& pCallback,
                               const char* pIdentifier, const char* pTextKey);
  // Removes the first item with that identifier (exact match), keeping the
  // cursor on a neighbour; nothing when none has it.
  void RemoveMenuItem(const char* pIdentifier);
  // Removes the first item; nothing on an empty menu.
  void RemoveHead();
  // Empties the list and the children; cursor, window and size to 0.
  void ClearItems();
  uint32_t CountItems() const { return (uint32_t)m_Items.size(); }
  // The item at the index, or null.
  BaseMenuItem* GetItem(uint32_t index) const;
  // The number of items the window shows from the first visible one.
  uint32_t NumVisibleItems() const;
  // Whether at least one item is navigable.
  bool HasActiveChild() const;
  void MakeAllSelectable();
  void MakeNoneSelectable();
  void SetListsColour(const XColor4ub& colour);

  // ---- Cursor and window -------------------------------------------------
  // The cursor goes to the index (the last one past the end), the item
  // under it gets the cursor and the window follows. Nothing on an empty
  // menu.
  void SetCursor(uint32_t index);
  // One cursor step up (-1) or down (+1), never wrapping.
  void MoveIt(int32_t direction);
  uint32_t GetCursor() const { return m_uCursor; }
  uint32_t GetFirstVisible() const { return m_uFirstVisible; }
  uint32_t GetPreviousCursor() const { return m_uPreviousCursor; }
  void SetScrollbarEnabled(bool bEnabled);
  // The scroll bar is enabled and the window shows fewer than all items.
  bool GetScrollbarEnabled() const;
  void SetFirstElementOffset(float offset) { m_fFirstElementOffset = offset; }
  void SetBackground(unsigned char mode) { m_nBackgroundMode = mode; }
  void SetMaxHeight(float height) { m_fMaxHeight = height; }
  float GetMaxHeight() const { return m_fMaxHeight; }
  void SetFixedHeight(bool bFixed) { m_bFixedHeight = bFixed; }
  void SetItemLayerOffset(unsigned char offset) { m_nItemLayerOffset = offset; }
  void SetSpacing(float spacing) { m_fSpacing = spacing; }
  void SetJustification(TextJustificationEnum justification) { m_eJustification = justification; }
  bool IsDragging() const { return m_bDragging; }
  MenuBox* GetScrollbar() const { return m_pScrollbar.Get(); }

  // ---- Geometry ----------------------------------------------------------
  // The maximum height with the scroll bar enabled; else the heights of
  // the visible items (and of the hidden ones when asked), or the maximum
  // height when the height is fixed.
  float GetHeight(bool bIncludeHidden);
  // The widest item, or the stored width when that is wider.
  float GetWidth(bool bFirst = false, bool bSecond = false);

  // Reads the theme's cell rectangles from "Theme.txt" into c_Tweaks.
  static void LoadTweaks();

 private:
  void InitScrollbar();
  void UpdateScrollbar();
  // Keeps the cursor inside the window of items shown.
  void ApplyWindowRule();
  bool CanTakeCursor(uint32_t index) const;
  // The item layer: the menu's layer plus the item layer offset.
  unsigned char ItemLayer() const;

  std::vector<ZymPtr<BaseMenuItem>> m_Items;
  uint32_t m_uCursor = 0;
  uint32_t m_uFirstVisible = 0;
  uint32_t m_uPreviousCursor = 0;
  float m_fMaxHeight = 0.0f;
  bool m_bScrollbarEnabled = false;
  TextJustificationEnum m_eJustification = kTextJustification_Centre;
  unsigned char m_nItemLayerOffset = 0;
  bool m_bFixedHeight = false;
  ZymPtr<MenuBox> m_pScrollbar;
  bool m_bScrollbarShown = false;
  float m_fAreaLeft = -1000.0f, m_fAreaTop = -1000.0f, m_fAreaRight = -999.0f, m_fAreaBottom = -1001.0f;
  float m_fAreaDepth = 0.0f;
  bool m_bDragging = false;
  unsigned char m_nBackgroundMode = 0;
  float m_fFirstElementOffset = 0.0f;
  float m_fSpacing = 1.5f;
};
