// The front end's single-line and wrapped texts: StaticText's fit to its
// maximum width and its colours by window state, LimitedSizeText's scale
// between its bounds and its hand-over to a ScrollingText, its rectangle,
// WrappedText's lines, overflow and colours from its menu item, and the
// front-end manager's four button-hint texts.
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "TextTestSupport.h"
#include "Xrm/GRM.h"
#include "frontend/LimitedSizeText.h"
#include "frontend/ScrollingText.h"
#include "frontend/StaticText.h"
#include "frontend/TextFlow.h"
#include "frontend/WrappedText.h"
#include "game/base/ScopedGameInterface.h"
#include "widgets/api/MenusFallback.h"

namespace texttest {
namespace {

// Expected colours. Three are literal values, so a change to the colours the windows use fails the
// tests, while the disabled colour is read from BaseWindow and follows it.
const XColor4ub kWhite = {255, 255, 255, 255};
const XColor4ub kBlack = {0, 0, 0, 255};
const XColor4ub kHighlight = {255, 204, 0, 255};
const XColor4ub kDisabled = BaseWindow::kDisabledColour;

// Compares all four channels, alpha included.
bool Same(const XColor4ub& a, const XColor4ub& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Looks at direct children only: a task further down the tree is not found.
bool IsChildTask(TaskObject* pParent, TaskObject* pChild) {
  for (TaskObject* p = pParent->GetFirstChild(); p; p = p->GetNextSibling())
    if (p == pChild) return true;
  return false;
}

// The colour of the text's first character.
XColor4ub FirstColour(XTextInstance* pText) {
  // An instance without characters has no colour entry to read. It gives the all-zero colour,
  // which equals none of the constants above because its alpha is 0, so a colour check on an empty
  // text fails instead of reading past the array.
  const ZymMF<XColor4ub>& colours = pText->GetSpriteSet()->GetColor();
  return colours.GetCount() ? colours[0] : XColor4ub{0, 0, 0, 0};
}

class TextWindowsTest : public TextFixture {
 protected:
  // Without a parent each call makes a new top window for the text. The position (30, 40) and the
  // scene index 24 are what the placement test reads back from the instance.
  StaticText* MakeStatic(const char* pKey, float size, BaseWindow* pParent = nullptr) {
    if (!pParent) pParent = MakeTop("Top");
    return StaticText::Create("Label", pKey, XVector3{30.0f, 40.0f, 0.0f}, true, kTextJustification_Left, size, pParent,
                              24);
  }
  // Does by hand what an owner would do: create, initialize, then hang the text under the root
  // task. The local reference ends on return, so the raw pointer handed out relies on the task
  // tree holding the text. Failure is reported with EXPECT and a null return, since ASSERT needs a
  // function returning void.
  LimitedSizeText* MakeLimited(const std::string& text, float maxWidth, float scale = 15.0f) {
    ZymPtr<LimitedSizeText> p = LimitedSizeText::Create(text.c_str(), maxWidth, scale, 23,
                                                        XVector3{100.0f, 50.0f, 0.0f}, kWhite, kBlack, false);
    EXPECT_TRUE(p);
    if (!p) return nullptr;
    p->Initialize();
    m_pTaskMan->AddChild(m_pRoot.Get(), p.Get());
    return p.Get();
  }
};

// ---- StaticText -------------------------------------------------------------

TEST_F(TextWindowsTest, StaticTextShrinksToItsMaximumWidthButNotBelowSize10) {
  struct Case {
    uint32_t m_uCharacters;
    float m_fSize;
    float m_fEndSize;
    float m_fEndWidth;
  };
  // A character is as wide as the text size, so the maximum of 380 holds 19 characters at size 20.
  // Only a text wider than that is scaled down, and the result is then held at 10 or more.
  const std::vector<Case> cases = {
      {25, 20.0f, 15.2f, 380.0f},    // 500 wide at size 20: 380 / 500 * 20
      {100, 20.0f, 10.0f, 1000.0f},  // would need 3.8: stays at 10 and overflows
      {19, 20.0f, 20.0f, 380.0f},    // exactly the maximum: kept
      {5, 12.0f, 12.0f, 60.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_uCharacters);
    // No table is loaded in this test, so the label is shown as it stands and its length alone
    // sets the width.
    const std::string label(c.m_uCharacters, 'x');
    StaticText* pText = MakeStatic(label.c_str(), c.m_fSize);
    ASSERT_NE(nullptr, pText);
    EXPECT_FLOAT_EQ(c.m_fEndSize, pText->GetTextSize());
    EXPECT_FLOAT_EQ(c.m_fEndWidth, pText->GetTextWidth());
    EXPECT_FLOAT_EQ(c.m_fEndWidth, pText->GetSize().x);
    EXPECT_FLOAT_EQ(c.m_fEndSize, pText->GetSize().y);
    EXPECT_EQ(label, Shown(pText->GetTextInstance()));
  }
}

TEST_F(TextWindowsTest, StaticTextShowsTheTranslationOrElseTheKey) {
  LoadTexts({{"FE.Title", "Golf"}, {"FE.Empty", ""}});
  // An empty translation counts like a missing one: the key is shown in both cases, so a gap in
  // the table stays visible on screen.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"FE.Title", "Golf"}, {"FE.Empty", "FE.Empty"}, {"FE.Missing", "FE.Missing"}};
  for (const auto& [pKey, pShown] : cases) {
    SCOPED_TRACE(pKey);
    StaticText* pText = MakeStatic(pKey, 15.0f);
    ASSERT_NE(nullptr, pText);
    EXPECT_STREQ(pShown, pText->GetLabel().c_str());
    EXPECT_EQ(pShown, Shown(pText->GetTextInstance()));
  }
  // A label that is not UTF-8 shows what converts.
  StaticText* pText = MakeStatic("ok\xFF!", 15.0f);
  // The byte 0xFF cannot occur in UTF-8. It is dropped and the characters on both sides of it
  // stay.
  EXPECT_EQ("ok!", Shown(pText->GetTextInstance()));
}

TEST_F(TextWindowsTest, StaticTextIsColouredAndPlacedByItsWindowEachFrame) {
  StaticText* pText = MakeStatic("Label", 15.0f);
  ASSERT_NE(nullptr, pText);
  XTextInstance* pInstance = pText->GetTextInstance();
  EXPECT_EQ(pInstance, pText->pResource());
  // Colour, position and visibility are read after a GraphicUpdate, here and after each change of
  // state below, because that call carries the window's state over to the instance.
  pText->GraphicUpdate(16);
  EXPECT_TRUE(Same(kWhite, FirstColour(pInstance)));
  EXPECT_EQ(30.0f, pInstance->GetPosition().x);
  EXPECT_EQ(40.0f, pInstance->GetPosition().y);
  EXPECT_EQ(kTextJustification_Left, pInstance->GetJustification());
  EXPECT_EQ(24, pInstance->GetSceneIndex());
  EXPECT_TRUE(pInstance->GetVisibility());

  pText->AcceptInput(true);
  pText->GraphicUpdate(32);
  EXPECT_TRUE(Same(kHighlight, FirstColour(pInstance)));
  // The cursor state set above is still on, so this step shows which of the two colours wins.
  pText->Disable();
  pText->GraphicUpdate(48);
  EXPECT_TRUE(Same(kDisabled, FirstColour(pInstance))) << "disabled wins over the cursor";
  // Both states are undone first: the highlight or disabled colour would otherwise hide the text's
  // own colour set next.
  pText->Enable();
  pText->AcceptInput(false);
  pText->SetColour(XColor4ub{10, 20, 30, 255});
  // Only the parent is hidden, not the text itself, so the invisible instance below shows that the
  // parent's state is taken into account.
  pText->GetParent()->Hide();
  pText->GraphicUpdate(64);
  EXPECT_TRUE(Same(XColor4ub{10, 20, 30, 255}, FirstColour(pInstance)));
  EXPECT_FALSE(pInstance->GetVisibility()) << "a hidden parent hides the text";
}

// ---- LimitedSizeText and ScrollingText --------------------------------------

TEST_F(TextWindowsTest, LimitedSizeTextScalesBetweenItsBoundsAndScrollsBeyondThem) {
  struct Case {
    std::string m_Text;
    float m_fMaxWidth;
    float m_fScale;
    bool m_bScrolling;
  };
  // The scale is (maximum width - 1) / width at scale 1, held between 7 and 15. The text scrolls
  // only if it is still too wide at that scale. The empty text gives 399 / 0.001, far above 15,
  // and so ends at 15.
  const std::vector<Case> cases = {
      {"0123456789", 101.0f, 10.0f, false},  // (101 - 1) / 10
      {"0123456789", 50.0f, 7.0f, true},     // 4.9 raised to 7: 70 > 50
      {"0123456789", 71.0f, 7.0f, false},    // 70 fits 71
      {"a", 1000.0f, 15.0f, false},          // held at the maximum scale
      {"", 400.0f, 15.0f, false},            // no width counts as 0.001
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_Text + " in " + std::to_string(c.m_fMaxWidth));
    LimitedSizeText* pText = MakeLimited(c.m_Text, c.m_fMaxWidth);
    ASSERT_NE(nullptr, pText);
    EXPECT_FLOAT_EQ(c.m_fScale, pText->GetScale());
    EXPECT_EQ(c.m_bScrolling, pText->IsScrolling());
    XTextInstance* pInstance = pText->GetTextInstance();
    ASSERT_NE(nullptr, pInstance);
    EXPECT_EQ(c.m_Text, Shown(pInstance));
    EXPECT_FLOAT_EQ(c.m_fScale, pInstance->GetScale().y);
    // A scrolling text reports the width of its box, 50 in the second case, and not the 70 its
    // characters take up. Otherwise the width is the number of characters times the scale.
    EXPECT_EQ(c.m_bScrolling ? c.m_fMaxWidth : (float)c.m_Text.size() * c.m_fScale, pText->GetWidth());
    ScrollingText* pScrolling = pText->GetScrollingText();
    EXPECT_EQ(c.m_bScrolling, pScrolling != nullptr);
    if (pScrolling) {
      EXPECT_TRUE(IsChildTask(pText, pScrolling)) << "the scrolling text is the entity's child task";
      EXPECT_EQ(kTextJustification_Centre, pInstance->GetJustification());
    }
  }
}

TEST_F(TextWindowsTest, AScrollingTextIsCentredInItsBoxByTheJustification) {
  // The text stands at x = 100 in a box 50 wide. Left-justified, the box runs from 100 to 150 with
  // its centre at 125; right-justified, from 50 to 100 with its centre at 75.
  const std::vector<std::pair<TextJustificationEnum, float>> cases = {
      {kTextJustification_Centre, 100.0f}, {kTextJustification_Left, 125.0f}, {kTextJustification_Right, 75.0f}};
  for (const auto& [justification, x] : cases) {
    SCOPED_TRACE(justification);
    LimitedSizeText* pText = MakeLimited("0123456789", 50.0f);
    ASSERT_TRUE(pText->IsScrolling());
    pText->SetJustification(justification);
    // The update goes to the child, which places the instance while the text scrolls.
    pText->GetScrollingText()->GraphicUpdate(16);
    XTextInstance* pInstance = pText->GetTextInstance();
    EXPECT_EQ(x, pInstance->GetPosition().x);
    EXPECT_EQ(50.0f, pInstance->GetPosition().y);
    EXPECT_EQ(kTextJustification_Centre, pInstance->GetJustification()) << "the text itself stays centred";
  }
}

TEST_F(TextWindowsTest, LimitedSizeTextRectFollowsTheJustification) {
  struct Case {
    uint32_t m_uJustification;
    XVector3 m_vTopLeft;
    XVector3 m_vBottomRight;
  };
  // Bits 1 and 2 choose the vertical side and bits 4 and 8 the horizontal one, with y growing
  // upwards. Bit 1 puts the rectangle below the position (50 to 40), 2 above it; 4 puts it to the
  // right (100 to 140), 8 to the left. No bit centres it, and both bits of a pair leave no extent,
  // so 3 | 12 collapses to the position.
  const std::vector<Case> cases = {
      {0, {80, 55, 0}, {120, 45, 0}},       {1 | 4, {100, 50, 0}, {140, 40, 0}}, {2 | 8, {60, 60, 0}, {100, 50, 0}},
      {3 | 12, {100, 50, 0}, {100, 50, 0}}, {1 | 8, {60, 50, 0}, {100, 40, 0}},
  };
  // 4 characters in a box of 41: scale 10, 40 wide.
  LimitedSizeText* pText = MakeLimited("abcd", 41.0f);
  ASSERT_FLOAT_EQ(10.0f, pText->GetScale());
  ASSERT_FLOAT_EQ(40.0f, pText->GetWidth());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_uJustification);
    pText->SetJustification((TextJustificationEnum)c.m_uJustification);
    XVector3 topLeft, bottomRight;
    pText->GetRect(topLeft, bottomRight);
    EXPECT_EQ(c.m_vTopLeft.x, topLeft.x);
    EXPECT_EQ(c.m_vTopLeft.y, topLeft.y);
    EXPECT_EQ(c.m_vBottomRight.x, bottomRight.x);
    EXPECT_EQ(c.m_vBottomRight.y, bottomRight.y);
  }
}

