// The two golf widgets nothing in the front end makes: the golfer row's
// three click zones (the left button only with a Square action, an edge
// belonging to the text), and the challenge cell made by its class showing
// its number + 1 a tenth of its width above its centre, also after a resize.
#include <gtest/gtest.h>
#include <string>

#include "frontend/FEBind.h"
#include "game/frontend/TextTestSupport.h"
#include "game/screens/ScreensTestSupport.h"
#include "input/RawInputTranslator.h"
#include "screens/career/ChallengeGridItem.h"
#include "screens/golfers/GolferMenuItem.h"
#include "widgets/GridList.h"
#include "widgets/MenuBox.h"

namespace {

TEST(GolferRowZones, ClicksFallOnTheButtonsOrTheText) {
  // A row from x 0 to 100 and y 10 to 30, item height 10: the buttons take
  // 19 units at each end.
  const std::array<XVector3, 4> corners = {XVector3{0.0f, 30.0f, 0.0f}, XVector3{100.0f, 30.0f, 0.0f},
                                           XVector3{100.0f, 10.0f, 0.0f}, XVector3{0.0f, 10.0f, 0.0f}};
  struct Case {
    float x, y;
    bool bSquare;
    GolferMenuItem::Zone zone;
  } cases[] = {
      {5.0f, 20.0f, true, GolferMenuItem::kZone_Left},      {5.0f, 20.0f, false, GolferMenuItem::kZone_Outside},
      {19.0f, 20.0f, true, GolferMenuItem::kZone_Text},     {18.9f, 20.0f, true, GolferMenuItem::kZone_Left},
      {50.0f, 20.0f, true, GolferMenuItem::kZone_Text},     {81.0f, 20.0f, false, GolferMenuItem::kZone_Text},
      {81.5f, 20.0f, false, GolferMenuItem::kZone_Right},   {99.0f, 29.0f, true, GolferMenuItem::kZone_Right},
      {101.0f, 20.0f, true, GolferMenuItem::kZone_Outside}, {50.0f, 31.0f, true, GolferMenuItem::kZone_Outside},
      {50.0f, 9.0f, true, GolferMenuItem::kZone_Outside},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.zone, GolferMenuItem::HitZone(corners, XVector3{c.x, c.y, 0.0f}, 10.0f, c.bSquare))
        << c.x << ", " << c.y << (c.bSquare ? " with Square" : "");
}

class ChallengeCellTest : public screentest::ScreensFixture {};

TEST_F(ChallengeCellTest, ACellMadeByItsClassShowsItsNumberPlusOneAboveItsCentre) {
  GridList* pGrid = MakeGrid(176.0f, 176.0f, 3.0f, 3.0f);
  ASSERT_NE(nullptr, pGrid);
  for (uint32_t number : {0u, 7u}) {
    ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_ChallengeGridItem);
    ZymPtr<ChallengeGridItem> pCell(pObject ? ZymFromPrimaryInterface<ChallengeGridItem>(pObject.Get()) : nullptr);
    ASSERT_NE(nullptr, pCell.Get());
    pCell->SetIdentifier("Challenge");
    pCell->SetNumber(number);
    pCell->SetOwnerGrid(pGrid);
    pGrid->AddChildWindow(pCell.Get());
    pGrid->AddItem(pCell.Get(), number, GridList::kAppend);
    Update(pGrid);
    ASSERT_NE(nullptr, pCell->GetLabel());
    EXPECT_EQ(std::to_string(number + 1), texttest::Shown(pCell->GetLabel()));
    const float w = pCell->GetSize().x;
    ASSERT_GT(w, 0.0f);
    EXPECT_FLOAT_EQ(0.1f * w, pCell->GetLabel()->GetPosition().y);
    EXPECT_FLOAT_EQ(0.0f, pCell->GetLabel()->GetPosition().x);
    ASSERT_NE(nullptr, pCell->GetPicture());
    EXPECT_FLOAT_EQ(0.5f * w, pCell->GetPicture()->GetScale().x);
    // Resized: still a tenth of the new width above the centre.
    pCell->SetSize(XVector2f{2.0f * w, 2.0f * w});
    pCell->UpdateSize();
    EXPECT_FLOAT_EQ(0.2f * w, pCell->GetLabel()->GetPosition().y);
    EXPECT_FLOAT_EQ(w, pCell->GetPicture()->GetScale().x);
  }
}

TEST_F(ChallengeCellTest, AGolferRowMadeByItsClassIgnoresTheMouseWithoutAnInputTranslator) {
  ASSERT_EQ(nullptr, RawInputTranslator::GetInstance());
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_GolferMenuItem);
  ZymPtr<GolferMenuItem> pRow(pObject ? ZymFromPrimaryInterface<GolferMenuItem>(pObject.Get()) : nullptr);
  ASSERT_NE(nullptr, pRow.Get());
  pRow->SetProperties("Golfer", "Golfer.Name", kTextJustification_Centre, 14.0f, 120.0f, 1.0f, 24, m_pMenu);
  pRow->SetItemHeight(14.0f);
  m_pMenu->AddChildWindow(pRow.Get());
  ASSERT_NE(nullptr, pRow->GetLeftBox());
  ASSERT_NE(nullptr, pRow->GetRightBox());
  wintest::Recorder recorder;
  pRow->SetCallbackOnTriangle(FE::Bind(&wintest::Recorder::OnA, &recorder));
  pRow->SetCallbackOnCross(FE::Bind(&wintest::Recorder::OnB, &recorder));
  pRow->LogicUpdate(16);
  pRow->UpdateBackground();
  EXPECT_FALSE(pRow->IsLeftHovered());
  EXPECT_FALSE(pRow->IsRightHovered());
  pRow->OnLMB();
  Drain();
  EXPECT_TRUE(recorder.m_Runs.empty());
  // The keys still reach their actions.
  pRow->OnTriangle();
  pRow->OnCross();
  Drain();
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), recorder.m_Runs);
  // The rectangle holds both buttons: 1.9 item heights past the text's.
  const std::array<XVector3, 4> text = pRow->TextMenuItem::GetCorners();
  const std::array<XVector3, 4> row = pRow->GetCorners();
  EXPECT_FLOAT_EQ(text[0].x - GolferMenuItem::kButtonZone * pRow->GetItemHeight(), row[0].x);
  EXPECT_FLOAT_EQ(text[1].x + GolferMenuItem::kButtonZone * pRow->GetItemHeight(), row[1].x);
}

}  // namespace
