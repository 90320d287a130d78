// The challenge leaderboards on the in-process hub: weekly names checked
// against the C library's calendar, every board found on a fresh hub, new
// bests pending until their boards are known and uploaded to both boards of
// their kind and course keeping the best, downloads around the player (or
// the first global page for a player who is not on the board), friends and
// global paging.
#include <ctime>
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "SteamServiceTestSupport.h"
#include "steamservice/SteamLeaderboards.h"

using namespace onlinetest;

namespace {

using SL = SteamLeaderboards;

// Gives 13:00 UTC on the date, so callers that need a day boundary must divide the time out.
// timegm ignores the local time zone, which mktime would apply. Utc(1970, 1, 1) is 13 * 3600 =
// 46800.
uint32_t Utc(int year, int month, int day) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 13;
  return (uint32_t)timegm(&t);
}

// The leaderboard calls are static and act for the peer last chosen with Use. A test first finds
// the boards, then seeds scores on the hub, then requests a page and waits for it before reading
// rows.
class SteamLeaderboardsTest : public OnlineFixture {
 protected:
  // The leaderboard state is static and would carry over from one test to the next, so it is
  // cleared on both sides of each test.
  void SetUp() override {
    OnlineFixture::SetUp();
    SL::Reset();
  }
  void TearDown() override {
    SL::Reset();
    OnlineFixture::TearDown();
  }
  // Boards are found over several frames, so the request alone is not enough. Seed and HubBoard
  // look boards up on the hub and rely on this having finished.
  void FindAll(Peer& p) {
    p.Use();
    SL::RetrieveLeaderboardData();
    ASSERT_TRUE(RunUntil({&p}, [] { return SL::AreAllLeaderboardsRetrieved(); }));
  }
  // The hub's id of the board as the client found it.
  uint64_t HubBoard(int32_t board) {
    // A weekly name depends on the date, so it is built from the hub's clock; another clock could
    // name a different week's board.
    return store->FindBoard(SL::GetFullLeaderboardName(board, hub->GetServerTime()), false, 0).id;
  }
  // Scores of users "p1" ... "pN" on a board: user i has 1000 - i.
  void Seed(int32_t board, int count) {
    // Scores fall as i rises, so on an otherwise empty board user i has rank i: with a count of
    // 25, p1 holds 999 and p25 holds 975.
    for (int i = 1; i <= count; ++i) {
      bool changed;
      int32_t before, after;
      const uint32_t account = store->UserAccount("p" + std::to_string(i));
      store->Upload(HubBoard(board), account, 1000 - i, false, &changed, &before, &after);
    }
  }
  void WaitForPage(Peer& p) {
    ASSERT_TRUE(RunUntil({&p}, [] { return SL::IsLeaderboardDisplayReady(); }));
  }
  // The ranks of the rows downloaded.
  static std::vector<int32_t> Ranks() {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < SL::GetEntryCount(); ++i) out.push_back(SL::GetEntry(i)->m_nGlobalRank);
    return out;
  }
  // Both ends are included: Range(21, 25) has five ranks.
  static std::vector<int32_t> Range(int32_t first, int32_t last) {
    std::vector<int32_t> out;
    for (int32_t r = first; r <= last; ++r) out.push_back(r);
    return out;
  }
};

}  // namespace

// The index is (kind - 3) * 8 + course * 2 + period, for kinds 3 to 7, courses 0 to 3 and period 0
// (weekly) or 1 (ongoing). Kind 4, course 2, period 1 gives 8 + 4 + 1 = 13. A kind or course
// outside its range gives -1, and an ongoing name takes no date.
TEST(SteamLeaderboardsNames, BoardsFollowKindCourseAndPeriod) {
  EXPECT_EQ(0, SL::BoardOf(3, 0, 0));
  EXPECT_EQ(12, SL::BoardOf(4, 2, 0));
  EXPECT_EQ(13, SL::BoardOf(4, 2, 1));
  EXPECT_EQ(39, SL::BoardOf(7, 3, 1));
  EXPECT_EQ(-1, SL::BoardOf(2, 0, 0));
  EXPECT_EQ(-1, SL::BoardOf(8, 0, 0));
  EXPECT_EQ(-1, SL::BoardOf(3, 4, 0));
  EXPECT_STREQ("board_timeattack3_weekly", SL::GetBaseName(12));
  EXPECT_STREQ("board_keepups4_ongoing", SL::GetBaseName(39));
  EXPECT_STREQ("", SL::GetBaseName(40));
  EXPECT_EQ("board_chipin1_ongoing", SL::GetFullLeaderboardName(17, Utc(2011, 3, 3)));
}