TEST_F(TextWindowsTest, LimitedSizeTextRebuildsOnAChangeOnlyAndSwitchesModes) {
  LimitedSizeText* pText = MakeLimited("abcd", 41.0f);
  XTextInstance* pOwn = pText->GetTextInstance();
  // The same text does nothing: the instance keeps what was put on it.
  pOwn->SetUTF8String("zz", nullptr);
  pText->SetUTF8String("abcd");
  EXPECT_EQ("zz", Shown(pOwn));
  // A new text is shown and fitted again.
  pText->SetUTF8String("ab");
  EXPECT_EQ(pOwn, pText->GetTextInstance());
  EXPECT_EQ("ab", Shown(pOwn));
  // (41 - 1) / 2 would allow 20, so the maximum scale of 15 holds.
  EXPECT_FLOAT_EQ(15.0f, pText->GetScale());

  // Too wide: the text moves to a scrolling child, attached where the
  // instance was.
  ZymPtr<IXResourceInstance> pHolder;
  // A plain null instance serves as the parent, so that its child list shows which instance is
  // attached.
  ASSERT_GE(GRM::CreateInstance("Null", pHolder, 22, false), 0);
  pText->AppendToResource(pHolder.Get());
  pText->SetUTF8String("0123456789");
  // (41 - 1) / 10 = 4 is raised to 7, and 70 does not fit 41.
  ASSERT_TRUE(pText->IsScrolling());
  // The instance is fetched again because scrolling shows the text through the child's instance,
  // not through pOwn.
  XTextInstance* pScrolled = pText->GetTextInstance();
  ASSERT_NE(nullptr, pScrolled);
  EXPECT_EQ("0123456789", Shown(pScrolled));
  EXPECT_EQ(pHolder.Get(), pScrolled->GetParent());
  EXPECT_EQ(1u, pHolder->GetNumChildren()) << "the old instance is no longer attached";
  // Short again: back to an own instance, the child killed.
  pText->SetUTF8String("ab");
  EXPECT_FALSE(pText->IsScrolling());
  EXPECT_EQ(nullptr, pText->GetScrollingText());
  EXPECT_EQ(nullptr, pText->GetFirstChild());
  EXPECT_EQ("ab", Shown(pText->GetTextInstance()));
  EXPECT_EQ(pHolder.Get(), pText->GetTextInstance()->GetParent());
  // A smaller box rescales.
  pText->SetMaxWidth(11.0f);
  // (11 - 1) / 2 = 5 is raised to 7, and two characters are then 14 wide, more than 11, so even
  // this short text scrolls.
  EXPECT_FLOAT_EQ(7.0f, pText->GetScale());
  EXPECT_TRUE(pText->IsScrolling());
}

