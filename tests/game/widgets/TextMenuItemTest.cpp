// The menu-item base and the text row: size and navigability, the text's
// fit, colours and mouse area.
#include <gtest/gtest.h>
#include <string>

#include "MenuItemTestSupport.h"
#include "frontend/FEBind.h"
#include "widgets/BaseMenuItem.h"
#include "widgets/EditMenuItem.h"
#include "widgets/TextMenuItem.h"

namespace {

// Fixture for menu items made on the base fixture's menu, either bare or with a text. The helpers
// hand back raw pointers that own nothing and record a failure with EXPECT, so each test asserts
// the pointer before using it.
class TextMenuItemTest : public itemtest::ItemFixture {
 protected:
  // A bare item made by class and added to the menu.
  BaseMenuItem* AddBare(const char* pIdentifier) {
    ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseMenuItem);
    ZymPtr<BaseMenuItem> p(pObject ? ZymFromPrimaryInterface<BaseMenuItem>(pObject.Get()) : nullptr);
    EXPECT_TRUE(p);
    if (!p) return nullptr;
    p->SetIdentifier(pIdentifier);
    // The item must join the menu before this function returns, because the local smart pointer
    // gives up its reference then and the caller keeps only the raw pointer.
    m_pMenu->AddChildWindow(p.Get());
    return p.Get();
  }
  TextMenuItem* AddText(const char* pKey, float fontSize, float textWidth, uint32_t justification = 0,
                        float factor = 1.0f) {
    // A text width of 0 means no width of the row's own, and the factor is the share of the row
    // that the text's column takes.
    ZymPtr<TextMenuItem> p = TextMenuItem::Create("Row", pKey, static_cast<TextJustificationEnum>(justification),
                                                  fontSize, textWidth, factor, 24, m_pMenu);
    EXPECT_TRUE(p);
    return p.Get();
  }
  // A frame of the row: its logic and graphic updates.
  static void Frame(BaseWindow* p) {
    // Logic goes before graphics as in a running frame. The tests read the box's visibility, the
    // colours, the fit and the text positions only after this, since changing a row's state does
    // not update them at once.
    p->LogicUpdate(0);
    p->GraphicUpdate(0);
  }
};

TEST_F(TextMenuItemTest, OnlyARowWithACallbackTakesTheCursorAddsItsPaddingAndShowsItsBox) {
  // Taking the cursor needs both the flag and a callback. The size of 10 then gains a padding of
  // another 10, so only the middle case expects 20.
  struct Case {
    const char* m_pName;
    bool m_bNavigableFlag;
    bool m_bCallback;
    float m_fItemSize;
    bool m_bNavigable;
  } cases[] = {
      {"no callback", true, false, 10.0f, false},
      {"a callback", true, true, 20.0f, true},
      {"a callback, the flag cleared", false, true, 10.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    BaseMenuItem* p = AddBare(c.m_pName);
    ASSERT_NE(nullptr, p);
    p->SetItemSize(10.0f);
    p->SetMinWidth(30.0f);
    p->SetNavigable(c.m_bNavigableFlag);
    if (c.m_bCallback) p->SetCallbackOnCross(FE::Bind(&wintest::Recorder::OnA, &m_Recorder));
    EXPECT_EQ(c.m_fItemSize, p->GetItemSize());
    EXPECT_EQ(c.m_bNavigable, p->IsNavigable());
    EXPECT_EQ(30.0f, p->GetWidth());
    p->LogicUpdate(0);
    ASSERT_NE(nullptr, p->GetBackgroundBox());
    // The box depends on the callback alone: in the third case the row is not navigable and has no
    // padding, yet its box is shown.
    EXPECT_EQ(c.m_bCallback, p->GetBackgroundBox()->IsVisible()) << "the box shows with a callback";
  }
}

TEST_F(TextMenuItemTest, TheTextFitsItsWidthLessOneBetweenEightAndTheFontSize) {
  // The expected scales below divide by the character count, which holds only while each character
  // is one unit wide, so a different font stops the test here.
  ASSERT_EQ(16.0f, Width(std::string(16, 'c').c_str())) << "the test font: a unit a character";
  // The scale is the text box's width less one, divided by the text's width in units, then held
  // between 8 and the font size.
  struct Case {
    int m_nLength;
    float m_fFontSize;
    float m_fTextWidth;
    float m_fScale;
  } cases[] = {
      {10, 20.0f, 101.0f, 10.0f},  // 100 / 10: down to fit
      {20, 20.0f, 101.0f, 8.0f},   // 100 / 20 = 5: never below 8
      {1, 20.0f, 101.0f, 20.0f},   // 100 / 1: up to the font size only
      {32, 12.0f, 0.0f, 12.0f},    // no width: 450 wide, 449 / 32 above 12
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_nLength);
    const std::string text(c.m_nLength, 'c');
    // The translation is replaced before each row is made, because the new row is expected to hold
    // the text straight away.
    LoadTexts({{"Item.Text", text}});
    TextMenuItem* p = AddText("Item.Text", c.m_fFontSize, c.m_fTextWidth);
    ASSERT_NE(nullptr, p);
    ASSERT_NE(nullptr, p->GetText());
    EXPECT_EQ(text, p->GetText()->GetText().c_str());
    // A row made with no text width still limits its text, to 450.
    EXPECT_EQ(c.m_fTextWidth != 0.0f ? c.m_fTextWidth : 450.0f, p->GetText()->GetMaxWidth());
    Frame(p);
    EXPECT_FLOAT_EQ(c.m_fScale, p->GetFittedScale());
    p->Close();
  }
}

