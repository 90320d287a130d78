// The achievement and statistic rules on the in-process hub: names in their
// Steam order, the stake table, the stake taken at a ranked game's start and
// the pot paid by the result of a scripted two-member ranked lobby, ranks,
// drowned creatures, and the survival high scores.
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "SteamServiceTestSupport.h"
#include "online/OnlineScreensService.h"
#include "online/OnlineService.h"
#include "profile/Rank.h"
#include "steamservice/SteamAchievements.h"

using namespace onlinetest;

namespace {

using SA = SteamAchievements;

class SteamAchievementsTest : public OnlineFixture {
 protected:
  static void WaitForStats(Peer& p) {
    ASSERT_TRUE(RunUntil({&p}, [&] { return p.Steam().HaveStatsArrived(); }));
  }
  static void SetStat(Peer& p, SA::StatNameEnum stat, int32_t value) {
    p.Steam().SetIntegerStat(SA::GetStatName(stat), value);
  }
  static int32_t Stat(Peer& p, SA::StatNameEnum stat) { return p.Steam().GetIntegerStat(SA::GetStatName(stat)); }
  // A ranked lobby of the given scheme mode with host and joiner in it, both
  // with their statistics.
  void RankedLobby(Peer& host, Peer& joiner, NetSteam::SchemeModeEnum mode) {
    WaitForStats(host);
    WaitForStats(joiner);
    host.Steam().SetSchemeMode(mode);
    host.Steam().SetGameStyle(NetSteam::kStyle_Ranked);
    Host(host);
    Join(joiner, host, {&host, &joiner});
    ASSERT_TRUE(RunUntil({&host, &joiner}, [&] { return joiner.Steam().GetSchemeMode() == mode; }));
  }
  // The owner starts the match; each member reads the other's standing, as
  // its statistics hold it now, to hold its stake to.
  void StartMatch(Peer& host, Peer& joiner) {
    host.Use();
    host.Steam().StartGame();
    auto known = [](Peer& p, Peer& other) {
      const PlayerInfo* pRecord = p.Impl().FindPlayer(other.Id());
      return p.Steam().IsTryingToConnectToPlayers() && pRecord && pRecord->GetStanding() == PlayerInfo::kStanding_Known;
    };
    ASSERT_TRUE(RunUntil({&host, &joiner}, [&] { return known(host, joiner) && known(joiner, host); }));
  }
};

}  // namespace

TEST(SteamAchievementsNames, NamesFollowTheSteamOrderAndMatchTheHubDefinitions) {
  EXPECT_EQ(30u, SA::GetAchievementCount());
  EXPECT_STREQ("FEEL_THE_POWER", SA::GetAchievementName(SA::FEEL_THE_POWER));
  EXPECT_STREQ("GETTING_THE_HANGOFIT", SA::GetAchievementName(SA::GETTING_THE_HANGOFIT));
  EXPECT_STREQ("TRUE_CHAMPION", SA::GetAchievementName(SA::TRUE_CHAMPION));
  EXPECT_STREQ("", SA::GetAchievementName((SA::AchievementNameEnum)30));
  EXPECT_STREQ("NUM_SINGLE_STARTED", SA::GetStatName(SA::NUM_SINGLE_STARTED));
  EXPECT_STREQ("RANKED_KILLS", SA::GetStatName(SA::RANKED_KILLS));
  EXPECT_STREQ("BC_RANDOM_HIGH_SCORE", SA::GetStatName(SA::BC_RANDOM_HIGH_SCORE));
  // Every name is one the hub keeps (a name it does not define is never
  // stored).
  steamtest::HubFixture f;
  std::set<std::string> stats(f.store->StatNames().begin(), f.store->StatNames().end());
  std::set<std::string> achievements;
  for (const auto& a : f.store->Achievements()) achievements.insert(a.name);
  for (uint32_t i = 0; i < SA::kNumStats; ++i) EXPECT_EQ(1u, stats.count(SA::GetStatName((SA::StatNameEnum)i))) << i;
  for (uint32_t i = 0; i < SA::kNumAchievements; ++i)
    EXPECT_EQ(1u, achievements.count(SA::GetAchievementName((SA::AchievementNameEnum)i))) << i;
}

TEST(SteamAchievementsStake, TheStakeFollowsPointsAndGamesPlayed) {
  struct Case {
    int32_t points, games, stake;
  };
  const Case cases[] = {
      {1000, 0, 110}, {1000, 10, 10}, {1000, 25, 10}, {5, 0, 1},  {10000, 3, 800},
      {0, 0, 1},      {18, 0, 1},     {19, 0, 2},     {1, 10, 1}, {2147483647, 0, 236223201},
  };
  for (const Case& c : cases) EXPECT_EQ(c.stake, SA::ComputeStake(c.points, c.games)) << c.points << " " << c.games;
}

