// The scrolled menu over rows of fixed heights: the window of rows shown
// measured in heights, the cursor that skips rows it cannot stop on and
// queues the menu's own Up or Down callback at either end, the scrolling
// text of a menu no row of which can take the cursor, insertion and
// removal keeping the cursor on its row, the rows stacked from the top
// edge, the scroll bar shown only for a list longer than its window, and
// the ball dragged by the pointer.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/frontend/WindowTestSupport.h"
#include "input/RawInputTranslator.h"
#include "widgets/BaseMenuItem.h"
#include "widgets/MenuBox.h"
#include "widgets/ScrolledMenu.h"

namespace {

// A row of a fixed height in the menu.
class Row : public BaseMenuItem {
 public:
  float GetItemSize() const override { return m_fHeight; }
  float m_fHeight = 20.0f;
};

enum RowKind { kNav, kText, kOff };

class ScrolledMenuTest : public wintest::WindowFixture {
 protected:
  void SetUp() override {
    wintest::WindowFixture::SetUp();
    if (HasFatalFailure()) return;
    m_pTop = MakeTop("Top");
  }

  ScrolledMenu* MakeMenu(bool bScrollbar, float maxHeight, const XVector3& position = {0.0f, 0.0f, 0.0f}) {
    ZymPtr<ScrolledMenu> pMenu =
        ScrolledMenu::Create("Menu", position, bScrollbar, maxHeight, kTextJustification_Centre, 23, m_pTop);
    EXPECT_TRUE(pMenu);
    if (!pMenu) return nullptr;
    pMenu->SetCallbackOnUp(FE::Bind(&wintest::Recorder::OnA, &m_Recorder));
    pMenu->SetCallbackOnDown(FE::Bind(&wintest::Recorder::OnB, &m_Recorder));
    return pMenu.Get();
  }
  Row* AddRow(ScrolledMenu* pMenu, const std::string& id, RowKind kind, float height = 20.0f,
              uint32_t position = ScrolledMenu::kAppend) {
    ZymPtr<Row> pRow(ZymCreate<Row>());
    pRow->SetIdentifier(id.c_str());
    pRow->m_fHeight = height;
    pMenu->AddChildWindow(pRow.Get());
    if (kind != kText) pRow->SetCallbackOnCross(FE::Bind(&wintest::Recorder::OnId, &m_Recorder));
    if (kind == kOff) pRow->Disable();
    pMenu->AddItem(pRow.Get(), position);
    return pRow.Get();
  }
  void AddRows(ScrolledMenu* pMenu, uint32_t count, RowKind kind, float height = 20.0f) {
    for (uint32_t i = 0; i < count; ++i) AddRow(pMenu, "r" + std::to_string(i), kind, height);
  }
  // The callbacks the menu queued, run.
  std::vector<std::string> Ran() {
    Drain();
    std::vector<std::string> runs = m_Recorder.m_Runs;
    m_Recorder.m_Runs.clear();
    return runs;
  }
  static std::string At(ScrolledMenu* pMenu, uint32_t index) {
    BaseMenuItem* pItem = pMenu->GetItem(index);
    return pItem ? pItem->GetIdentifier().c_str() : "";
  }