TEST_F(TextWindowsTest, LimitedSizeTextSetScaleMovesTheMaximumScale) {
  LimitedSizeText* pText = MakeLimited("0123456789", 101.0f);
  ASSERT_FLOAT_EQ(10.0f, pText->GetScale());
  // A lower maximum holds the fit below it, the minimum (7) below that.
  pText->SetScale(XVector3{8.0f, 8.0f, 8.0f}, true);
  EXPECT_FLOAT_EQ(8.0f, pText->GetMaxScale());
  EXPECT_FLOAT_EQ(8.0f, pText->GetScale());
  EXPECT_FLOAT_EQ(8.0f, pText->GetTextInstance()->GetScale().y);
  // Only the y component counts: the same y changes nothing.
  pText->SetScale(XVector3{9.0f, 8.0f, 9.0f}, true);
  // x would be 9 here if the call had been passed on to the instance.
  EXPECT_FLOAT_EQ(8.0f, pText->GetTextInstance()->GetScale().x);
  pText->SetScale(XVector3{5.0f, 5.0f, 5.0f}, true);
  // The minimum is applied after the maximum: the fit of 10 is cut to 5, then raised to 7.
  EXPECT_FLOAT_EQ(7.0f, pText->GetScale());
  // A higher maximum lets the fit rise again to what the width allows.
  pText->SetScale(XVector3{12.0f, 12.0f, 12.0f}, true);
  EXPECT_FLOAT_EQ(12.0f, pText->GetMaxScale());
  EXPECT_FLOAT_EQ(10.0f, pText->GetScale());
  // Without a rebuild the scale is only passed on.
  pText->SetScale(XVector3{3.0f, 3.0f, 3.0f}, false);
  // 3 lies below the minimum of 7: the bounds are not applied on this path.
  EXPECT_FLOAT_EQ(3.0f, pText->GetTextInstance()->GetScale().y);
  EXPECT_EQ("0123456789", Shown(pText->GetTextInstance()));
}

