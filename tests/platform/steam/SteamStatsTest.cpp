// Statistics, achievements and leaderboards kept by the hub in SQLite: they
// arrive on request, are stored back, survive a restart of the hub on the
// same database; leaderboards keep each user's best and answer global,
// around-user and friends downloads with the right ranks.
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

#include "SteamTestSupport.h"
#include "TestDataPaths.h"
#include "steam/SteamId.h"
#include "steam/SteamWireReader.h"
#include "steam/SteamWireWriter.h"

using namespace steamtest;

namespace {

class SteamStatsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_path = std::filesystem::temp_directory_path() / ("steamstats_" + std::to_string(getpid()) + ".db");
    std::filesystem::remove(m_path);
    Start();
  }
  void TearDown() override {
    Stop();
    std::filesystem::remove(m_path);
  }
  void Start() {
    store = SteamHubStore::Open(m_path.c_str());
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->LoadDefinitions(ZYM_STEAM_DEFINITIONS_FILE));
    hub = std::make_unique<SteamHub>(*store);
  }
  void Stop() {
    hub.reset();
    store.reset();
  }
  // Requests the client's statistics and waits for them.
  void Receive(SteamContext& c) {
    Recorder r(c, {UserStatsReceived_t::k_iCallback});
    ASSERT_TRUE(c.RequestCurrentStats());
    ASSERT_TRUE(PumpUntil({&c}, [&] { return !r.Ids().empty(); }));
    EXPECT_EQ(r.All<UserStatsReceived_t>()[0].m_eResult, k_EResultOK);
  }
  SteamLeaderboard_t Board(SteamContext& c, const char* name) {
    Recorder r(c, {LeaderboardFindResult_t::k_iCallback});
    c.FindOrCreateLeaderboard(name, k_ELeaderboardSortMethodDescending, k_ELeaderboardDisplayTypeNumeric);
    if (!PumpUntil({&c}, [&] { return !r.Ids().empty(); })) return 0;
    return r.All<LeaderboardFindResult_t>()[0].m_hSteamLeaderboard;
  }
  LeaderboardScoreUploaded_t Upload(SteamContext& c, SteamLeaderboard_t board, int32_t score) {
    Recorder r(c, {LeaderboardScoreUploaded_t::k_iCallback});
    c.UploadLeaderboardScore(board, k_ELeaderboardUploadScoreMethodKeepBest, score, nullptr, 0);
    EXPECT_TRUE(PumpUntil({&c}, [&] { return !r.Ids().empty(); }));
    return r.Ids().empty() ? LeaderboardScoreUploaded_t{} : r.All<LeaderboardScoreUploaded_t>()[0];
  }
  std::vector<LeaderboardEntry_t> Download(SteamContext& c, SteamLeaderboard_t board, ELeaderboardDataRequest request,
                                           int start, int end) {
    Recorder r(c, {LeaderboardScoresDownloaded_t::k_iCallback});
    c.DownloadLeaderboardEntries(board, request, start, end);
    std::vector<LeaderboardEntry_t> rows;
    if (!PumpUntil({&c}, [&] { return !r.Ids().empty(); })) return rows;
    const LeaderboardScoresDownloaded_t d = r.All<LeaderboardScoresDownloaded_t>()[0];
    for (int i = 0; i < d.m_cEntryCount; ++i) {
      LeaderboardEntry_t e;
      EXPECT_TRUE(c.GetDownloadedLeaderboardEntry(d.m_hSteamLeaderboardEntries, i, &e, nullptr, 0));
      rows.push_back(e);
    }
    return rows;
  }
  std::filesystem::path m_path;
  std::unique_ptr<SteamHubStore> store;
  std::unique_ptr<SteamHub> hub;
};

}  // namespace