  BaseWindow* m_pTop = nullptr;
};

TEST_F(ScrolledMenuTest, TheWindowCountsRowsUntilTheirHeightsReachTheMaximumLessTen) {
  struct Case {
    std::vector<float> heights;
    bool bScrollbar;
    float maxHeight;
    uint32_t shown;
  };
  const Case cases[] = {
      {{20, 20, 20, 20, 20, 20, 20, 20}, true, 100, 5},  // 80 stays below 90; the fifth row reaches 100
      {{30, 30, 30, 30}, true, 100, 3},                  // the third row reaches 90 exactly and is counted
      {{50, 50, 50}, true, 100, 2},
      {{20, 20, 20}, true, 100, 3},                       // every row fits
      {{20, 20, 20, 20}, true, 10, 0},                    // no room at all
      {{20, 20, 20, 20, 20, 20, 20, 20}, false, 100, 8},  // without the scroll bar all rows show
  };
  for (const Case& c : cases) {
    ScrolledMenu* pMenu = MakeMenu(c.bScrollbar, c.maxHeight);
    ASSERT_NE(pMenu, nullptr);
    for (size_t i = 0; i < c.heights.size(); ++i) AddRow(pMenu, "r" + std::to_string(i), kNav, c.heights[i]);
    EXPECT_EQ(c.shown, pMenu->NumVisibleItems()) << c.heights.size() << " rows under " << c.maxHeight;
    EXPECT_EQ(c.bScrollbar && c.shown < c.heights.size(), pMenu->GetScrollbarEnabled());
    pMenu->Close();
  }
}

TEST_F(ScrolledMenuTest, TheCursorSkipsRowsItCannotStopOnAndQueuesTheEndCallbacks) {
  ScrolledMenu* pMenu = MakeMenu(false, 100);
  ASSERT_NE(pMenu, nullptr);
  AddRow(pMenu, "first", kNav);
  AddRow(pMenu, "text", kText);
  AddRow(pMenu, "off", kOff);
  AddRow(pMenu, "fourth", kNav);
  AddRow(pMenu, "last", kNav);
  pMenu->SetCursor(0);
  struct Step {
    bool bDown;
    const char* pCursor;
    std::vector<std::string> runs;
  };
  const Step steps[] = {
      {true, "fourth", {}}, {true, "last", {}},      {true, "last", {"b"}}, {false, "fourth", {}},
      {false, "first", {}}, {false, "first", {"a"}}, {true, "fourth", {}},
  };
  for (const Step& s : steps) {
    if (s.bDown)
      pMenu->OnDown();
    else
      pMenu->OnUp();
    EXPECT_EQ(s.pCursor, At(pMenu, pMenu->GetCursor()));
    EXPECT_EQ(s.runs, Ran()) << s.pCursor;
    EXPECT_EQ(pMenu->GetItem(pMenu->GetCursor()), Focused()) << "the row under the cursor has it";
  }
}

TEST_F(ScrolledMenuTest, TheWindowFollowsTheCursorBothWays) {
  ScrolledMenu* pMenu = MakeMenu(true, 100);
  ASSERT_NE(pMenu, nullptr);
  AddRows(pMenu, 10, kNav);
  struct Step {
    bool bDown;
    uint32_t cursor, first;
  };
  const Step steps[] = {{true, 1, 0},  {true, 4, 0},  {true, 5, 1},  {true, 7, 3}, {true, 9, 5},
                        {false, 8, 5}, {false, 5, 5}, {false, 4, 4}, {false, 0, 0}};
  for (const Step& s : steps) {
    while (pMenu->GetCursor() != s.cursor) {
      const uint32_t was = pMenu->GetCursor();
      if (s.bDown)
        pMenu->OnDown();
      else
        pMenu->OnUp();
      ASSERT_NE(was, pMenu->GetCursor()) << "stuck at " << was;
    }
    EXPECT_EQ(s.first, pMenu->GetFirstVisible()) << "cursor " << s.cursor;
  }
  EXPECT_TRUE(Ran().empty());
}

TEST_F(ScrolledMenuTest, AListOfTextScrollsByOneRowAndQueuesDownOnlyAtTheEnd) {
  ScrolledMenu* pMenu = MakeMenu(true, 100);
  ASSERT_NE(pMenu, nullptr);
  AddRows(pMenu, 8, kText);
  struct Step {
    bool bDown;
    uint32_t first;
    std::vector<std::string> runs;
  };
  const Step steps[] = {{true, 1, {}},  {true, 2, {}},  {true, 3, {}},  {true, 3, {"b"}},
                        {false, 2, {}}, {false, 1, {}}, {false, 0, {}}, {false, 0, {}}};
  for (const Step& s : steps) {
    if (s.bDown)
      pMenu->OnDown();
    else
      pMenu->OnUp();
    EXPECT_EQ(s.first, pMenu->GetFirstVisible());
    EXPECT_EQ(s.first, pMenu->GetCursor());
    EXPECT_EQ(s.runs, Ran()) << "first " << s.first;
  }
  // A list that fits never scrolls and never queues.
  ScrolledMenu* pShort = MakeMenu(true, 100);
  AddRows(pShort, 3, kText);
  pShort->OnDown();
  pShort->OnUp();
  EXPECT_EQ(0u, pShort->GetFirstVisible());
  EXPECT_TRUE(Ran().empty());
}

TEST_F(ScrolledMenuTest, InsertionKeepsTheCursorOnItsRow) {
  struct Case {
    uint32_t position, cursor;
  };
  const Case cases[] = {{0, 4}, {2, 4}, {3, 4}, {4, 3}, {5, 3}, {ScrolledMenu::kAppend, 3}, {99, 3}};
  for (const Case& c : cases) {
    ScrolledMenu* pMenu = MakeMenu(false, 100);
    ASSERT_NE(pMenu, nullptr);
    AddRows(pMenu, 5, kNav);
    pMenu->SetCursor(3);
    AddRow(pMenu, "new", kNav, 20.0f, c.position);
    EXPECT_EQ(6u, pMenu->CountItems());
    EXPECT_EQ(c.cursor, pMenu->GetCursor()) << "inserted at " << c.position;
    EXPECT_EQ("r3", At(pMenu, pMenu->GetCursor()));
    EXPECT_EQ("new", At(pMenu, c.position < 5 ? c.position : 5));
    pMenu->Close();
  }
}

TEST_F(ScrolledMenuTest, RemovalMovesTheCursorBackOnlyFromOrPastTheRemovedRow) {
  struct Case {
    uint32_t cursor;
    const char* pRemoved;
    uint32_t count, after;
    const char* pUnder;
  };
  const Case cases[] = {
      {3, "r3", 4, 2, "r2"},    // the row under the cursor: the cursor goes to the row before it
      {3, "r1", 4, 2, "r3"},    // a row above: the cursor stays on its row
      {3, "r4", 4, 3, "r3"},    // a row below: nothing moves
      {0, "r0", 4, 0, "r1"},    // the cursor at the top stays there
      {4, "r4", 4, 3, "r3"},    // the last row
      {3, "none", 5, 3, "r3"},  // an identifier no row has
      {3, "r", 5, 3, "r3"},     // identifiers match exactly
  };
  for (const Case& c : cases) {
    ScrolledMenu* pMenu = MakeMenu(false, 100);
    ASSERT_NE(pMenu, nullptr);
    AddRows(pMenu, 5, kNav);
    pMenu->SetCursor(c.cursor);
    pMenu->RemoveMenuItem(c.pRemoved);
    EXPECT_EQ(c.count, pMenu->CountItems()) << c.pRemoved;
    EXPECT_EQ(c.after, pMenu->GetCursor()) << c.pRemoved;
    EXPECT_EQ(c.pUnder, At(pMenu, pMenu->GetCursor())) << c.pRemoved;
    EXPECT_EQ(c.count, pMenu->GetChildCount()) << "the removed row is no child window";
    pMenu->Close();
  }
  ScrolledMenu* pMenu = MakeMenu(false, 100);
  AddRows(pMenu, 3, kNav);
  pMenu->RemoveHead();
  EXPECT_EQ("r1", At(pMenu, 0));
  pMenu->ClearItems();
  EXPECT_EQ(0u, pMenu->CountItems());
  EXPECT_EQ(0u, pMenu->GetChildCount());
  pMenu->RemoveHead();
  EXPECT_EQ(0u, pMenu->CountItems());
}

TEST_F(ScrolledMenuTest, RowsShownAreStackedFromTheTopEdgeAndTheOthersHidden) {
  ScrolledMenu* pPlain = MakeMenu(false, 0, XVector3{0.0f, 0.0f, 0.0f});
  ASSERT_NE(pPlain, nullptr);
  AddRow(pPlain, "a", kNav, 10.0f);
  AddRow(pPlain, "b", kText, 20.0f);
  AddRow(pPlain, "c", kNav, 30.0f);
  EXPECT_EQ(0, pPlain->GraphicUpdate(16));
  const float plainY[] = {25.0f, 10.0f, -15.0f};
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(0.0f, pPlain->GetItem(i)->RelativePosition().x);
    EXPECT_EQ(plainY[i], pPlain->GetItem(i)->RelativePosition().y) << i;
  }
  EXPECT_EQ(60.0f, pPlain->GetHeight(false));

