// The framed boxes: the window box's minimum size, frame and title place;
// the decorator's pieces around a rectangle, row by row for stacked lists;
// the list box refitting around its menu (never below its size, not while
// hidden); the dual list box sharing its height between a fixed and a
// scrolling list and renaming its lists after the first update; the wizard
// page's choices; and every box made by its class identifier.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XS/XTexFont.h"
#include "frontend/BaseScreen.h"
#include "frontend/StaticText.h"
#include "game/widgets/MenuItemTestSupport.h"
#include "game/widgets/WidgetsTestSupport.h"
#include "widgets/BaseMenuItem.h"
#include "widgets/DualListBox.h"
#include "widgets/ListBox.h"
#include "widgets/MenusService.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TextMenuItem.h"
#include "widgets/UIDecorHelper.h"
#include "widgets/WindowBox.h"
#include "widgets/WindowDecorator.h"
#include "widgets/WizardBox.h"
#include "widgets/api/IMenus.h"

namespace framedboxes {

// A menu row of a fixed width and height.
class SizedRow : public BaseMenuItem {
 public:
  float GetItemSize() const override { return m_fHeight; }
  float GetWidth() const override { return m_fWidth; }
  float m_fHeight = 20.0f;
  float m_fWidth = 100.0f;
};

class FramedBoxesTest : public itemtest::ItemFixture {
 protected:
  void SetUp() override {
    itemtest::ItemFixture::SetUp();
    if (HasFatalFailure()) return;
    ZymPtr<XSpriteSetDescriptor> pFrames = widgettest::FrameSheet();
    ZymPtr<XSpriteSetDescriptor> pSkin = itemtest::Sheet("FEgfx", 256, 512);
    LoadBundle("bundles:/Boxes.bdl", {{"FE_menus", pFrames.Get()}, {"FEgfx", pSkin.Get()}});
    // The pieces as a theme gives them; read already, so nothing parses.
    m_Saved = UIDecorHelper::c_OldFrameTweaks[0];
    m_SavedTitle = UIDecorHelper::c_FrameTweaks[UIDecorHelper::kFrameTitle];
    m_bSavedLoaded = UIDecorHelper::c_bTweaksLoaded;
    UIDecorHelper::c_OldFrameTweaks[0] = Rect{0.0f, 64.0f, 16.0f, 12.0f};
    UIDecorHelper::c_FrameTweaks[UIDecorHelper::kFrameTitle] = Rect{0.0f, 64.0f, 64.0f, 24.0f};
    UIDecorHelper::c_bTweaksLoaded = true;
  }
  void TearDown() override {
    UIDecorHelper::c_OldFrameTweaks[0] = m_Saved;
    UIDecorHelper::c_FrameTweaks[UIDecorHelper::kFrameTitle] = m_SavedTitle;
    UIDecorHelper::c_bTweaksLoaded = m_bSavedLoaded;
    itemtest::ItemFixture::TearDown();
  }
  SizedRow* AddRow(ScrolledMenu* pMenu, const char* pId, float width, float height) {
    ZymPtr<SizedRow> pRow(ZymCreate<SizedRow>());
    pRow->SetIdentifier(pId);
    pRow->m_fWidth = width;
    pRow->m_fHeight = height;
    pMenu->AddChildWindow(pRow.Get());
    pMenu->AddItem(pRow.Get(), ScrolledMenu::kAppend);
    return pRow.Get();
  }

