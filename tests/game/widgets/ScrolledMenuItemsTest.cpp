// The scrolled menu's item makers: each kind made as a child window of the
// menu on its item layer with its callbacks bound and its navigability as
// the callbacks give it; the option value clamped to the options; the
// spacer row; the text item kept in step with a condition; the wrapped-text
// item's height and width; and the theme's cell rectangles read from the
// game's packed text data.
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "TestDataPaths.h"
#include "core/ParserMan.h"
#include "game/frontend/WindowTestSupport.h"
#include "widgets/EditMenuItem.h"
#include "widgets/MenusService.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TextMenuItem.h"
#include "widgets/WrappedTextMenuItem.h"

namespace {

// Each test gets a fresh menu at the origin, on layer 24 under a top window, and drives it only
// through its Add, Update and Remove calls. An item returned by such a call is compared with what
// the menu itself reports, so a maker that builds an item without laying it out, or lays out one
// it refused, is caught. Tests that reuse an identifier remove the item before making the next
// one. The last test works on the menu class's static rectangle table instead, and leaves it
// zeroed.
class ScrolledMenuItemsTest : public wintest::WindowFixture {
 protected:
  void SetUp() override {
    wintest::WindowFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so it has to be checked
    // here before the top window is made.
    if (HasFatalFailure()) return;
    m_pTop = MakeTop("Top");
    ZymPtr<ScrolledMenu> pMenu =
        ScrolledMenu::Create("Menu", XVector3{0.0f, 0.0f, 0.0f}, true, 400.0f, kTextJustification_Left, 24, m_pTop);
    ASSERT_TRUE(pMenu);
    // The local reference ends with SetUp, so the tests' raw pointer relies on the menu being kept
    // alive under its parent window.
    m_pMenu = pMenu.Get();
    m_pMenu->SetItemLayerOffset(2);
  }
  // Every call binds a new callback to the fixture's one recorder. Returning null instead is how
  // the tests ask for an item without a callback.
  ZymPtr<FrontEndCallback> Callback() { return FE::Bind(&wintest::Recorder::OnId, &m_Recorder); }

  BaseWindow* m_pTop = nullptr;
  ScrolledMenu* m_pMenu = nullptr;
};

TEST_F(ScrolledMenuItemsTest, EachKindIsAChildOfTheMenuOnItsItemLayerAndNavigableOnlyWithACallback) {
  const char* options[] = {"A", "B"};
  uint32_t value = 0;
  TabularTextTemplate layout(100.0f);
  layout.AddColumn(1.0f, kTextJustification_Left, 12.0f);
  const char* columns[] = {"Cell"};
  struct Case {
    const char* pWhat;
    BaseMenuItem* pItem;
    bool bNavigable;
  };
  // The braces evaluate their entries from left to right, so the menu receives the items in table
  // order and an entry's index is also its item index. Moving the padding entry from index 8 would
  // break the size check after the loop.
  const Case cases[] = {
      {"text", m_pMenu->AddTextItem("Text", "Key", 15.0f, Callback()), true},
      {"text without callback", m_pMenu->AddTextItem("Plain", "Key", 15.0f, nullptr), false},
      {"option",
       m_pMenu->AddOptionItem("Option", "Key", options, 2, 200.0f, &value, 15.0f, Callback(), Callback(), 0.5f), true},
      {"edit", m_pMenu->AddEditItem("Edit", "Key", "Value", 200.0f, 15.0f, 0.5f, Callback()), true},
      {"edit without callback", m_pMenu->AddEditItem("EditPlain", "Key", "Value", 200.0f, 15.0f, 0.5f, nullptr), false},
      {"row", m_pMenu->AddTabularTextItem("Row", layout, columns, 1, Callback()), true},
      {"row without callback", m_pMenu->AddTabularTextItem("RowPlain", layout, columns, 1, nullptr), false},
      {"wrapped", m_pMenu->AddWrappedTextItem("Wrapped", "Key", 12.0f, 150.0f, Callback()), true},
      {"padding", m_pMenu->AddMenuItem_Padding("Pad", 30.0f), false},
  };
  ASSERT_EQ(std::size(cases), m_pMenu->CountItems());
  for (uint32_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.pWhat);
    ASSERT_NE(c.pItem, nullptr);
    EXPECT_EQ(c.pItem, m_pMenu->GetItem(i)) << "appended in order";
    EXPECT_EQ(m_pMenu, c.pItem->GetParent());
    // The menu's layer 24 plus the item offset 2 set in SetUp.
    EXPECT_EQ(26, c.pItem->GetLayer());
    EXPECT_EQ(c.bNavigable, c.pItem->IsNavigable());
  }
  EXPECT_EQ(15.0f, cases[8].pItem->GetItemSize()) << "a spacer row takes half its height";
}