TEST(SteamLeaderboardsNames, AWeeklyNameEndsInItsSunday) {
  struct Case {
    int y, m, d;
    const char* pSuffix;
  };
  // The dates cover a Sunday, which is its own week's start, steps back over a month, a year and a
  // leap day, and the first day of the epoch, whose Sunday lies before time zero and so cannot be
  // held in unsigned seconds. Months and days have no leading zero.
  const Case cases[] = {
      {2011, 3, 3, " Week Beginning 2011/2/27"},  {2011, 3, 6, " Week Beginning 2011/3/6"},
      {2011, 1, 1, " Week Beginning 2010/12/26"}, {2012, 3, 1, " Week Beginning 2012/2/26"},
      {2012, 3, 2, " Week Beginning 2012/2/26"},  {2012, 2, 29, " Week Beginning 2012/2/26"},
      {2013, 3, 2, " Week Beginning 2013/2/24"},  {1970, 1, 1, " Week Beginning 1969/12/28"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.pSuffix, SL::WeekBeginning(Utc(c.y, c.m, c.d))) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(std::string("board_skillshot1_weekly") + c.pSuffix, SL::GetFullLeaderboardName(0, Utc(c.y, c.m, c.d)));
  }
  // Every day of twelve years against the C library's calendar, at both
  // ends of the day.
  for (uint32_t day = Utc(2008, 1, 1) / 86400; day < Utc(2020, 1, 1) / 86400; ++day) {
    // The first and last second of a day must name the same Sunday.
    for (uint32_t second : {0u, 86399u}) {
      const time_t t = (time_t)day * 86400 + second;
      std::tm tm{};
      gmtime_r(&t, &tm);
      // tm_wday is 0 on Sunday, so this steps back to the latest Sunday and stays put on a Sunday.
      const time_t sunday = t - (time_t)tm.tm_wday * 86400;
      std::tm s{};
      gmtime_r(&sunday, &s);
      const std::string expected = " Week Beginning " + std::to_string(s.tm_year + 1900) + "/" +
                                   std::to_string(s.tm_mon + 1) + "/" + std::to_string(s.tm_mday);
      ASSERT_EQ(expected, SL::WeekBeginning((uint32_t)t)) << t;
    }
  }
}

TEST_F(SteamLeaderboardsTest, EveryBoardIsFoundOnAFreshHubUnderItsFullName) {
  // The clock is set before the boards are requested, because the weekly names are formed from it.
  hub->SetServerTime(Utc(2011, 3, 3));
  Peer alice(*hub, "alice");
  FindAll(alice);
  std::set<SteamLeaderboard_t> handles;
  for (int32_t b = 0; b < SL::kNumLeaderboards; ++b) {
    ASSERT_NE(0u, SL::GetHandle(b)) << b;
    handles.insert(SL::GetHandle(b));
    EXPECT_EQ(HubBoard(b), SL::GetHandle(b)) << b;
  }
  // The set drops duplicates, so 40 handles mean that no two boards share one.
  EXPECT_EQ(40u, handles.size());
  // The name is spelled out here, so the check does not depend on the function that builds the
  // names.
  EXPECT_NE(0u, store->FindBoard("board_target2_weekly Week Beginning 2011/2/27", false, 0).id);
}

