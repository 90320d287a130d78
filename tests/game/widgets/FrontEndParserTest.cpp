// The layout-file parser: the lines a file splits into, the blocks a layout
// builds into a screen (the screen's options, static texts, window, list and
// dual list boxes, nested windows), keys found by substring in each block's
// order, values read from the first '=' or '(', and hostile layouts: too
// many lines, a missing closing line, broken vectors, unknown blocks.
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "TestDataPaths.h"
#include "core/ParserMan.h"
#include "core/TxtFilenames.h"
#include "frontend/BaseScreen.h"
#include "frontend/BlankUtilityScreen.h"
#include "frontend/StaticText.h"
#include "game/widgets/MenuItemTestSupport.h"
#include "game/widgets/WidgetsTestSupport.h"
#include "widgets/DualListBox.h"
#include "widgets/FrontEndParserMan.h"
#include "widgets/GridBox.h"
#include "widgets/GridMenu.h"
#include "widgets/ListBox.h"
#include "widgets/LocationBox.h"
#include "widgets/MenusService.h"
#include "widgets/PreviewBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/ShopBox.h"
#include "widgets/UIDecorHelper.h"
#include "widgets/WindowBox.h"
#include "widgets/WindowDecorator.h"
#include "widgets/api/IMenus.h"

namespace parsertest {

// Lines joined with CR LF, the last one ended too.
std::string Layout(const std::vector<std::string>& lines) {
  // A run of text without a CR is not a line to the splitter, so a closing brace without its
  // ending would be lost and its block would count as unclosed.
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The split looks at CR only. For "ab\rXcd\r\n" it yields "ab", drops the X as it would an LF,
// then yields "cd". A file with bare LF endings therefore has no lines at all.
TEST(FrontEndParserLinesTest, LinesEndAtCarriageReturnsAndTheByteAfterIsDropped) {
  struct Case {
    const char* pName;
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"CR LF pairs", "a\r\nbc\r\n", {"a", "bc"}},
      {"last run without CR is no line", "a\r\nbc", {"a"}},
      {"CR as the very last byte ends the split", "a\r\nbc\r", {"a", "bc"}},
      {"the byte after a CR is dropped whatever it is", "ab\rXcd\r\n", {"ab", "cd"}},
      {"empty lines", "\r\n\r\n", {"", ""}},
      {"no CR at all", "Screen\n{\n}\n", {}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    // The results are views into c.bytes, not copies, so they hold only while that string lives
    // and is unchanged. Eight places are more than any case in the table needs.
    std::string_view lines[8];
    uint32_t n = FrontEndParserMan::SplitLines(c.bytes.data(), uint32_t(c.bytes.size()), lines, 8);
    // This has to stop the case on a mismatch, because the loop below indexes c.lines up to n.
    ASSERT_EQ(c.lines.size(), n);
    for (uint32_t i = 0; i < n; ++i) EXPECT_EQ(c.lines[i], std::string(lines[i]));
  }
  // More lines than room: counted, only the room filled.
  std::string many;
  for (int i = 0; i < 5; ++i) many += "x\r\n";
  std::string_view two[2];
  // The return value is the number of lines in the text, not the number stored: five here with two
  // views filled. A caller must bound its loop by its own room as well as by the count.
  EXPECT_EQ(5u, FrontEndParserMan::SplitLines(many.data(), uint32_t(many.size()), two, 2));
}

// Gives each test a plain BaseScreen on the screen stack. Parse builds layouts into that screen's
// root window, and Find and Built then look at what was added there.
class FrontEndParserTest : public itemtest::ItemFixture {
 protected:
  void SetUp() override {
    itemtest::ItemFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so the failure has to
    // be asked for here before its objects are used.
    if (HasFatalFailure()) return;
    ZymPtr<XSpriteSetDescriptor> pFrames = widgettest::FrameSheet();
    ZymPtr<XSpriteSetDescriptor> pSkin = itemtest::Sheet("FEgfx", 256, 512);
    LoadBundle("bundles:/Boxes.bdl", {{"FE_menus", pFrames.Get()}, {"FEgfx", pSkin.Get()}});
    // The frame pieces as the theme gives them, so that nothing reads it.
    m_Saved = UIDecorHelper::c_OldFrameTweaks[0];
    // These pieces are static members shared by the whole test program, so the old values are kept
    // for TearDown to put back.
    m_SavedTitle = UIDecorHelper::c_FrameTweaks[UIDecorHelper::kFrameTitle];
    m_bSavedLoaded = UIDecorHelper::c_bTweaksLoaded;
    UIDecorHelper::c_OldFrameTweaks[0] = Rect{0.0f, 64.0f, 16.0f, 12.0f};
    UIDecorHelper::c_FrameTweaks[UIDecorHelper::kFrameTitle] = Rect{0.0f, 64.0f, 64.0f, 24.0f};
    // With the flag set, the two rectangles written above stand as the loaded theme. Setting them
    // without the flag would leave the tweaks marked as still to be loaded.
    UIDecorHelper::c_bTweaksLoaded = true;
    m_pManager->InGame();
    BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "BaseScreen");
    m_pScreen = m_pManager->GetActiveScreen();
    // Root, Find and Built go through this pointer without a check, so a test body must not run
    // when either assertion fails.
    ASSERT_NE(nullptr, m_pScreen);
    ASSERT_NE(nullptr, m_pScreen->GetRootWindow());
  }
  void TearDown() override {
    // The statics go back before the base fixture is taken down, so a later test in the same
    // program does not see this fixture's frame pieces.
    UIDecorHelper::c_OldFrameTweaks[0] = m_Saved;
    UIDecorHelper::c_FrameTweaks[UIDecorHelper::kFrameTitle] = m_SavedTitle;
    UIDecorHelper::c_bTweaksLoaded = m_bSavedLoaded;
    itemtest::ItemFixture::TearDown();
  }

  // Passes the screen along, which is what lets a Screen block apply. A test that needs a null
  // screen or its own layout name calls ParseBuffer directly.
  bool Parse(const std::string& text) {
    return FrontEndParserMan::ParseBuffer(text.data(), uint32_t(text.size()), Root(), m_pScreen, "test layout");
  }
  BaseWindow* Root() const { return m_pScreen->GetRootWindow(); }
  BaseWindow* Find(const char* pId) const { return Root()->FindChild(pId); }
  // The root's children that the parse added, by identifier.
  std::vector<std::string> Built() const { return Children(Root()); }

  BaseScreen* m_pScreen = nullptr;
  Rect m_Saved{};
  Rect m_SavedTitle{};
  bool m_bSavedLoaded = false;
};

TEST_F(FrontEndParserTest, TheExampleLayoutGivesLayer24NoLogoAndAPanelHoldingItsHeading) {
  // FirstLayer counts from a base of 22, the value a Screen block without that key gives. So 2
  // becomes 22 + 2 = 24, the layer the panel is then expected to have.
  ASSERT_TRUE(Parse(Layout({"Screen", "{", "FirstLayer=2", "ShowLogo=false", "}", "WindowBox", "{", "Id=Panel",
                            "Position=(100, 80)", "Size=(420, 300)", "StaticText", "{", "Id=Heading",
                            "Text=FEText.Options", "Position=(20, 10)", "}", "}"})));
  auto* pPanel = dynamic_cast<WindowBox*>(Find("Panel"));
  ASSERT_NE(nullptr, pPanel);
  // The box took the screen's first layer when it was made, then one more
  // layer of its own.
  EXPECT_EQ(24, pPanel->GetLayer());
  EXPECT_EQ(25, m_pScreen->GetFirstLayer());
  EXPECT_FALSE(m_pScreen->GetShowLogo());
  EXPECT_FALSE(m_pScreen->GetUseLand());
  // The parser's own layer count is separate from the screen's: it starts from the raw FirstLayer
  // value, 2, and the panel has no Layers line to raise it.
  EXPECT_EQ(2, FrontEndParserMan::CurrentWindowLayer());
  // Only direct children of the root are listed. The heading is missing here because its block was
  // opened inside the panel's block and so became the panel's child.
  EXPECT_EQ(std::vector<std::string>{"Panel"}, Built());
  EXPECT_EQ(Root(), pPanel->GetParent());
  EXPECT_EQ("(100, 80, 0)", itemtest::V(pPanel->RelativePosition()));
  // For a window box the Size key ends up as the minimum size, whereas the shop and location boxes
  // further down are checked through GetSize.
  EXPECT_EQ("(420, 300)", itemtest::V(pPanel->GetMinSize()));
  auto* pHeading = dynamic_cast<StaticText*>(pPanel->FindChild("Heading"));
  ASSERT_NE(nullptr, pHeading);
  EXPECT_EQ(pPanel, pHeading->GetParent());
  EXPECT_EQ("(20, 10, 0)", itemtest::V(pHeading->RelativePosition()));
  // No translation loaded: the key stands in.
  EXPECT_STREQ("FEText.Options", pHeading->GetLabel().c_str());
  EXPECT_EQ(10.0f, pHeading->GetTextSize());
}

TEST_F(FrontEndParserTest, ScreenIsTestedBeforeStaticTextOnlyWhenAScreenIsGiven) {
  // The first line holds both "StaticText" and "Screen". Keywords are found anywhere in a line, so
  // the order of the tests decides which block opens. Inside a Screen block the comment, the empty
  // line and the Id line have no effect.
  const std::string text = Layout(
      {"StaticText ScreenTitle", "{", "ShowLogo=false", "UseLand=true", "# a comment", "", "Id=NotAWindow", "}"});
  ASSERT_TRUE(Parse(text));
  EXPECT_FALSE(m_pScreen->GetShowLogo());
  EXPECT_TRUE(m_pScreen->GetUseLand());
  EXPECT_EQ(22, m_pScreen->GetFirstLayer()) << "no FirstLayer: 0 above the base";
  EXPECT_EQ(std::vector<std::string>{}, Built());
  // Into a window with no screen the same line opens a static text.
  m_pScreen->ShowLogo(true);
  // The logo was switched back on just before, so a ShowLogo=false line that still reached the
  // screen would show up. Without a screen that line is just an unknown key of the static text.
  ASSERT_TRUE(FrontEndParserMan::ParseBuffer(text.data(), uint32_t(text.size()), Root(), nullptr, "no screen"));
  EXPECT_TRUE(m_pScreen->GetShowLogo());
  EXPECT_EQ(std::vector<std::string>{"NotAWindow"}, Built());
}

// Each case wraps its keys in one StaticText block and checks every property in the table, so a
// key that spills into another property is caught too.
TEST_F(FrontEndParserTest, StaticTextKeysTakeTheirLinesInTheBlocksOrder) {
  struct Case {
    const char* pName;
    std::vector<std::string> keys;
    const char* pId;
    const char* pLabel;
    bool bSelectable;
    const char* pPosition;
    float textSize;
    uint32_t justify;
  };
  // A line goes to the first key it contains. "Id=TextPanel" holds "Text", which is tested before
  // "Id", so it sets the label and leaves the identifier alone. "TextSize= 12.5px" sets the size
  // and not the label, so TextSize comes before Text. "PositionX=9" holds "Position", is read as a
  // vector, finds no '(' and changes nothing. Numbers skip leading blanks and stop at the first
  // character that does not fit, while texts are taken whole after the '='.
  const Case cases[] = {
      {"defaults", {}, "NOT_SET_ID", "", false, "(0, 0, 0)", 10.0f, 0},
      {"Id holding Text sets the text key", {"Id=TextPanel"}, "NOT_SET_ID", "TextPanel", false, "(0, 0, 0)", 10.0f, 0},
      {"Selectable=false after true",
       {"Selectable=true", "Selectable=false"},
       "NOT_SET_ID",
       "",
       false,
       "(0, 0, 0)",
       10.0f,
       0},
      {"Selectable without '=' keeps true",
       {"Selectable=true", "Selectable"},
       "NOT_SET_ID",
       "",
       true,
       "(0, 0, 0)",
       10.0f,
       0},
      {"numbers stop at what is not a number",
       {"TextSize= 12.5px", "Justify=\t4 left", "Id=A"},
       "A",
       "",
       false,
       "(0, 0, 0)",
       12.5f,
       4},
      {"a key without '=' keeps its value",
       {"Id=A", "Id", "TextSize", "Text=K", "Text"},
       "A",
       "K",
       false,
       "(0, 0, 0)",
       10.0f,
       0},
      {"a text keeps its spaces", {"Id= Spaced "}, " Spaced ", "", false, "(0, 0, 0)", 10.0f, 0},
      {"vector forms", {"Position = (3,\t4)", "Id=V"}, "V", "", false, "(3, 4, 0)", 10.0f, 0},
      {"a vector without its end changes nothing", {"Position=(3, 4", "Id=V"}, "V", "", false, "(0, 0, 0)", 10.0f, 0},
      {"a vector without '(' changes nothing",
       {"Position=3, 4", "PositionX=9"},
       "NOT_SET_ID",
       "",
       false,
       "(0, 0, 0)",
       10.0f,
       0},
      {"not-a-number texts: a vector keeps its value, a number reads 0",
       {"Position=(nan, inf)", "TextSize=inf"},
       "NOT_SET_ID",
       "",
       false,
       "(0, 0, 0)",
       0.0f,
       0},
      {"a number too large for a float keeps the old value",
       {"Position=(1e50, 2)", "TextSize=1e99"},
       "NOT_SET_ID",
       "",
       false,
       "(0, 0, 0)",
       10.0f,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    std::vector<std::string> lines = {"StaticText", "{"};
    lines.insert(lines.end(), c.keys.begin(), c.keys.end());
    lines.push_back("}");
    ASSERT_TRUE(Parse(Layout(lines)));
    // Needed before the index below: the count is unsigned, so subtracting one from zero would
    // wrap to a huge index.
    ASSERT_GE(Root()->GetChildCount(), 1u);
    // The root is not emptied between cases, so the texts of earlier cases are still there and the
    // newest one is the last child.
    auto* pText = dynamic_cast<StaticText*>(Root()->GetChild(Root()->GetChildCount() - 1));
    ASSERT_NE(nullptr, pText);
    EXPECT_STREQ(c.pId, pText->GetIdentifier().c_str());
    EXPECT_STREQ(c.pLabel, pText->GetLabel().c_str());
    EXPECT_EQ(c.bSelectable, pText->IsSelectable());
    EXPECT_EQ(c.pPosition, itemtest::V(pText->RelativePosition()));
    // Exact comparison is fine for these floats, since 0, 10 and 12.5 have exact binary forms.
    EXPECT_EQ(c.textSize, pText->GetTextSize());
    EXPECT_EQ(c.justify, uint32_t(pText->GetJustification()));
  }
}

TEST_F(FrontEndParserTest, AClosingBraceAnywhereEndsTheBlockAndTheRestIsReadAtTheTopLevel) {
  // The brace is looked for before the keys, so "Id=Pa}nel" closes the block and gives no
  // identifier. The parser is then back at the top level, where the second StaticText opens as
  // usual.
  ASSERT_TRUE(Parse(Layout({"StaticText", "{", "Id=Pa}nel", "Text=Lost", "}", "StaticText", "{", "Id=Next", "}"})));
  // The first block closed at its Id line: the text keeps its defaults; its
  // Text line and brace were skipped as unknown top-level lines.
  EXPECT_EQ((std::vector<std::string>{"NOT_SET_ID", "Next"}), Built());
}

// Keys are gathered while a block is read and handed over on its closing line. What is left
// without that line shows when each window is made: the window box and static text exist from the
// opening, the list box only from the closing line.
TEST_F(FrontEndParserTest, AMissingClosingLineLeavesWindowsAsCreatedAndAppliesNoScreenBlock) {
  struct Case {
    const char* pName;
    std::vector<std::string> lines;
    std::vector<std::string> built;
    // A window box takes a layer of the screen's.
    int firstLayer;
  };
  // The window box moves the screen's first layer from 22 to 23 merely by being made. Its Layers=3
  // line is never handed over and so adds nothing.
  const Case cases[] = {
      {"screen", {"Screen", "{", "FirstLayer=5", "ShowLogo=false"}, {}, 22},
      {"window box", {"WindowBox", "{", "Id=Never", "Layers=3"}, {"NOT_SET_ID"}, 23},
      {"list box", {"ListBox", "{", "Id=Never"}, {}, 22},
      {"only the keyword line", {"StaticText"}, {"NOT_SET_ID"}, 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    while (Root()->GetChildCount()) Root()->RemoveChildWindow(Root()->GetChild(0));
    // The window box case raises this value, so it is set back to the base for each case. The logo
    // is set to true because the unclosed screen block asks for false.
    m_pScreen->SetFirstLayer(22);
    m_pScreen->ShowLogo(true);
    ASSERT_TRUE(Parse(Layout(c.lines)));
    EXPECT_EQ(c.built, Built());
    EXPECT_EQ(c.firstLayer, m_pScreen->GetFirstLayer());
    EXPECT_TRUE(m_pScreen->GetShowLogo());
    // Neither FirstLayer=5 nor Layers=3 reaches the count, because both wait for a closing line
    // that does not come.
    EXPECT_EQ(0, FrontEndParserMan::CurrentWindowLayer());
  }
}

TEST_F(FrontEndParserTest, ListAndDualListBoxesTakeTheirKeysAndBoxesRaiseTheWindowLayer) {
  // The Supports line also contains "Id", yet the box must end up under the name from its Id line.
  // The list box takes PositionX and PositionY as single numbers, giving (7, -3.5), unlike the
  // static text and the window box, where "Position" claims such lines first.
  ASSERT_TRUE(Parse(Layout({"Screen",
                            "{",
                            "FirstLayer=250",
                            "}",
                            "ListBox",
                            "{",
                            "Supports=Id=Wrong",
                            "PositionX=7",
                            "PositionY=-3.5",
                            "Size=(120, 60)",
                            "Title= List.Title",
                            "Selectable=true",
                            "Id=List",
                            "Justify=4",
                            "Scrollable=true",
                            "Layers=3",
                            "Highlight=true",
                            "}",
                            "DualListBox",
                            "{",
                            "Id=Dual",
                            "Position=(5, 6)",
                            "Scrollable=true",
                            "Layers=4",
                            "StaticText",
                            "{",
                            "Id=Inner",
                            "}",
                            "}",
                            "WindowBox",
                            "{",
                            "Id=Box",
                            "PositionX=(9, 9)",
                            "Layers=1",
                            "}"})));
  // The count starts at FirstLayer and each box adds its Layers: 250 + 3 + 4 + 1 = 258, which in
  // eight bits is 258 - 256 = 2. The nested static text adds nothing.
  EXPECT_EQ(uint8_t(250 + 3 + 4 + 1), FrontEndParserMan::CurrentWindowLayer()) << "8-bit wrap";
  EXPECT_EQ((std::vector<std::string>{"List", "Dual", "Box"}), Built());

  auto* pList = dynamic_cast<ListBox*>(Find("List"));
  ASSERT_NE(nullptr, pList);
  EXPECT_EQ("(7, -3.5, 0)", itemtest::V(pList->RelativePosition()));
  EXPECT_STREQ(" List.Title", pList->GetTitleKey().c_str()) << "the space after '=' stays";
  EXPECT_TRUE(pList->IsSelectable());
  EXPECT_EQ(4u, uint32_t(pList->GetJustify()));
  EXPECT_TRUE(pList->IsScrollable());
  EXPECT_TRUE(pList->IsHighlightWhenActive());

  auto* pDual = dynamic_cast<DualListBox*>(Find("Dual"));
  ASSERT_NE(nullptr, pDual);
  EXPECT_EQ("(5, 6, 0)", itemtest::V(pDual->RelativePosition()));
  // One Scrollable line covers both halves of the dual list box, so each index is checked on its
  // own.
  EXPECT_TRUE(pDual->IsScrollable(0));
  EXPECT_TRUE(pDual->IsScrollable(1));
  EXPECT_NE(nullptr, dynamic_cast<StaticText*>(pDual->FindChild("Inner"))) << "nested under the dual list box";

  // The window box tests Position before PositionX: the line is a vector
  // line and moves the box, as its table says.
  BaseWindow* pBox = Find("Box");
  ASSERT_NE(nullptr, pBox);
  EXPECT_EQ("(9, 9, 0)", itemtest::V(pBox->RelativePosition()));
}

TEST_F(FrontEndParserTest, AGridBoxNestsNothingAndEveryBoxsLayersCount) {
  // The brace after the inner StaticText closes the grid box itself. Had the line opened a nested
  // block, that brace would have closed the text instead, and PreviewBox and After would have been
  // read inside the grid box.
  ASSERT_TRUE(Parse(Layout({"GridBox", "{", "Id=Grid", "Rows=2", "Layers=2", "StaticText", "}", "PreviewBox", "{",
                            "Id=Preview", "Layers=5", "}", "StaticText", "{", "Id=After", "}"})));
  EXPECT_EQ((std::vector<std::string>{"Grid", "Preview", "After"}), Built())
      << "a grid box's unknown lines are no nested blocks";
  EXPECT_EQ(nullptr, Find("Grid")->FindChild("NOT_SET_ID")) << "nothing nested under the grid box";
  // 2 from the grid box plus 5 from the preview box; there is no Screen block, so the count starts
  // at 0.
  EXPECT_EQ(7, FrontEndParserMan::CurrentWindowLayer());
}

TEST_F(FrontEndParserTest, ShopAndPreviewBoxesAreMadeWhenTheirBlocksOpenAndTakeTheirKeysOnTheClosingLine) {
  // The shop box has no Layers line, so the final count of 3 comes from the preview box alone. Its
  // Title line is left in to show that an unused key does not disturb the keys around it.
  ASSERT_TRUE(Parse(Layout({"ShopBox",
                            "{",
                            "Supports=Id=Wrong",
                            "Position=(10, -20)",
                            "Size=(300, 150)",
                            "Selectable=true",
                            "Id=Shop",
                            "Title=Ignored",
                            "}",
                            "PreviewBox",
                            "{",
                            "Position=(5, 6)",
                            "Title=Preview.Title",
                            "Rows=2",
                            "Columns=3",
                            "Selectable=true",
                            "Id=Preview",
                            "Background=grid",
                            "Layers=3",
                            "}"})));
  EXPECT_EQ((std::vector<std::string>{"Shop", "Preview"}), Built());
  auto* pShop = dynamic_cast<ShopBox*>(Find("Shop"));
  ASSERT_NE(nullptr, pShop);
  EXPECT_EQ("(10, -20, 0)", itemtest::V(pShop->RelativePosition()));
  EXPECT_EQ("(300, 150)", itemtest::V(pShop->GetSize()));
  EXPECT_TRUE(pShop->IsSelectable());
  // The screen given to ParseBuffer must reach the boxes as well, since no layout key names it.
  EXPECT_EQ(m_pScreen, pShop->GetScreen());
  auto* pPreview = dynamic_cast<PreviewBox*>(Find("Preview"));
  ASSERT_NE(nullptr, pPreview);
  EXPECT_EQ(m_pScreen, pPreview->GetScreen());
  EXPECT_EQ("(5, 6, 0)", itemtest::V(pPreview->RelativePosition()));
  EXPECT_STREQ("Preview.Title", pPreview->GetTitleKey().c_str());
  EXPECT_TRUE(pPreview->IsSelectable());
  ASSERT_NE(nullptr, pPreview->GetMenu());
  // The columns are read from the menu inside the box, so this shows that the key is passed on and
  // not just stored by the box.
  EXPECT_EQ(3u, pPreview->GetMenu()->GetColumns());
  EXPECT_EQ(3, FrontEndParserMan::CurrentWindowLayer());
}

TEST_F(FrontEndParserTest, AGridBoxTakesItsKeysOnTheClosingLine) {
  // PositionX=7 comes before the vector line, and the later line decides: the x expected below is
  // 5, not 7.
  ASSERT_TRUE(Parse(Layout({"GridBox", "{", "Supports=Id=Wrong", "PositionX=7", "Position=(5, -6)", "Size=(40, 30)",
                            "Title=Grid.Title", "Selectable=true", "Id=Grid", "Rows=2", "Columns=3",
                            "PointerResource=arrow", "Background=grid", "Highlight=true", "Layers=4", "}"})));
  auto* pBox = dynamic_cast<GridBox*>(Find("Grid"));
  ASSERT_NE(nullptr, pBox);
  EXPECT_EQ(4, FrontEndParserMan::CurrentWindowLayer());
  EXPECT_EQ(m_pScreen, pBox->GetScreen());
  EXPECT_EQ("(5, -6, 0)", itemtest::V(pBox->RelativePosition()));
  EXPECT_EQ(40.0f, pBox->GetMinSize().x);
  EXPECT_EQ(30.0f, pBox->GetMinSize().y);
  EXPECT_STREQ("Grid.Title", pBox->GetTitleKey().c_str());
  EXPECT_TRUE(pBox->IsSelectable());
  EXPECT_TRUE(pBox->IsHighlightWhenActive());
  GridMenu* pMenu = pBox->GetMenu();
  ASSERT_NE(nullptr, pMenu);
  EXPECT_EQ(3, pMenu->GetColumns());
  EXPECT_EQ(2, pMenu->GetRows());
  EXPECT_STREQ("arrow", pMenu->GetPointerResource().c_str());
  // Background=grid is not kept as text here; it shows as the stacked list type of the menu's
  // decorator.
  EXPECT_EQ(WindowDecorator::kType_StackedList, pMenu->GetDecorator().GetType());

  // Keys left out keep their defaults: the "pointer" mesh, no columns
  // (made one), not selectable.
  ASSERT_TRUE(Parse(Layout({"GridBox", "{", "Id=Plain", "}"})));
  auto* pPlain = dynamic_cast<GridBox*>(Find("Plain"));
  ASSERT_NE(nullptr, pPlain);
  ASSERT_NE(nullptr, pPlain->GetMenu());
  EXPECT_STREQ("pointer", pPlain->GetMenu()->GetPointerResource().c_str());
  EXPECT_EQ(1, pPlain->GetMenu()->GetColumns());
  EXPECT_FALSE(pPlain->IsSelectable());
}

TEST_F(FrontEndParserTest, ALayoutOfMoreThan512LinesIsRefusedWithItsNameLogged) {
  // The last count that fits and the first that does not. Layout ends every entry with CR LF, so
  // the number of entries is the number of lines the parser counts.
  for (uint32_t count : {512u, 513u}) {
    SCOPED_TRACE(count);
    while (Root()->GetChildCount()) Root()->RemoveChildWindow(Root()->GetChild(0));
    // The block stands at the very front. If lines were built before the count was checked, Early
    // would exist even in the refused layout of 513 lines. The filler is unknown at the top level
    // and is skipped.
    std::vector<std::string> lines = {"StaticText", "{", "Id=Early", "}"};
    while (lines.size() < count) lines.push_back("filler");
    const std::string text = Layout(lines);
    bool bRead = true;
    // The layout name can only be seen in the log, so the call runs inside Logged and its result
    // is carried out through bRead.
    std::string log = vistest::Logged([&] {
      bRead = FrontEndParserMan::ParseBuffer(text.data(), uint32_t(text.size()), Root(), m_pScreen, "Long.txt");
    });
    EXPECT_EQ(count <= FrontEndParserMan::kMaxLines, bRead);
    EXPECT_EQ(count <= FrontEndParserMan::kMaxLines ? std::vector<std::string>{"Early"} : std::vector<std::string>{},
              Built());
    // The name must be in the log for 513 lines and absent for 512, so a layout that is accepted
    // leaves no message naming it.
    EXPECT_EQ(count > FrontEndParserMan::kMaxLines, log.find("Long.txt") != std::string::npos);
  }
}

TEST_F(FrontEndParserTest, AFileEndingInACarriageReturnEndsThere) {
  // The final CR has no byte after it to drop. A std::string keeps a zero behind its last
  // character, which would hide a read one past the end; the vector made from it has no such spare
  // byte.
  const std::string text = "StaticText\r\n{\r\nId=Last\r\n}\r";
  // A copy on the heap of exactly its size, so that a read past the end is
  // caught by the sanitizers.
  std::vector<char> bytes(text.begin(), text.end());
  ASSERT_TRUE(FrontEndParserMan::ParseBuffer(bytes.data(), uint32_t(bytes.size()), Root(), m_pScreen, "cr"));
  // The brace still counts as a line because its CR is there. Without it the block would stay open
  // and the text would keep NOT_SET_ID.
  EXPECT_EQ(std::vector<std::string>{"Last"}, Built());
}

std::string ReadWhole(const char* pPath) {
  // Binary mode keeps the CR bytes on every platform; the line split depends on them. A file that
  // cannot be opened gives an empty string, not an error.
  std::ifstream in(pPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every Id value the layout text gives (what follows '=' on a line holding
// "Id" and no earlier key of the common blocks).
std::vector<std::string> IdsIn(const std::string& text) {
  std::vector<std::string> ids;
  std::string_view lines[FrontEndParserMan::kMaxLines];
  uint32_t n = FrontEndParserMan::SplitLines(text.data(), uint32_t(text.size()), lines, FrontEndParserMan::kMaxLines);
  // Both bounds are needed: n may be larger than the array, since the split goes on counting after
  // the room is full.
  for (uint32_t i = 0; i < n && i < FrontEndParserMan::kMaxLines; ++i) {
    std::string_view line = lines[i];
    // rfind with position 0 tests only the start of the line. Lines holding a brace are left out
    // because the brace ends the block before the Id is read.
    if (line.rfind("Id=", 0) != 0 || line.find('}') != std::string_view::npos) continue;
    ids.emplace_back(line.substr(3));
  }
  return ids;
}

// Runs the real packed layouts through the parser and compares the result with the Id lines found
// by a separate, simpler scan of the same text.
TEST_F(FrontEndParserTest, EveryShippedLayoutIsReadAndEachWindowGetsItsIdentifier) {
  // ParseFile is given a file index and a screen but no parser, so this object has to exist and be
  // loaded before the loop and stay alive through it.
  ZymPtr<ParserMan> pParser = ZymCreate<ParserMan>();
  const std::string packed = ReadWhole(ZYM_PACKED_TEXT_FILE);
  ASSERT_FALSE(packed.empty()) << ZYM_PACKED_TEXT_FILE;
  ASSERT_EQ(ZYM_OK,
            pParser->LoadConcatBuffer(reinterpret_cast<const uint8_t*>(packed.data()), uint32_t(packed.size())));
  uint32_t layouts = 0;
  for (uint32_t file = 0; file < kNumTxtFiles; ++file) {
    // The null test comes first because building a string_view from a null pointer is undefined.
    // Then only names starting with "FrontEnd/" are kept.
    if (!kTxtFilenames[file] || std::string_view(kTxtFilenames[file]).rfind("FrontEnd/", 0) != 0) continue;
    // Layouts of screens not built yet are empty in the packed data.
    if (!pParser->IsFileLoaded(int32_t(file)) || pParser->GetFileBufferSize(int32_t(file)) == 0) continue;
    SCOPED_TRACE(kTxtFilenames[file]);
    ++layouts;
    while (Root()->GetChildCount()) Root()->RemoveChildWindow(Root()->GetChild(0));
    ASSERT_TRUE(FrontEndParserMan::ParseFile(int32_t(file), m_pScreen));
    const std::string text(pParser->GetFileBuffer(int32_t(file)), pParser->GetFileBufferSize(int32_t(file)));
    for (const std::string& id : IdsIn(text)) EXPECT_NE(nullptr, Find(id.c_str())) << id;
    // A window still called NOT_SET_ID would mean a block whose Id line was missing, was claimed
    // by another key or was never handed over.
    EXPECT_EQ(nullptr, Find(FrontEndParserMan::kNotSetId)) << "a window kept its creation identifier";
  }
  // Without this the test would pass even if the name filter or the empty-file check had skipped
  // every file.
  EXPECT_NE(0u, layouts) << "the packed data holds the front end's layouts";
  // Ties the name to its index, so the literal 26 in the next line is known to mean this layout.
  ASSERT_EQ(26, ParserMan::GetFileID("FrontEnd/BlankUtility.txt"));
  EXPECT_TRUE(pParser->IsFileLoaded(26));
}

TEST_F(FrontEndParserTest, TheBlankUtilityScreenGetsItsLayoutThroughTheMenus) {
  ZymPtr<ParserMan> pParser = ZymCreate<ParserMan>();
  const std::string packed = ReadWhole(ZYM_PACKED_TEXT_FILE);
  ASSERT_EQ(ZYM_OK,
            pParser->LoadConcatBuffer(reinterpret_cast<const uint8_t*>(packed.data()), uint32_t(packed.size())));
  // The screen asks for its layout through g_Menus, so the service has to be registered before the
  // push.
  g_Menus.Register(&MenusService::Instance());
  std::string log = vistest::Logged([] { BlankUtilityScreen::ScreenStackPush(); });
  // Taken out again before the first assertion that follows, since a failed ASSERT leaves the test
  // at once and would keep the service registered for later tests.
  g_Menus.Register(nullptr);
  BaseScreen* pScreen = m_pManager->GetActiveScreen();
  // The fixture has already pushed a plain BaseScreen, so the cast also proves that the new screen
  // is the active one.
  ASSERT_NE(nullptr, dynamic_cast<BlankUtilityScreen*>(pScreen));
  // A screen starts without the logo; the layout's Screen block shows it.
  EXPECT_TRUE(pScreen->GetShowLogo());
  EXPECT_EQ(22, pScreen->GetFirstLayer());
  EXPECT_EQ(std::string::npos, log.find("was not read")) << log;
}

}  // namespace parsertest

namespace parsertest {

TEST_F(FrontEndParserTest, ALocationBoxIsMadeWhenItsBlockOpensAndTakesItsKeysOnTheClosingLine) {
  std::string log = vistest::Logged([&] {
    // The second block ends without a brace, so its Id line is read but never handed over. The
    // ASSERT leaves only the lambda; the null check on pBox is what stops the test if the parse
    // failed.
    ASSERT_TRUE(Parse(Layout({"LocationBox", "{", "Supports=Id=Wrong", "Position=(12, -7)", "Size=(300, 200)",
                              "Selectable=true", "Id=Location", "}", "LocationBox", "{", "Id=Unclosed"})));
  });
  EXPECT_EQ(std::string::npos, log.find("the LocationBox widget is not available"));
  auto* pBox = dynamic_cast<LocationBox*>(Find("Location"));
  ASSERT_NE(nullptr, pBox);
  EXPECT_EQ(m_pScreen, pBox->GetScreen());
  EXPECT_EQ("(12, -7, 0)", itemtest::V(pBox->RelativePosition()));
  EXPECT_EQ("(300, 200)", itemtest::V(pBox->GetSize()));
  EXPECT_TRUE(pBox->IsSelectable());
  ASSERT_NE(nullptr, pBox->GetMenu());
  // The box made its menu at the opening, while it was still called NOT_SET_ID. The later rename
  // to Location does not reach the menu, so code that looks the list up by name must use the old
  // one.
  EXPECT_STREQ("NOT_SET_ID.List", pBox->GetMenu()->GetIdentifier().c_str()) << "named when the block opened";
  // A block without its closing line keeps what it was made with.
  EXPECT_NE(nullptr, Find("NOT_SET_ID"));
  EXPECT_EQ(nullptr, Find("Unclosed"));
}

}  // namespace parsertest