TEST_F(TextMenuItemTest, SetValueRefitsOnceAndTheOwnKeyChangesNothing) {
  LoadTexts({{"Item.Short", "c"}});
  TextMenuItem* p = AddText("Item.Short", 20.0f, 101.0f);
  ASSERT_NE(nullptr, p);
  Frame(p);
  // One character would allow 100 / 1, so the first fit stops at the font size of 20.
  ASSERT_EQ(20.0f, p->GetFittedScale());

  p->SetValue(XString(std::string(10, 'c').c_str()));
  // Zero stands for "not fitted yet". Code that reads the scale between SetValue and the next
  // frame gets this zero and not the old fit.
  EXPECT_EQ(0.0f, p->GetFittedScale()) << "cleared for the next frame";
  Frame(p);
  EXPECT_FLOAT_EQ(10.0f, p->GetFittedScale());
  // A wider text box would fit another scale, but the fit is kept.
  p->GetText()->SetMaxWidth(201.0f);
  // At 201 wide the ten characters would fit at 200 / 10 = 20. The scale stays 10 because a fit
  // that is already there is not worked out again, so a change of width alone has no effect on it.
  Frame(p);
  EXPECT_FLOAT_EQ(10.0f, p->GetFittedScale());

  // The row was made with this key, so the call is ignored even though the text shown by now is
  // the ten characters and not the key's translation.
  p->SetValue(XString("Item.Short"));
  EXPECT_FLOAT_EQ(10.0f, p->GetFittedScale());
  EXPECT_EQ(std::string(10, 'c'), p->GetText()->GetText().c_str());
}

TEST_F(TextMenuItemTest, AKeyWithAnEmptyOrNoTranslationShowsTheKey) {
  LoadTexts({{"Item.Empty", ""}, {"Item.Full", "Full"}});
  // Item.Missing is left out of the loaded texts on purpose. It and the empty translation both
  // fall back to the key, so a row never comes up blank here.
  for (const char* pKey : {"Item.Empty", "Item.Missing", "Item.Full"}) {
    TextMenuItem* p = AddText(pKey, 10.0f, 100.0f);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(std::string(pKey) == "Item.Full" ? "Full" : pKey, std::string(p->GetText()->GetText().c_str()));
  }
}

TEST_F(TextMenuItemTest, TheTextTakesTheColoursOfTheRowsState) {
  LoadTexts({{"Item.Row", "Row"}});
  // The highlighted white and the normal 240 grey-white differ by only 15 a channel, so the
  // colours are compared exactly.
  const XColor4ub white{255, 255, 255, 255}, normal{240, 240, 240, 255}, grey = BaseWindow::kDisabledColour;
  const XColor4ub shade{0, 0, 0, 96}, black{0, 0, 0, 255};
  // One row goes through all the states in turn, and each step starts from the colours the one
  // before it left, so the order of the steps matters.
  TextMenuItem* p = AddText("Item.Row", 10.0f, 100.0f);
  ASSERT_NE(nullptr, p);
  Frame(p);
  EXPECT_EQ(normal, Colour(p->GetText()));
  EXPECT_EQ(shade, BackColour(p->GetText()));

  p->Disable();
  Frame(p);
  EXPECT_EQ(grey, Colour(p->GetText()));
  EXPECT_EQ(shade, BackColour(p->GetText()));

  // The cursor on a row it cannot stop on: the colours it had stay.
  p->Enable();
  // The row is enabled but has no callback, so it is neither a plain row nor one the cursor can
  // highlight. Neither colour is applied, and the grey from the disabled step is still there.
  p->AcceptInput(true);
  Frame(p);
  EXPECT_EQ(grey, Colour(p->GetText()));
  EXPECT_FALSE(p->GetBackgroundBox()->IsVisible());

  // Navigable with the cursor: white on black, the box shown and lit.
  p->SetCallbackOnCross(FE::Bind(&wintest::Recorder::OnA, &m_Recorder));
  Frame(p);
  EXPECT_EQ(white, Colour(p->GetText()));
  EXPECT_EQ(black, BackColour(p->GetText()));
  EXPECT_TRUE(p->GetBackgroundBox()->IsVisible());
  EXPECT_TRUE(p->GetBackgroundBox()->IsHighlighted());

  // Taking the cursor away is enough to bring back the normal colours and put the box's light out;
  // the callback stays set.
  p->AcceptInput(false);
  Frame(p);
  EXPECT_EQ(normal, Colour(p->GetText()));
  EXPECT_EQ(shade, BackColour(p->GetText()));
  EXPECT_FALSE(p->GetBackgroundBox()->IsHighlighted());
}

