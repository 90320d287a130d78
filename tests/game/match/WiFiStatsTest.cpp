// The online record schemas and the statistics boards' numbering: the host
// match record's columns, the three search criteria, the board records,
// board ids by period, header keys, and the completion rate's ring.
#include <gtest/gtest.h>

#include "../net/NetTestSupport.h"
#include "match/WiFiData.h"
#include "match/WiFiStats.h"

namespace {

// The completion flags are static and outlive a test, so both words are cleared before and after
// each one. A test then starts with no open game and leaves none to the next.
class WiFiStatsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nettest::InstallHooks();
    WiFiStats::g_completion_flags[0] = WiFiStats::g_completion_flags[1] = 0;
  }
  void TearDown() override { WiFiStats::g_completion_flags[0] = WiFiStats::g_completion_flags[1] = 0; }
};

// The schema's columns as "name:type", in order.
std::vector<std::string> Columns(const net::hDataDesc& desc) {
  // The items lie side by side from head to tail, with the tail one past the last, so a schema
  // without columns gives an empty list. Comparing the lists also catches a column that moved.
  std::vector<std::string> out;
  for (const net::tDataDesc::tItem* p = desc.Get()->GetHead(); p != desc.Get()->GetTail(); ++p)
    out.push_back(std::string(p->m_pName) + ":" + std::to_string(p->m_type));
  return out;
}

}  // namespace