// ---- WrappedText ------------------------------------------------------------

class NavigableHooks : public MenusFallback {
 public:
  // Names one window as navigable, and none while the pointer is null; the other menu questions
  // keep the fallback's answers.
  bool IsNavigableMenuItem(BaseWindow* pWindow) override { return pWindow == m_pNavigable; }
  BaseWindow* m_pNavigable = nullptr;
};

class WrappedTextTest : public TextWindowsTest {
 protected:
  // Each call makes a new menu item as the text's parent and stores it in m_pItem, where the
  // colour test changes its state. A height of 0 sets no height limit.
  WrappedText* MakeWrapped(const char* pKey, float width, float height = 0.0f) {
    m_pItem = AddTo(MakeTop("Top"), "Item");
    return WrappedText::Create("Wrapped", pKey, XVector3{50.0f, 0.0f, 0.0f}, false, kTextJustification_Centre, 10.0f,
                               XVector2f{width, height}, m_pItem, 25);
  }
  // Reads the lines as they are and lays nothing out, so a changed text needs a GraphicUpdate or
  // GetOverflow first.
  static std::vector<std::string> Lines(WrappedText* pText) {
    std::vector<std::string> lines;
    for (uint32_t i = 0; i < pText->GetLineCount(); ++i) lines.push_back(Shown(pText->GetLine(i)));
    return lines;
  }
  BaseWindow* m_pItem = nullptr;
};

