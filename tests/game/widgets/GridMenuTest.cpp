// The grid menu and grid box: wrap-around moves, skipping items that cannot
// be selected, the layout's steps, the child that takes the focus, the
// pointer, the backgrounds and the box that fits around its menu.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "GridTestSupport.h"
#include "frontend/FrontendMan.h"
#include "widgets/GridBox.h"
#include "widgets/GridMenu.h"
#include "widgets/TextMenuItem.h"

namespace {

using itemtest::SoundsIn;

// How many times the text holds the part.
size_t Count(const std::string& text, const std::string& part) {
  // Searching for an empty string matches at every position, so "ab" would count 3; it counts as
  // none instead.
  if (part.empty()) return 0;
  size_t n = 0;
  // The search goes on one character after each match, so overlapping matches count too: "aa" is
  // found twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Fixture for menus whose four direction callbacks write to m_Recorder. They are queued like those
// of the grid list, so Drain must run before m_Runs is read.
class GridMenuTest : public gridtest::GridFixture {
 protected:
  enum Key { kUp, kDown, kLeft, kRight };

  // Item i is named "Item" and its index, and the name is also its text. With 0 items the menu
  // comes back empty, for tests that add their own rows. A failed Create fails the test and
  // returns null, so callers assert on the result.
  GridMenu* MakeMenu(uint32_t items, unsigned char columns) {
    ZymPtr<GridMenu> p = GridMenu::Create("Grid", "pointer", XVector3{0.0f, 0.0f, 0.0f}, kTextJustification_Centre, 1,
                                          columns, 24, m_pMenu);
    EXPECT_TRUE(p);
    if (!p) return nullptr;
    p->SetCallbackOnUp(FE::Bind(&GridMenuTest::NoteUp, this));
    p->SetCallbackOnDown(FE::Bind(&GridMenuTest::NoteDown, this));
    p->SetCallbackOnLeft(FE::Bind(&GridMenuTest::NoteLeft, this));
    p->SetCallbackOnRight(FE::Bind(&GridMenuTest::NoteRight, this));
    for (uint32_t i = 0; i < items; ++i) {
      const std::string name = "Item" + std::to_string(i);
      EXPECT_NE(nullptr, p->AddTextItem(name.c_str(), name.c_str(), 10.0f,
                                        FE::Bind(&wintest::Recorder::OnId, &m_Recorder), 100.0f));
    }
    // One logic and one graphic update run before the menu is handed out, so a test starts from a
    // menu that has been updated with its items in place.
    p->LogicUpdate(16);
    p->GraphicUpdate(16);
    return p.Get();
  }
  static void Press(GridMenu* p, Key key) {
    switch (key) {
      case kUp:
        p->OnUp();
        break;
      case kDown:
        p->OnDown();
        break;
      case kLeft:
        p->OnLeft();
        break;
      case kRight:
        p->OnRight();
        break;
    }
  }
  void NoteUp() { m_Recorder.Ran("up"); }
  void NoteDown() { m_Recorder.Ran("down"); }
  void NoteLeft() { m_Recorder.Ran("left"); }
  void NoteRight() { m_Recorder.Ran("right"); }
  // Plays sound 1 directly and keeps what is logged for it, so tests can count move sounds without
  // spelling out the log's wording.
  static std::string MoveSound() {
    return SoundsIn(vistest::Logged([] { FrontendMan::PlaySound(1); }));
  }
};

TEST_F(GridMenuTest, TheCursorWrapsInEveryDirection) {
  // Seven items in 3 columns stand in rows 0-2, 3-5 and 6. A move wraps within its own column or
  // row and skips the gap in the short last row: Up from 1 goes to 4, the last item in column 1,
  // and Up from 0 goes to 6. Item 6 is alone in its row, so Left and Right bring it back to
  // itself.
  struct Case {
    uint32_t m_uFrom;
    Key m_eKey;
    uint32_t m_uTo;
    const char* m_pCallback;
  } cases[] = {
      {1, kUp, 4, "up"},       {0, kUp, 6, "up"},       {4, kDown, 1, "down"}, {6, kDown, 0, "down"},
      {2, kRight, 0, "right"}, {6, kRight, 6, "right"}, {3, kLeft, 5, "left"}, {6, kLeft, 6, "left"},
      {4, kRight, 5, "right"}, {0, kLeft, 2, "left"},   {3, kDown, 6, "down"}, {5, kDown, 2, "down"},
  };
  const std::string sound = MoveSound();
  // Count returns 0 for an empty part, so with an empty sound text the counts below would say
  // nothing.
  ASSERT_FALSE(sound.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE("from " + std::to_string(c.m_uFrom) + " key " + std::to_string(c.m_eKey));
    GridMenu* p = MakeMenu(7, 3);
    ASSERT_NE(nullptr, p);
    p->SetCursor(c.m_uFrom);
    // Clears what the set-up and SetCursor may have queued, so that the Drain after the press runs
    // just that press's callbacks.
    Queue().Clear();
    m_Recorder.m_Runs.clear();
    const std::string log = SoundsIn(vistest::Logged([&] { Press(p, c.m_eKey); }));
    EXPECT_EQ(c.m_uTo, p->GetCursor());
    // The sound belongs to a change of item: Right on item 6 ends where it began and plays none.
    EXPECT_EQ(c.m_uFrom == c.m_uTo ? 0u : 1u, Count(log, sound));
    Drain();
    // The callback runs for a wrapped move and even when the cursor stays on its item, where the
    // grid list calls back just for a key it passes on.
    EXPECT_EQ(std::vector<std::string>{c.m_pCallback}, m_Recorder.m_Runs);
    p->Close();
  }
}

TEST_F(GridMenuTest, APressSkipsItemsThatCannotBeSelectedAndStopsBackOnItsStart) {
  GridMenu* p = MakeMenu(7, 3);
  ASSERT_NE(nullptr, p);
  // Column 1 holds items 1 and 4, so with 4 out of the way Down from 1 has no other item to stop
  // on.
  p->GetItem(4)->SetSelectable(false);
  p->SetCursor(1);
  Queue().Clear();
  m_Recorder.m_Runs.clear();
  const std::string log = SoundsIn(vistest::Logged([&] { p->OnDown(); }));
  EXPECT_EQ(1u, p->GetCursor());
  // The press is two steps, 1 to 4 and 4 back to 1. Each plays the move sound and queues the
  // callback, though the cursor ends where it started.
  EXPECT_EQ(2u, Count(log, MoveSound()));
  Drain();
  EXPECT_EQ((std::vector<std::string>{"down", "down"}), m_Recorder.m_Runs);
  // Up from 1 passes 4 and ends on 1 as well; from 3 Right skips to 5.
  p->OnUp();
  EXPECT_EQ(1u, p->GetCursor());
  p->SetCursor(3);
  p->OnRight();
  EXPECT_EQ(5u, p->GetCursor());
}

TEST_F(GridMenuTest, WithNoItemSelectableAPressGoesRoundOnceAndStops) {
  GridMenu* p = MakeMenu(4, 2);
  ASSERT_NE(nullptr, p);
  for (uint32_t i = 0; i < 4; ++i) p->GetItem(i)->SetSelectable(false);
  p->SetCursor(0);
  // No item can end the search, so coming back to the start has to. Right goes 0, 1, 0 and Down
  // goes 0, 2, 0; without that stop the press would go round for ever.
  p->OnRight();
  EXPECT_EQ(0u, p->GetCursor());
  p->OnDown();
  EXPECT_EQ(0u, p->GetCursor());
}

TEST_F(GridMenuTest, AnEmptyMenuDrawsNothingAndHasNoChildForTheFocus) {
  GridMenu* p = MakeMenu(0, 3);
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(nullptr, p->ChildWindow());
  // With no items there is no row or column to wrap in; the moves must return with the cursor
  // still at 0.
  p->OnDown();
  p->OnLeft();
  EXPECT_EQ(0u, p->GetCursor());
  EXPECT_EQ(0.0f, p->GetWidth());
  EXPECT_EQ(0.0f, p->GetTotalSize());
}

TEST_F(GridMenuTest, TheFocusEntersAtTheFirstEnabledItemFromTheCursor) {
  GridMenu* p = MakeMenu(4, 2);
  ASSERT_NE(nullptr, p);
  p->SetCursor(2);
  p->GetItem(2)->Disable();
  p->GetItem(3)->Disable();
  // The search starts at the cursor and wraps past the end: 2 and 3 are disabled, so it comes to
  // 0.
  EXPECT_EQ(p->GetItem(0), p->ChildWindow());
  for (uint32_t i = 0; i < 4; ++i) p->GetItem(i)->Disable();
  // With every item disabled the search finds none and falls back to the item at the cursor, so a
  // menu with items still has a child for the focus.
  EXPECT_EQ(p->GetItem(2), p->ChildWindow());
}

TEST_F(GridMenuTest, EqualSquareItemsAdvanceByTwiceTheirSizeAndThePad) {
  GridMenu* p = MakeMenu(0, 2);
  ASSERT_NE(nullptr, p);
  p->SetPadding(XVector2f{3.0f, 3.0f});
  // One-letter rows 20 wide with size 10 (and its padding): 20 x 20.
  for (const char* name : {"A", "B", "C", "D"})
    ASSERT_NE(nullptr, p->AddTextItem(name, name, 10.0f, FE::Bind(&wintest::Recorder::OnA, &m_Recorder), 20.0f));
  // The distances below are worked out from items of 20 x 20, so the test stops here if the rows
  // come out in another size.
  for (uint32_t i = 0; i < 4; ++i) {
    ASSERT_EQ(20.0f, p->GetItem(i)->GetSize().x);
    ASSERT_EQ(20.0f, p->GetItem(i)->GetSize().y);
  }
  p->LogicUpdate(32);
  p->GraphicUpdate(32);
  const XVector3 a = p->GetItem(0)->RelativePosition();
  const XVector3 b = p->GetItem(1)->RelativePosition();
  const XVector3 c = p->GetItem(2)->RelativePosition();
  const XVector3 d = p->GetItem(3)->RelativePosition();
  // The step between neighbours is 2 * 20 + 3 = 43, both across and down. Down is negative, as y
  // grows upwards.
  EXPECT_NEAR(2.0f * 20.0f + 3.0f, b.x - a.x, 1e-4f);
  EXPECT_NEAR(0.0f, b.y - a.y, 1e-4f);
  EXPECT_NEAR(-(2.0f * 20.0f + 3.0f), c.y - a.y, 1e-4f);
  EXPECT_NEAR(a.x, c.x, 1e-4f);
  EXPECT_NEAR(b.x, d.x, 1e-4f);
  // The menu takes the widest row and the tallest group.
  EXPECT_NEAR(20.0f + 3.0f + 20.0f, p->GetSize().x, 1e-4f);
}

TEST_F(GridMenuTest, ThePointerIsBuiltOnceForAName) {
  GridMenu* p = MakeMenu(2, 2);
  ASSERT_NE(nullptr, p);
  BaseMesh* pFirst = p->GetPointer();
  ASSERT_NE(nullptr, pFirst);
  EXPECT_EQ("pointer", std::string(p->GetPointerResource().c_str()));
  // Setting the name it already has must keep the mesh, so the same pointer comes back. A null
  // name drops the mesh.
  p->SetPointerResource("pointer");
  EXPECT_EQ(pFirst, p->GetPointer());
  p->SetPointerResource(nullptr);
  EXPECT_EQ(nullptr, p->GetPointer());
}

TEST_F(GridMenuTest, NoColumnsBecomeOne) {
  // Zero columns are raised to 1. The three items then stand below one another, and Right wraps in
  // a row of one item, back onto itself.
  GridMenu* p = MakeMenu(3, 0);
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(1, p->GetColumns());
  p->SetCursor(0);
  p->OnDown();
  EXPECT_EQ(1u, p->GetCursor());
  p->OnRight();
  EXPECT_EQ(1u, p->GetCursor());
}

TEST_F(GridMenuTest, AnEmptyGridBoxIsSixteenSquareAndNamesItsMenu) {
  ZymPtr<GridBox> pBox =
      GridBox::Create("Box", nullptr, XVector3{0.0f, 0.0f, 0.0f}, "", XVector2f{200.0f, 100.0f},
                      XColor4ub{255, 255, 255, 255}, kTextJustification_Centre, 2, 3, m_pMenu, nullptr);
  ASSERT_TRUE(pBox);
  ASSERT_NE(nullptr, pBox->GetMenu());
  pBox->LogicUpdate(16);
  // The size comes from the menu inside, which is empty, and not from the 200 x 100 given to
  // Create.
  EXPECT_EQ(16.0f, pBox->GetSize().x);
  EXPECT_EQ(16.0f, pBox->GetSize().y);
  // The box makes its menu's identifier from its own plus ".Menu", and the menu can be found from
  // m_pMenu under that name.
  EXPECT_EQ("Box.Menu", std::string(pBox->GetMenu()->GetIdentifier().c_str()));
  EXPECT_EQ(3, pBox->GetMenu()->GetColumns());
  EXPECT_EQ(pBox->GetMenu(), m_pMenu->FindChild("Box.Menu"));
}

TEST_F(GridMenuTest, TheGridBoxFitsAroundItsMenu) {
  ZymPtr<GridBox> pBox =
      GridBox::Create("Box", nullptr, XVector3{0.0f, 0.0f, 0.0f}, "", XVector2f{10.0f, 10.0f},
                      XColor4ub{255, 255, 255, 255}, kTextJustification_Centre, 1, 2, m_pMenu, nullptr);
  ASSERT_TRUE(pBox);
  GridMenu* pMenu = pBox->GetMenu();
  ASSERT_NE(nullptr, pMenu);
  for (const char* name : {"A", "B", "C"})
    pMenu->AddTextItem(name, name, 10.0f, FE::Bind(&wintest::Recorder::OnA, &m_Recorder), 100.0f);
  // The menu is updated before the box, because the box takes its size from the menu's width and
  // total size.
  pMenu->LogicUpdate(16);
  pBox->LogicUpdate(16);
  const float w = pMenu->GetWidth();
  const float h = pMenu->GetTotalSize();
  EXPECT_GT(w, 0.0f);
  EXPECT_EQ(w + GridBox::kMargin, pBox->GetSize().x);
  EXPECT_EQ(h + GridBox::kMargin, pBox->GetSize().y);
  // The menu sits level with the middle of the box, so the margin is shared evenly above and below
  // it.
  EXPECT_NEAR(0.0f, pMenu->RelativePosition().y, 1e-4f);
}

TEST_F(GridMenuTest, TheBoxBackgroundNamesPickTheDecoration) {
  // A name that is neither "border" nor "grid" is accepted and gives no decoration, with a count
  // of 1. The three items in 2 columns make two rows.
  struct Case {
    const char* m_pName;
    uint32_t m_uType;
    int32_t m_nCount;
  } cases[] = {{"border", WindowDecorator::kType_List, 1},
               {"grid", WindowDecorator::kType_StackedList, 2},
               {"other", WindowDecorator::kType_None, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    ZymPtr<GridBox> pBox =
        GridBox::Create("Box", nullptr, XVector3{0.0f, 0.0f, 0.0f}, "", XVector2f{10.0f, 10.0f},
                        XColor4ub{255, 255, 255, 255}, kTextJustification_Centre, 1, 2, m_pMenu, nullptr);
    ASSERT_TRUE(pBox);
    GridMenu* pMenu = pBox->GetMenu();
    ASSERT_NE(nullptr, pMenu);
    for (const char* name : {"A", "B", "C"})
      pMenu->AddTextItem(name, name, 10.0f, FE::Bind(&wintest::Recorder::OnA, &m_Recorder), 100.0f);
    pMenu->LogicUpdate(16);
    // The box is not updated between this call and the checks, so the menu's decorator has to
    // change within SetBackground itself.
    pBox->SetBackground(c.m_pName);
    EXPECT_EQ(c.m_uType, pMenu->GetDecorator().GetType());
    EXPECT_EQ(c.m_nCount, pMenu->GetDecorator().GetCount());
    pBox->Close();
  }
}

}  // namespace