TEST_F(SteamStatsTest, StatisticsAndAchievementsSurviveAHubRestart) {
  auto a = Client(*hub, "alice");
  int32_t v = -1;
  EXPECT_FALSE(a->GetStat("WATER_KILLS", &v));  // not before they arrive
  EXPECT_FALSE(a->SetStat("WATER_KILLS", 5));
  Receive(*a);
  ASSERT_TRUE(a->GetStat("WATER_KILLS", &v));
  EXPECT_EQ(v, 0);
  EXPECT_FALSE(a->GetStat("NO_SUCH_STAT", &v));
  ASSERT_TRUE(a->SetStat("WATER_KILLS", 7));
  ASSERT_TRUE(a->SetStat("RANKED_POINTS_PRO", 10000));
  ASSERT_TRUE(a->SetAchievement("FIRST_ROUND"));
  EXPECT_STREQ(a->GetAchievementDisplayAttribute("FIRST_ROUND", "name"), "First Round");
  Recorder stored(*a, {UserStatsStored_t::k_iCallback, UserAchievementStored_t::k_iCallback});
  ASSERT_TRUE(a->StoreStats());
  ASSERT_TRUE(PumpUntil({a.get()}, [&] { return stored.Ids().size() == 2; }));
  EXPECT_EQ(stored.All<UserStatsStored_t>()[0].m_eResult, k_EResultOK);
  EXPECT_STREQ(stored.All<UserAchievementStored_t>()[0].m_rgchAchievementName, "FIRST_ROUND");

  a.reset();
  Stop();
  Start();
  auto again = Client(*hub, "alice");
  Receive(*again);
  ASSERT_TRUE(again->GetStat("WATER_KILLS", &v));
  EXPECT_EQ(v, 7);
  ASSERT_TRUE(again->GetStat("RANKED_POINTS_PRO", &v));
  EXPECT_EQ(v, 10000);
  bool achieved = false;
  ASSERT_TRUE(again->GetAchievement("FIRST_ROUND", &achieved));
  EXPECT_TRUE(achieved);
  ASSERT_TRUE(again->GetAchievement("IN_A_SPIN", &achieved));
  EXPECT_FALSE(achieved);
  // Another user's statistics are its own.
  auto b = Client(*hub, "bob");
  Receive(*b);
  ASSERT_TRUE(b->GetStat("WATER_KILLS", &v));
  EXPECT_EQ(v, 0);
}

// Another user's statistics are read as the hub last stored them, without
// the user's own request; a user the hub does not know has none.
TEST_F(SteamStatsTest, AnotherUsersStatisticsAreReadAsTheHubStoredThem) {
  auto a = Client(*hub, "alice");
  auto b = Client(*hub, "bob");
  Receive(*a);
  ASSERT_TRUE(a->SetStat("RANKED_POINTS_PRO", 4321));
  Recorder stored(*a, {UserStatsStored_t::k_iCallback});
  ASSERT_TRUE(a->StoreStats());
  ASSERT_TRUE(PumpUntil({a.get()}, [&] { return !stored.Ids().empty(); }));
  // A value set but not stored is not what the others read.
  ASSERT_TRUE(a->SetStat("RANKED_POINTS_PRO", 9999));

  auto ask = [&](uint64_t user) {
    Recorder r(*b, {UserStatsReceived_t::k_iCallback});
    EXPECT_NE(b->RequestUserStats(user), 0u);
    EXPECT_TRUE(PumpUntil({b.get()}, [&] { return !r.Ids().empty(); }));
    return r.Ids().empty() ? UserStatsReceived_t{} : r.All<UserStatsReceived_t>()[0];
  };
  int32_t v = -1;
  EXPECT_FALSE(b->GetUserStat(a->GetSteamID(), "RANKED_POINTS_PRO", &v));
  const UserStatsReceived_t got = ask(a->GetSteamID());
  EXPECT_EQ(got.m_steamIDUser, a->GetSteamID());
  EXPECT_EQ(got.m_eResult, k_EResultOK);
  ASSERT_TRUE(b->GetUserStat(a->GetSteamID(), "RANKED_POINTS_PRO", &v));
  EXPECT_EQ(v, 4321);
  ASSERT_TRUE(b->GetUserStat(a->GetSteamID(), "RANKED_GAMES_PLAYED_PRO", &v));
  EXPECT_EQ(v, 0);
  EXPECT_FALSE(b->GetUserStat(a->GetSteamID(), "NO_SUCH_STAT", &v));
  // Bob's own statistics did not arrive by it.
  EXPECT_FALSE(b->GetStat("RANKED_POINTS_PRO", &v));

  const uint64_t nobody = SteamId::User(987654);
  const UserStatsReceived_t none = ask(nobody);
  EXPECT_EQ(none.m_steamIDUser, nobody);
  EXPECT_EQ(none.m_eResult, k_EResultFail);
  EXPECT_FALSE(b->GetUserStat(nobody, "RANKED_POINTS_PRO", &v));
}

