// Table rows: the column template (12 columns at most, copied column by
// column), the row's column texts laid out from its left edge by their
// shares and justifications, the row height grown to the largest font of
// its filled columns and never further, the texts dropped while the row is
// hidden, the hot column under the pointer, and a click that runs a
// column's own callback at once or falls through to the row's.
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "frontend/LimitedSizeText.h"
#include "game/frontend/TextTestSupport.h"
#include "input/RawInputTranslator.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TabularTextTemplate.h"

namespace {

constexpr TextJustificationEnum kLeft = kTextJustification_Left;
constexpr TextJustificationEnum kRight = kTextJustification_Right;
constexpr TextJustificationEnum kCentre = kTextJustification_Centre;

TEST(TabularTextTemplateTest, HoldsTwelveColumnsAndRefusesMore) {
  TabularTextTemplate layout(120.0f);
  for (uint32_t i = 0; i < TabularTextTemplate::kMaxColumns; ++i)
    EXPECT_EQ(i, layout.AddColumn(0.05f * float(i + 1), kLeft, float(10 + i)));
  EXPECT_EQ(TabularTextTemplate::kNoColumn, layout.AddColumn(0.5f, kRight, 30.0f));
  EXPECT_EQ(12u, layout.GetColumnCount());
  EXPECT_EQ(21.0f, layout.GetFontSize(11)) << "the refused column changed nothing";
  EXPECT_EQ(0.0f, layout.GetFraction(12));
  EXPECT_EQ(0.0f, layout.GetFontSize(200));

  // Assignment starts from no columns, takes the width and each column.
  TabularTextTemplate copy(500.0f);
  copy.AddColumn(1.0f, kRight, 40.0f);
  TabularTextTemplate small(80.0f);
  small.AddColumn(0.25f, kCentre, 12.0f);
  small.AddColumn(0.75f, kRight, 14.0f);
  copy = small;
  EXPECT_EQ(2u, copy.GetColumnCount());
  EXPECT_EQ(80.0f, copy.GetWidth());
  EXPECT_EQ(0.75f, copy.GetFraction(1));
  EXPECT_EQ(kRight, copy.GetJustification(1));
  EXPECT_EQ(12.0f, copy.GetFontSize(0));
  copy = layout;
  EXPECT_EQ(12u, copy.GetColumnCount());
  EXPECT_EQ(0.6f, copy.GetFraction(11));
}

class TabularTextItemTest : public texttest::TextFixture {
 protected:
  void SetUp() override {
    texttest::TextFixture::SetUp();
    if (HasFatalFailure()) return;
    m_pTop = MakeTop("Top");
  }
  ScrolledMenu* MakeMenu(const XVector3& position) {
    ZymPtr<ScrolledMenu> pMenu =
        ScrolledMenu::Create("Table", position, false, 200.0f, kTextJustification_Centre, 23, m_pTop);
    EXPECT_TRUE(pMenu);
    return pMenu.Get();
  }
  // A row of the template in a menu at the position, drawn once.
  TabularTextItem* MakeRow(const TabularTextTemplate& layout, const std::vector<const char*>& strings,
                           const XVector3& position = {0.0f, 0.0f, 0.0f}) {
    ScrolledMenu* pMenu = MakeMenu(position);
    if (!pMenu) return nullptr;
    TabularTextItem* pRow = pMenu->AddTabularTextItem("Row", layout, const_cast<const char**>(strings.data()),
                                                      (unsigned char)strings.size(), nullptr);
    EXPECT_NE(pRow, nullptr);
    if (!pRow) return nullptr;
    pMenu->GraphicUpdate(16);
    pRow->GraphicUpdate(16);
    return pRow;
  }
  BaseWindow* m_pTop = nullptr;
};

TEST_F(TabularTextItemTest, ColumnsStartAtTheirSharesOfTheRowWidthInsideItsEdges) {
  struct Column {
    float fraction;
    TextJustificationEnum justification;
    float offset, maxWidth;
  };
  struct Case {
    float width;
    std::vector<Column> columns;
  };
  // The columns share the row's width less the inset on either side (8
  // units each), so the first starts 8 units in from the row's left edge
  // and the last ends 8 units short of its right edge.
  const Case cases[] = {
      {230.0f,
       {{0.18f, kLeft, 8.0f, 38.52f},
        {0.05f, kLeft, 46.52f, 10.7f},
        {0.52f, kLeft, 57.22f, 111.28f},
        {0.05f, kLeft, 168.5f, 10.7f},
        {0.2f, kLeft, 179.2f, 42.8f}}},
      // A centred column is anchored at its middle, a right-justified one
      // at its right edge.
      {200.0f, {{0.5f, kCentre, 54.0f, 92.0f}, {0.5f, kRight, 192.0f, 92.0f}}},
      {200.0f, {{0.25f, kRight, 54.0f, 46.0f}, {0.5f, kCentre, 100.0f, 92.0f}, {0.25f, kLeft, 146.0f, 46.0f}}},
  };
  for (const Case& c : cases) {
    TabularTextTemplate layout(c.width);
    std::vector<const char*> strings;
    for (const Column& column : c.columns) {
      layout.AddColumn(column.fraction, column.justification, 12.0f);
      strings.push_back("Cell");
    }
    TabularTextItem* pRow = MakeRow(layout, strings, XVector3{30.0f, 40.0f, 0.0f});
    ASSERT_NE(pRow, nullptr);
    const XVector3 at = pRow->GraphicAbsolutePosition();
    const float left = at.x - c.width / 2.0f;
    for (size_t i = 0; i < c.columns.size(); ++i) {
      SCOPED_TRACE(std::to_string(c.width) + " column " + std::to_string(i));
      ASSERT_NE(pRow->GetColumnText(uint32_t(i)), nullptr);
      XVector3 position{-1.0f, -1.0f, -1.0f};
      pRow->GetStringPosition(uint32_t(i), position);
      EXPECT_NEAR(c.columns[i].offset, position.x - left, 1e-3f);
      EXPECT_EQ(at.y, position.y);
      EXPECT_NEAR(c.columns[i].maxWidth, pRow->GetColumnText(uint32_t(i))->GetMaxWidth(), 1e-3f);
      EXPECT_EQ(c.columns[i].justification, pRow->GetColumnText(uint32_t(i))->GetJustification());
    }
    XVector3 untouched{7.0f, 8.0f, 9.0f};
    pRow->GetStringPosition(uint32_t(c.columns.size()), untouched);
    EXPECT_EQ(7.0f, untouched.x) << "a column past the count leaves the position alone";
    pRow->GetParent()->Close();
  }
}

TEST_F(TabularTextItemTest, TheRowGrowsToItsLargestFilledColumnAndNoFurther) {
  struct Case {
    const char* pWhat;
    float height;
    bool bCallback;
    float fraction;
    std::vector<const char*> strings;
    float itemHeight, itemSize;
  };
  const Case cases[] = {
      {"an empty string", 10.0f, false, 0.5f, {""}, 10.0f, 10.0f},
      {"a filled column of font 14", 10.0f, false, 0.5f, {"Text"}, 14.0f, 14.0f},
      {"a column of no share", 10.0f, false, 0.0f, {"Text"}, 10.0f, 10.0f},
      {"a taller row", 20.0f, false, 0.5f, {"Text"}, 20.0f, 20.0f},
      // A navigable row is padded by its height, but grows from the height
      // itself: setting strings again never grows it further.
      {"a navigable row set three times", 10.0f, true, 0.5f, {"Text", "Text", "Other"}, 14.0f, 28.0f},
      {"the same text again", 10.0f, false, 0.5f, {"Text", "Text"}, 14.0f, 14.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pWhat);
    TabularTextTemplate layout(100.0f);
    layout.AddColumn(c.fraction, kLeft, 14.0f);
    layout.AddColumn(1.0f - c.fraction, kLeft, 8.0f);
    ScrolledMenu* pMenu = MakeMenu(XVector3{0.0f, 0.0f, 0.0f});
    ZymPtr<TabularTextItem> pRow = TabularTextItem::Create("Row", layout, nullptr, 0, 23, pMenu);
    ASSERT_TRUE(pRow);
    pRow->SetItemSize(c.height);
    if (c.bCallback) pRow->SetCallbackOnCross(FE::Bind(&wintest::Recorder::OnA, &m_Recorder));
    for (const char* pString : c.strings) pRow->SetString(0, pString);
    EXPECT_EQ(c.itemHeight, pRow->GetItemHeight());
    EXPECT_EQ(c.itemSize, pRow->GetItemSize());
    EXPECT_EQ(std::string(c.strings.back()), pRow->GetString(0).c_str());
    pMenu->Close();
  }
}

TEST_F(TabularTextItemTest, AColumnOfTwelveOrMoreIsRefused) {
  TabularTextTemplate layout(100.0f);
  layout.AddColumn(1.0f, kLeft, 14.0f);
  ScrolledMenu* pMenu = MakeMenu(XVector3{0.0f, 0.0f, 0.0f});
  ZymPtr<TabularTextItem> pRow = TabularTextItem::Create("Row", layout, nullptr, 0, 23, pMenu);
  ASSERT_TRUE(pRow);
  pRow->SetItemSize(5.0f);
  for (uint32_t column : {12u, 13u, 4000000000u}) {
    pRow->SetString(column, "Text");
    EXPECT_EQ(5.0f, pRow->GetItemHeight()) << column;
    EXPECT_TRUE(pRow->GetString(column).IsEmpty()) << column;
    EXPECT_FALSE(pRow->IsTextUnder(int32_t(column), XVector3{0.0f, 0.0f, 0.0f}));
  }
  EXPECT_FALSE(pRow->IsTextUnder(-1, XVector3{0.0f, 0.0f, 0.0f}));
}

TEST_F(TabularTextItemTest, AHiddenRowHoldsNoTextsAndShowingItMakesThemAgain) {
  TabularTextTemplate layout(100.0f);
  layout.AddColumn(0.5f, kLeft, 12.0f);
  layout.AddColumn(0.5f, kLeft, 12.0f);
  TabularTextItem* pRow = MakeRow(layout, {"First", "Second"});
  ASSERT_NE(pRow, nullptr);
  ASSERT_NE(pRow->GetColumnText(1), nullptr);
  pRow->SetVisible(false);
  EXPECT_EQ(nullptr, pRow->GetColumnText(0));
  EXPECT_EQ(nullptr, pRow->GetColumnText(1));
  pRow->SetString(1, "Third");
  EXPECT_EQ(nullptr, pRow->GetColumnText(1)) << "a string set while hidden makes no text";
  pRow->SetVisible(true);
  ASSERT_NE(pRow->GetColumnText(0), nullptr);
  ASSERT_NE(pRow->GetColumnText(1), nullptr);
  EXPECT_STREQ("First", pRow->GetColumnText(0)->GetText().c_str());
  EXPECT_STREQ("Third", pRow->GetColumnText(1)->GetText().c_str());
}

TEST_F(TabularTextItemTest, AClickRunsTheColumnsOwnCallbackAtOnceOrFallsThroughToTheRow) {
  ZymPtr<RawInputTranslator> pTranslator(ZymCreate<RawInputTranslator>());
  ASSERT_EQ(0.0f, pTranslator->GetMouseLocation().x);
  ASSERT_EQ(0.0f, pTranslator->GetMouseLocation().y);
  // Row width 200 at x 46: its left edge is -54 and its columns share the
  // 184 units inside the inset of 8, so column 1 (left justified) starts
  // under the pointer at (0, 0).
  TabularTextTemplate layout(200.0f);
  layout.AddColumn(0.25f, kLeft, 12.0f);
  layout.AddColumn(0.25f, kLeft, 12.0f);
  layout.AddColumn(0.5f, kLeft, 12.0f);
  TabularTextItem* pRow = MakeRow(layout, {"A", "B", "C"}, XVector3{46.0f, 0.0f, 0.0f});
  ASSERT_NE(pRow, nullptr);
  pRow->SetCallbackOnLMB(FE::Bind(&wintest::Recorder::OnId, &m_Recorder));

  EXPECT_TRUE(pRow->IsUnder(XVector3{0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(1, pRow->GetHotColumn());
  EXPECT_TRUE(pRow->IsTextUnder(1, XVector3{0.0f, 0.0f, 0.0f}));
  EXPECT_FALSE(pRow->IsTextUnder(2, XVector3{0.0f, 0.0f, 0.0f}));
  EXPECT_FALSE(pRow->IsUnder(XVector3{0.0f, 500.0f, 0.0f}));
  EXPECT_EQ(-1, pRow->GetHotColumn());

  // No column callback: the row's own, queued.
  pRow->OnLMB();
  EXPECT_TRUE(m_Recorder.m_Runs.empty());
  Drain();
  EXPECT_EQ((std::vector<std::string>{"id Row"}), m_Recorder.m_Runs);
  m_Recorder.m_Runs.clear();
  // A callback of a column the pointer is not over falls through too.
  pRow->SetCallbacksOnLMB(FE::Bind(&wintest::Recorder::OnA, &m_Recorder), nullptr, nullptr, nullptr, nullptr);
  pRow->OnLMB();
  Drain();
  EXPECT_EQ((std::vector<std::string>{"id Row"}), m_Recorder.m_Runs);
  m_Recorder.m_Runs.clear();
  // The column's own callback runs at once and nothing is queued.
  pRow->SetCallbacksOnLMB(nullptr, FE::Bind(&wintest::Recorder::OnB, &m_Recorder), nullptr, nullptr, nullptr);
  pRow->OnLMB();
  EXPECT_EQ((std::vector<std::string>{"b"}), m_Recorder.m_Runs);
  EXPECT_TRUE(Queue().IsEmpty());
}

// The colour a column's text shows: its first character's.
XColor4ub Shows(LimitedSizeText* pText) {
  XTextInstance* pInstance = pText ? pText->GetTextInstance() : nullptr;
  if (!pInstance) return XColor4ub{0, 0, 0, 0};
  uint32_t count = 0;
  const XColor4ub* pColours = pInstance->EditColors(count);
  return count && pColours ? pColours[0] : XColor4ub{0, 0, 0, 0};
}

// A row's texts and its box as the cursor and the pointer leave them: the
// row under the cursor is highlighted and its box carries the front end's
// focus frame (the games list's rows showed no frame at all), a column
// under the pointer is highlighted alone, and a new row that no pointer test
// has reached highlights nothing (its first column was lit from the start).
TEST_F(TabularTextItemTest, OnlyTheRowUnderTheCursorOrItsHotColumnIsHighlighted) {
  TabularTextTemplate layout(200.0f);
  layout.AddColumn(0.5f, kLeft, 12.0f);
  layout.AddColumn(0.5f, kLeft, 12.0f);
  TabularTextItem* pRow = MakeRow(layout, {"A", "B"}, XVector3{100.0f, 0.0f, 0.0f});
  ASSERT_NE(pRow, nullptr);
  pRow->SetCallbackOnCross(FE::Bind(&wintest::Recorder::OnA, &m_Recorder));
  pRow->SetNavigable(true);
  const XColor4ub row = TabularTextItem::kcRowColour, white = TabularTextItem::kcHighLightColour;
  const XColor4ub grey = pRow->GetDisabledColour();
  ASSERT_NE(pRow->GetBackgroundBox(), nullptr);
  pRow->LogicUpdate(16);
  pRow->GraphicUpdate(16);
  for (uint32_t i = 0; i < 2; ++i) {
    const XColor4ub shown = Shows(pRow->GetColumnText(i));
    EXPECT_TRUE(shown == row) << "new row, column " << i << ": " << int(shown.r) << "," << int(shown.g);
  }
  EXPECT_FALSE(pRow->GetBackgroundBox()->IsHighlighted());
  struct Case {
    const char* pWhat;
    bool bCursor, bEnabled, bNavigable, bHeld;
    XVector3 pointer;
    XColor4ub colour[2];
    bool bLit;
  };
  const Case cases[] = {
      {"nothing over it", false, true, true, false, {0.0f, 500.0f, 0.0f}, {row, row}, false},
      {"the pointer on column 1", false, true, true, false, {100.0f, 0.0f, 0.0f}, {row, white}, false},
      {"the cursor", true, true, true, false, {0.0f, 500.0f, 0.0f}, {white, white}, true},
      {"the cursor on a row that is not navigable", true, true, false, false, {0.0f, 500.0f, 0.0f}, {row, row}, false},
      {"disabled", true, false, true, false, {100.0f, 0.0f, 0.0f}, {grey, grey}, false},
      {"held lit by its screen", false, true, true, true, {0.0f, 500.0f, 0.0f}, {row, row}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pWhat);
    pRow->AcceptInput(c.bCursor);
    pRow->SetNavigable(c.bNavigable);
    pRow->SetLit(c.bHeld);
    if (c.bEnabled)
      pRow->Enable();
    else
      pRow->Disable();
    pRow->IsUnder(c.pointer);
    pRow->LogicUpdate(32);
    pRow->GraphicUpdate(32);
    for (uint32_t i = 0; i < 2; ++i) {
      ASSERT_NE(pRow->GetColumnText(i), nullptr);
      const XColor4ub shown = Shows(pRow->GetColumnText(i));
      EXPECT_TRUE(shown == c.colour[i]) << i << ": " << int(shown.r) << "," << int(shown.g) << "," << int(shown.b);
    }
    EXPECT_EQ(c.bLit, pRow->GetBackgroundBox()->IsHighlighted());
  }
}

}  // namespace
