// The grid cells: the status icons and their shared place, the price label
// against the player's credits, the colours by state and squash, and the
// text button's label fit and layout; the grid classes made by their
// identifiers.
#include <gtest/gtest.h>
#include <string>

#include "GridTestSupport.h"
#include "profile/UserProfileMan.h"
#include "screens/PromptScreen.h"
#include "widgets/BackButton.h"
#include "widgets/CustomiseGridItem.h"
#include "widgets/GridBox.h"
#include "widgets/GridMenu.h"
#include "widgets/PopupConfirmWindow.h"
#include "widgets/basescreens/GenericScreen.h"
#include "widgets/basescreens/RuvaBaseScreen.h"

namespace {

using Flag = BaseGridItem::eGridItemStatusFlags;

class GridItemTest : public gridtest::GridFixture {
 protected:
  // A grid of one row holding one text button "Cell0", updated once.
  BaseGridItem* OneCell(GridList*& pGrid) {
    // The grid goes out through the reference so that the caller can update and close it. A null
    // result covers a grid that could not be made, which is why callers assert on the cell first.
    pGrid = MakeGrid(300.0f, 100.0f, 1.0f, 1.0f);
    if (!pGrid) return nullptr;
    Fill(pGrid, 1);
    Update(pGrid);
    return pGrid->GetItem(0);
  }
  static XColor4ub TextColour(XTextInstance* p) {
    uint32_t count = 0;
    // A missing text or one without colours gives a default colour, not an error, so a caller that
    // needs to tell these apart must check the text itself.
    XColor4ub* pColours = p ? p->EditColors(count) : nullptr;
    return pColours && count ? pColours[0] : XColor4ub{};
  }
};

// The for-sale icon shares its place with the lock and new icons and yields to both, whatever the
// order of the calls. Clearing New brings it back to 1, unless the cell is still locked, where it
// stays at 0.
TEST_F(GridItemTest, StatusFlagsShowTheirIconsAndTheForSaleIconGivesWayToLockAndNew) {
  struct Case {
    const char* m_pName;
    std::vector<std::pair<bool, Flag>> m_Steps;  // set (true) or unset
    float m_fForSaleTarget;
  } cases[] = {
      {"for sale", {{true, BaseGridItem::eStatusForSale}}, 1.0f},
      {"for sale under a lock", {{true, BaseGridItem::eStatusLocked}, {true, BaseGridItem::eStatusForSale}}, 0.0f},
      {"locked after for sale", {{true, BaseGridItem::eStatusForSale}, {true, BaseGridItem::eStatusLocked}}, 0.0f},
      {"new over for sale", {{true, BaseGridItem::eStatusForSale}, {true, BaseGridItem::eStatusNew}}, 0.0f},
      {"for sale over new", {{true, BaseGridItem::eStatusNew}, {true, BaseGridItem::eStatusForSale}}, 0.0f},
      {"new seen on a cell for sale",
       {{true, BaseGridItem::eStatusForSale}, {true, BaseGridItem::eStatusNew}, {false, BaseGridItem::eStatusNew}},
       1.0f},
      {"new seen on a locked cell for sale",
       {{true, BaseGridItem::eStatusLocked},
        {true, BaseGridItem::eStatusForSale},
        {true, BaseGridItem::eStatusNew},
        {false, BaseGridItem::eStatusNew}},
       0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    GridList* pGrid = nullptr;
    BaseGridItem* p = OneCell(pGrid);
    ASSERT_NE(nullptr, p);
    for (const auto& [bSet, flag] : c.m_Steps) {
      if (bSet)
        p->SetStatus(flag);
      else
        p->UnsetStatus(flag);
      // The flag and its icon are separate: setting ForSale on a locked cell must still make
      // QueryStatus true, although the icon's target stays 0.
      EXPECT_EQ(bSet, p->QueryStatus(flag));
    }
    // Read before any update, so the target has to change within SetStatus and UnsetStatus. Only
    // the drawn scale follows over the updates below.
    EXPECT_EQ(c.m_fForSaleTarget, p->GetIconTarget(BaseGridItem::eStatusForSale));
    // The icon settles on its target within a second.
    Update(pGrid, 60);
    // Compared exactly: the scale must land on the target and not just come close to it.
    EXPECT_EQ(c.m_fForSaleTarget, p->GetIconScale(BaseGridItem::eStatusForSale));
    pGrid->Close();
  }
}

TEST_F(GridItemTest, AnIconShowsAtOnceAndShrinksAwaySmoothly) {
  GridList* pGrid = nullptr;
  BaseGridItem* p = OneCell(pGrid);
  ASSERT_NE(nullptr, p);
  p->SetStatus(BaseGridItem::eStatusTicked);
  Update(pGrid);
  // One update is enough to bring the icon to full size; only going away is gradual.
  EXPECT_EQ(1.0f, p->GetIconScale(BaseGridItem::eStatusTicked));
  ASSERT_NE(nullptr, p->GetStatusIcons());
  const float side = p->GetSize().y / 3.0f;
  // An icon's side is a third of the cell's height, and the sprite stores half of that. A cell 60
  // high would have icons 20 wide, stored as 10.
  EXPECT_NEAR(side / 2.0f, p->GetStatusIcons()->EditSpriteSizes()[0].x, 1e-4f);
  p->UnsetStatus(BaseGridItem::eStatusTicked);
  // Starting at the full scale makes the first pass prove that the shrinking begins with the very
  // next update.
  float last = 1.0f;
  for (int k = 0; k < 10; ++k) {
    Update(pGrid);
    const float now = p->GetIconScale(BaseGridItem::eStatusTicked);
    EXPECT_LT(now, last);
    EXPECT_GT(now, 0.0f);
    last = now;
  }
  // The scale has to reach exactly 0 in the end, so the easing may not just creep towards it for
  // ever.
  Update(pGrid, 100);
  EXPECT_EQ(0.0f, p->GetIconScale(BaseGridItem::eStatusTicked));
}

TEST_F(GridItemTest, APriceAboveTheCreditsTurnsRedUntilTheCreditsReachIt) {
  UserProfileMan::Init();
  ASSERT_NE(nullptr, UserProfileMan::GetCurrent());
  // Takes away whatever the profile starts with, so the balance is exactly 100 after the award and
  // does not depend on the starting sum.
  UserProfileMan::DeductCredits(UserProfileMan::GetCreditsAvailable());
  ASSERT_TRUE(UserProfileMan::AwardCredits(100));
  GridList* pGrid = nullptr;
  BaseGridItem* p = OneCell(pGrid);
  ASSERT_NE(nullptr, p);
  // The last price text is the coloured one on top; index 0, checked further down, is one of its
  // outline copies.
  XTextInstance* pPrice = p->GetPriceText(BaseGridItem::kNumPriceTexts - 1);
  ASSERT_NE(nullptr, pPrice);
  p->SetStatus(BaseGridItem::eStatusForSale);
  // 500 against 100 credits. The label is the plain number, three characters long.
  p->SetPurchaseValue(500);
  Update(pGrid);
  EXPECT_EQ(3u, pPrice->GetTextLength());
  // The only cell has the cursor: the focus colour, its green and blue cut.
  XColor4ub c = TextColour(pPrice);
  EXPECT_EQ(BaseGridItem::c_vFocusColour[0].r, c.r);
  EXPECT_EQ(50, c.g);
  EXPECT_EQ(50, c.b);
  // 100 + 400 = 500 equals the price, so this is the edge: the warning colour is for a price above
  // the credits, not for one that just matches them.
  ASSERT_TRUE(UserProfileMan::AwardCredits(400));
  // The colour is worked out during the update, so a change of credits shows only after the next
  // one.
  Update(pGrid);
  c = TextColour(pPrice);
  EXPECT_EQ(BaseGridItem::c_vFocusColour[0].g, c.g);
  EXPECT_EQ(BaseGridItem::c_vFocusColour[0].b, c.b);
  // An outline copy stays black.
  EXPECT_EQ(0, TextColour(p->GetPriceText(0)).r);
  p->SetPurchaseValue(0);
  // No update in between: a price of 0 empties the label within the call itself.
  EXPECT_EQ(0u, pPrice->GetTextLength());
  // The grid goes first, as its cells compare their price with the credits whenever they are
  // updated.
  pGrid->Close();
  UserProfileMan::Kill();
}

TEST_F(GridItemTest, ASquashedCellFadesItsColoursButNotItsIcons) {
  struct Case {
    float m_fScaleY;
    // Full alpha at 0.75 and above, none at 0.1 and below. At 0.4 it is half way: 255 / 2 = 127.5,
    // cut to 127. The 0.05 row shows that the value is held at 0 and does not wrap round to a high
    // alpha.
    uint8_t m_uAlpha;
  } cases[] = {{1.0f, 255}, {0.75f, 255}, {0.4f, 127}, {0.1f, 0}, {0.05f, 0}};
  GridList* pGrid = nullptr;
  BaseGridItem* p = OneCell(pGrid);
  ASSERT_NE(nullptr, p);
  ASSERT_NE(nullptr, p->GetStatusIcons());
  for (const Case& c : cases) {
    SCOPED_TRACE("scale " + std::to_string(c.m_fScaleY));
    p->SetScale(XVector3{1.0f, c.m_fScaleY, 0.0f});
    Update(pGrid);
    XColor4ub text, back, border, icon;
    // The last argument chooses whether the fade is applied. With true all four colours carry it,
    // with false the same squashed cell reports 255.
    p->GetGridItemsColour(text, back, border, icon, true);
    EXPECT_EQ(c.m_uAlpha, text.a);
    EXPECT_EQ(c.m_uAlpha, back.a);
    EXPECT_EQ(c.m_uAlpha, border.a);
    EXPECT_EQ(c.m_uAlpha, icon.a);
    p->GetGridItemsColour(text, back, border, icon, false);
    EXPECT_EQ(255, text.a);
    // The drawn icon sprites keep full alpha at every scale, although the icon colour asked for
    // with the fade goes down with the others.
    EXPECT_EQ(255, p->GetStatusIcons()->EditSpriteColors()[0].a);
  }
  pGrid->Close();
}

TEST_F(GridItemTest, ColoursFollowFocusMarkLockAndTheTeamColour) {
  // Two cells side by side, so that one has the cursor and the other shows the colours without
  // focus.
  GridList* pGrid = MakeGrid(300.0f, 100.0f, 1.0f, 2.0f);
  ASSERT_NE(nullptr, pGrid);
  Fill(pGrid, 2);
  Update(pGrid);
  BaseGridItem* pLit = pGrid->GetItem(0);
  BaseGridItem* pOther = pGrid->GetItem(1);
  // From the first update the frames show the cells' border colours.
  ASSERT_NE(nullptr, pOther->GetFrame());
  EXPECT_EQ(BaseGridItem::c_vBorderNormalColour[0], pOther->GetFrame()->GetColour());
  EXPECT_EQ(BaseGridItem::c_vBorderFocusColour[0], pLit->GetFrame()->GetColour());
  XColor4ub text, back, border, icon;
  pLit->GetGridItemsColour(text, back, border, icon, false);
  EXPECT_EQ(BaseGridItem::c_vFocusColour[0].g, text.g);
  EXPECT_EQ(BaseGridItem::c_vBorderFocusColour[0].r, border.r);
  pOther->SetMarked(true);
  pOther->GetGridItemsColour(text, back, border, icon, false);
  EXPECT_EQ(BaseGridItem::c_vMarkedColour.b, text.b);
  // The mark is cleared before the lock is set, so the colours read next come from the lock alone.
  // They are in row 1 of the tables; row 0 holds those of an unlocked cell.
  pOther->SetMarked(false);
  pOther->SetStatus(BaseGridItem::eStatusLocked);
  pOther->GetGridItemsColour(text, back, border, icon, false);
  EXPECT_EQ(BaseGridItem::c_vNormalColour[1].r, text.r);
  EXPECT_EQ(BaseGridItem::c_vIconNormalColour[1].r, icon.r);
  // The cell is still locked and without focus, and its text shows half of the colour given: 201
  // gives 100, 100 gives 50, 51 gives 25. Odd halves are cut, and the alpha of 200 is left as it
  // is.
  pOther->SetGridItemsColour(XColor4ub{201, 100, 51, 200});
  pOther->GetGridItemsColour(text, back, border, icon, false);
  EXPECT_EQ(100, text.r);
  EXPECT_EQ(50, text.g);
  EXPECT_EQ(25, text.b);
  EXPECT_EQ(200, text.a);
}

// The text area is the width less height / 1.5: 200 - 20 = 180. The fit is that area less 1,
// divided by the label's width at scale 1: for ten letters 179 / 10 = 17.9. A fit above the
// maximum becomes the maximum, otherwise one below 10 becomes 10. So with a maximum of 5, "ab"
// (89.5) gives 5 but thirty letters (79 / 30, about 2.6) give 10. The two bounds must not be
// applied one after the other.
TEST_F(GridItemTest, TheLabelFillsTheTextAreaWithinItsBounds) {
  struct Case {
    const char* m_pName;
    const char* m_pText;
    float m_fWidth;
    float m_fHeight;
    float m_fMaxSize;
    float m_fScale;
  } cases[] = {
      {"empty label", "", 200.0f, 30.0f, 20.0f, 1.0f},
      {"text area under 11 units", "ab", 30.0f, 30.0f, 20.0f, 1.0f},
      {"short label, wide cell", "ab", 200.0f, 30.0f, 20.0f, 20.0f},
      {"a fit between the bounds", "abcdefghij", 200.0f, 30.0f, 20.0f, 17.9f},
      {"long label, narrow cell", "abcdefghijabcdefghijabcdefghij", 100.0f, 30.0f, 20.0f, 10.0f},
      {"maximum below 10, fit above it", "ab", 200.0f, 30.0f, 5.0f, 5.0f},
      {"maximum below 10, fit below it", "abcdefghijabcdefghijabcdefghij", 100.0f, 30.0f, 5.0f, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    ZymPtr<TextButtonGridItem> p = TextButtonGridItem::Create("Cell", XString(c.m_pText), c.m_fMaxSize, m_pMenu);
    ASSERT_TRUE(p);
    // The size is set by hand and no grid lays the cell out, so the result depends on this size,
    // the text and the maximum alone.
    p->SetSize(XVector2f{c.m_fWidth, c.m_fHeight});
    EXPECT_NEAR(c.m_fScale, p->CalculateFontSize(), 1e-4f);
    p->Close();
  }
}

TEST_F(GridItemTest, TheLabelTakesItsPlaceFromTheJustificationAndKeepsItWhenLaidOutAgain) {
  struct Case {
    uint32_t m_uJustification;
    float m_fSide;  // -1 left edge, 0 centre, +1 right edge of the text area
  } cases[] = {{kTextJustification_Left, -1.0f}, {kTextJustification_Centre, 0.0f}, {kTextJustification_Right, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("justification " + std::to_string(c.m_uJustification));
    GridList* pGrid = MakeGrid(300.0f, 100.0f, 1.0f, 1.0f);
    ASSERT_NE(nullptr, pGrid);
    Fill(pGrid, 1);
    auto* p = static_cast<TextButtonGridItem*>(pGrid->GetItem(0));
    // Set before the first update, so the label is laid out with it from the start.
    p->SetJustification(static_cast<TextJustificationEnum>(c.m_uJustification));
    Update(pGrid);
    ASSERT_NE(nullptr, p->GetLabel());
    float a = p->GetSize().x - p->GetSize().y / 1.5f;
    // The label's position counts from the middle of the cell, so the edges of the text area lie
    // at minus and plus a / 2.
    EXPECT_NEAR(c.m_fSide * a / 2.0f, p->GetLabel()->GetPosition().x, 1e-3f);
    // The label sits a tenth of its scale off the middle; in this wide cell the scale is at its
    // maximum of 20, which gives -2.
    EXPECT_NEAR(-0.1f * 20.0f, p->GetLabel()->GetPosition().y, 1e-4f);
    // Laid out again at another size: same justification, scale refitted.
    p->SetSize(XVector2f{120.0f, 60.0f});
    Update(pGrid);
    // 120 - 40 = 80, so the edges move to -40 and 40. The five letters of "Cell0" then get a scale
    // of 79 / 5 = 15.8, below the maximum of 20.
    a = 120.0f - 60.0f / 1.5f;
    EXPECT_NEAR(c.m_fSide * a / 2.0f, p->GetLabel()->GetPosition().x, 1e-3f);
    EXPECT_EQ(c.m_uJustification, static_cast<uint32_t>(p->GetLabel()->GetJustification()));
    EXPECT_NEAR(a, p->GetLabel()->GetMaxWidth(), 1e-3f);
    EXPECT_NEAR((a - 1.0f) / 5.0f, p->GetLabel()->GetScale(), 1e-3f);
    pGrid->Close();
  }
}

}  // namespace

namespace {

// Each grid class, the golf screen's back button and the pop-up confirm
// window are made by their class identifiers and report their bases; the
// golf screens (whose making changes the front end's current screen) report
// theirs through their class objects.
TEST_F(GridItemTest, EachClassIsMadeByItsIdentifierAndReportsItsBase) {
  struct Case {
    const _GUID* pId;
    const char* pName;
    const char* pBase;
  };
  const Case windows[] = {
      {&CLSID_BaseGridItem, "BaseGridItem", "BaseWindow"},
      {&CLSID_TextButtonGridItem, "TextButtonGridItem", "BaseGridItem"},
      {&CLSID_CustomiseGridItem, "CustomiseGridItem", "BaseGridItem"},
      {&CLSID_GridList, "GridList", "BaseWindow"},
      {&CLSID_GridMenu, "GridMenu", "BaseWindow"},
      {&CLSID_GridBox, "GridBox", "WindowBox"},
      {&CLSID_BackButton, "BackButton", "BaseWindow"},
      {&CLSID_PopupConfirmWindow, "PopupConfirmWindow", "PopupWindow"},
  };
  for (const Case& c : windows) {
    SCOPED_TRACE(c.pName);
    // The smart pointer holds the object for the whole pass; the window pointer taken from it
    // below is valid only as long as that.
    ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(*c.pId);
    ASSERT_TRUE(pObject);
    BaseWindow* pWindow = ZymFromPrimaryInterface<BaseWindow>(pObject.Get());
    ASSERT_TRUE(pWindow);
    ZymClass* pClass = pWindow->GetClass();
    ASSERT_TRUE(pClass);
    EXPECT_STREQ(c.pName, pClass->GetName());
    // The base is checked for null before its name is read, so a class registered without one
    // fails this case and does not crash the test.
    ASSERT_TRUE(pClass->GetBase());
    EXPECT_STREQ(c.pBase, pClass->GetBase()->GetName());
    EXPECT_EQ(kCategory_Entity, pClass->GetCategory());
  }
  struct Screen {
    ZymClass* pClass;
    const char* pName;
  } screens[] = {{&RuvaBaseScreen::c_class, "RuvaBaseScreen"},
                 {&GenericScreen::c_class, "GenericScreen"},
                 {&PromptScreen::c_class, "PromptScreen"}};
  // Only the static class objects are read here and no screen is created, so the front end's
  // screen stack stays as it was.
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.pName);
    EXPECT_STREQ(s.pName, s.pClass->GetName());
    ASSERT_TRUE(s.pClass->GetBase());
    EXPECT_STREQ("BaseScreen", s.pClass->GetBase()->GetName());
    EXPECT_EQ(kCategory_Entity, s.pClass->GetCategory());
  }
}

}  // namespace