TEST_F(SteamStatsTest, LeaderboardsKeepTheBestAndSurviveARestart) {
  auto a = Client(*hub, "alice");
  const SteamLeaderboard_t board = Board(*a, "Skill Shot Course 1");
  ASSERT_NE(board, 0u);
  EXPECT_STREQ(a->GetLeaderboardName(board), "Skill Shot Course 1");
  LeaderboardScoreUploaded_t up = Upload(*a, board, 500);
  EXPECT_EQ(up.m_bSuccess, 1);
  EXPECT_EQ(up.m_bScoreChanged, 1);
  EXPECT_EQ(up.m_nGlobalRankNew, 1);
  up = Upload(*a, board, 300);  // worse: kept 500
  EXPECT_EQ(up.m_bScoreChanged, 0);
  // A board that does not exist is not made by a plain find.
  Recorder r(*a, {LeaderboardFindResult_t::k_iCallback});
  a->FindLeaderboard("Nope");
  ASSERT_TRUE(PumpUntil({a.get()}, [&] { return !r.Ids().empty(); }));
  EXPECT_EQ(r.All<LeaderboardFindResult_t>()[0].m_bLeaderboardFound, 0);

  a.reset();
  Stop();
  Start();
  auto again = Client(*hub, "alice");
  const SteamLeaderboard_t same = Board(*again, "Skill Shot Course 1");
  EXPECT_EQ(same, board);
  EXPECT_EQ(again->GetLeaderboardEntryCount(same), 1);
  const auto rows = Download(*again, same, k_ELeaderboardDataRequestGlobal, 1, 10);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].m_nScore, 500);
  EXPECT_EQ(rows[0].m_steamIDUser, again->GetSteamID());
}

TEST_F(SteamStatsTest, DownloadsAroundTheUserGlobalAndFriends) {
  // 40 users with scores 40 down to 1: user i (1-based) holds rank i.
  std::vector<std::unique_ptr<SteamContext>> users;
  SteamLeaderboard_t board = 0;
  for (int i = 1; i <= 40; ++i) {
    users.push_back(Client(*hub, ("player" + std::to_string(i)).c_str()));
    board = Board(*users.back(), "Time Attack Course 2");
    ASSERT_NE(board, 0u);
    Upload(*users.back(), board, 41 - i);
  }
  SteamContext& twentieth = *users[19];
  const auto around = Download(twentieth, board, k_ELeaderboardDataRequestGlobalAroundUser, -4, 5);
  ASSERT_EQ(around.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(around[i].m_nGlobalRank, 16 + i);
    EXPECT_EQ(around[i].m_nScore, 41 - (16 + i));
    EXPECT_EQ(around[i].m_steamIDUser, users[15 + i]->GetSteamID());
  }
  const auto top = Download(twentieth, board, k_ELeaderboardDataRequestGlobal, 1, 10);
  ASSERT_EQ(top.size(), 10u);
  EXPECT_EQ(top[0].m_nScore, 40);
  EXPECT_EQ(top[9].m_nGlobalRank, 10);
  EXPECT_EQ(twentieth.GetLeaderboardEntryCount(board), 40);
  // Near the top the range is cut at rank 1.
  const auto nearTop = Download(*users[1], board, k_ELeaderboardDataRequestGlobalAroundUser, -4, 5);
  ASSERT_FALSE(nearTop.empty());
  EXPECT_EQ(nearTop.front().m_nGlobalRank, 1);
  EXPECT_EQ(nearTop.back().m_nGlobalRank, 7);
  // Friends: with listed friendships only those and the user.
  store->AddFriendship(SteamId::Account(twentieth.GetSteamID()), SteamId::Account(users[2]->GetSteamID()));
  const auto friends = Download(twentieth, board, k_ELeaderboardDataRequestFriends, 0, 0);
  ASSERT_EQ(friends.size(), 2u);
  EXPECT_EQ(friends[0].m_nGlobalRank, 3);
  EXPECT_EQ(friends[1].m_nGlobalRank, 20);
  // A user off the board gets no rows around itself.
  auto newcomer = Client(*hub, "newcomer");
  EXPECT_TRUE(Download(*newcomer, board, k_ELeaderboardDataRequestGlobalAroundUser, -4, 5).empty());
}