TEST_F(TextMenuItemTest, TheRowReportsItsWidthAndHeightAndItsMouseAreaFollowsTheText) {
  LoadTexts({{"Item.Row", "cccc"}});
  // Left-justified, the text 40 wide (scale 10), in a row 60 wide.
  TextMenuItem* p = AddText("Item.Row", 10.0f, 60.0f, kTextJustification_Left);
  // Four characters in 60 units could scale to 59 / 4 = 14.75, but the font size holds the scale
  // at 10, which gives the width of 40.
  ASSERT_NE(nullptr, p);
  p->SetRelativePosition(XVector3{0.0f, 0.0f, 0.0f});
  Frame(p);
  EXPECT_EQ(60.0f, p->GetWidth());
  EXPECT_EQ(itemtest::V(XVector2f{60.0f, 10.0f}), itemtest::V(p->GetSize())) << "no callback: no padding";
  p->SetCallbackOnCross(FE::Bind(&wintest::Recorder::OnA, &m_Recorder));
  EXPECT_EQ(itemtest::V(XVector2f{60.0f, 20.0f}), itemtest::V(p->GetSize())) << "navigable: twice the font size";

  // Without the box, the rectangle runs right of the text's anchor.
  std::array<XVector3, 4> corners = p->GetCorners();
  // Corner 0 is the top left, 1 the top right and 3 the bottom left. The y axis points up, so the
  // bottom corner has the smaller y.
  const float left = corners[0].x;
  EXPECT_EQ(left + 60.0f, corners[1].x);
  EXPECT_EQ(corners[0].y - 20.0f, corners[3].y);

  // The box shows once the row has the cursor: it is the area, 20 wider
  // than the row and 1.5 times its height, starting at the menu's left.
  p->AcceptInput(true);
  Frame(p);
  ASSERT_TRUE(p->GetBackgroundBox()->IsVisible());
  // With the box shown the area is 60 + 20 = 80 wide and 10 * 1.5 = 15 high, no longer the padded
  // 20.
  corners = p->GetCorners();
  EXPECT_FLOAT_EQ(80.0f, corners[1].x - corners[0].x);
  EXPECT_FLOAT_EQ(15.0f, corners[0].y - corners[3].y);
  // The menu is 200 wide, so its left is at -100 and the row covers -100 to -40. The box around
  // the same middle, -70, covers -110 to -30.
  EXPECT_FLOAT_EQ(-100.0f + 30.0f, (corners[0].x + corners[1].x) / 2.0f) << "centred 30 right of the menu's left";
}