  ScrolledMenu* pMenu = MakeMenu(true, 100);
  AddRows(pMenu, 8, kNav);
  pMenu->SetCursor(6);
  EXPECT_EQ(2u, pMenu->GetFirstVisible());
  pMenu->GraphicUpdate(16);
  float edge = 50.0f;
  for (uint32_t i = 0; i < 8; ++i) {
    const bool bShown = i >= 2 && i < 7;
    EXPECT_EQ(bShown, pMenu->GetItem(i)->IsVisible()) << i;
    if (!bShown) continue;
    EXPECT_EQ(edge - 10.0f, pMenu->GetItem(i)->RelativePosition().y) << i;
    edge -= 20.0f;
  }
}

TEST_F(ScrolledMenuTest, TheScrollBarShowsOnlyForAListLongerThanItsWindow) {
  struct Case {
    uint32_t rows;
    float maxHeight;
    bool bShown, bEnabled;
  };
  // A menu too low for any row still counts as scrolling: fewer rows show
  // than it holds.
  const Case cases[] = {{3, 100, false, false},
                        {5, 100, false, false},
                        {10, 100, true, true},
                        {1, 100, false, false},
                        {4, 10, false, true}};
  for (const Case& c : cases) {
    ScrolledMenu* pMenu = MakeMenu(true, c.maxHeight);
    ASSERT_NE(pMenu, nullptr);
    AddRows(pMenu, c.rows, kNav);
    pMenu->SetCursor(c.rows - 1);
    pMenu->GraphicUpdate(16);
    MenuBox* pBar = pMenu->GetScrollbar();
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(c.bShown, pBar->IsVisible()) << c.rows;
    EXPECT_EQ(c.bShown, pBar->IsBallShown()) << c.rows;
    EXPECT_EQ(c.bEnabled, pMenu->GetScrollbarEnabled()) << c.rows;
    if (c.bShown) {
      EXPECT_EQ(1.0f, pBar->GetBallPosition()) << "the cursor on the last row";
    }
    pMenu->Close();
  }
}