TEST_F(WrappedTextTest, LaysTheTranslationOutInAtMostTenLinesAndReportsTheOverflow) {
  LoadTexts({{"Wrap.Short", "one two three four five"}, {"Wrap.Long", "aa bb cc dd ee ff gg hh ii jj kk ll"}});
  WrappedText* pText = MakeWrapped("Wrap.Short", 110.0f);
  ASSERT_NE(nullptr, pText);
  EXPECT_TRUE(pText->IsDirty());
  pText->GraphicUpdate(16);
  EXPECT_FALSE(pText->IsDirty());
  // 110 units hold 11 characters: "one two three" has 13 and breaks, "three four" has 10 and fits.
  // That widest line gives the size's 100, and three lines of 10 give its 30.
  EXPECT_EQ((std::vector<std::string>{"one two", "three four", "five"}), Lines(pText));
  EXPECT_FLOAT_EQ(100.0f, pText->GetSize().x);
  EXPECT_FLOAT_EQ(30.0f, pText->GetSize().y);
  XString overflow;
  pText->GetOverflow(overflow);
  EXPECT_STREQ("", overflow.c_str());
  EXPECT_EQ(pText->GetLine(0), pText->pResource());
  EXPECT_EQ(25, pText->GetLine(0)->GetSceneIndex());

  // GetOverflow lays a changed text out by itself.
  pText->SetText("Wrap.Long");
  // 25 units hold two characters but not "aa bb", so each pair takes a line. Ten lines end with
  // "jj", which leaves "kk ll" over.
  pText->SetMaxDimensions(25.0f, 0.0f);
  pText->GetOverflow(overflow);
  EXPECT_STREQ("kk ll", overflow.c_str());
  EXPECT_EQ(WrappedText::kMaxLines, pText->GetLineCount());
  // A height limit of 25 at size 10 leaves 2 lines.
  pText->SetMaxDimensions(25.0f, 25.0f);
  pText->GetOverflow(overflow);
  EXPECT_EQ(2u, pText->GetLineCount());
  EXPECT_STREQ("cc dd ee ff gg hh ii jj kk ll", overflow.c_str());
}

