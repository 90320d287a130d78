// The Steam service's statistics on the in-process hub: reads and writes
// wait for the user's statistics, which the tick requests once; stored
// values reach the hub's database and survive a restart of the hub; unlocks
// are ignored while the data files are flagged as modified; the one-shot
// clear and reset options run once, when the statistics arrive.
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "SteamServiceTestSupport.h"
#include "TestDataPaths.h"
#include "core/GameOptionFlags.h"
#include "steamservice/SteamAchievements.h"

using namespace onlinetest;

namespace {

// The hub's database is read through the fixture's store, separately from the client's own copy,
// so a test can tell a value that was only set locally from one that reached the hub.
class NetSteamStatsTest : public OnlineFixture {
 protected:
  // Both options are globals that outlive a test. A test that stops before the statistics arrive
  // would otherwise hand them, still set, to the next one.
  void TearDown() override {
    g_bResetStats = false;
    g_bClearAchievements = false;
    OnlineFixture::TearDown();
  }
  // Returns void because ASSERT_TRUE leaves the enclosing function with a plain return.
  static void WaitForStats(Peer& p) {
    ASSERT_TRUE(RunUntil({&p}, [&] { return p.Steam().HaveStatsArrived(); }));
  }
  // What the hub's database holds for the user.
  int32_t Stored(const char* pUser, const char* pStat) { return store->Stats(store->UserAccount(pUser))[pStat]; }
  bool StoredAchieved(const char* pUser, const char* pName) {
    return store->Achieved(store->UserAccount(pUser))[pName];
  }
};

}  // namespace

TEST_F(NetSteamStatsTest, WritesBeforeTheStatisticsArriveAreDroppedAndReadsGiveNothing) {
  Peer alice(*hub, "alice");
  // No tick has run, so nothing was requested.
  EXPECT_FALSE(alice.Steam().HaveStatsArrived());
  alice.Steam().SetIntegerStat("RANKED_KILLS", 7);
  EXPECT_EQ(0, alice.Steam().GetIntegerStat("RANKED_KILLS"));
  EXPECT_FALSE(alice.Steam().HasAchievement("IN_A_SPIN"));
  // Gives a write that was queued instead of dropped the chance to reach the hub, where it would
  // show as 7 below.
  RunFrames({&alice}, 2);
  EXPECT_EQ(0, Stored("alice", "RANKED_KILLS"));

  WaitForStats(alice);
  // The same write is now accepted. The client reads it back at once, while the hub gets it some
  // frames later, hence the wait.
  alice.Steam().SetIntegerStat("RANKED_KILLS", 7);
  EXPECT_EQ(7, alice.Steam().GetIntegerStat("RANKED_KILLS"));
  ASSERT_TRUE(RunUntil({&alice}, [&] { return Stored("alice", "RANKED_KILLS") == 7; }));
}

TEST_F(NetSteamStatsTest, StoredStatisticsSurviveARestartOfTheHub) {
  // A writable array, since mkstemp replaces the X's in place.
  char path[] = "/tmp/plobs-stats-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  // Only the unique name is needed; the store opens the file by its path.
  close(fd);
  // Store, hub and peer are local to the loop body, so they are destroyed after each run. The
  // second run can find the values only in the file.
  for (int run = 0; run < 2; ++run) {
    std::unique_ptr<SteamHubStore> fileStore = SteamHubStore::Open(path);
    ASSERT_TRUE(fileStore);
    ASSERT_TRUE(fileStore->LoadDefinitions(ZYM_STEAM_DEFINITIONS_FILE));
    SteamHub fileHub(*fileStore);
    Peer alice(fileHub, "alice");
    WaitForStats(alice);
    if (run == 0) {
      EXPECT_EQ(0, alice.Steam().GetIntegerStat("BC_SPORT_HIGH_SCORE"));
      alice.Steam().SetIntegerStat("BC_SPORT_HIGH_SCORE", 4321);
      alice.Steam().AwardAchievement("FAIR_GAME");
      // Both values must be in the store before this run's objects go away, or the second run
      // would have nothing to read.
      ASSERT_TRUE(RunUntil({&alice}, [&] {
        return fileStore->Stats(fileStore->UserAccount("alice"))["BC_SPORT_HIGH_SCORE"] == 4321 &&
               fileStore->Achieved(fileStore->UserAccount("alice"))["FAIR_GAME"];
      }));
    } else {
      EXPECT_EQ(4321, alice.Steam().GetIntegerStat("BC_SPORT_HIGH_SCORE"));
      EXPECT_TRUE(alice.Steam().HasAchievement("FAIR_GAME"));
      // An achievement that was not awarded still reads false, so the check above does not pass
      // merely because everything reads as achieved.
      EXPECT_FALSE(alice.Steam().HasAchievement("MINE_ALL_MINE"));
    }
  }
  std::remove(path);
}