// The focus carries one mark: in a list of rows the lit row under the
// cursor, so the bar beside it stays plain (it was lit as well, two frames
// for one focus); a scrolling text, whose lines take no cursor, shows the
// focus on its bar.
TEST_F(ScrolledMenuTest, TheBarIsLitOnlyForAScrollingTextThatHasTheFocus) {
  struct Case {
    const char* pWhat;
    RowKind kind;
    int32_t focus;  // a row's index; -1 the menu itself; -2 a window beside it; -3 none
    bool bLit;
  };
  const Case cases[] = {
      {"a row of a list", kNav, 4, false},
      {"a list itself", kNav, -1, false},
      {"beside a list", kNav, -2, false},
      {"a line of a text", kText, 4, true},
      {"a scrolling text itself", kText, -1, true},
      {"beside a text", kText, -2, false},
      {"nothing", kText, -3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pWhat);
    ScrolledMenu* pMenu = MakeMenu(true, 100);
    ASSERT_NE(pMenu, nullptr);
    AddRows(pMenu, 10, c.kind);
    BaseWindow* pOther = AddTo(m_pTop, "Other");
    BaseWindow* pFocus = c.focus >= 0    ? pMenu->GetItem(uint32_t(c.focus))
                         : c.focus == -1 ? static_cast<BaseWindow*>(pMenu)
                         : c.focus == -2 ? pOther
                                         : nullptr;
    m_pManager->GetFocusHelper().FocusOn(pFocus, false);
    pMenu->GraphicUpdate(16);
    ASSERT_TRUE(pMenu->GetScrollbar()->IsVisible());
    EXPECT_EQ(c.bLit, pMenu->GetScrollbar()->IsHighlighted());
    m_pManager->GetFocusHelper().FocusOn(nullptr, false);
    pMenu->Close();
    pOther->Close();
  }
}