TEST_F(WrappedTextTest, LinesTakeTheirColourFromTheMenuItem) {
  // Declared before the scoped replacement, so that it is destroyed after it and g_Menus does not
  // point at a dead object.
  NavigableHooks hooks;
  ScopedGameInterface<IMenus> use(g_Menus, &hooks);
  WrappedText* pText = MakeWrapped("abc", 200.0f);
  ASSERT_NE(nullptr, pText);
  struct Case {
    const char* m_pName;
    bool m_bEnabled;
    bool m_bCursorOver;
    bool m_bNavigable;
    XColor4ub m_Colour;
  };
  const std::vector<Case> cases = {
      {"normal", true, false, true, kWhite},
      {"under the cursor and navigable", true, true, true, kHighlight},
      {"under the cursor, not navigable", true, true, false, kWhite},
      {"disabled", false, true, true, kDisabled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    if (c.m_bEnabled)
      m_pItem->Enable();
    else
      m_pItem->Disable();
    // The states are set on the menu item and never on the text, whose lines have to pick them up
    // in GraphicUpdate.
    m_pItem->AcceptInput(c.m_bCursorOver);
    hooks.m_pNavigable = c.m_bNavigable ? m_pItem : nullptr;
    pText->GraphicUpdate(16);
    EXPECT_TRUE(Same(c.m_Colour, FirstColour(pText->GetLine(0))));
  }
}

TEST_F(WrappedTextTest, NeverLiesUnderTheCursorAndALeftJustificationShiftsByHalfItsWidth) {
  WrappedText* pText = MakeWrapped("abcdefghij", 200.0f);
  pText->GraphicUpdate(16);
  std::array<XVector3, 4> corners = pText->GetCorners();
  // Ten characters at size 10 make a block of 100 by 10. The corners lie half of that plus a
  // margin of 1 from the centre, 51 and 6, around the far-off point (10000, 10000), which is why
  // the text's own position is not under it.
  EXPECT_EQ(10000.0f - 51.0f, corners[0].x);
  EXPECT_EQ(10000.0f + 6.0f, corners[0].y);
  EXPECT_EQ(10000.0f + 51.0f, corners[2].x);
  EXPECT_EQ(10000.0f - 6.0f, corners[2].y);
  EXPECT_FALSE(pText->IsUnder(XVector3{50.0f, 0.0f, 0.0f}));
  EXPECT_EQ(50.0f, pText->GetLine(0)->GetPosition().x);
  pText->SetJustification(kTextJustification_Left);
  pText->SetRelativePosition(XVector3{50.0f, 0.0f, 0.0f});
  pText->GraphicUpdate(32);
  // 50 - 100 / 2 = 0: the shift is half the laid-out width of 100, not half the maximum of 200,
  // which would give -50.
  EXPECT_EQ(0.0f, pText->GetLine(0)->GetPosition().x);
}

// ---- The front-end manager's button hints -----------------------------------

TEST_F(TextWindowsTest, TheFrontEndManagerMakesFourEmptyHintTextsAndHidesThem) {
  m_pManager->Initialize();
  struct Case {
    XVector3 m_vPosition;
    TextJustificationEnum m_eJustification;
  };
  // Three hints share the row at y = 10, each justified to suit its place at the middle, right or
  // left; the fourth is centred at y = 30.
  const Case cases[FrontendMan::kNumHintTexts] = {{{240, 10, 0}, kTextJustification_Centre},
                                                  {{480, 10, 0}, kTextJustification_Right},
                                                  {{0, 10, 0}, kTextJustification_Left},
                                                  {{240, 30, 0}, kTextJustification_Centre}};
  for (uint32_t i = 0; i < FrontendMan::kNumHintTexts; ++i) {
    SCOPED_TRACE(i);
    LimitedSizeText* pHint = m_pManager->GetHintText(i);
    ASSERT_NE(nullptr, pHint);
    EXPECT_TRUE(IsChildTask(m_pManager.Get(), pHint));
    EXPECT_STREQ("", pHint->GetText().c_str());
    EXPECT_EQ(400.0f, pHint->GetMaxWidth());
    // An empty text is held at the maximum scale.
    EXPECT_EQ(15.0f, pHint->GetScale());
    EXPECT_EQ(cases[i].m_vPosition.x, pHint->GetPosition().x);
    EXPECT_EQ(cases[i].m_vPosition.y, pHint->GetPosition().y);
    EXPECT_EQ(cases[i].m_eJustification, pHint->GetTextInstance()->GetJustification());
    EXPECT_EQ(33, pHint->GetTextInstance()->GetSceneIndex());
    // The hints are visible though empty, so the check after ForceHideHintText sees a real change.
    EXPECT_TRUE(pHint->GetTextInstance()->GetVisibility());
  }
  // The first index past the end gives null.
  EXPECT_EQ(nullptr, m_pManager->GetHintText(FrontendMan::kNumHintTexts));
  m_pManager->ForceHideHintText();
  for (uint32_t i = 0; i < FrontendMan::kNumHintTexts; ++i)
    EXPECT_FALSE(m_pManager->GetHintText(i)->GetTextInstance()->GetVisibility()) << i;
}

}  // namespace
}  // namespace texttest