  Rect m_Saved{};
  Rect m_SavedTitle{};
  bool m_bSavedLoaded = false;
};

TEST_F(FramedBoxesTest, AWindowBoxNeverGoesBelowItsMinimumAndMarksOnlyRealChanges) {
  ZymPtr<WindowBox> pBox =
      WindowBox::Create("Box", XVector3{0, 0, 0}, "Key.Title", XVector2f{50, 50}, 7.0f, 30, m_pMenu, nullptr);
  ASSERT_TRUE(pBox);
  EXPECT_EQ(7.0f, pBox->GetSizeArgument());
  pBox->SetMinSize(XVector2f{100.0f, 50.0f});
  struct Case {
    XVector2f asked, got;
  };
  const Case cases[] = {
      {{80, 60}, {100, 60}},  {{120, 40}, {120, 50}},   {{90, 10}, {100, 50}},
      {{100, 50}, {100, 50}}, {{300, 200}, {300, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(itemtest::V(c.asked));
    pBox->SetSize(XVector2f{100.0f, 50.0f});
    pBox->ClearLayoutChanged();
    pBox->SetSize(c.asked);
    EXPECT_EQ(itemtest::V(c.got), itemtest::V(pBox->GetSize()));
    // Only a size that really changes marks the layout.
    EXPECT_EQ(c.got.x != 100.0f || c.got.y != 50.0f, pBox->IsLayoutChanged());
  }
  pBox->ClearLayoutChanged();
  pBox->SetRelativePosition(XVector3{5, 5, 0}, true);
  EXPECT_FALSE(pBox->IsLayoutChanged());
  pBox->SetRelativePosition(XVector3{6, 5, 0}, false);
  EXPECT_TRUE(pBox->IsLayoutChanged());
}

TEST_F(FramedBoxesTest, AWindowBoxHasItsFrameAndItsTitleJustAboveIt) {
  const uint32_t before = WindowBox::c_uInstanceCount;
  ZymPtr<WindowBox> pBox =
      WindowBox::Create("Box", XVector3{0, 0, 0}, "Key.Title", XVector2f{200, 100}, 0.0f, 30, m_pMenu, nullptr);
  ASSERT_TRUE(pBox);
  EXPECT_EQ(before + 1, WindowBox::c_uInstanceCount);
  ASSERT_TRUE(pBox->GetTitle());
  EXPECT_STREQ("Box.Title", pBox->GetTitle()->GetIdentifier().c_str());
  EXPECT_EQ(pBox.Get(), pBox->GetTitle()->GetParent());
  ASSERT_TRUE(pBox->GetFrame());
  ASSERT_TRUE(pBox->pResource());
  pBox->LogicUpdate(0);
  // Half the height, half the corner's height and the gap; centred across
  // (it ran rightwards from the box's centre, off centre and past the frame).
  EXPECT_EQ(itemtest::V(XVector3{0.0f, 50.0f + 6.0f + 3.0f, 0.0f}), itemtest::V(pBox->GetTitle()->RelativePosition()));
  EXPECT_EQ(kTextJustification_Bottom, pBox->GetTitle()->GetJustification());
  EXPECT_STREQ("Key.Title", pBox->GetTitle()->GetLabel().c_str());
  EXPECT_EQ(255, pBox->GetTitle()->GetInactiveBackColour().a);
  EXPECT_EQ(200.0f, pBox->GetFrame()->GetWidth());
  EXPECT_EQ(100.0f, pBox->GetFrame()->GetHeight());
  EXPECT_TRUE(pBox->GetFrame()->IsVisible());
  EXPECT_FALSE(pBox->GetFrame()->IsHighlighted());

  // Lit while it has the cursor, only when asked to; hidden when transparent.
  pBox->AcceptInput(true);
  pBox->LogicUpdate(0);
  EXPECT_FALSE(pBox->GetFrame()->IsHighlighted());
  pBox->SetHighlightWhenActive(true);
  pBox->LogicUpdate(0);
  EXPECT_TRUE(pBox->GetFrame()->IsHighlighted());
  pBox->SetFrameTransparent(true);
  pBox->LogicUpdate(0);
  EXPECT_FALSE(pBox->GetFrame()->IsVisible());
  // A hidden box, or one in a hidden parent, shows no frame; shown again,
  // its frame comes back.
  pBox->SetFrameTransparent(false);
  pBox->SetVisible(false);
  pBox->LogicUpdate(0);
  EXPECT_FALSE(pBox->GetFrame()->IsVisible());
  pBox->SetVisible(true);
  m_pMenu->SetVisible(false);
  pBox->LogicUpdate(0);
  EXPECT_FALSE(pBox->GetFrame()->IsVisible());
  m_pMenu->SetVisible(true);
  pBox->LogicUpdate(0);
  EXPECT_TRUE(pBox->GetFrame()->IsVisible());
  pBox->SetTitle("Key.Other");
  EXPECT_STREQ("Key.Other", pBox->GetTitle()->GetLabel().c_str());
}

// A box of fixed width may ask for its title to fit the frame: the title is
// centred over the box, so its room is the box's width less half a frame
// corner either side (here 200 - 16). Every character of the test font is
// one unit wide at size 1, and a key without a text shows as itself.
TEST_F(FramedBoxesTest, ATitleFittedToTheFrameShrinksOnlyWhenItWouldRunPastIt) {
  ZymPtr<WindowBox> pBox =
      WindowBox::Create("Box", XVector3{0, 0, 0}, "Key.Title", XVector2f{200, 100}, 0.0f, 30, m_pMenu, nullptr);
  ASSERT_TRUE(pBox);
  ASSERT_TRUE(pBox->GetTitle());
  EXPECT_EQ(184.0f, pBox->GetTitleRoom());
  // Unasked, a title wider than the room keeps the title size.
  pBox->LogicUpdate(0);
  EXPECT_EQ(20.0f, pBox->GetTitle()->GetTextSize());

  struct Case {
    const char* title;
    float width;  // the box's
    float size;   // the title's text size after an update
  };
  const Case cases[] = {
      {"Tabs", 200.0f, 20.0f},                         // 80 wide: fits
      {"Key.Title", 150.0f, 134.0f / 180.0f * 20.0f},  // 180 wide: shrunk to 134
      {"Key.Title.Far.Too.Long", 200.0f, 10.0f},       // never below size 10
      {"Tabs", 200.0f, 20.0f},                         // a short title after a long one is whole again
      {"Key.Title", 200.0f, 20.0f},                    // a wider box: room 184
      {"Key.Title", 10.0f, 10.0f},                     // no room at all
  };
  pBox->SetTitleFitsFrame(true);
  for (const Case& c : cases) {
    pBox->SetSize(XVector2f{c.width, 100.0f});
    pBox->SetTitle(c.title);
    pBox->LogicUpdate(0);
    EXPECT_FLOAT_EQ(c.size, pBox->GetTitle()->GetTextSize()) << c.title << " in " << c.width;
    if (c.size > 10.0f) {
      EXPECT_LE(pBox->GetTitle()->GetTextWidth(), pBox->GetTitleRoom() + 0.01f) << c.title << " in " << c.width;
    }
  }
}

TEST_F(FramedBoxesTest, EveryBoxIsMadeByItsClassAndReportsItsBase) {
  struct Case {
    const _GUID* pId;
    const char* pName;
    const char* pBase;
  };
  const Case cases[] = {
      {&CLSID_WindowBox, "WindowBox", "BaseWindow"},       {&CLSID_ListBox, "ListBox", "WindowBox"},
      {&CLSID_DualListBox, "DualListBox", "WindowBox"},    {&CLSID_WizardBox, "WizardBox", "ListBox"},
      {&CLSID_ScrolledMenu, "ScrolledMenu", "BaseWindow"}, {&CLSID_TextMenuItem, "TextMenuItem", "BaseMenuItem"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(*c.pId);
    ASSERT_TRUE(pObject);
    BaseWindow* pWindow = ZymFromPrimaryInterface<BaseWindow>(pObject.Get());
    ASSERT_TRUE(pWindow);
    ZymClass* pClass = pWindow->GetClass();
    ASSERT_TRUE(pClass);
    EXPECT_STREQ(c.pName, pClass->GetName());
    ASSERT_TRUE(pClass->GetBase());
    EXPECT_STREQ(c.pBase, pClass->GetBase()->GetName());
    EXPECT_EQ(kCategory_Entity, pClass->GetCategory());
  }
}

TEST_F(FramedBoxesTest, TheDecoratorLaysThePiecesAroundItsRectangle) {
  // Corner 16 x 12, rectangle 100 x 50 at (10, 20).
  const float a = 8.0f, b = 6.0f + 0.25f, c = 25.0f + 0.5f - b, d = 50.0f - a;
  struct Piece {
    float x, y, w, h;
    int frame;
  };
  const Piece frame[8] = {{-40, 45, a, b, 0}, {60, 45, a, b, 1}, {-40, -5, a, b, 2}, {60, -5, a, b, 3},
                          {10, 45, d, b, 4},  {10, -5, d, b, 5}, {-40, 20, a, c, 6}, {60, 20, a, c, 7}};
  WindowDecorator decorator;
  decorator.Init(WindowDecorator::kType_Frame, XVector3{10, 20, 0}, XVector2f{100, 50}, 23, 1);
  XSpriteSetInstance* pSet = decorator.GetSprites();
  ASSERT_TRUE(pSet);
  ASSERT_EQ(13u, pSet->GetNumSprites());
  for (uint32_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(itemtest::V(XVector3{frame[i].x, frame[i].y, 0}), itemtest::V(pSet->EditSpritePositions()[i]));
    EXPECT_EQ(itemtest::V(XVector2f{frame[i].w, frame[i].h}), itemtest::V(pSet->EditSpriteSizes()[i]));
    EXPECT_EQ(frame[i].frame, pSet->EditSpriteFrames()[i]);
    EXPECT_EQ(1, pSet->EditSpriteVisibilities()[i]);
  }
  EXPECT_EQ(0, pSet->EditSpriteVisibilities()[8]) << "a frame has no centre piece";
  // Moving it moves every piece.
  decorator.SetPosition(XVector3{0, 0, 0});
  EXPECT_EQ(itemtest::V(XVector3{-50, 25, 0}), itemtest::V(pSet->EditSpritePositions()[0]));

  // Two stacked list rows: the row height is 0.535 of the height shared by
  // the rows; rows lie two row heights apart from the top one down.
  WindowDecorator rows;
  rows.Init(WindowDecorator::kType_StackedList, XVector3{0, 0, 0}, XVector2f{100, 50}, 23, 2);
  pSet = rows.GetSprites();
  ASSERT_TRUE(pSet);
  ASSERT_EQ(36u, pSet->GetNumSprites());
  const float r = 50.0f * 0.535f / 2.0f;
  const float top = r + 1.0f;
  const float lower = top - 2.0f * r;
  EXPECT_EQ(itemtest::V(XVector3{-50, top + r / 2.0f, 0}), itemtest::V(pSet->EditSpritePositions()[0]));
  EXPECT_EQ(itemtest::V(XVector3{-50, lower + r / 2.0f, 0}), itemtest::V(pSet->EditSpritePositions()[8]));
  EXPECT_EQ(itemtest::V(XVector2f{r / 2.0f, r / 2.0f + 0.25f}), itemtest::V(pSet->EditSpriteSizes()[0]));
  const int firstRow[8] = {0, 1, 11, 12, 4, 14, 15, 16};
  const int lastRow[8] = {9, 10, 2, 3, 13, 5, 15, 16};
  for (uint32_t i = 0; i < 8; ++i) {
    EXPECT_EQ(firstRow[i], pSet->EditSpriteFrames()[i]) << i;
    EXPECT_EQ(lastRow[i], pSet->EditSpriteFrames()[8 + i]) << i;
  }
  EXPECT_EQ(0, pSet->EditSpriteVisibilities()[16]) << "sprites past the rows stay hidden";

  // A list with centre pieces writes nine per row; no type, no set.
  WindowDecorator list;
  list.Init(WindowDecorator::kType_List, XVector3{0, 0, 0}, XVector2f{100, 50}, 23, 1);
  ASSERT_TRUE(list.GetSprites());
  EXPECT_EQ(8, list.GetSprites()->EditSpriteFrames()[8]);
  EXPECT_EQ(1, list.GetSprites()->EditSpriteVisibilities()[8]);
  WindowDecorator none;
  none.Init(WindowDecorator::kType_None, XVector3{0, 0, 0}, XVector2f{100, 50}, 23, 1);
  EXPECT_FALSE(none.GetSprites());
  none.Init(2, XVector3{0, 0, 0}, XVector2f{100, 50}, 23, 1);
  EXPECT_FALSE(none.GetSprites());
}

TEST_F(FramedBoxesTest, AListBoxFitsAroundItsMenuButNeverBelowItsSize) {
  ZymPtr<ListBox> pBox = ListBox::Create("List", XVector3{0, 0, 0}, "", XVector2f{300, 200}, kTextJustification_Centre,
                                         false, m_pMenu, nullptr);
  ASSERT_TRUE(pBox);
  ScrolledMenu* pList = pBox->pMenu();
  ASSERT_TRUE(pList);
  EXPECT_STREQ("List.Menu", pList->GetIdentifier().c_str());
  AddRow(pList, "a", 100, 20);
  AddRow(pList, "b", 120, 30);
  // The menu keeps the box's width as its stored width, so the box takes
  // the margin around it once; never less than it was made.
  pBox->LogicUpdate(0);
  EXPECT_EQ("(320, 200)", itemtest::V(pBox->GetSize()));
  EXPECT_EQ(itemtest::V(XVector3{0, -10, 0}), itemtest::V(pList->RelativePosition()));
  // A hidden box does not refit.
  SizedRow* pWide = AddRow(pList, "c", 500, 200);
  pBox->SetVisible(false);
  pBox->LogicUpdate(0);
  EXPECT_EQ("(320, 200)", itemtest::V(pBox->GetSize()));
  pBox->SetVisible(true);
  pWide->SetVisible(true);
  pBox->LogicUpdate(0);
  EXPECT_EQ(itemtest::V(XVector2f{520.0f, 250.0f + 10.0f}), itemtest::V(pBox->GetSize()));
  pBox->SetMenuOffset(XVector2f{4, 6});
  pBox->LogicUpdate(0);
  EXPECT_EQ(itemtest::V(XVector3{4, -16, 0}), itemtest::V(pList->RelativePosition()));
}

// A list box's panel lies in the scene below the box's own, the scene its
// rows' boxes go to (made after it, so drawn over it), with the rows' texts
// above both: the rows and the cursor's frame round one are not dimmed
// under the panel. A box in the first front-end scene keeps it there.
TEST_F(FramedBoxesTest, AListBoxsPanelLiesBelowItsRowsAndTheirBoxes) {
  ZymPtr<BaseScreen> pScreen(ZymCreate<BaseScreen>());
  ASSERT_TRUE(pScreen);
  const struct {
    uint8_t m_nFirstLayer;
    uint8_t m_nPanel, m_nRowBox;
  } cases[] = {{30, 29, 29}, {22, 22, 22}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.m_nFirstLayer));
    pScreen->SetFirstLayer(c.m_nFirstLayer);
    ZymPtr<ListBox> pBox = ListBox::Create("List", XVector3{0, 0, 0}, "", XVector2f{300, 200},
                                           kTextJustification_Centre, false, m_pMenu, pScreen.Get());
    ASSERT_TRUE(pBox && pBox->pMenu() && pBox->GetFrame() && pBox->GetFrame()->GetSprites());
    TextMenuItem* pRow = pBox->pMenu()->AddTextItem("Row", "Row", 15.0f, nullptr);
    ASSERT_TRUE(pRow && pRow->GetBackgroundBox() && pRow->GetBackgroundBox()->GetSprites());
    pBox->LogicUpdate(0);
    pRow->GetBackgroundBox()->LogicUpdate(0);
    EXPECT_EQ(c.m_nFirstLayer, pBox->GetLayer());
    EXPECT_EQ(c.m_nFirstLayer, pRow->GetLayer());
    EXPECT_EQ(c.m_nPanel, pBox->GetFrame()->GetSprites()->GetSceneIndex());
    EXPECT_EQ(c.m_nRowBox, pRow->GetBackgroundBox()->GetSprites()->GetSceneIndex());
    m_pMenu->RemoveChildWindow(pBox.Get());
  }
}

TEST_F(FramedBoxesTest, ADualListBoxSharesItsHeightAndRenamesItsLists) {
  ZymPtr<DualListBox> pBox =
      DualListBox::Create("Chat", XVector3{0, 0, 0}, "", XVector2f{300, 300}, XColor4ub{255, 255, 255, 255},
                          kTextJustification_Centre, false, m_pMenu, nullptr);
  ASSERT_TRUE(pBox);
  ASSERT_TRUE(pBox->pMenu(0) && pBox->pMenu(1));
  EXPECT_EQ(nullptr, pBox->pMenu(2));
  EXPECT_STREQ("Chat.Menu1", pBox->pMenu(0)->GetIdentifier().c_str());
  EXPECT_STREQ("Chat.Menu2", pBox->pMenu(1)->GetIdentifier().c_str());
  AddRow(pBox->pMenu(0), "a", 100, 60);
  AddRow(pBox->pMenu(1), "b", 150, 25);
  AddRow(pBox->pMenu(1), "c", 80, 15);
  pBox->LogicUpdate(0);
  EXPECT_STREQ("Chat.Menu0", pBox->pMenu(0)->GetIdentifier().c_str());
  EXPECT_STREQ("Chat.Menu1", pBox->pMenu(1)->GetIdentifier().c_str());
  // Both fixed: 60 + 40 + 30 high, as wide as the widest list plus 20.
  EXPECT_EQ("(170, 130)", itemtest::V(pBox->GetSize()));
  // The lists sit from the top of the box as it was: (300 - 0) / 2 - 10
  // (no title); at the next update from the top of the fitted box.
  EXPECT_EQ(itemtest::V(XVector3{0, 140 - 30, 0}), itemtest::V(pBox->pMenu(0)->RelativePosition()));
  EXPECT_EQ(itemtest::V(XVector3{0, 140 - 60 - 10 - 20, 0}), itemtest::V(pBox->pMenu(1)->RelativePosition()));
  pBox->LogicUpdate(0);
  EXPECT_EQ("(170, 130)", itemtest::V(pBox->GetSize()));
  EXPECT_EQ(itemtest::V(XVector3{0, 55 - 30, 0}), itemtest::V(pBox->pMenu(0)->RelativePosition()));
  EXPECT_EQ(itemtest::V(XVector3{0, 55 - 60 - 10 - 20, 0}), itemtest::V(pBox->pMenu(1)->RelativePosition()));

  // One fixed list of 60 in a box 300 high leaves the scrolling list 220.
  pBox->SetSize(XVector2f{300, 300});
  pBox->SetScrollable(1, true);
  pBox->SetScrollable(5, true);
  pBox->LogicUpdate(0);
  EXPECT_EQ(220.0f, pBox->pMenu(1)->GetMaxHeight());
  EXPECT_EQ(60.0f, pBox->pMenu(0)->GetMaxHeight());
  EXPECT_EQ(300.0f, pBox->GetSize().y);
}

TEST_F(FramedBoxesTest, AWizardPageTakesTwoChoicesBoundToCrossAndCircle) {
  ZymPtr<WizardBox> pBox = WizardBox::Create(XVector3{0, 0, 0}, 30, m_pMenu, 12.0f);
  ASSERT_TRUE(pBox);
  EXPECT_EQ(pBox.Get(), WizardBox::c_pInstance);
  EXPECT_STREQ("wiz1", pBox->GetIdentifier().c_str());
  EXPECT_FALSE(pBox->IsVisible());
  EXPECT_TRUE(pBox->IsModal());
  pBox->AddText("Key.Text");
  EXPECT_TRUE(pBox->AddOption("Key.Yes", FE::Bind(&wintest::Recorder::OnA, &m_Recorder)));
  EXPECT_TRUE(pBox->AddOption("Key.No", FE::Bind(&wintest::Recorder::OnB, &m_Recorder)));
  bool bThird = true;
  const std::string log =
      vistest::Logged([&] { bThird = pBox->AddOption("Key.Maybe", FE::Bind(&wintest::Recorder::OnA, &m_Recorder)); });
  EXPECT_FALSE(bThird);
  EXPECT_NE(std::string::npos, log.find("Key.Maybe")) << log;
  EXPECT_EQ(2u, pBox->GetOptionCount());
  EXPECT_STREQ("Key.No", pBox->GetOptionKey(1).c_str());

  pBox->Show(true);
  EXPECT_TRUE(pBox->IsVisible());
  ScrolledMenu* pList = pBox->pMenu();
  ASSERT_TRUE(pList);
  ASSERT_EQ(3u, pList->CountItems());
  EXPECT_STREQ("text", pList->GetItem(0)->GetIdentifier().c_str());
  EXPECT_STREQ("shim", pList->GetItem(1)->GetIdentifier().c_str());
  EXPECT_FALSE(pList->GetItem(1)->IsSelectable());
  ASSERT_TRUE(pBox->GetOptionRow());
  EXPECT_EQ(pBox->GetOptionRow(), pList->GetItem(2));
  EXPECT_FALSE(pList->HasActiveChild()) << "no row of the page takes the cursor";
  pBox->OnCross();
  pBox->OnCircle();
  Drain();
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), m_Recorder.m_Runs);