TEST_F(ScrolledMenuTest, HeightWidthAndVisibilityFollowTheRowsAndTheMaximumHeight) {
  struct Case {
    bool bScrollbar, bFixed;
    float expected, expectedWithHidden;
  };
  // Rows of 10, 20, 30 and 40, the last hidden; maximum height 50.
  const Case cases[] = {{false, false, 60.0f, 100.0f}, {false, true, 50.0f, 50.0f}, {true, false, 50.0f, 50.0f}};
  for (const Case& c : cases) {
    ScrolledMenu* pMenu = MakeMenu(c.bScrollbar, 50.0f);
    ASSERT_NE(pMenu, nullptr);
    pMenu->SetFixedHeight(c.bFixed);
    for (float h : {10.0f, 20.0f, 30.0f, 40.0f}) AddRow(pMenu, "r" + std::to_string(int(h)), kNav, h);
    pMenu->GetItem(3)->SetVisible(false);
    EXPECT_EQ(c.expected, pMenu->GetHeight(false)) << c.bScrollbar << c.bFixed;
    EXPECT_EQ(c.expectedWithHidden, pMenu->GetHeight(true)) << c.bScrollbar << c.bFixed;
    pMenu->Close();
  }

  // Shown or hidden, the rows from the first on follow while their heights
  // stay within the maximum; the cursor goes back to the first row.
  ScrolledMenu* pMenu = MakeMenu(false, 50.0f);
  for (float h : {10.0f, 20.0f, 30.0f, 5.0f}) AddRow(pMenu, "r" + std::to_string(int(h)), kNav, h);
  pMenu->SetCursor(2);
  pMenu->SetVisible(false);
  EXPECT_EQ(0u, pMenu->GetCursor());
  // The menu's own flag alone shown again, to read the rows' own flags.
  pMenu->BaseWindow::SetVisible(true);
  const bool shown[] = {false, false, true, true};
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(shown[i], pMenu->GetItem(i)->IsVisible()) << i;
  pMenu->BaseWindow::SetVisible(false);
  pMenu->SetVisible(true);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_TRUE(pMenu->GetItem(i)->IsVisible()) << i;
  // No change of visibility, no change of rows.
  pMenu->GetItem(0)->SetVisible(false);
  pMenu->SetVisible(true);
  EXPECT_FALSE(pMenu->GetItem(0)->IsVisible());

  // The width is the widest row's, and never shrinks until the menu is
  // cleared; the scroll bar's menu sizes to the rows that fit.
  ScrolledMenu* pWide = MakeMenu(true, 100.0f);
  Row* pRow = AddRow(pWide, "wide", kNav, 30.0f);
  AddRow(pWide, "next", kNav, 40.0f);
  AddRow(pWide, "last", kNav, 20.0f);
  pRow->SetMinWidth(120.0f);
  EXPECT_EQ(120.0f, pWide->GetSize().x);
  EXPECT_EQ(100.0f, pWide->GetSize().y);
  pRow->SetMinWidth(80.0f);
  EXPECT_EQ(120.0f, pWide->GetWidth()) << "the stored width holds";
  pWide->SetSize(XVector2f{200.0f, 65.0f});
  EXPECT_EQ(50.0f, pWide->BaseWindow::GetSize().y) << "30 fits, 40 does not, 20 does";
  pWide->ClearItems();
  EXPECT_EQ(0.0f, pWide->GetWidth());
}

TEST_F(ScrolledMenuTest, DraggingTheBallMovesTheCursorOrTheWindowToThePointer) {
  ZymPtr<RawInputTranslator> pTranslator(ZymCreate<RawInputTranslator>());
  ASSERT_EQ(pTranslator.Get(), RawInputTranslator::GetInstance());
  // The pointer rests at (0, 0); the menu's height is 100 and its bar's
  // centre lies 24 left of its left edge, so a menu at (24, y) puts the
  // pointer 50 + y below the top of the track.
  struct Case {
    RowKind kind;
    float y;
    uint32_t cursor, first;
    float ball;
  };
  const Case cases[] = {
      {kNav, 0.0f, 5, 1, 0.5f},     // the middle of 11 rows: row 5
      {kNav, -50.0f, 0, 0, 0.0f},   // the top
      {kNav, 50.0f, 10, 6, 1.0f},   // the bottom
      {kNav, 400.0f, 10, 6, 1.0f},  // far below the track counts as its bottom
      {kNav, -34.0f, 2, 0, 0.16f},  // 16 down: 1.6 rows, rounded to 2
      {kText, 0.0f, 3, 3, 0.5f},    // a text list: 6 steps of the window
  };
  for (const Case& c : cases) {
    ScrolledMenu* pMenu = MakeMenu(true, 100, XVector3{24.0f, c.y, 0.0f});
    ASSERT_NE(pMenu, nullptr);
    AddRows(pMenu, 11, c.kind);
    pMenu->GraphicUpdate(16);
    ASSERT_TRUE(pMenu->GetScrollbar()->IsBallShown());
    const XVector3 pointer = pTranslator->GetMouseLocation();
    ASSERT_TRUE(pMenu->IsUnder(pointer) || c.y > 50.0f);
    pMenu->OnMouseDragged();
    EXPECT_TRUE(pMenu->IsDragging());
    EXPECT_EQ(c.cursor, pMenu->GetCursor()) << c.y;
    EXPECT_EQ(c.first, pMenu->GetFirstVisible()) << c.y;
    EXPECT_FLOAT_EQ(c.ball, pMenu->GetScrollbar()->GetBallPosition()) << c.y;
    // While dragging the area grows so that the drag goes on off the bar.
    EXPECT_TRUE(pMenu->IsUnder(XVector3{200.0f, c.y - 400.0f, 0.0f}));
    pMenu->LogicUpdate(32);
    EXPECT_FALSE(pMenu->IsDragging()) << "the left button is not held";
    EXPECT_FALSE(pMenu->IsUnder(XVector3{200.0f, c.y - 400.0f, 0.0f}));
    pMenu->Close();
  }
}

