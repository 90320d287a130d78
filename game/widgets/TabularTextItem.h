// TabularTextItem: one row of a table of texts in a scrolled menu. The row
// copies its column layout from a TabularTextTemplate and shows one
// translated text per column, each in a width-limited text of its own while
// the row is visible. It highlights the row, or the column under the mouse,
// and a click on a column's text runs that column's callback at once; a
// click elsewhere on the row queues the row's own left-button callback. A
// row treated as a single element is under the mouse anywhere on its box,
// not only on its texts.
#pragma once

#include <array>
#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector3.h"
#include "frontend/LimitedSizeText.h"
#include "widgets/BaseMenuItem.h"
#include "widgets/TabularTextTemplate.h"

class ScrolledMenu;

ZYM_DECLARE_CLASS(TabularTextItem);

class TabularTextItem : public BaseMenuItem {
  ZYM_CLASS_EX(TabularTextItem, XEntityClass);

 public:
  static constexpr uint32_t kMaxColumns = TabularTextTemplate::kMaxColumns;
  // Only the first columns can have callbacks of their own.
  static constexpr uint32_t kNumColumnCallbacks = 5;
  static const XColor4ub kcBlack;
  static const XColor4ub kcHighLightColour;
  static const XColor4ub kcInactiveBackColour;
  static const XColor4ub kcActiveBackColour;
  // The window colour of a new row.
  static const XColor4ub kcRowColour;
  // The columns lie this far inside the row's edges on either side, so that
  // the first and the last column's texts stand inside the row's box.
  static constexpr float kColumnInset = 8.0f;

  TabularTextItem();
  ~TabularTextItem() override;

  // A new row: the template copied, the identifier and layer set, the
  // strings given to the first `count` columns, and, with a menu, added to
  // the menu's child windows (which initialises it). Null when the class
  // cannot be made.
  static ZymPtr<TabularTextItem> Create(const char* pIdentifier, const TabularTextTemplate& layout,
                                        const char** pStrings, unsigned char count, unsigned char layer,
                                        ScrolledMenu* pMenu);

  // ---- Task operations ---------------------------------------------------
  // The base item's initialisation, then shown (its column texts made).
  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  // Lays the column texts out from the row's left edge, less the inset, and
  // colours them by the row's state. 0.
  int32_t GraphicUpdate(uint32_t time) override;
  // 6: logic and graphic updates.
  int32_t GetUpdateType() override;
  void CleanUp() override;

  // ---- Window operations -------------------------------------------------
  // Whether the point lies in a column text; that column becomes the hot
  // column (-1 for none). A row treated as a single element is also under
  // the point anywhere inside its box (the columns' span across, its height
  // up and down), with no hot column unless the point is on a text.
  bool IsUnder(const XVector3& point) override;
  // The union of the column texts' rectangles; the window's own corners
  // while the row has no column texts.
  std::array<XVector3, 4> GetCorners() override;
  // The base item's, then the column texts follow: made while visible,
  // dropped while hidden.
  void SetVisible(bool bVisible) override;
  // The first column text under the mouse with a callback runs it at once;
  // otherwise the window's left-button handling.
  void OnLMB() override;
  void SetColour(const XColor4ub& colour) override;
  void SetBackColour(const XColor4ub& colour) override;
  // The base item's box, sized and shown; lit (the front end's focus frame)
  // while the row takes the cursor and has it, or while its screen holds it
  // lit.
  void UpdateBackground() override;
  // Holds the row's box lit whatever the cursor (a row waiting for a key,
  // say), or lets it follow the cursor again.
  void SetLit(bool bLit) { m_bHeldLit = bLit; }
  // The template's width.
  float GetWidth() const override;
  // The width the columns share: the template's, less the inset either side.
  float TextSpan() const;
  // The layer of the column texts: the one above the row's, where its box
  // is drawn (the front-end windows start at the lowest front-end layer, so
  // the box cannot go below). In the row's own layer the box's translucent
  // fill could be drawn over the texts: the rows a list first showed read
  // grey-blue instead of white.
  unsigned char TextLayer() const;

  // The key's text into the column; the row grows to the column's font
  // size. A column of 12 or more is refused with a log line.
  void SetString(uint32_t column, const char* pKey);
  // Replaces the callbacks of columns 0 to 4.
  void SetCallbacksOnLMB(const ZymPtr<FrontEndCallback>& p0, const ZymPtr<FrontEndCallback>& p1,
                         const ZymPtr<FrontEndCallback>& p2, const ZymPtr<FrontEndCallback>& p3,
                         const ZymPtr<FrontEndCallback>& p4);
  void SetTreatAsSingleElement(bool bSingle) { m_bSingleElement = bSingle; }
  // The text colour of a highlighted column (kcHighLightColour unless set).
  void SetHighlightColour(const XColor4ub& colour) { m_HighlightColour = colour; }
  bool GetTreatAsSingleElement() const { return m_bSingleElement; }
  // Whether the column has a text and the point lies in its rectangle
  // (edges inside). False for a column outside 0 to 11.
  bool IsTextUnder(int32_t column, const XVector3& point) const;
  // The column text's position into out when the column is below the
  // column count and has a text; out is left as it is otherwise.
  void GetStringPosition(uint32_t column, XVector3& out) const;

  int32_t GetHotColumn() const { return m_iHotColumn; }
  const TabularTextTemplate& GetTemplate() const { return m_Template; }
  // The column's stored text (empty for a column outside 0 to 11).
  const XString& GetString(uint32_t column) const;
  // The column's text window, or null.
  LimitedSizeText* GetColumnText(uint32_t column) const;

 private:
  // Makes, fills or drops the column texts by the row's visible flag.
  void UpdateVisibility();
  static bool RectHolds(LimitedSizeText* pText, const XVector3& point);

  bool m_bSingleElement = false;
  bool m_bHeldLit = false;
  // No column is under the pointer until a hit test finds one there: a row
  // made with a column marked hot showed that column lit with no pointer
  // anywhere near it.
  int32_t m_iHotColumn = -1;
  XColor4ub m_HighlightColour = kcHighLightColour;
  XString m_strTexts[kMaxColumns];
  TabularTextTemplate m_Template;
  ZymPtr<FrontEndCallback> m_pColumnCallbacks[kMaxColumns];
  ZymPtr<LimitedSizeText> m_pColumnTexts[kMaxColumns];
};