TEST_F(WiFiStatsTest, TheSchemasHoldTheirColumnsInOrder) {
  const std::vector<std::string> criteria = {"aGameMode:2",   "aPlayMode:2",   "aClanMode:2",   "aLandMode:2",
                                             "aSchemeMode:2", "aMaxPlayers:2", "aRoundCount:2", "aRoundTimer:2",
                                             "aTurnTimer:2",  "aMinRank:3",    "aMidRank:3",    "aMaxRank:3"};
  // The two clan searches use the shared criteria with aClanId appended, so the id has to stay the
  // last column.
  std::vector<std::string> clan = criteria;
  clan.push_back("aClanId:3");
  const struct {
    const char* name;
    net::hDataDesc desc;
    std::vector<std::string> columns;
    // The size is the sum of the column widths without padding: type 2 takes 4 bytes and type 3
    // takes 8. The completion record shows it: 4 + 8 + 8 = 20, although its 8-byte columns follow
    // a 4-byte one.
    uint32_t size;
  } cases[] = {
      {"host",
       WiFiData::GetHostDataDesc(),
       {"aGameMode:2", "aPlayMode:2", "aClanMode:2", "aLandMode:2", "aLandFile:4", "aSchemeMode:2", "aMaxPlayers:2",
        "aRoundCount:2", "aRoundTimer:2", "aTurnTimer:2", "aClanId:3", "aMinRank:3", "aMidRank:3", "aMaxRank:3",
        "aHostName:4", "aHostComp:2", "aRank:4", "aIntRank:2"},
       13 * 4 + 4 * 8 + 4},
      {"intra-clan", WiFiData::GetIntraClanDesc(), clan, 9 * 4 + 4 * 8},
      {"inter-clan", WiFiData::GetInterClanDesc(), clan, 9 * 4 + 4 * 8},
      {"all gamers", WiFiData::GetAllGamersDesc(), criteria, 9 * 4 + 3 * 8},
      {"completion", WiFiData::GetCompletionStats(), {"aFlagIndex:2", "aFlagArray1:3", "aFlagArray2:3"}, 20},
      {"clan", WiFiData::GetClanStats(), {"aWon:2", "aDrawn:2", "aLost:2"}, 12},
      {"standard", WiFiData::GetStandardStats(), {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Stops here on an invalid schema, since the next lines go through Get(). The standard record
    // is valid too, just with no columns and size 0.
    ASSERT_TRUE(c.desc.IsValid());
    EXPECT_EQ(Columns(c.desc), c.columns);
    EXPECT_EQ(c.desc.Get()->GetSize(), c.size);
  }
}

TEST_F(WiFiStatsTest, BoardIdsByPeriodAndHeaderKeys) {
  using S = WiFiStats;
  const struct {
    S::eBoard board;
    // Indexed by eMode; -1 means the board has no id for that period. An award has the same id in
    // all four periods, one above its eBoard value: 15 gives 16. The value 24 is no board, so it
    // gives -1 and an empty name, as kBoard_None does.
    int64_t ids[4];
    const char* name;
  } cases[] = {
      {S::kBoard_Completion, {-1, -1, -1, 1}, "WiFi.Hdr.Completion"},
      {S::kBoard_AllGamers, {2, 3, 4, 5}, "WiFi.Hdr.AllGamers"},
      {S::kBoard_InterClan, {25, 26, 27, 28}, "WiFi.Hdr.InterClan"},
      {S::kBoard_IntraClan, {29, 30, 31, 32}, "WiFi.Hdr.IntraClan"},
      {S::kBoard_ZoffasDrawers, {6, -1, -1, -1}, "WiFi.Hdr.ZoffasDrawers"},
      {S::kBoard_ValiantFailures, {7, -1, -1, -1}, "WiFi.Hdr.ValiantFailures"},
      {S::kBoard_HardCases, {8, -1, -1, -1}, "WiFi.Hdr.HardCases"},
      {S::kBoard_None, {-1, -1, -1, -1}, ""},
      {S::kBoard_FirstAward, {9, 9, 9, 9}, "WiFi.Hdr.AplobMatch"},
      {(S::eBoard)15, {16, 16, 16, 16}, "WiFi.Hdr.Aaccurate"},
      {S::kBoard_LastAward, {24, 24, 24, 24}, "WiFi.Hdr.Abrastel"},
      {(S::eBoard)24, {-1, -1, -1, -1}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.board);
    for (int mode = 0; mode < 4; ++mode) EXPECT_EQ(S::GetBoardId(c.board, (S::eMode)mode), c.ids[mode]) << mode;
    EXPECT_STREQ(S::GetBoardName(c.board), c.name);
  }
  EXPECT_STREQ(S::GetModeName(S::kMode_Annually), "WiFi.Opt.Annually");
}

TEST_F(WiFiStatsTest, EachBoardIdHasItsRecord) {
  // The ids sit at the edges of the ranges: 1 is completion, 24 the last award, 25 to 32 the clan
  // boards. 0 and 33 belong to no board and still get a record, one without columns.
  for (uint64_t id : {0ull, 1ull, 24ull, 25ull, 28ull, 32ull, 33ull}) {
    SCOPED_TRACE(id);
    const net::hDataDesc desc = WiFiStats::GetDataDesc(id);
    const bool completion = id == 1;
    const bool clan = id >= 25 && id <= 32;
    EXPECT_EQ(desc.Get()->FindItem("aFlagArray1") != nullptr, completion);
    EXPECT_EQ(desc.Get()->FindItem("aWon") != nullptr, clan);
    EXPECT_EQ(desc.Get()->GetCount() == 0, !completion && !clan);
  }
}

TEST_F(WiFiStatsTest, TheCompletionRateCountsTheRingsOpenGames) {
  // No flag is set yet, so a ring without open games counts as fully completed.
  EXPECT_EQ(WiFiStats::GetCompletionRate(), 100);
  for (uint64_t game = 0; game < 100; ++game) WiFiStats::SetCompletionFlag(game, true);
  EXPECT_EQ(WiFiStats::GetCompletionRate(), 0);
  // Game 149 is slot 49 of the first word; game 50 slot 0 of the second.
  WiFiStats::SetCompletionFlag(149, false);
  WiFiStats::SetCompletionFlag(50, false);
  // Of the 100 flags 98 are still set, which leaves 100 - 98 = 2.
  EXPECT_EQ(WiFiStats::GetCompletionRate(), 2);
  // The rate alone would also be 2 if two other slots had been cleared, so the exact bits are
  // checked.
  EXPECT_EQ(WiFiStats::g_completion_flags[0] & (1ull << 49), 0u);
  EXPECT_EQ(WiFiStats::g_completion_flags[1] & 1u, 0u);
  // Bits above the ring's 50 per word are not slots.
  WiFiStats::g_completion_flags[0] |= 1ull << 60;
  // Were bit 60 counted, 99 flags would be set and the rate would drop to 1.
  EXPECT_EQ(WiFiStats::GetCompletionRate(), 2);
}