TEST_F(SteamStatsTest, AchievementIconsArriveAfterTheFirstAskAndDifferByName) {
  auto a = Client(*hub, "alice");
  // The first ask fetches: no icon yet, and none for a name the hub lacks.
  EXPECT_EQ(a->GetAchievementIcon("FIRST_ROUND"), 0);
  EXPECT_EQ(a->GetAchievementIcon("IN_A_SPIN"), 0);
  EXPECT_EQ(a->GetAchievementIcon("NO_SUCH_ACHIEVEMENT"), 0);
  int first = 0, second = 0;
  ASSERT_TRUE(PumpUntil({a.get()}, [&] {
    first = a->GetAchievementIcon("FIRST_ROUND");
    second = a->GetAchievementIcon("IN_A_SPIN");
    return first != 0 && second != 0;
  }));
  EXPECT_NE(first, second);
  Pump({a.get()});
  EXPECT_EQ(a->GetAchievementIcon("NO_SUCH_ACHIEVEMENT"), 0);
  uint32_t w = 0, h = 0;
  ASSERT_TRUE(a->GetImageSize(first, &w, &h));
  EXPECT_EQ(w, 64u);
  EXPECT_EQ(h, 64u);
  std::vector<uint8_t> one(64 * 64 * 4), two(64 * 64 * 4);
  EXPECT_FALSE(a->GetImageRGBA(first, one.data(), 100));  // the buffer must be the image's size
  ASSERT_TRUE(a->GetImageRGBA(first, one.data(), (int)one.size()));
  ASSERT_TRUE(a->GetImageRGBA(second, two.data(), (int)two.size()));
  EXPECT_NE(one, two);
  for (size_t i = 3; i < one.size(); i += 4) ASSERT_EQ(one[i], 255) << i;
  // Handles past those handed out name no image.
  EXPECT_FALSE(a->GetImageSize(std::max(first, second) + 1, &w, &h));
  // A hub message for an icon nobody asked for is ignored.
  EXPECT_EQ(a->GetAchievementIcon("PURE_SKILL"), 0);
}

// The statistics of a message as the client and the hub read them: a count,
// then names and values; a count beyond the cap or beyond the bytes left, a
// name too long or a message cut short fails, and a name given twice keeps
// its last value.
TEST(SteamWireStatsTest, StatisticsAreReadWithinTheirCaps) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, int32_t>> stats;
    uint32_t count;  // as written; the real count when ~0u
    size_t cut;      // bytes dropped from the end
    bool ok;
    std::map<std::string, int32_t> read;
  };
  const std::string longName(9, 'n');
  const Case cases[] = {
      {"none", {}, ~0u, 0, true, {}},
      {"two", {{"wins", 3}, {"points", -7}}, ~0u, 0, true, {{"wins", 3}, {"points", -7}}},
      {"a name twice", {{"wins", 3}, {"wins", 5}}, ~0u, 0, true, {{"wins", 5}}},
      {"over the cap", {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}}, ~0u, 0, false, {}},
      {"more counted than sent", {{"wins", 3}}, 2, 0, false, {}},
      {"a name too long", {{longName, 1}}, ~0u, 0, false, {}},
      {"cut short", {{"wins", 3}}, ~0u, 1, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SteamWireWriter w(0);
    w.U32(c.count == ~0u ? (uint32_t)c.stats.size() : c.count);
    for (const auto& [name, value] : c.stats) w.Str(name).I32(value);
    std::vector<uint8_t> bytes = w.Get();
    bytes.resize(bytes.size() - c.cut);
    SteamWireReader r(bytes.data() + 1, bytes.size() - 1);
    std::map<std::string, int32_t> read;
    EXPECT_EQ(r.Stats(&read, 4, 8), c.ok);
    if (c.ok) {
      EXPECT_TRUE(r.Done());
      EXPECT_EQ(read, c.read);
    } else {
      EXPECT_TRUE(r.Failed());
    }
  }
}