TEST_F(SteamAchievementsTest, RanksComeFromTheModesPairAndUnrankedModesHaveNone) {
  Peer alice(*hub, "alice", true);
  WaitForStats(alice);
  SetStat(alice, SA::RANKED_POINTS_PRO, 20000);
  SetStat(alice, SA::RANKED_GAMES_PLAYED_PRO, 12);
  EXPECT_STREQ(Rank::GetRank(20000, 12), SA::GetRank(NetSteam::kScheme_Pro));
  EXPECT_EQ(Rank::GetRankIntValue(20000, 12), SA::GetRankIntValue(NetSteam::kScheme_Pro));
  EXPECT_NE(0, SA::GetRankIntValue(NetSteam::kScheme_Pro));
  for (NetSteam::SchemeModeEnum m : {NetSteam::kScheme_Custom, NetSteam::kScheme_Beginner,
                                     NetSteam::kScheme_FullPlobage, NetSteam::kScheme_Warzone}) {
    EXPECT_STREQ("Unranked", SA::GetRank(m));
    EXPECT_EQ(0, SA::GetRankIntValue(m));
  }
}

TEST_F(SteamAchievementsTest, ALocalWinnerTakesThePotOfBothStakes) {
  Peer host(*hub, "alice", true);
  Peer bob(*hub, "bob");
  RankedLobby(host, bob, NetSteam::kScheme_Forts);
  SetStat(host, SA::RANKED_POINTS_FORTS, 1000);
  SetStat(bob, SA::RANKED_POINTS_FORTS, 1000);
  SetStat(bob, SA::RANKED_GAMES_PLAYED_FORTS, 10);
  ASSERT_NO_FATAL_FAILURE(StartMatch(host, bob));

  host.Use();
  SA::BeginGame();
  EXPECT_EQ(890, Stat(host, SA::RANKED_POINTS_FORTS));
  // The other member takes its own stake as its own start would.
  bob.Steam().SetContribution(SA::ComputeStake(1000, 10));
  ASSERT_TRUE(RunUntil({&host, &bob}, [&] { return host.Steam().GetPot() == 120; }));

  host.Use();
  SA::MatchWon(0, true);
  EXPECT_EQ(1010, Stat(host, SA::RANKED_POINTS_FORTS));
  EXPECT_EQ(1, Stat(host, SA::RANKED_GAMES_PLAYED_FORTS));
}

TEST_F(SteamAchievementsTest, ARemoteWinnerOnlyCountsTheGame) {
  Peer host(*hub, "alice");
  Peer bob(*hub, "bob", true);
  RankedLobby(host, bob, NetSteam::kScheme_Intermediate);
  SetStat(bob, SA::RANKED_POINTS_STANDARD, 1000);
  // 455 points before any game stake 50.
  SetStat(host, SA::RANKED_POINTS_STANDARD, 455);
  ASSERT_NO_FATAL_FAILURE(StartMatch(host, bob));
  bob.Use();
  SA::BeginGame();
  EXPECT_EQ(890, Stat(bob, SA::RANKED_POINTS_STANDARD));
  host.Steam().SetContribution(SA::ComputeStake(455, 0));
  ASSERT_TRUE(RunUntil({&host, &bob}, [&] { return bob.Steam().GetPot() == 160; }));
  bob.Use();
  SA::MatchWon(1, false);
  EXPECT_EQ(890, Stat(bob, SA::RANKED_POINTS_STANDARD));
  EXPECT_EQ(1, Stat(bob, SA::RANKED_GAMES_PLAYED_STANDARD));

  // With the data files flagged as modified nothing is recorded.
  g_bFilesHaveBeenModified = true;
  SA::MatchWon(1, true);
  g_bFilesHaveBeenModified = false;
  EXPECT_EQ(890, Stat(bob, SA::RANKED_POINTS_STANDARD));
  EXPECT_EQ(1, Stat(bob, SA::RANKED_GAMES_PLAYED_STANDARD));
}

TEST_F(SteamAchievementsTest, TheStakeNeverLeavesNegativePointsAndUnrankedGamesTakeNone) {
  Peer host(*hub, "alice", true);
  Peer bob(*hub, "bob");
  RankedLobby(host, bob, NetSteam::kScheme_Pro);
  SetStat(host, SA::RANKED_POINTS_PRO, 1);
  ASSERT_NO_FATAL_FAILURE(StartMatch(host, bob));
  host.Use();
  SA::BeginGame();
  EXPECT_EQ(0, Stat(host, SA::RANKED_POINTS_PRO));
  ASSERT_TRUE(RunUntil({&host, &bob}, [&] { return bob.Steam().GetPot() == 1; }));

  // Out of the lobby nothing is ranked: no stake, no result, no kill.
  SetStat(host, SA::RANKED_POINTS_PRO, 500);
  host.Steam().LeaveLobby();
  EXPECT_FALSE(SA::IsRankedMatch());
  SA::BeginGame();
  SA::MatchWon(0, true);
  SA::WaterKill();
  EXPECT_EQ(500, Stat(host, SA::RANKED_POINTS_PRO));
  EXPECT_EQ(0, Stat(host, SA::RANKED_GAMES_PLAYED_PRO));
  EXPECT_EQ(0, Stat(host, SA::RANKED_KILLS));
}