TEST_F(TextMenuItemTest, AnEditRowKeepsItsFitsWhenTheRatiosStay) {
  LoadTexts({{"Item.Label", "Label"}, {"Item.Value", "Value"}, {"Item.Other", "Other"}});
  ZymPtr<EditMenuItem> p =
      EditMenuItem::Create("Edit", "Item.Label", "Item.Value", 150.0f, 10.0f, 24, m_pMenu, 0.5f, 0.5f);
  ASSERT_TRUE(p);
  ASSERT_NE(nullptr, p->GetValueText());
  EXPECT_EQ(150.0f, p->GetWidth()) << "the width given, not the label's";
  EXPECT_EQ(std::string("Value"), p->GetValueText()->GetText().c_str());
  Frame(p.Get());
  const float label = p->GetFittedScale();
  const float value = p->GetSecondFittedScale();
  // Both fits must be real before they are compared below, as two zeros would also count as equal.
  ASSERT_NE(0.0f, label);
  ASSERT_NE(0.0f, value);
  p->SetColumnRatio(0.5f, 0.5f);
  EXPECT_EQ(label, p->GetFittedScale());
  EXPECT_EQ(value, p->GetSecondFittedScale());
  // New shares change the room of both columns, so both fits are cleared, while the same pair of
  // ratios above cleared neither.
  p->SetColumnRatio(0.4f, 0.6f);
  EXPECT_EQ(0.0f, p->GetFittedScale());
  EXPECT_EQ(0.0f, p->GetSecondFittedScale());

  // Fits both columns again. Without this frame the label's scale would still be zero from the
  // ratio change, and the last check could not tell whether SetValue had kept it.
  Frame(p.Get());
  p->SetValue(XString("Item.Other"));
  EXPECT_EQ(std::string("Other"), p->GetValueText()->GetText().c_str());
  EXPECT_EQ(0.0f, p->GetSecondFittedScale()) << "the value refits";
  EXPECT_NE(0.0f, p->GetFittedScale()) << "the label keeps its fit";
}

}  // namespace

namespace {

TEST_F(TextMenuItemTest, TextsSitInTheirColumnsByJustification) {
  LoadTexts({{"Item.Label", "L"}, {"Item.Value", "V"}});
  // The row is 100 wide in a menu 200 wide: W = 100.
  struct Case {
    const char* m_pName;
    uint32_t m_uJustification;
    float m_fFactor;
    float m_fX;
  } labels[] = {
      {"left", kTextJustification_Left, 0.4f, -50.0f},
      {"right", kTextJustification_Right, 0.4f, -10.0f},     // -50 + 40
      {"centred", kTextJustification_Centre, 0.4f, -30.0f},  // (0.4 - 1) * 50
      {"centred, top", kTextJustification_Top, 1.0f, 0.0f},
  };
  // Positions count from the row's middle, so its left edge is -50. A factor of 0.4 gives a column
  // from -50 to -10, and the text is anchored at its left edge, right edge or middle. Top
  // justification is centred across: with a factor of 1 that is 0.
  for (const Case& c : labels) {
    SCOPED_TRACE(c.m_pName);
    TextMenuItem* p = AddText("Item.Label", 10.0f, 100.0f, c.m_uJustification, c.m_fFactor);
    ASSERT_NE(nullptr, p);
    p->SetTextYOffset(3.0f);
    Frame(p);
    EXPECT_NEAR(c.m_fX, p->GetText()->GetPosition().x, 1e-4f);
    EXPECT_EQ(3.0f, p->GetText()->GetPosition().y) << "the vertical offset";
    EXPECT_EQ(c.m_uJustification, static_cast<uint32_t>(p->GetText()->GetJustification()));
    p->Close();
  }
  // The value column is the last 60 of the row: 40 is added.
  Case values[] = {
      {"value right", kTextJustification_Right, 0.6f, 50.0f},     // -50 + 60 + 40
      {"value centred", kTextJustification_Centre, 0.6f, 20.0f},  // (0.6 - 1) * 50 + 40
      {"value left", kTextJustification_Left, 0.6f, -10.0f},      // -50 + 40
  };
  // The label column takes 0.4 and the value column 0.6, so the value's column runs from -10 to 50
  // and its middle is 20.
  ZymPtr<EditMenuItem> pEdit =
      EditMenuItem::Create("Edit", "Item.Label", "Item.Value", 100.0f, 10.0f, 24, m_pMenu, 0.4f, 0.6f);
  ASSERT_TRUE(pEdit);
  for (const Case& c : values) {
    SCOPED_TRACE(c.m_pName);
    // The same row serves every case: a new justification moves the value at the next frame and
    // must leave the label where it was.
    pEdit->SetValueJustification(static_cast<TextJustificationEnum>(c.m_uJustification));
    Frame(pEdit.Get());
    EXPECT_EQ(-50.0f, pEdit->GetText()->GetPosition().x) << "the label starts at the row's left";
    EXPECT_NEAR(c.m_fX, pEdit->GetValueText()->GetPosition().x, 1e-4f);
  }
  // Without a width of its own the row takes the menu's.
  TextMenuItem* pWide = AddText("Item.Label", 10.0f, 0.0f, kTextJustification_Left);
  ASSERT_NE(nullptr, pWide);
  Frame(pWide);
  // The menu is 200 wide, so the left edge moves out from -50 to -100.
  EXPECT_EQ(-100.0f, pWide->GetText()->GetPosition().x);
}

}  // namespace
