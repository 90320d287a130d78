// The single-player summary: the credits counted up 20 at a time every
// 100 ms from 1000 ms after it opens; the return options by mode, result
// and mission index; Play Next and Return moving the profile on within each
// series, the campaign's last movie, the continue callback run once.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "frontend/FrontendMan.h"
#include "game/screens/LandscapeScreensTestSupport.h"
#include "profile/Campaigns.h"
#include "profile/UserProfileMan.h"
#include "screens/ScreensService.h"
#include "screens/results/PostSinglePlayerScreen.h"
#include "tasks/TaskMan.h"
#include "widgets/DualListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"

namespace summarytest {

using screentest::Str;

// Opens the single-player summary through the screens service and checks what it shows and what it
// writes to the profile. Open sets the mode, the result and the series index and then pushes the
// screen; Choose presses one of its return options, and Close empties the stack for the next case.
// g_iContinues counts the runs of the continue callback and is global because that callback is a
// plain function. Credits, indices and played movies are kept in UserProfileMan, so a later case
// in a test sees what an earlier one changed.
int g_iContinues = 0;
void OnContinue() { ++g_iContinues; }

class SummaryTest : public screentest::LandscapeScreenFixture {
 protected:
  void SetUp() override {
    screentest::LandscapeScreenFixture::SetUp();
    if (HasFatalFailure()) return;
    g_iContinues = 0;
    // With the clock at 0 when the screen opens, the times the tests pass to LogicUpdate are also
    // the times since opening, and the first credits move at 1000.
    m_pTaskMan->m_uGameClock = 0;
  }
  void TearDown() override {
    // The test's own reference goes first, so it does not hold the screen while the base fixture
    // takes the rest down.
    m_pScreen = nullptr;
    screentest::LandscapeScreenFixture::TearDown();
  }
  // Everything is set before the push, so the screen opens on the finished state. A failed
  // assertion leaves only this helper, so m_pScreen may be null in the test that called it.
  void Open(int32_t mode, bool bWon, uint8_t index) {
    m_pData->SetSinglePlayerMode(uint32_t(mode));
    m_pData->SetSinglePlayerWon(bWon);
    switch (mode) {
      case PostSinglePlayerScreen::kMode_Puzzle:
        UserProfileMan::SetCurrentPuzzle(index);
        break;
      case PostSinglePlayerScreen::kMode_Campaign:
        UserProfileMan::SetCurrentCampaign(index);
        break;
      case PostSinglePlayerScreen::kMode_WarZone:
        UserProfileMan::SetCurrentWarZoneMission(index);
        break;
      case PostSinglePlayerScreen::kMode_TimeAttack:
        UserProfileMan::SetCurrentTimeAttack(index);
        break;
      // Every mode not named above sets the tutorial's index, so a new series needs its own case
      // or its index would end up in the wrong place.
      default:
        UserProfileMan::SetCurrentTutorial(index);
        break;
    }
    vistest::Logged([&] { ScreensService::Instance().PushPostSinglePlayerScreen(&OnContinue); });
    vistest::Logged([&] { m_pScreen = Active<PostSinglePlayerScreen>(); });
    ASSERT_TRUE(m_pScreen);
    ASSERT_TRUE(m_pScreen->GetSummary());
  }
  void Close() {
    m_pScreen = nullptr;
    m_pManager->ScreenStackClear();
    m_pManager->ScreenStackForceTransition(false);
  }
  // Collects the identifiers of the rows, not their shown texts, so the checks do not depend on
  // the loaded language. A screen without a second list gives an empty result.
  std::vector<std::string> Options() const {
    std::vector<std::string> out;
    ScrolledMenu* p = m_pScreen->GetSecondList();
    for (uint32_t i = 0; p && i < p->CountItems(); ++i) out.push_back(Str(p->GetItem(i)->GetIdentifier()));
    return out;
  }
  std::string Cursor() const {
    ScrolledMenu* p = m_pScreen->GetSecondList();
    return p && p->GetItem(p->GetCursor()) ? Str(p->GetItem(p->GetCursor())->GetIdentifier()) : "<none>";
  }
  std::string Column(const char* pRow) const {
    auto* p = dynamic_cast<TabularTextItem*>(m_pScreen->GetFirstList()->FindChild(pRow));
    return p ? Str(p->GetString(2)) : "<none>";
  }
  // Presses the row with this identifier and then drains what that set off. If no row matches,
  // nothing is pressed and it is the checks after the call that fail.
  void Choose(const char* pRow) {
    ScrolledMenu* p = m_pScreen->GetSecondList();
    for (uint32_t i = 0; i < p->CountItems(); ++i)
      if (Str(p->GetItem(i)->GetIdentifier()) == pRow) p->GetItem(i)->OnCross();
    vistest::Logged([&] { Drain(); });
  }