TEST_F(SteamLeaderboardsTest, ANewBestGoesToBothBoardsOfItsKindAndCourseAndALowerScoreLeavesIt) {
  Peer alice(*hub, "alice");
  // A best set before the boards are known waits for them.
  alice.Use();
  // Kind 4, course 2 is the board pair 12 (weekly) and 13 (ongoing).
  SL::UploadRuvaLeaderboardScore(4, 2, 500);
  EXPECT_EQ(500u, SL::GetPendingScore(12));
  EXPECT_EQ(500u, SL::GetPendingScore(13));
  EXPECT_EQ(0u, SL::GetPendingScore(14));
  // Frames alone do not send the score, as the boards have not been requested yet.
  RunFrames({&alice}, 4);
  EXPECT_EQ(500u, SL::GetPendingScore(12));

  FindAll(alice);
  EXPECT_EQ(0u, SL::GetPendingScore(12));
  EXPECT_EQ(0u, SL::GetPendingScore(13));
  const uint32_t account = store->UserAccount("alice");
  // Searches ranks 1 to 10 of a board for alice; -1 means she is not among them.
  auto scoreOn = [&](int32_t board) {
    for (const SteamHubStore::Score& s : store->Range(HubBoard(board), 1, 10)) {
      if (s.account == account) return s.score;
    }
    return -1;
  };
  // The pending scores are already zero, but the uploads still need frames to reach the hub.
  ASSERT_TRUE(RunUntil({&alice}, [&] { return scoreOn(12) == 500 && scoreOn(13) == 500; }));
  for (int32_t b = 0; b < SL::kNumLeaderboards; ++b) {
    if (b != 12 && b != 13) {
      EXPECT_EQ(-1, scoreOn(b)) << b;
    }
  }

  alice.Use();
  SL::UploadRuvaLeaderboardScore(4, 2, 300);
  // Sent after the lower score, to boards 0 and 1. Waiting for the 40 to arrive gives the 300 time
  // to arrive as well, so the checks for 500 are not made too early.
  SL::UploadRuvaLeaderboardScore(3, 0, 40);
  ASSERT_TRUE(RunUntil({&alice}, [&] { return scoreOn(0) == 40 && scoreOn(1) == 40; }));
  EXPECT_EQ(500, scoreOn(12));
  EXPECT_EQ(500, scoreOn(13));

  // With the data files flagged as modified the score only waits.
  g_bFilesHaveBeenModified = true;
  SL::UploadRuvaLeaderboardScore(7, 3, 900);
  // Returns true even though the flag holds the upload back. The score stays pending, and the
  // later call sends it once the flag is cleared.
  EXPECT_TRUE(SL::SubmitLeaderboardData());
  RunFrames({&alice}, 4);
  EXPECT_EQ(-1, scoreOn(39));
  EXPECT_EQ(900u, SL::GetPendingScore(39));
  g_bFilesHaveBeenModified = false;
  alice.Use();
  SL::SubmitLeaderboardData();
  ASSERT_TRUE(RunUntil({&alice}, [&] { return scoreOn(38) == 900 && scoreOn(39) == 900; }));
}

TEST_F(SteamLeaderboardsTest, APlayerAbsentFromTheBoardSeesTheFirstGlobalPage) {
  Peer alice(*hub, "alice");
  FindAll(alice);
  Seed(5, 25);
  alice.Use();
  SL::GetNewLeaderboard(5, SL::kStyle_AroundPlayer, -1, -1);
  EXPECT_FALSE(SL::IsLeaderboardDisplayReady());
  WaitForPage(alice);
  // The style itself changes to global, so paging from here on follows the global rules.
  EXPECT_EQ(SL::kStyle_Global, SL::GetCurrentStyle());
  EXPECT_EQ(Range(1, 10), Ranks());
  EXPECT_EQ(1, SL::GetStartIndex());
  EXPECT_EQ(10, SL::GetEndIndex());
  EXPECT_EQ(25, SL::GetBoardSize());
}

TEST_F(SteamLeaderboardsTest, GlobalPagesStepByTenAndStopAtTheEnds) {
  Peer alice(*hub, "alice");
  FindAll(alice);
  Seed(5, 25);
  alice.Use();
  SL::GetNewLeaderboard(5, SL::kStyle_Global, 1, 10);
  WaitForPage(alice);
  // A refused step starts no download, so the page on display stays ready.
  EXPECT_FALSE(SL::GoToPreviousPage());
  EXPECT_TRUE(SL::IsLeaderboardDisplayReady());
  ASSERT_TRUE(SL::GoToNextPage());
  WaitForPage(alice);
  EXPECT_EQ(Range(11, 20), Ranks());
  ASSERT_TRUE(SL::GoToNextPage());
  WaitForPage(alice);
  EXPECT_EQ(Range(21, 25), Ranks());
  EXPECT_EQ(21, SL::GetStartIndex());
  // The indices describe the page asked for, not the rows received: 21 to 30, although the board
  // ends at 25.
  EXPECT_EQ(30, SL::GetEndIndex());
  // Next on the last page changes nothing.
  EXPECT_FALSE(SL::GoToNextPage());
  EXPECT_TRUE(SL::IsLeaderboardDisplayReady());
  EXPECT_EQ(Range(21, 25), Ranks());
  ASSERT_TRUE(SL::GoToPreviousPage());
  WaitForPage(alice);
  EXPECT_EQ(Range(11, 20), Ranks());
  SL::GoToLastPage();
  WaitForPage(alice);
  // The last page is the last ten ranks, 25 - 10 + 1 = 16 to 25, and not the short page 21 to 25
  // reached by stepping.
  EXPECT_EQ(Range(16, 25), Ranks());
  SL::GoToFirstPage();
  WaitForPage(alice);
  EXPECT_EQ(Range(1, 10), Ranks());
}

