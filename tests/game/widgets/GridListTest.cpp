// The grid list: cursor moves that pass on at the edges, the scroll that
// follows the cursor and squashes the edge rows, the wheel's hold-off, the
// cell sizes, a disabled grid, the counts a grid is given, and the scroll
// bar's band and drag.
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "GridTestSupport.h"

namespace {

// Fixture whose edge callbacks write a word to m_Recorder. The grid queues these callbacks instead
// of calling them at once, so a test has to call Drain before it reads m_Runs.
class GridListTest : public gridtest::GridFixture {
 protected:
  // The grid's own direction callbacks note "up", "down", "left", "right".
  void BindEdges(GridList* pGrid) {
    pGrid->SetCallbackOnUp(FE::Bind(&GridListTest::NoteUp, this));
    pGrid->SetCallbackOnDown(FE::Bind(&GridListTest::NoteDown, this));
    pGrid->SetCallbackOnLeft(FE::Bind(&GridListTest::NoteLeft, this));
    pGrid->SetCallbackOnRight(FE::Bind(&GridListTest::NoteRight, this));
  }
  void NoteUp() { m_Recorder.Ran("up"); }
  void NoteDown() { m_Recorder.Ran("down"); }
  void NoteLeft() { m_Recorder.Ran("left"); }
  void NoteRight() { m_Recorder.Ran("right"); }
};

TEST_F(GridListTest, CursorMovesStayInsideTheGridAndPassTheKeyOnAtItsEdges) {
  enum Key { kUp, kDown, kLeft, kRight };
  // With 7 cells in 3 columns the rows are 0-2, 3-5 and 6. Down from 5 has no cell straight below,
  // so it lands on the last cell, 6; Down from 6 has no further row and is passed on. Right from 2
  // is passed on too and does not run over to 3. With 2 cells there is one row, so Down from 0
  // leaves the grid at once.
  struct Case {
    uint32_t m_uCells;
    uint32_t m_uFrom;
    Key m_eKey;
    uint32_t m_uTo;
    const char* m_pPassed;  // the grid's own callback queued, or ""
  } cases[] = {
      {7, 3, kDown, 6, ""},     {7, 5, kDown, 6, ""},       {7, 6, kDown, 6, "down"}, {7, 6, kRight, 6, "right"},
      {7, 3, kLeft, 3, "left"}, {7, 1, kUp, 1, "up"},       {7, 4, kUp, 1, ""},       {7, 4, kLeft, 3, ""},
      {7, 4, kRight, 5, ""},    {7, 2, kRight, 2, "right"}, {7, 0, kDown, 3, ""},     {2, 0, kDown, 0, "down"},
      {2, 0, kRight, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("cells " + std::to_string(c.m_uCells) + " from " + std::to_string(c.m_uFrom) + " key " +
                 std::to_string(c.m_eKey));
    GridList* pGrid = MakeGrid(300.0f, 300.0f, 3.0f, 3.0f);
    ASSERT_NE(nullptr, pGrid);
    Fill(pGrid, c.m_uCells);
    BindEdges(pGrid);
    pGrid->SetCurrentItem(c.m_uFrom);
    // Drops what building the grid and placing the cursor may have queued, so that the later Drain
    // runs just what the key press added. The recorder is shared by the cases and is emptied for
    // the same reason.
    Queue().Clear();
    m_Recorder.m_Runs.clear();
    switch (c.m_eKey) {
      case kUp:
        pGrid->OnUp();
        break;
      case kDown:
        pGrid->OnDown();
        break;
      case kLeft:
        pGrid->OnLeft();
        break;
      case kRight:
        pGrid->OnRight();
        break;
    }
    EXPECT_EQ(c.m_uTo, pGrid->GetCurrentIndex());
    Drain();
    std::vector<std::string> expected;
    // An empty string leaves the expected list empty, so a move inside the grid also fails the
    // test if it runs an edge callback.
    if (*c.m_pPassed) expected.push_back(c.m_pPassed);
    EXPECT_EQ(expected, m_Recorder.m_Runs);
    // Walks the whole grid, so a cell that kept its focus after the cursor left it is caught as
    // well as a target that did not get it.
    for (uint32_t i = 0; i < pGrid->GetItemCount(); ++i)
      EXPECT_EQ(i == c.m_uTo, pGrid->GetItem(i)->IsFocused()) << "cell " << i;
    pGrid->Close();
  }
}

TEST_F(GridListTest, TheViewFollowsTheCursorRowByRowAndTheBallMarksTheRow) {
  GridList* pGrid = MakeGrid(300.0f, 200.0f, 2.0f, 3.0f);
  ASSERT_NE(nullptr, pGrid);
  Fill(pGrid, 12);
  Update(pGrid);
  // Cell 4 is in row 1, which is already on show with rows 0 and 1, so the target top row stays 0.
  pGrid->SetCurrentItem(4);
  EXPECT_EQ(0.0f, pGrid->GetTargetTopRow());
  // Down goes from 4 to 7, in row 2. The view moves just far enough to show it: rows 1 and 2, so
  // top row 1.
  pGrid->OnDown();
  EXPECT_EQ(7u, pGrid->GetCurrentIndex());
  EXPECT_EQ(1.0f, pGrid->GetTargetTopRow());
  ASSERT_NE(nullptr, pGrid->GetScrollBar());
  EXPECT_TRUE(pGrid->GetScrollBar()->IsVisible());
  EXPECT_TRUE(pGrid->GetScrollBar()->IsBallShown());
  // The ball stands at the cursor's row over the last row's index: 12 cells in 3 columns make rows
  // 0 to 3, and the cursor is in row 2.
  EXPECT_FLOAT_EQ(2.0f / 3.0f, pGrid->GetScrollBar()->GetBallPosition());
  // The target is clamped to the rows that can be on top: 4 rows less 2 on show gives 2 as the
  // highest, and 0 is the lowest.
  pGrid->SetTopRow(5.0f);
  EXPECT_EQ(2.0f, pGrid->GetTargetTopRow());
  pGrid->SetTopRow(-1.0f);
  EXPECT_EQ(0.0f, pGrid->GetTargetTopRow());
  // The cursor has stayed on cell 7 while the view was moved away, so centring on its row 2 brings
  // the top row back to 1.
  pGrid->MakeSureCurrentItemInViewInMiddle();
  EXPECT_EQ(1.0f, pGrid->GetTargetTopRow());
}

TEST_F(GridListTest, WhileTheViewScrollsTheTopRowShrinksAndFadesAndTheNextRowGrowsIn) {
  GridList* pGrid = MakeGrid(300.0f, 200.0f, 2.0f, 3.0f);
  ASSERT_NE(nullptr, pGrid);
  Fill(pGrid, 12);
  Update(pGrid);
  EXPECT_TRUE(pGrid->GetItem(0)->IsVisible());
  EXPECT_FALSE(pGrid->GetItem(6)->IsVisible());
  pGrid->SetCurrentItem(7);  // row 2: the target top row becomes 1
  // State before the scroll: top row 0, row 0 at full height, row 2 at none. The comparisons in
  // the loop are strict, so the very first update must already move the view.
  float lastTop = 0.0f;
  float lastFirst = 1.0f;
  float lastThird = 0.0f;
  for (int step = 0; step < 12; ++step) {
    Update(pGrid);
    // The current top row eases towards the target of 1 and is still short of it after 12 updates.
    // Its fraction drives both edge rows: at 0.3, row 0 is drawn at 0.7 of its height and row 2 at
    // 0.3.
    const float t = pGrid->GetCurrentTopRow();
    SCOPED_TRACE("top row " + std::to_string(t));
    ASSERT_GT(t, lastTop);
    ASSERT_LT(t, 1.0f);
    const float first = pGrid->GetItem(0)->GetWindowPart().GetScale().y;
    const float third = pGrid->GetItem(6)->GetWindowPart().GetScale().y;
    EXPECT_NEAR(1.0f - t, first, 1e-5f);
    EXPECT_NEAR(t, third, 1e-5f);
    EXPECT_LT(first, lastFirst);
    EXPECT_GT(third, lastThird);
    // The incoming row stays hidden until its scale passes 0.05, so a sliver of a row is not
    // shown.
    EXPECT_EQ(third > 0.05f, pGrid->GetItem(6)->IsVisible());
    // Cell 3 is in row 1, which is on show before, during and after the scroll, so it keeps its
    // full height.
    EXPECT_EQ(1.0f, pGrid->GetItem(3)->GetWindowPart().GetScale().y);
    lastTop = t;
    lastFirst = first;
    lastThird = third;
  }
  // A row squashed below 0.7 fades with its scale.
  EXPECT_LT(pGrid->GetItem(0)->GetAlphaMultiplier(), 1.0f);
  // Skips the rest of the easing. The update after it applies the final state to the cells: row 0
  // is gone and row 2 is fully in.
  pGrid->MakeCurrentTopEqualTargetTop();
  Update(pGrid);
  EXPECT_EQ(1.0f, pGrid->GetCurrentTopRow());
  EXPECT_FALSE(pGrid->GetItem(0)->IsVisible());
  EXPECT_TRUE(pGrid->GetItem(6)->IsVisible());
}

TEST_F(GridListTest, AWheelStepThatCannotScrollHoldsTheGridOffForEightUpdates) {
  GridList* pGrid = MakeGrid(300.0f, 200.0f, 2.0f, 3.0f);
  ASSERT_NE(nullptr, pGrid);
  // Three cells fill a single row while two can be shown, so the wheel has nowhere to scroll.
  Fill(pGrid, 3);
  Update(pGrid);
  ASSERT_TRUE(pGrid->IsSelectable());
  pGrid->OnMouseWheelDown();
  EXPECT_FALSE(pGrid->IsSelectable());
  // The hold-off is counted in updates, not in time: the grid is still unselectable after the
  // eighth and comes back with the ninth.
  for (int k = 1; k <= 8; ++k) {
    Update(pGrid);
    EXPECT_FALSE(pGrid->IsSelectable()) << "update " << k;
  }
  Update(pGrid);
  EXPECT_TRUE(pGrid->IsSelectable());
}

TEST_F(GridListTest, CellsShareTheWidthLessThePadsWithOrWithoutTheBackground) {
  GridList* pGrid = MakeGrid(300.0f, 200.0f, 2.0f, 3.0f, 7.0f, 6.0f);
  ASSERT_NE(nullptr, pGrid);
  // With the background, two pads more than there are columns come off the width: (300 - 5 * 7) /
  // 3 = 88.333. The height works the same way with 4 pads of 6 for 2 rows.
  EXPECT_NEAR(88.333f, pGrid->GetCellWidth(), 1e-3f);
  EXPECT_NEAR((200.0f - 4.0f * 6.0f) / 2.0f, pGrid->GetCellHeight(), 1e-3f);
  pGrid->ShowBackground(false);
  // Without the background, pads are left just between the cells: (300 - 2 * 7) / 3 = 95.333
  // across, and one pad of 6 for the two rows.
  EXPECT_NEAR(95.333f, pGrid->GetCellWidth(), 1e-3f);
  EXPECT_NEAR((200.0f - 6.0f) / 2.0f, pGrid->GetCellHeight(), 1e-3f);
  Fill(pGrid, 1);
  EXPECT_NEAR(95.333f, pGrid->GetItem(0)->GetSize().x, 1e-3f);
}

TEST_F(GridListTest, ADisabledGridIgnoresTheKeysAndLightsNoCell) {
  GridList* pGrid = MakeGrid(300.0f, 200.0f, 2.0f, 3.0f);
  ASSERT_NE(nullptr, pGrid);
  // Disabled before it is filled, so the cells are added to a grid that is already off.
  pGrid->EnableGrid(false);
  Fill(pGrid, 6);
  BindEdges(pGrid);
  Update(pGrid);
  // Setting the current cell from code still works on a disabled grid; the index becomes 1, but
  // the cell gets no focus.
  pGrid->SetCurrentItem(1);
  for (BaseGridItem* p = pGrid->GetItem(0); p; p = nullptr) EXPECT_FALSE(p->IsFocused());
  EXPECT_FALSE(pGrid->GetItem(1)->IsFocused());
  pGrid->OnRight();
  pGrid->OnDown();
  pGrid->OnLeft();
  pGrid->OnUp();
  EXPECT_EQ(1u, pGrid->GetCurrentIndex());
  Drain();
  EXPECT_TRUE(m_Recorder.m_Runs.empty());
  // GetGridItemsColour fills these four. One channel each of the text and border colours is
  // compared with the disabled palette.
  XColor4ub text, back, border, icon;
  pGrid->GetItem(1)->GetGridItemsColour(text, back, border, icon, false);
  EXPECT_EQ(BaseGridItem::c_vDisabledColour.r, text.r);
  EXPECT_EQ(BaseGridItem::c_vBorderDisabledColour.g, border.g);
  // The cursor was kept while the grid was off, so Right goes on from cell 1 to cell 2 and the
  // focus follows again.
  pGrid->EnableGrid(true);
  pGrid->OnRight();
  EXPECT_EQ(2u, pGrid->GetCurrentIndex());
  EXPECT_TRUE(pGrid->GetItem(2)->IsFocused());
}

TEST_F(GridListTest, TheFirstCellAddedBecomesCurrentAndTakesTheFocusUnlessForwardingIsOff) {
  for (bool bForward : {true, false}) {
    SCOPED_TRACE(bForward ? "forwarding" : "not forwarding");
    GridList* pGrid = MakeGrid(300.0f, 200.0f, 2.0f, 3.0f);
    ASSERT_NE(nullptr, pGrid);
    // Set before Fill, because the first cell added is the one that may take the focus.
    pGrid->SetForwardCursorOver(bForward);
    Fill(pGrid, 2);
    EXPECT_EQ(0u, pGrid->GetCurrentIndex());
    // One comparison serves both rounds: with forwarding the focus must be on cell 0, without it
    // the focus must be elsewhere, though cell 0 is current either way.
    EXPECT_EQ(bForward, Focused() == pGrid->GetItem(0));
    pGrid->Close();
  }
}

TEST_F(GridListTest, FewerThanOneColumnOrRowBecomesOne) {
  // Zero visible rows and half a column are both raised to 1, which leaves a single column: Down
  // goes from 0 to 1, and Right has no neighbour to go to.
  GridList* pGrid = MakeGrid(300.0f, 200.0f, 0.0f, 0.5f);
  ASSERT_NE(nullptr, pGrid);
  EXPECT_EQ(1.0f, pGrid->GetColumns());
  EXPECT_EQ(1.0f, pGrid->GetVisibleRows());
  Fill(pGrid, 3);
  pGrid->OnDown();
  EXPECT_EQ(1u, pGrid->GetCurrentIndex());
  pGrid->OnRight();
  EXPECT_EQ(1u, pGrid->GetCurrentIndex());
}

TEST_F(GridListTest, IdentifiersFindCellsAndClearingLeavesNoCurrentOrMarkedCell) {
  GridList* pGrid = MakeGrid(300.0f, 200.0f, 2.0f, 3.0f);
  ASSERT_NE(nullptr, pGrid);
  Fill(pGrid, 4);
  // Fill gives the cells identifiers equal to their indices, so 2 finds cell 2 and 40 finds none.
  EXPECT_EQ(pGrid->GetItem(2), pGrid->GetItemByID(2));
  EXPECT_EQ(nullptr, pGrid->GetItemByID(40));
  pGrid->SetCurrentItemByID(3);
  EXPECT_EQ(3u, pGrid->GetCurrentIndex());
  // An unknown identifier leaves the current cell alone, unlike an index out of range, which
  // further down leaves the grid with no current cell.
  pGrid->SetCurrentItemByID(40);
  EXPECT_EQ(3u, pGrid->GetCurrentIndex());
  pGrid->SetItemAsMarked(1);
  // One cell at most is marked: marking 2 takes the mark off 1. An index out of range, such as 9
  // here, changes nothing.
  pGrid->SetItemAsMarked(2);
  EXPECT_FALSE(pGrid->GetItem(1)->IsMarked());
  EXPECT_TRUE(pGrid->GetItem(2)->IsMarked());
  pGrid->SetItemAsMarked(9);
  EXPECT_EQ(2u, pGrid->GetMarkedIndex());
  pGrid->SetCurrentItem(9);
  EXPECT_EQ(nullptr, pGrid->GetCurrentItem());
  pGrid->ClearItems();
  EXPECT_EQ(0u, pGrid->GetItemCount());
  EXPECT_EQ(nullptr, pGrid->GetCurrentItem());
  EXPECT_EQ(GridList::kNotMarked, pGrid->GetMarkedIndex());
  // A key on an empty grid must not bring the cursor back to an index; it stays at kNoItem.
  pGrid->OnDown();
  EXPECT_EQ(GridList::kNoItem, pGrid->GetCurrentIndex());
}

// The grid window is hit only over a band 48 wide around its scroll bar,
// the height of the grid; dragging there walks the cursor row by row, in its
// column, to the row under the pointer and puts the ball under it.
TEST_F(GridListTest, DraggingTheScrollBarWalksTheCursorToThePointersRow) {
  StartPointer();
  const RawInputTranslator* pInput = RawInputTranslator::GetInstance();
  ASSERT_NE(nullptr, pInput);
  // The pointer stays where it is during the test. The grid is moved under it instead, which gives
  // the same distance between the two.
  const float pointerY = pInput->GetMouseLocation().y;
  // 12 cells in 3 columns, 2 rows on show: 4 rows; a track 120 high makes
  // rows 40 apart on it.
  GridList* pGrid = MakeGrid(300.0f, 120.0f, 2.0f, 3.0f);
  ASSERT_NE(nullptr, pGrid);
  Fill(pGrid, 12);
  Update(pGrid);
  pGrid->SetSliderPosition(XVector3{-25.0f, -3.0f, 0.0f}, -1.0f);
  ASSERT_NE(nullptr, pGrid->GetScrollBar());
  ASSERT_TRUE(pGrid->GetScrollBar()->IsBallShown());
  const std::array<XVector3, 4> band = pGrid->GetCorners();
  // The corners run top left, top right, bottom right, bottom left, and y grows upwards, so the
  // top has the larger y.
  EXPECT_FLOAT_EQ(48.0f, band[1].x - band[0].x);
  EXPECT_FLOAT_EQ(120.0f, band[0].y - band[3].y);
  EXPECT_EQ(band[0].y, band[1].y);
  EXPECT_EQ(band[1].x, band[2].x);
  // The band stands half the width left of the centre plus the offset.
  EXPECT_FLOAT_EQ(-150.0f - 25.0f, (band[0].x + band[1].x) / 2.0f - pGrid->GetWindowPart().GetAbsolutePosition().x);
  const XVector3 start = pGrid->RelativePosition();

  // The offset is divided by the 40 between rows and rounded to the nearest: 19 gives row 0, 21
  // gives row 1, 85 gives row 2. Beyond the ends of the track the row is clamped, so 200 gives 3
  // and -30 gives 0.
  struct Case {
    float offset;  // pointer below the track's top
    uint32_t row;
  } cases[] = {{0.0f, 0}, {19.0f, 0}, {21.0f, 1}, {85.0f, 2}, {120.0f, 3}, {200.0f, 3}, {-30.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    // Starts in column 1, so that a drag which lost the column would show: row 2 must give cell 2
    // * 3 + 1 = 7.
    pGrid->SetCurrentItem(1);
    // Move the grid so that the pointer lies c.offset below the track's top.
    pGrid->SetRelativePosition(start);
    const float top = pGrid->GetCorners()[0].y;
    // Shifts the grid so that its top comes to pointerY + c.offset. If the top were at 100 and the
    // pointer at 50, an offset of 21 would need a shift of -29, to 71.
    pGrid->SetRelativePosition(XVector3{start.x, start.y + (pointerY + c.offset - top), start.z});
    const float h = 120.0f;
    const float offset = pGrid->GetCorners()[0].y - pointerY;
    ASSERT_NEAR(c.offset, offset, 1e-3f);
    pGrid->OnMouseDragged();
    EXPECT_TRUE(pGrid->IsDragging());
    EXPECT_EQ(c.row * 3 + 1, pGrid->GetCurrentIndex()) << "the column stays";
    // During the drag the ball follows the pointer, not the row: an offset of 21 puts it at 0.175,
    // while row 1 lies at 1/3. It is not clamped either, so 200 gives more than 1.
    EXPECT_FLOAT_EQ(offset / h, pGrid->GetScrollBar()->GetBallPosition());
    // The button is up: the drag ends at the next update and the ball goes
    // back to the current row.
    Update(pGrid);
    EXPECT_FALSE(pGrid->IsDragging());
    EXPECT_FLOAT_EQ(float(c.row) / 3.0f, pGrid->GetScrollBar()->GetBallPosition());
  }
  // A click on the bar jumps the same way.
  pGrid->SetRelativePosition(start);
  const float top = pGrid->GetCorners()[0].y;
  pGrid->SetRelativePosition(XVector3{start.x, start.y + (pointerY + 70.0f - top), start.z});
  pGrid->GetCorners();
  pGrid->SetCurrentItem(0);
  // 70 below the top is 1.75 rows and rounds to row 2. From cell 0, in column 0, that is cell 6.
  pGrid->OnLMB();
  EXPECT_EQ(6u, pGrid->GetCurrentIndex());
}

TEST_F(GridListTest, WithoutAScrollingBallTheGridTakesNoDragAndNoBand) {
  StartPointer();
  GridList* pGrid = MakeGrid(300.0f, 120.0f, 2.0f, 3.0f);
  ASSERT_NE(nullptr, pGrid);
  Fill(pGrid, 6);
  Update(pGrid);
  ASSERT_NE(nullptr, pGrid->GetScrollBar());
  // Every row shows: neither the ball nor the bar's track.
  EXPECT_FALSE(pGrid->GetScrollBar()->IsBallShown());
  EXPECT_FALSE(pGrid->GetScrollBar()->IsVisible());
  // Cell 4 is in the second row, so a drag wrongly taken as a jump to another row would change the
  // index.
  pGrid->SetCurrentItem(4);
  pGrid->OnMouseDragged();
  EXPECT_FALSE(pGrid->IsDragging());
  EXPECT_EQ(4u, pGrid->GetCurrentIndex());
  // An empty grid has no current cell: nothing to drag either.
  GridList* pEmpty = MakeGrid(300.0f, 120.0f, 2.0f, 3.0f);
  ASSERT_NE(nullptr, pEmpty);
  Update(pEmpty);
  pEmpty->OnMouseDragged();
  EXPECT_FALSE(pEmpty->IsDragging());
}

}  // namespace