TEST_F(ScrolledMenuItemsTest, ATextItemIsPaddedWhileNavigableAndSelectableOnlyWithText) {
  struct Case {
    const char* pKey;
    bool bCallback;
    bool bSelectable;
    float size;
  };
  // The 12 of padding depends on the callback, not on the text: the empty key still gives 15 + 12
  // = 27 although the item cannot be selected, while the second case has text but no callback and
  // stays at 15.
  const Case cases[] = {{"Key", true, true, 15.0f + 12.0f}, {"Key", false, true, 15.0f}, {"", true, false, 27.0f}};
  for (const Case& c : cases) {
    TextMenuItem* pItem = m_pMenu->AddTextItem("Text", c.pKey, 15.0f, c.bCallback ? Callback() : nullptr);
    ASSERT_NE(pItem, nullptr);
    EXPECT_EQ(c.bSelectable, pItem->IsSelectable()) << c.pKey << c.bCallback;
    EXPECT_FLOAT_EQ(c.size, pItem->GetItemSize()) << c.pKey << c.bCallback;
    // The key's text is what a left click needs; without text only Cross.
    EXPECT_EQ(c.bCallback && *c.pKey, bool(pItem->GetCallbackOn(FE::LMB)));
    EXPECT_EQ(c.bCallback, bool(pItem->GetCallbackOn(FE::Start))) << "Cross fills Start";
    // Taken out so that the next case can use the same identifier on an empty menu.
    m_pMenu->RemoveMenuItem("Text");
  }
}

TEST_F(ScrolledMenuItemsTest, TheOptionValueIsClampedToTheLastOptionBeforeTheItemIsMade) {
  const char* options[] = {"A", "B", "C"};
  struct Case {
    uint32_t value, count, clamped;
  };
  // The limit is count - 1: 7 of 3 options becomes 2, and 5 of a single option becomes 0. The
  // largest unsigned value must also end at 2, which a signed comparison or an added one would
  // miss.
  const Case cases[] = {{0, 3, 0}, {2, 3, 2}, {3, 3, 2}, {7, 3, 2}, {0xFFFFFFFFu, 3, 2}, {5, 1, 0}};
  for (const Case& c : cases) {
    uint32_t value = c.value;
    OptionMenuItem* pItem = m_pMenu->AddLROptionItem("Option", "Key", options, c.count, 200.0f, &value, 15.0f, nullptr,
                                                     Callback(), Callback(), 0.5f);
    ASSERT_NE(pItem, nullptr);
    // The clamp is written back through the pointer, so the caller's own variable changes, not
    // just the item's view of it.
    EXPECT_EQ(c.clamped, value) << c.value;
    EXPECT_TRUE(pItem->GetCallbackOn(FE::Left) && pItem->GetCallbackOn(FE::Right));
    m_pMenu->RemoveMenuItem("Option");
  }
  EXPECT_EQ(nullptr,
            m_pMenu->AddOptionItem("Option", "Key", options, 3, 200.0f, nullptr, 15.0f, nullptr, nullptr, 0.5f))
      << "an option item needs its value";
  // Covers both the refused item and the removals in the loop, since either one left behind would
  // be counted.
  EXPECT_EQ(0u, m_pMenu->CountItems());
}

TEST_F(ScrolledMenuItemsTest, ATextItemKeptInStepIsAddedUpdatedAndRemoved) {
  LoadTexts({{"Shown", "Shown text"}, {"Other", "Other text"}});
  m_pMenu->AddTextItem("Before", "Key", 15.0f, Callback());
  m_pMenu->AddTextItem("After", "Key", 15.0f, Callback());
  unsigned char position = 1;
  // The position is passed by reference and moves past the item when one is shown, from 1 to 2, so
  // a caller can chain several conditional items.
  TextMenuItem* pItem = m_pMenu->UpdateTextItem(position, true, Callback(), "Shown", nullptr);
  ASSERT_NE(pItem, nullptr);
  EXPECT_EQ(2, position);
  EXPECT_EQ(pItem, m_pMenu->GetItem(1)) << "inserted at the position";
  // Reset because the previous call advanced it.
  position = 1;
  EXPECT_EQ(pItem, m_pMenu->UpdateTextItem(position, true, Callback(), "Shown", "Other"));
  EXPECT_EQ(2, position);
  EXPECT_EQ(3u, m_pMenu->CountItems()) << "updated, not added again";
  position = 1;
  EXPECT_EQ(nullptr, m_pMenu->UpdateTextItem(position, false, Callback(), "Shown", nullptr));
  EXPECT_EQ(1, position) << "a removal does not count";
  EXPECT_EQ(2u, m_pMenu->CountItems());
  // The text key also serves as the item's identifier, so this lookup shows that the child window
  // went along with the menu row.
  EXPECT_EQ(nullptr, m_pMenu->FindChild("Shown"));
}