  // Closing takes it out of its parent; a page without one stays as it is.
  BaseWindow* pParent = pBox->GetParent();
  ASSERT_TRUE(pParent);
  pBox->Close();
  EXPECT_EQ(nullptr, pParent->FindChild("wiz1"));
}

TEST_F(FramedBoxesTest, ThePromptOpensOnNegativeAndClosingGivesTheCursorBack) {
  MenusService& hooks = MenusService::Instance();
  // The front-end manager reaches the prompt through the menus (IMenus).
  g_Menus.Register(&hooks);
  struct Unregister {
    ~Unregister() { g_Menus.Register(nullptr); }
  } unregister;
  BaseWindow* pButton = AddTo(m_pMenu, "Button");
  pButton->SetCallbackOnCross(FE::Bind(&wintest::Recorder::OnId, &m_Recorder));
  pButton->OnCursorOver();
  ASSERT_EQ(pButton, Focused());

  hooks.ShowPrompt("Ask", XString("Key.Question"), XString("Key.One"), XString("Key.Two"), XString("Key.No"),
                   FE::Bind(&wintest::Recorder::OnA, &m_Recorder), FE::Bind(&wintest::Recorder::OnB, &m_Recorder),
                   FE::Bind(&wintest::Recorder::OnId, &m_Recorder));
  ListBox* pBox = hooks.GetPrompt();
  ASSERT_TRUE(pBox);
  EXPECT_EQ(m_pMenu, pBox->GetParent()) << "under the root of the focused window's chain";
  ScrolledMenu* pList = pBox->pMenu();
  ASSERT_TRUE(pList);
  const std::vector<std::string> rows = {"Blank1", "Text", "Blank2", "Positive1", "Positive2", "Negative"};
  ASSERT_EQ(rows.size(), pList->CountItems());
  for (uint32_t i = 0; i < rows.size(); ++i) {
    EXPECT_STREQ(rows[i].c_str(), pList->GetItem(i)->GetIdentifier().c_str());
    EXPECT_EQ(i >= 3, pList->GetItem(i)->IsSelectable()) << rows[i];
  }
  EXPECT_EQ(5u, pList->GetCursor());
  EXPECT_EQ(pList->GetItem(5), Focused());
  // The rows above the choices never take the cursor.
  pList->OnUp();
  pList->OnUp();
  pList->OnUp();
  EXPECT_EQ(3u, pList->GetCursor());

  // Circle on the menu closes it; the focus goes back to the button.
  pList->OnCircle();
  Drain();
  EXPECT_EQ(nullptr, hooks.GetPrompt());
  EXPECT_EQ(nullptr, m_pMenu->FindChild("Ask"));
  EXPECT_EQ(pButton, Focused());
  hooks.OnClosePrompt();
  EXPECT_EQ(pButton, Focused()) << "closing no prompt changes nothing";

  // A choice runs its own callback and, through the menu, closes as well.
  hooks.ShowPrompt("Ask", XString("Key.Question"), XString("Key.One"), XString("Key.Two"), XString("Key.No"),
                   FE::Bind(&wintest::Recorder::OnA, &m_Recorder), FE::Bind(&wintest::Recorder::OnB, &m_Recorder),
                   FE::Bind(&wintest::Recorder::OnId, &m_Recorder));
  ASSERT_TRUE(hooks.GetPrompt());
  m_Recorder.m_Runs.clear();
  hooks.GetPrompt()->pMenu()->GetItem(3)->OnCross();
  hooks.GetPrompt()->pMenu()->OnCross();
  Drain();
  EXPECT_EQ((std::vector<std::string>{"a"}), m_Recorder.m_Runs);
  EXPECT_EQ(nullptr, hooks.GetPrompt());

  // A prompt whose window tree has been taken down closes without touching
  // the gone tree.
  hooks.ShowPrompt("Ask", XString("Key.Question"), XString("Key.One"), XString("Key.Two"), XString("Key.No"), nullptr,
                   nullptr, nullptr);
  ZymPtr<ListBox> pLeft(hooks.GetPrompt());
  ASSERT_TRUE(pLeft);
  m_pMenu->CleanUp();
  EXPECT_EQ(nullptr, pLeft->GetParent());
  hooks.OnClosePrompt();
  EXPECT_EQ(nullptr, hooks.GetPrompt());
}

}  // namespace framedboxes