TEST_F(NetSteamStatsTest, UnlocksAreIgnoredWhileTheDataFilesAreFlaggedAsModified) {
  Peer alice(*hub, "alice");
  WaitForStats(alice);
  g_bFilesHaveBeenModified = true;
  alice.Steam().AwardAchievement("TRUE_CHAMPION");
  // Four frames let a wrongly accepted unlock travel to the hub before both sides are checked.
  RunFrames({&alice}, 4);
  EXPECT_FALSE(alice.Steam().HasAchievement("TRUE_CHAMPION"));
  EXPECT_FALSE(StoredAchieved("alice", "TRUE_CHAMPION"));

  g_bFilesHaveBeenModified = false;
  alice.Steam().AwardAchievement("TRUE_CHAMPION");
  EXPECT_TRUE(alice.Steam().HasAchievement("TRUE_CHAMPION"));
  ASSERT_TRUE(RunUntil({&alice}, [&] { return StoredAchieved("alice", "TRUE_CHAMPION"); }));
  alice.Steam().RemoveAchievement("TRUE_CHAMPION");
  EXPECT_FALSE(alice.Steam().HasAchievement("TRUE_CHAMPION"));
  ASSERT_TRUE(RunUntil({&alice}, [&] { return !StoredAchieved("alice", "TRUE_CHAMPION"); }));
}

TEST_F(NetSteamStatsTest, DisplayAttributesAndIconsComeFromTheDefinitionsAndFailWithoutSteam) {
  Peer alice(*hub, "alice");
  WaitForStats(alice);
  const char* pName = alice.Steam().GetAchievementDisplayAttribute("POOR_FLUFFY", "name");
  ASSERT_NE(nullptr, pName);
  EXPECT_STREQ("Poor Fluffy", pName);
  EXPECT_STREQ("Strike three sheep on one hole", alice.Steam().GetAchievementDisplayAttribute("POOR_FLUFFY", "desc"));
  EXPECT_EQ(nullptr, alice.Steam().GetAchievementDisplayAttribute(nullptr, "name"));

  // The statistics have already arrived here, so the fallback results below (-1, null, 0 and
  // false) come from the switch alone.
  g_bSteamEnabled = false;
  EXPECT_EQ(-1, alice.Steam().GetAchievementIcon("POOR_FLUFFY"));
  EXPECT_EQ(nullptr, alice.Steam().GetAchievementDisplayAttribute("POOR_FLUFFY", "name"));
  EXPECT_EQ(0, alice.Steam().GetIntegerStat("RANKED_KILLS"));
  EXPECT_FALSE(alice.Steam().HasAchievement("POOR_FLUFFY"));
}

TEST_F(NetSteamStatsTest, TheResetOptionRunsOnceWhenTheStatisticsArrive) {
  {
    // Values from an earlier run.
    Peer alice(*hub, "alice");
    WaitForStats(alice);
    alice.Steam().SetIntegerStat("RANKED_KILLS", 12);
    alice.Steam().SetIntegerStat("RANKED_POINTS_PRO", 3);
    alice.Steam().AwardAchievement("DEAD_GOOD");
    // The wait keeps the first peer alive until its kills are stored. The scope then ends it, so
    // the second peer signs in to the same account and requests the statistics anew.
    ASSERT_TRUE(RunUntil({&alice}, [&] { return Stored("alice", "RANKED_KILLS") == 12; }));
  }
  // Must be set before the new peer's statistics arrive, because the options are acted on at that
  // moment.
  g_bResetStats = true;
  g_bClearAchievements = true;
  Peer alice(*hub, "alice", true);
  WaitForStats(alice);
  // The options are switched off by the code that carries them out, which is what makes them
  // one-shot.
  EXPECT_FALSE(g_bResetStats);
  EXPECT_FALSE(g_bClearAchievements);
  for (int32_t i = 0; i < SteamAchievements::kNumStats; ++i) {
    const char* pName = SteamAchievements::GetStatName((SteamAchievements::StatNameEnum)i);
    // The ranked points are tested as one contiguous enum range and restart at 10000, the rest at
    // 0: RANKED_POINTS_PRO goes from 3 to 10000, RANKED_KILLS from 12 to 0. A statistic inserted
    // into that range would be expected at 10000 too.
    const bool bPoints = i >= SteamAchievements::RANKED_POINTS_STANDARD && i <= SteamAchievements::RANKED_POINTS_BNG;
    EXPECT_EQ(bPoints ? 10000 : 0, alice.Steam().GetIntegerStat(pName)) << pName;
  }
  EXPECT_FALSE(alice.Steam().HasAchievement("DEAD_GOOD"));
  ASSERT_TRUE(RunUntil({&alice}, [&] {
    return Stored("alice", "RANKED_POINTS_PRO") == 10000 && Stored("alice", "RANKED_KILLS") == 0 &&
           !StoredAchieved("alice", "DEAD_GOOD");
  }));

  // Later frames leave new values alone: the reset and the request were
  // once.
  alice.Steam().SetIntegerStat("RANKED_POINTS_PRO", 5);
  // Long enough for a repeated reset to overwrite the 5, and for the 5 itself to reach the hub,
  // which is read below without a further wait.
  RunFrames({&alice}, 8);
  EXPECT_EQ(5, alice.Steam().GetIntegerStat("RANKED_POINTS_PRO"));
  EXPECT_EQ(5, Stored("alice", "RANKED_POINTS_PRO"));
}