TEST_F(ScrolledMenuItemsTest, AWrappedTextItemIsAsHighAsItsBlockAndAsWideAsAsked) {
  LoadTexts({{"Story", "A few words that wrap over more than one line of a narrow block"}});
  struct Case {
    float width;
    bool bCallback;
  };
  // A width of 0 leaves the width to the text block. The last case has a callback to show that,
  // unlike a plain text item, a navigable wrapped item gains no padding.
  const Case cases[] = {{0.0f, false}, {300.0f, false}, {120.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    WrappedTextMenuItem* pItem =
        m_pMenu->AddWrappedTextItem("Wrapped", "Story", 12.0f, c.width, c.bCallback ? Callback() : nullptr);
    ASSERT_NE(pItem, nullptr);
    WrappedText* pText = pItem->GetWrappedText();
    ASSERT_NE(pText, nullptr);
    EXPECT_STREQ("A few words that wrap over more than one line of a narrow block", pItem->GetText().c_str());
    // The menu is updated before the item, so that the item has its place in the list before the
    // positions are compared.
    m_pMenu->GraphicUpdate(16);
    pItem->GraphicUpdate(16);
    EXPECT_EQ(pText->GetSize().y, pItem->GetItemSize()) << "never padded";
    EXPECT_EQ(c.width > 0.0f ? c.width : pText->GetWidth(), pItem->GetWidth());
    // The block sits on the item, not at twice its offset.
    EXPECT_EQ(pItem->GraphicAbsolutePosition().x, pText->GraphicAbsolutePosition().x);
    EXPECT_EQ(pItem->GraphicAbsolutePosition().y, pText->GraphicAbsolutePosition().y);
    // At an offset of zero, a doubled offset would be zero too and the comparison above would
    // prove nothing.
    EXPECT_NE(0.0f, pItem->GraphicAbsolutePosition().y) << "the item lies off the menu's centre";
    EXPECT_FALSE(pItem->HasChildren());
    m_pMenu->RemoveMenuItem("Wrapped");
  }
}

TEST_F(ScrolledMenuItemsTest, AMenuWithEveryChildPlaceTakenHandsBackNoItem) {
  // Fillers use up child places without being menu items, which is why the item count is still 0
  // at the end.
  for (uint32_t i = 0; i < BaseWindow::kMaxChildren; ++i) AddTo(m_pMenu, "Filler");
  const char* options[] = {"A", "B"};
  uint32_t value = 0;
  EXPECT_EQ(nullptr, m_pMenu->AddTextItem("Text", "Key", 15.0f, Callback()));
  EXPECT_EQ(nullptr,
            m_pMenu->AddOptionItem("Option", "Key", options, 2, 200.0f, &value, 15.0f, nullptr, nullptr, 0.5f));
  EXPECT_EQ(nullptr, m_pMenu->AddMenuItem_Padding("Pad", 10.0f));
  EXPECT_EQ(0u, m_pMenu->CountItems()) << "a refused item is not laid out";
  // Updating after the refusals checks that the menu can still be laid out with no items.
  m_pMenu->GraphicUpdate(16);
}

std::string ReadWhole(const char* pPath) {
  // Binary mode keeps the packed bytes unchanged. A file that cannot be opened gives an empty
  // string, which the caller asserts against.
  std::ifstream in(pPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(ScrolledMenuItemsTest, TheThemeServiceReadsEveryCellRectangleOfTheThemeFile) {
  // The service is handed no parser when it loads the rectangles, so this one must stay alive
  // until that call is done.
  ZymPtr<ParserMan> pParser = ZymCreate<ParserMan>();
  const std::string packed = ReadWhole(ZYM_PACKED_TEXT_FILE);
  ASSERT_FALSE(packed.empty()) << ZYM_PACKED_TEXT_FILE;
  ASSERT_EQ(ZYM_OK,
            pParser->LoadConcatBuffer(reinterpret_cast<const uint8_t*>(packed.data()), uint32_t(packed.size())));
  // The table is static and may hold earlier values. Zeroing it first means an entry the service
  // fails to fill shows up as a zero width or height.
  for (Rect& r : ScrolledMenu::c_Tweaks) r = Rect{0.0f, 0.0f, 0.0f, 0.0f};
  MenusService::Instance().LoadMenuTweaks();
  for (uint32_t i = 0; i < ScrolledMenu::kNumTweaks; ++i) {
    const Rect& r = ScrolledMenu::c_Tweaks[i];
    EXPECT_GT(r.width, 0.0f) << ScrolledMenu::kTweakNames[i];
    EXPECT_GT(r.height, 0.0f) << ScrolledMenu::kTweakNames[i];
  }
  // Names that begin alike fill their own entries.
  const Rect& left = ScrolledMenu::c_Tweaks[12];
  const Rect& outer = ScrolledMenu::c_Tweaks[0];
  EXPECT_STREQ("CellLeft", ScrolledMenu::kTweakNames[12]);
  // One differing field is enough; all four would match if entry 12 had been given entry 0's
  // rectangle.
  EXPECT_FALSE(left.left == outer.left && left.top == outer.top && left.width == outer.width &&
               left.height == outer.height);
  // Static state outlives the fixture, so the loaded sizes are cleared before another test lays
  // out a menu.
  for (Rect& r : ScrolledMenu::c_Tweaks) r = Rect{0.0f, 0.0f, 0.0f, 0.0f};
}

}  // namespace