  ZymPtr<PostSinglePlayerScreen> m_pScreen;
};

TEST_F(SummaryTest, AnAwardOf45CountsUp20Then20Then5At1000And1100And1200Ms) {
  UserProfileMan::AwardCredits(100);
  // Two awards are made, but the screen counts down only the latest: the column starts at 45, not
  // 145, and the 100 is already part of the total it counts up from.
  UserProfileMan::AwardCredits(45);
  const int32_t total = int32_t(UserProfileMan::GetCreditsAvailable());
  Open(PostSinglePlayerScreen::kMode_Puzzle, true, 3);
  EXPECT_EQ(m_Hooks.m_iLocks, 1);
  EXPECT_EQ(Column("CreditsDown"), "45");
  EXPECT_EQ(Column("CreditsUp"), std::to_string(total - 45));
  std::vector<std::pair<uint32_t, int32_t>> steps;
  int32_t shown = m_pScreen->GetShownTotal();
  // Steps of 4 ms hit 1000, 1100 and 1200 exactly, so the recorded times are the real ones. The
  // loop runs on to 1600 to show that nothing moves after the third step.
  for (uint32_t t = 0; t <= 1600; t += 4) {
    vistest::Logged([&] { m_pScreen->LogicUpdate(t); });
    if (m_pScreen->GetShownTotal() != shown) {
      steps.push_back({t, m_pScreen->GetShownTotal() - shown});
      shown = m_pScreen->GetShownTotal();
    }
  }
  // 45 is 20 + 20 + 5: the last step takes just what is left, so the shown award ends on 0 and the
  // total does not overshoot.
  EXPECT_EQ(steps, (std::vector<std::pair<uint32_t, int32_t>>{{1000, 20}, {1100, 20}, {1200, 5}}));
  EXPECT_EQ(m_pScreen->GetShownAward(), 0);
  EXPECT_EQ(Column("CreditsDown"), "0");
  EXPECT_EQ(Column("CreditsUp"), std::to_string(total));
}

TEST_F(SummaryTest, NoAwardOrALostGameCountsNothing) {
  // The won game comes first, while this test has made no award. The 30 credits are given only for
  // the lost one, which must not count them either.
  for (bool bWon : {true, false}) {
    SCOPED_TRACE(bWon);
    if (!bWon) UserProfileMan::AwardCredits(30);
    Open(PostSinglePlayerScreen::kMode_Puzzle, bWon, 3);
    const int32_t shown = m_pScreen->GetShownTotal();
    // Runs to 3000 ms, well past the first step at 1000, so a count that did start would be seen.
    for (uint32_t t = 0; t <= 3000; t += 16) vistest::Logged([&] { m_pScreen->LogicUpdate(t); });
    EXPECT_EQ(m_pScreen->GetShownTotal(), shown);
    // A lost game shows no credit rows at all.
    EXPECT_EQ(Column("CreditsUp") == "<none>", !bWon);
    Close();
  }
}

TEST_F(SummaryTest, TheReturnOptionsFollowTheModeTheResultAndTheNextMission) {
  // The index is the stored value. Puzzles are stored from 0, so "puzzle 24" has index 23 and
  // still offers Play Next while index 24 is the last; the war zone and campaign rows use the
  // number in their name. The cursor is expected on the first option each time.
  const struct {
    const char* pName;
    int32_t mode;
    bool bWon;
    uint8_t index;
    std::vector<std::string> options;
    const char* pCursor;
  } cases[] = {
      {"puzzle 24 won", PostSinglePlayerScreen::kMode_Puzzle, true, 23, {"Play Next", "Return"}, "Play Next"},
      {"puzzle 25 won", PostSinglePlayerScreen::kMode_Puzzle, true, 24, {"Return"}, "Return"},
      {"puzzle lost", PostSinglePlayerScreen::kMode_Puzzle, false, 3, {"Retry", "Return"}, "Retry"},
      {"time attack won", PostSinglePlayerScreen::kMode_TimeAttack, true, 2, {"Retry", "Return"}, "Retry"},
      {"war zone 28 won", PostSinglePlayerScreen::kMode_WarZone, true, 28, {"Return"}, "Return"},
      {"war zone 27 won", PostSinglePlayerScreen::kMode_WarZone, true, 27, {"Play Next", "Return"}, "Play Next"},
      {"campaign 28 won", PostSinglePlayerScreen::kMode_Campaign, true, 28, {"Play Next", "Return"}, "Play Next"},
      {"campaign 29 won", PostSinglePlayerScreen::kMode_Campaign, true, 29, {"Return"}, "Return"},
      {"tutorial won", PostSinglePlayerScreen::kMode_Tutorial, true, 1, {"Return"}, "Return"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pName);
    Open(c.mode, c.bWon, c.index);
    EXPECT_EQ(Options(), c.options);
    EXPECT_EQ(Cursor(), c.pCursor);
    // Opening the summary must not move the series on by itself; that happens only when an option
    // is chosen.
    EXPECT_EQ(m_pScreen->GetMissionIndex(), c.index);
    Close();
  }
}

TEST_F(SummaryTest, ReturnAndPlayNextMoveTheSeriesOnWithinItsRange) {
  // Return runs the callback once and moves the series on, won or lost.
  const struct {
    // War zone 28 moves to 29 although it offers no Play Next, and the lost puzzle moves from 5 to
    // 6. War zone 30, puzzle 24 and campaign 29 stay at the end of their range, and the tutorial's
    // index does not move at all.
    const char* pName;
    int32_t mode;
    bool bWon;
    uint8_t index, after;
  } returns[] = {
      {"war zone 28", PostSinglePlayerScreen::kMode_WarZone, true, 28, 29},
      {"war zone 30", PostSinglePlayerScreen::kMode_WarZone, true, 30, 30},
      {"lost puzzle", PostSinglePlayerScreen::kMode_Puzzle, false, 5, 6},
      {"puzzle 24", PostSinglePlayerScreen::kMode_Puzzle, true, 24, 24},
      {"campaign 29", PostSinglePlayerScreen::kMode_Campaign, true, 29, 29},
      {"tutorial 2", PostSinglePlayerScreen::kMode_Tutorial, true, 2, 2},
  };
  for (const auto& c : returns) {
    SCOPED_TRACE(c.pName);
    // Cleared for every row, so that the 1 expected below is this row's own callback and not a
    // sum.
    g_iContinues = 0;
    Open(c.mode, c.bWon, c.index);
    Choose("Return");
    EXPECT_EQ(g_iContinues, 1);
    EXPECT_EQ(PostSinglePlayerScreen::CurrentIndex(c.mode), c.after);
    Close();
  }
  // The campaign's last mission, won and left by Return, plays the final
  // movie once.
  const uint32_t movie = Campaigns::GetCampaignMovie(PostSinglePlayerScreen::kFinalMovie);
  ASSERT_NE(movie, 0u);
  // The movie was marked as played by the "campaign 29" row of the loop above, so this check
  // depends on that row staying in the table.
  EXPECT_TRUE(UserProfileMan::HasPlayedCampaignMovie(movie));

  // Play Next: the series moves on and the screen leaves once the save is
  // done, without the callback.
  g_iContinues = 0;
  // Index 23 is the last puzzle with one after it, so Play Next is offered and leads to 24.
  Open(PostSinglePlayerScreen::kMode_Puzzle, true, 23);
  Choose("Play Next");
  EXPECT_EQ(UserProfileMan::GetCurrentPuzzle(), 24u);
  EXPECT_TRUE(m_pScreen->IsLeaving());
  // The save ends within some updates. The limit of 2000 ms turns a screen that never leaves into
  // a failed check instead of an endless loop.
  for (uint32_t t = 0; t < 2000 && m_pScreen->IsLeaving(); t += 16) vistest::Logged([&] { m_pScreen->LogicUpdate(t); });
  EXPECT_FALSE(m_pScreen->IsLeaving());
  EXPECT_EQ(g_iContinues, 0);
}

TEST_F(SummaryTest, PlayNextAfterACampaignMissionQueuesTheNextMissionsMovie) {
  const uint32_t movie = Campaigns::GetCampaignMovie(5);
  ASSERT_NE(movie, 0u);
  // Must be false beforehand, or the true after Play Next would prove nothing.
  EXPECT_FALSE(UserProfileMan::HasPlayedCampaignMovie(movie));
  // Mission 4 is won, so the next one is 5, and it is the movie of 5 that has to be marked as
  // played.
  Open(PostSinglePlayerScreen::kMode_Campaign, true, 4);
  Choose("Play Next");
  EXPECT_TRUE(UserProfileMan::HasPlayedCampaignMovie(movie));
  EXPECT_EQ(UserProfileMan::GetCurrentCampaign(), 5u);
}

}  // namespace summarytest