TEST_F(ScrolledMenuTest, AShortListHidesItsBarAndTheBallCannotBeDragged) {
  ZymPtr<RawInputTranslator> pTranslator(ZymCreate<RawInputTranslator>());
  ScrolledMenu* pMenu = MakeMenu(true, 100, XVector3{24.0f, 0.0f, 0.0f});
  ASSERT_NE(pMenu, nullptr);
  AddRows(pMenu, 3, kNav);
  pMenu->GraphicUpdate(16);
  EXPECT_FALSE(pMenu->GetScrollbar()->IsVisible());
  pMenu->OnLMB();
  EXPECT_FALSE(pMenu->IsDragging());
  EXPECT_EQ(0u, pMenu->GetCursor());
}

TEST_F(ScrolledMenuTest, AnEmptyMenuDrawsNothingAndIgnoresItsCursor) {
  ScrolledMenu* pMenu = MakeMenu(true, 100);
  ASSERT_NE(pMenu, nullptr);
  EXPECT_EQ(0, pMenu->GraphicUpdate(16));
  EXPECT_EQ(nullptr, pMenu->ChildWindow());
  pMenu->SetCursor(3);
  EXPECT_EQ(0u, pMenu->GetCursor());
  pMenu->RemoveHead();
  pMenu->OnDown();
  pMenu->OnUp();
  EXPECT_EQ(0u, pMenu->GetCursor());
  EXPECT_TRUE(Ran().empty());
  pMenu->OnCursorOver();
  EXPECT_EQ(nullptr, Focused());
}

TEST_F(ScrolledMenuTest, GainingTheCursorPicksTheFirstRowThatCanTakeItFromTheCursorOn) {
  ScrolledMenu* pMenu = MakeMenu(false, 100);
  ASSERT_NE(pMenu, nullptr);
  Row* pText = AddRow(pMenu, "text", kText);
  pText->SetSelectable(false);
  AddRow(pMenu, "first", kNav);
  AddRow(pMenu, "off", kOff);
  AddRow(pMenu, "last", kNav);
  pMenu->OnCursorOver();
  EXPECT_EQ("first", At(pMenu, pMenu->GetCursor()));
  EXPECT_EQ(pMenu->GetItem(1), Focused());
  pMenu->SetHighlight(pMenu->GetItem(3));
  EXPECT_EQ(3u, pMenu->GetCursor());
  ZymPtr<Row> pStranger(ZymCreate<Row>());
  pMenu->SetHighlight(pStranger.Get());
  EXPECT_EQ(3u, pMenu->GetCursor()) << "a row of no menu changes nothing";
  // The focus handed to the menu goes to the first enabled row from the
  // cursor on, wrapping.
  EXPECT_EQ(pMenu->GetItem(3), pMenu->ChildWindow());
  pMenu->GetItem(3)->Disable();
  EXPECT_EQ(pMenu->GetItem(0), pMenu->ChildWindow());
  EXPECT_TRUE(Ran().empty()) << "the menu's own cursor-over callback is not queued";
}

}  // namespace
