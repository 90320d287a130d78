// The hole cell: what each hole-choice code shows and covers, the status it
// takes from the unlock state of its holes and their objectives, and a cell
// made through the grid in the front end, whose new mark goes once every
// hole it covers has been seen.
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "Xrm/XTextInstance.h"
#include "game/frontend/TextTestSupport.h"
#include "game/screens/ScreensTestSupport.h"
#include "screens/career/HoleGridItem.h"
#include "widgets/GridList.h"
#include "widgets/MenuBox.h"

namespace {

using Status = int32_t;
// kNone is the expected result for a cell that carries no mark; it does not stand for a failed
// lookup.
constexpr Status kNone = HoleGridItem::kNoStatus;
constexpr Status kLocked = BaseGridItem::eStatusLocked;
constexpr Status kNew = BaseGridItem::eStatusNew;
constexpr Status kComplete = BaseGridItem::eStatusComplete;

// Codes 0 to 17 are single holes labelled code plus one. From 18 the labels start again at 1 while
// the range runs on, so code 22 shows "3" but covers hole 23. An unknown code shows "E" with its
// number and covers 1 to 18.
TEST(HoleGridItemCodes, EachCodeHasItsLabelRangeAndSize) {
  struct Case {
    uint32_t code, course;
    const char* label;
    // Hole numbers count from 1 and both ends belong to the range, unlike the hole indices passed
    // to the unlock callback, which count from 0.
    uint32_t first, last;
    // The size is 30 for one hole or the question mark, and 20 for the ranges, the empty choice
    // and unknown codes.
    float size;
  } cases[] = {
      {0, 0, "1", 1, 1, 30.0f},        {6, 2, "7", 7, 7, 30.0f},        {17, 3, "18", 18, 18, 30.0f},
      {18, 0, "1", 19, 19, 30.0f},     {22, 2, "3", 23, 23, 30.0f},     {23, 1, "?", 1, 18, 30.0f},
      {24, 0, "1-9", 1, 9, 20.0f},     {25, 0, "10-18", 10, 18, 20.0f}, {26, 0, "1-18", 1, 18, 20.0f},
      {27, 0, "1-3", 1, 3, 20.0f},     {28, 0, "4-6", 4, 6, 20.0f},     {29, 0, "7-9", 7, 9, 20.0f},
      {30, 0, "10-12", 10, 12, 20.0f}, {31, 0, "13-15", 13, 15, 20.0f}, {32, 0, "16-18", 16, 18, 20.0f},
      {33, 0, "E 33", 1, 18, 20.0f},   {34, 0, " ", 1, 1, 20.0f},       {99, 1, "E 99", 1, 18, 20.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const HoleGridItem::CodeInfo info = HoleGridItem::DescribeCode(c.code, c.course);
    EXPECT_STREQ(c.label, info.m_Label.c_str());
    EXPECT_EQ(c.first, info.m_uFirst);
    EXPECT_EQ(c.last, info.m_uLast);
    EXPECT_FLOAT_EQ(c.size, info.m_fSize);
  }
}

// The rows pin the precedence: one locked hole locks the cell, else one new hole makes it new,
// else a single career hole may be complete. Code 23 turns this round: it is locked when none of
// its 18 holes is opened, and carries no mark as soon as one is.
TEST(HoleGridItemCodes, StatusFollowsTheUnlockStateOfEveryHoleCoveredAndTheObjectives) {
  // Unlock answers by hole index (others: opened), and the hole indices
  // whose four objectives are all met.
  struct Case {
    const char* name;
    uint32_t code;
    bool blank;
    // Keys count from 0, so for the range 1-9 key 8 is its last hole and key 9 lies outside it.
    // The answers are 0 for locked, 1 for newly unlocked and 2 for opened.
    std::map<uint32_t, int32_t> unlock;
    // False hands DecideStatus a null objective callback, which rules out kComplete even when the
    // row lists the hole as complete.
    bool progress;
    std::vector<uint32_t> complete;
    Status status;
    bool isNew;
  } cases[] = {
      {"open single hole, objectives unmet", 4, false, {}, true, {}, kNone, false},
      {"open single hole, all objectives", 4, false, {}, true, {4}, kComplete, false},
      {"complete needs the progress service", 4, false, {}, false, {4}, kNone, false},
      {"locked single hole", 4, false, {{4, 0}}, true, {4}, kLocked, false},
      {"new single hole", 4, false, {{4, 1}}, true, {4}, kNew, true},
      {"range with one hole locked", 24, false, {{3, 1}, {8, 0}}, true, {}, kLocked, false},
      {"range with none locked and one new", 24, false, {{3, 1}}, true, {}, kNew, true},
      {"hole after the range does not count", 24, false, {{9, 0}}, true, {}, kNone, false},
      {"range never complete", 27, false, {}, true, {0, 1, 2}, kNone, false},
      {"random with no hole opened",
       23,
       false,
       {{0, 1},
        {1, 0},
        {2, 1},
        {3, 0},
        {4, 0},
        {5, 0},
        {6, 0},
        {7, 0},
        {8, 0},
        {9, 0},
        {10, 0},
        {11, 0},
        {12, 0},
        {13, 0},
        {14, 0},
        {15, 0},
        {16, 0},
        {17, 0}},
       true,
       {},
       kLocked,
       false},
      {"random with one hole opened, even with locked and new ones",
       23,
       false,
       {{0, 1},
        {1, 2},
        {2, 0},
        {3, 0},
        {4, 0},
        {5, 0},
        {6, 0},
        {7, 0},
        {8, 0},
        {9, 0},
        {10, 0},
        {11, 0},
        {12, 0},
        {13, 0},
        {14, 0},
        {15, 0},
        {16, 0},
        {17, 0}},
       true,
       {},
       kNone,
       false},
      {"challenge hole locked", 19, false, {{19, 0}}, true, {}, kLocked, false},
      {"challenge hole new", 19, false, {{19, 1}}, true, {}, kNew, true},
      {"challenge hole never complete", 19, false, {}, true, {19}, kNone, false},
      {"no choice yet", 34, false, {{0, 0}}, true, {}, kNone, false},
      {"blank cell", 4, true, {{4, 0}}, true, {}, kNone, false},
      {"unknown code covers 1 to 18", 40, false, {{17, 0}}, true, {}, kLocked, false},
      {"unknown code never complete", 40, false, {}, true, {0, 1, 2, 3}, kNone, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Records the holes asked about in order, so that a search that stops early or runs past the
    // range shows up below.
    std::vector<uint32_t> asked;
    const HoleGridItem::UnlockFn unlock = [&](uint32_t hole) {
      asked.push_back(hole);
      auto it = c.unlock.find(hole);
      return it == c.unlock.end() ? 2 : it->second;
    };
    // The kind is ignored, so in this table a hole meets its four objectives together or none of
    // them.
    const HoleGridItem::ObjectiveFn objectives = [&](uint32_t, uint32_t hole) {
      return std::find(c.complete.begin(), c.complete.end(), hole) != c.complete.end();
    };
    // Starts true so that the rows expecting false also prove that DecideStatus writes the flag,
    // even for a blank cell.
    bool bNew = true;
    EXPECT_EQ(c.status, HoleGridItem::DecideStatus(c.code, c.blank, unlock, c.progress ? &objectives : nullptr, bNew));
    EXPECT_EQ(c.isNew, bNew);
    // Code 34 is named here because DescribeCode still gives it the range 1 to 1, which would
    // otherwise call for one question.
    if (c.blank || c.code == 34) {
      EXPECT_TRUE(asked.empty()) << "a cell without status asks nothing";
    } else {
      const HoleGridItem::CodeInfo info = HoleGridItem::DescribeCode(c.code, 0);
      // Code 24 must ask 9 - 1 + 1 = 9 times, for indices 0 to 8. The full count holds even where
      // an early answer settles the result: code 23 with index 1 opened still asks 18 times. This
      // has to be an assertion, since front and back need a vector that is not empty.
      ASSERT_EQ(info.m_uLast - info.m_uFirst + 1, asked.size());
      EXPECT_EQ(info.m_uFirst - 1, asked.front());
      EXPECT_EQ(info.m_uLast - 1, asked.back());
    }
  }
}

TEST(HoleGridItemCodes, TheObjectivesAreAskedCoinsGiftsSkillThenParAndStopAtTheFirstUnmet) {
  std::vector<uint32_t> kinds;
  // Answering 2 makes the hole opened and not new; a locked or new hole would get its status from
  // that instead of from the objectives.
  const HoleGridItem::UnlockFn open = [](uint32_t) { return 2; };
  const HoleGridItem::ObjectiveFn upToSkill = [&](uint32_t kind, uint32_t) {
    kinds.push_back(kind);
    // Refusing kind 3 makes the third question fail, so the fourth kind must not appear in the
    // list.
    return kind != 3;
  };
  bool bNew = false;
  EXPECT_EQ(kNone, HoleGridItem::DecideStatus(5, false, open, &upToSkill, bNew));
  EXPECT_EQ((std::vector<uint32_t>{2, 1, 3}), kinds);
}

class HoleGridItemTest : public screentest::ScreensFixture {
 protected:
  void SetUp() override {
    screentest::ScreensFixture::SetUp();
    // A fatal failure in the base set-up just returns from that function, so it is checked here
    // before the grid is made.
    if (HasFatalFailure()) return;
    m_pGrid = MakeGrid(176.0f, 176.0f, 3.0f, 3.0f);
  }
  // The parameters are the course and then the code, both counting from 0. The callback is bound
  // to the recorder, which notes the name "Hole" when the cell is activated.
  BaseGridItem* Add(uint32_t course, uint32_t code, bool bBlank = false) {
    return m_pGrid->AddHoleGridItem("Hole", course, code, FE::Bind(&wintest::Recorder::OnId, &m_Recorder), bBlank,
                                    GridList::kNextIdentifier);
  }
  GridList* m_pGrid = nullptr;
};

TEST_F(HoleGridItemTest, TheGridMakesTheCellThroughTheScreensInterfaceWithItsLabelAndBall) {
  // The grid returns the base type; the cast proves that a HoleGridItem was made and gives access
  // to its label and ball.
  auto* pCell = dynamic_cast<HoleGridItem*>(Add(1, 6));
  ASSERT_NE(nullptr, pCell);
  // With kNextIdentifier the first cell of an empty grid gets identifier 0.
  EXPECT_EQ(pCell, m_pGrid->GetItemByID(0));
  EXPECT_EQ(6u, pCell->GetCode());
  EXPECT_EQ(1u, pCell->GetCourse());
  for (uint32_t i = 0; i < HoleGridItem::kNumLabelTexts; ++i) {
    ASSERT_NE(nullptr, pCell->GetLabelText(i)) << i;
    EXPECT_EQ("7", texttest::Shown(pCell->GetLabelText(i))) << i;
    EXPECT_FLOAT_EQ(30.0f, pCell->GetLabelText(i)->GetScale().x) << i;
    // Just the main text casts a shadow; the outline copies around it must not.
    EXPECT_EQ(i != HoleGridItem::kMainLabelText, !pCell->GetLabelText(i)->GetShadowing()) << i;
  }
  // The outline copies ring the label at a twentieth of its size, a tenth
  // of the cell's width above the centre, like the ball (placed once the
  // cell has taken the grid's cell size).
  Update(m_pGrid);
  const float w = pCell->GetSize().x;
  // With a width of zero the checks in proportion to it would compare zeros and prove nothing.
  ASSERT_GT(w, 0.0f);
  const XVector3 main = pCell->GetLabelText(HoleGridItem::kMainLabelText)->GetPosition();
  EXPECT_FLOAT_EQ(0.1f * w, main.y);
  EXPECT_FLOAT_EQ(0.0f, main.x);
  const XVector3 topLeft = pCell->GetLabelText(0)->GetPosition();
  // A twentieth of the label size 30 is 1.5, so the top left copy lies 1.5 to the left of the main
  // text and 1.5 above it.
  EXPECT_FLOAT_EQ(-1.5f, topLeft.x);
  EXPECT_FLOAT_EQ(0.1f * w + 1.5f, topLeft.y);
  ASSERT_NE(nullptr, pCell->GetBall());
  EXPECT_FLOAT_EQ(0.5f * w, pCell->GetBall()->GetScale().x);
  EXPECT_FLOAT_EQ(0.1f * w, pCell->GetBall()->GetPosition().y);
  // The callback runs on Cross.
  pCell->OnCross();
  // The recorder is read after the drain, so a callback that is queued by the press has run by
  // then.
  Drain();
  EXPECT_EQ((std::vector<std::string>{"id Hole"}), m_Recorder.m_Runs);
}

// A label stays inside its cell: a long run ("10-18", "13-15") is drawn
// smaller, no wider than four fifths of the cell, with its outline copies at
// the same size; a short label keeps the size of its code.
TEST_F(HoleGridItemTest, ALabelIsDrawnNoWiderThanItsCell) {
  const struct {
    uint32_t code;
    bool bShrinks;
  } cases[] = {{25, true}, {31, true}, {30, true}, {0, false}, {23, false}};
  // Filled in the order of the cases, so cells[k] belongs to cases[k] in the second loop.
  std::vector<HoleGridItem*> cells;
  for (const auto& c : cases) {
    cells.push_back(dynamic_cast<HoleGridItem*>(Add(1, c.code)));
    ASSERT_NE(nullptr, cells.back());
  }
  // The cells get their size from the grid here, and the limit on the label depends on that size.
  Update(m_pGrid);
  for (size_t k = 0; k < cells.size(); ++k) {
    SCOPED_TRACE(cases[k].code);
    HoleGridItem* pCell = cells[k];
    const float w = pCell->GetSize().x;
    ASSERT_GT(w, 0.0f);
    XTextInstance* pMain = pCell->GetLabelText(HoleGridItem::kMainLabelText);
    ASSERT_NE(nullptr, pMain);
    // The factor 1.0001 allows for rounding when a label has been scaled to exactly four fifths of
    // the width.
    EXPECT_LE(pMain->GetWidth(), 0.8f * w * 1.0001f);
    const float shown = pCell->GetShownLabelSize();
    // GetLabelSize stays the size set by the code, such as 20 for "10-18", while GetShownLabelSize
    // is the size after fitting.
    if (cases[k].bShrinks)
      EXPECT_LT(shown, pCell->GetLabelSize());
    else
      EXPECT_FLOAT_EQ(pCell->GetLabelSize(), shown);
    for (uint32_t i = 0; i < HoleGridItem::kNumLabelTexts; ++i)
      EXPECT_FLOAT_EQ(shown, pCell->GetLabelText(i)->GetScale().x) << i;
  }
}

TEST_F(HoleGridItemTest, CellsTakeTheUnlockStateOfTheCareerAndTheNewMarkGoesOnceSeen) {
  // Course 1: hole 1 always open; hole 2 opens when hole 1 is finished at
  // par (still pending: new); hole 3 stays locked.
  m_Logic.Finish(0, 0, true);
  // Course and code count from 0, so course 1 is 0 here and hole 2 is code 1. Hole 1 is finished
  // before the cells are made because their status is checked without an update in between.
  BaseGridItem* pFirst = Add(0, 0);
  BaseGridItem* pSecond = Add(0, 1);
  BaseGridItem* pThird = Add(0, 2);
  // Code 27 covers an open, a new and a locked hole at once, so it also shows that locked wins
  // over new.
  auto* pRange = dynamic_cast<HoleGridItem*>(Add(0, 27));
  ASSERT_TRUE(pFirst && pSecond && pThird && pRange);
  EXPECT_FALSE(pFirst->QueryStatus(BaseGridItem::eStatusLocked));
  EXPECT_FALSE(pFirst->QueryStatus(BaseGridItem::eStatusNew));
  EXPECT_TRUE(pSecond->QueryStatus(BaseGridItem::eStatusNew));
  EXPECT_TRUE(pThird->QueryStatus(BaseGridItem::eStatusLocked));
  EXPECT_TRUE(pRange->QueryStatus(BaseGridItem::eStatusLocked)) << "1-3 holds the locked hole 3";

  // Seeing hole 2 acknowledges it; the cell drops the mark on its next update.
  Update(m_pGrid);
  // An update alone must not clear the mark, because drawing the cell does not count as seeing the
  // hole.
  EXPECT_TRUE(pSecond->QueryStatus(BaseGridItem::eStatusNew));
  // This query is itself the acknowledgement: it still answers just unlocked, and the next update
  // of the cell finds the hole opened.
  ASSERT_EQ(RuvaUnlockRules::kUnlock_JustUnlocked, m_pData->GetHoleUnlockStatus(0, 1, true));
  Update(m_pGrid);
  EXPECT_FALSE(pSecond->QueryStatus(BaseGridItem::eStatusNew));
  EXPECT_FALSE(pSecond->QueryStatus(BaseGridItem::eStatusLocked));
}

TEST_F(HoleGridItemTest, NoChoiceIsABlankGreyCellAndABlankCellKeepsItsLabel) {
  // Code 34 makes the cell blank without the blank argument, while code 5 below becomes blank
  // through the argument and still shows "6".
  auto* pNone = dynamic_cast<HoleGridItem*>(Add(0, 34));
  auto* pBlank = dynamic_cast<HoleGridItem*>(Add(0, 5, true));
  ASSERT_TRUE(pNone && pBlank);
  EXPECT_TRUE(pNone->IsBlank());
  EXPECT_EQ(" ", texttest::Shown(pNone->GetLabelText(HoleGridItem::kMainLabelText)));
  ASSERT_NE(nullptr, pNone->GetFrame());
  // The frame exists but is hidden, so code that uses it need not expect null for this cell.
  EXPECT_FALSE(pNone->GetFrame()->GetDisplayFlag());
  Update(m_pGrid, 2);
  ASSERT_NE(nullptr, pNone->GetBall());
  EXPECT_EQ(HoleGridItem::kNoneColour, pNone->GetBall()->GetColor());
  EXPECT_EQ("6", texttest::Shown(pBlank->GetLabelText(HoleGridItem::kMainLabelText)));
  // The loop includes eStatusLast, so a blank cell is shown to carry no status flag whatever.
  for (uint32_t s = 0; s <= BaseGridItem::eStatusLast; ++s) {
    EXPECT_FALSE(pNone->QueryStatus(BaseGridItem::eGridItemStatusFlags(s))) << s;
    EXPECT_FALSE(pBlank->QueryStatus(BaseGridItem::eGridItemStatusFlags(s))) << s;
  }
}

}  // namespace