TEST_F(SteamAchievementsTest, DrownedCreaturesCountInRankedStyleLobbies) {
  Peer host(*hub, "alice", true);
  Peer bob(*hub, "bob");
  // The kill counts for every scheme mode of the ranked style.
  RankedLobby(host, bob, NetSteam::kScheme_FullPlobage);
  host.Use();
  SA::WaterKill();
  SA::WaterKill();
  EXPECT_EQ(2, Stat(host, SA::RANKED_KILLS));
  g_bFilesHaveBeenModified = true;
  SA::WaterKill();
  g_bFilesHaveBeenModified = false;
  EXPECT_EQ(2, Stat(host, SA::RANKED_KILLS));
}

TEST_F(SteamAchievementsTest, SurvivalHighScoresOnlyRise) {
  Peer alice(*hub, "alice", true);
  WaitForStats(alice);
  SA::UpdateBCSportScore(300);
  EXPECT_EQ(300u, SA::GetArenaHighScore(2));
  SA::UpdateBCSportScore(200);
  EXPECT_EQ(300u, SA::GetArenaHighScore(2));
  SA::UpdateBCSportScore(301);
  EXPECT_EQ(301u, SA::GetArenaHighScore(2));
  // Each arena has its own statistic, in statistic order.
  SA::UpdateBCManhattenScore(1);
  SA::UpdateBCMedievilScore(2);
  SA::UpdateBCConstructionScore(4);
  SA::UpdateBCCheeseScore(5);
  SA::UpdateBCRandomScore(6);
  const uint32_t expected[] = {1, 2, 301, 4, 5, 6};
  for (uint32_t a = 0; a < 6; ++a) EXPECT_EQ(expected[a], SA::GetArenaHighScore(a)) << a;
  EXPECT_EQ(0u, SA::GetArenaHighScore(6));
  // Stored values compare as unsigned: a stored -1 is above every score.
  SetStat(alice, SA::BC_CHEESE_HIGH_SCORE, -1);
  SA::UpdateBCCheeseScore(4000000000u);
  EXPECT_EQ(-1, Stat(alice, SA::BC_CHEESE_HIGH_SCORE));
  SA::UpdateBCRandomScore(4000000000u);
  EXPECT_EQ(4000000000u, SA::GetArenaHighScore(5));
}

TEST_F(SteamAchievementsTest, TheGamesEntriesReachTheStatisticsThroughTheOnlineServices) {
  Peer alice(*hub, "alice", true);
  WaitForStats(alice);
  OnlineService& network = OnlineService::Instance();
  // The entries golf play, the course objects, the shop and the profile
  // store call with an achievement's index.
  network.AwardAchievement(SA::SOCIAL_GOLFER);
  network.AwardAchievement(SA::kNumAchievements);
  EXPECT_TRUE(alice.Steam().HasAchievement("SOCIAL_GOLFER"));
  EXPECT_FALSE(alice.Steam().HasAchievement("FEEL_THE_POWER"));
  // The results screen's survival score, and the turn logic reading it
  // back as statistic 25 + arena.
  OnlineScreensService::Instance().OfferSurvivalHighScore(3, 777);
  EXPECT_EQ(777, network.GetPlatformStat(25 + 3));
  EXPECT_EQ(777u, SA::GetArenaHighScore(3));
  OnlineScreensService::Instance().OfferSurvivalHighScore(6, 5);
  EXPECT_EQ(0, network.GetPlatformStat(31));
  g_bFilesHaveBeenModified = true;
  OnlineScreensService::Instance().OfferSurvivalHighScore(4, 900);
  g_bFilesHaveBeenModified = false;
  EXPECT_EQ(0, network.GetPlatformStat(25 + 4));
  // Without Steam nothing is read or written.
  g_bSteamEnabled = false;
  network.AwardAchievement(SA::FEEL_THE_POWER);
  EXPECT_EQ(0, network.GetPlatformStat(25 + 3));
  g_bSteamEnabled = true;
  EXPECT_FALSE(alice.Steam().HasAchievement("FEEL_THE_POWER"));
}