TEST_F(SteamLeaderboardsTest, ThePageAroundThePlayerAndBackFromRanksFiveToFourteen) {
  Peer alice(*hub, "alice");
  FindAll(alice);
  Seed(9, 20);
  bool changed;
  int32_t before, after;
  // 992 ranks alice ninth, after p1 to p8 (999 ... 992 for p8 ties: p8 has
  // 992 and an earlier stamp).
  store->Upload(HubBoard(9), store->UserAccount("alice"), 991, false, &changed, &before, &after);
  // p1 to p8 hold 999 to 992, and p9 holds 991 just as alice does. The earlier upload wins the
  // tie, so alice is tenth.
  ASSERT_EQ(10, after);
  alice.Use();
  SL::GetNewLeaderboard(9, SL::kStyle_Global, 1, 10);
  WaitForPage(alice);
  SL::FocusOnPlayer();
  WaitForPage(alice);
  // The page holds four ranks above the player and five below: 10 - 4 = 6 to 10 + 5 = 15.
  EXPECT_EQ(Range(6, 15), Ranks());
  EXPECT_EQ(6, SL::GetStartIndex());
  EXPECT_EQ(15, SL::GetEndIndex());
  // Ten ranks back from 6 would start at -4, so the page is held at 1 to 10.
  ASSERT_TRUE(SL::GoToPreviousPage());
  WaitForPage(alice);
  EXPECT_EQ(Range(1, 10), Ranks());
}

TEST_F(SteamLeaderboardsTest, FriendsPagesStayWithinTheDownloadedList) {
  Peer alice(*hub, "alice");
  FindAll(alice);
  // alice and eleven friends signed in have scores; p1 to p13, who are not
  // signed in, are on the board but among nobody's friends.
  Seed(3, 13);
  // Holds the friends' clients so that they stay signed in until the test ends.
  std::vector<std::unique_ptr<SteamContext>> friends;
  const uint32_t me = store->UserAccount("alice");
  bool changed;
  int32_t before, after;
  store->Upload(HubBoard(3), me, 5, false, &changed, &before, &after);
  for (int i = 1; i <= 11; ++i) {
    const std::string name = "f" + std::to_string(i);
    friends.push_back(steamtest::Client(*hub, name.c_str()));
    ASSERT_TRUE(friends.back());
    store->AddFriendship(me, store->UserAccount(name));
    store->Upload(HubBoard(3), store->UserAccount(name), 100 + i, false, &changed, &before, &after);
  }
  alice.Use();
  SL::GetNewLeaderboard(3, SL::kStyle_Friends, -1, -1);
  WaitForPage(alice);
  // Eleven friends and alice. The board has 25 rows with the 13 seeded users, but in this style
  // the size counts the downloaded list only.
  EXPECT_EQ(12, SL::GetEntryCount());
  EXPECT_EQ(12, SL::GetBoardSize());
  EXPECT_EQ(1, SL::GetStartIndex());
  EXPECT_EQ(10, SL::GetEndIndex());
  // The whole list is already here, so paging needs no download and no wait. The next page would
  // be 11 to 20; it is pulled back to end at 12 and stay ten rows long, giving 3 to 12.
  ASSERT_TRUE(SL::GoToNextPage());
  EXPECT_TRUE(SL::IsLeaderboardDisplayReady());
  EXPECT_EQ(3, SL::GetStartIndex());
  EXPECT_EQ(12, SL::GetEndIndex());
  EXPECT_FALSE(SL::GoToNextPage());
  // Ten back from 3 falls below the start, so the page returns to 1 to 10.
  ASSERT_TRUE(SL::GoToPreviousPage());
  EXPECT_EQ(1, SL::GetStartIndex());
  EXPECT_EQ(10, SL::GetEndIndex());
}
