// The turn-end check of a networked match on real snapshots: summaries,
// the choice of the source, the hunk map from the peers' CRC tables sent as
// messages, and the repair of the differing hunks, last (short) hunk
// included. Also the all-gamers wager and its pots.
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "../net/NetTestSupport.h"
#include "match/WiFiGame.h"
#include "net/tMessageAdhoc.h"
#include "net/tMessageInfra.h"
#include "tasks/DataSnapshot.h"

namespace {

namespace sm = SessionMessages;
using Bytes = std::vector<uint8_t>;

class WiFiGameCheckTest : public ::testing::Test {
 protected:
  void SetUp() override { nettest::InstallHooks(net::hDebug::kLevel_Warn); }
};

// A message as the session hands it over: the written bytes, received from
// the sender.
net::hMessage Delivered(const net::hMessage& written, uint64_t sender) {
  Bytes bytes;
  if (auto* p = dynamic_cast<net::tMessageInfra*>(written.Get()))
    bytes.assign(p->GetData(), p->GetData() + p->GetSize());
  if (auto* p = dynamic_cast<net::tMessageAdhoc*>(written.Get()))
    bytes.assign(p->GetData(), p->GetData() + p->GetSize());
  net::tMessageInfra* pIn = net::tMessageInfra::CreateFromBytes(bytes.data(), (uint32_t)bytes.size());
  net::hMessage m(pIn);
  pIn->SetSender(sender);
  return m;
}

Bytes Pattern(uint32_t size, uint8_t seed) {
  Bytes b(size);
  for (uint32_t i = 0; i < size; ++i) b[i] = (uint8_t)(i * 31 + seed + (i >> 8));
  return b;
}

std::unique_ptr<DataSnapshot> WithLand(const Bytes& land) {
  auto p = std::make_unique<DataSnapshot>();
  EXPECT_TRUE(p->SetLandSize((uint32_t)land.size()));
  EXPECT_TRUE(p->SetLandData(0, (uint32_t)land.size(), land.data()));
  return p;
}

// The landscape part's hunk table of a peer, as its 147 arrives elsewhere.
sm::CrcTable TableOf(const DataSnapshot& s, uint64_t id) {
  sm::CrcTable t;
  t.m_id = id;
  t.m_count = s.CalcLandHunkCrcs(t.m_crcs, sm::kCrcTable_Limit / 4, WiFiGame::kHunk);
  sm::Rights rights;
  net::hMessage m = Delivered(sm::Write(sm::kType_LandCrcs, t), id);
  sm::CrcTable received;
  EXPECT_EQ(sm::kStatus_Ok, sm::Read(m, rights, &received));
  return received;
}

TEST_F(WiFiGameCheckTest, SourceIsTheFirstOfTheHighestDerivedCounts) {
  struct Case {
    const char* m_pName;
    std::vector<uint32_t> m_counts;
    int32_t m_expected;
  };
  const Case cases[] = {
      {"0, 5, 5 chooses the second peer", {0, 5, 5}, 1},
      {"every count 0: no source", {0, 0, 0}, -1},
      {"the highest wins wherever it is", {3, 1, 7, 2}, 2},
      {"a lone peer that led", {1}, 0},
      {"no peers", {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    EXPECT_EQ(c.m_expected, WiFiGame::ChooseSource(c.m_counts.data(), (uint32_t)c.m_counts.size()));
  }
}

TEST_F(WiFiGameCheckTest, SummariesDifferFieldByField) {
  sm::Summary own;
  own.m_clock = 1600;
  own.m_landSize = 5000;
  own.m_landCrc = 1;
  own.m_taskSize = 900;
  own.m_taskCrc = 2;
  for (uint32_t i = 0; i < sm::kRandState_Size; ++i) own.m_randState[i] = (uint8_t)i;
  EXPECT_EQ(0u, WiFiGame::Compare(own, own));
  // The claimed lead-turn count and the id take no part.
  sm::Summary other = own;
  other.m_leadTurns = 0xFFFFFFFF;
  other.m_id = 99;
  EXPECT_EQ(0u, WiFiGame::Compare(own, other));
  for (uint32_t i = 0; i < sm::kRandState_Size; ++i) {
    other = own;
    other.m_randState[i] ^= 0x80;
    EXPECT_EQ((uint32_t)WiFiGame::kDiff_RandState, WiFiGame::Compare(own, other)) << "random byte " << i;
  }
  other = own;
  other.m_landCrc = 3;
  other.m_taskSize = 901;
  EXPECT_EQ((uint32_t)(WiFiGame::kDiff_LandCrc | WiFiGame::kDiff_TaskSize), WiFiGame::Compare(own, other));
}

// Three peers' summaries: in step, or out of step with the source taken from
// the counts this peer derived, never from the counts the summaries claim.
TEST_F(WiFiGameCheckTest, VerdictOfAllSummaries) {
  sm::Summary base;
  base.m_clock = 3200;
  base.m_landSize = 5000;
  base.m_taskSize = 900;
  sm::Summary s[3] = {base, base, base};
  const uint32_t derived[3] = {0, 5, 5};
  WiFiGame::Verdict v = WiFiGame::Judge(base, s, derived, 3);
  EXPECT_TRUE(v.m_bInStep);
  EXPECT_FALSE(v.m_bLandDiffers);

  // The third peer claims a huge count and a bigger task part.
  s[2].m_leadTurns = 0xFFFFFFFF;
  s[2].m_taskSize = 1000;
  s[1].m_taskSize = 950;
  v = WiFiGame::Judge(base, s, derived, 3);
  EXPECT_FALSE(v.m_bInStep);
  EXPECT_FALSE(v.m_bLandDiffers);
  EXPECT_EQ(1, v.m_source);
  EXPECT_EQ(950u, v.m_taskSize);
  EXPECT_EQ(5000u, v.m_landSize);

  // A landscape that differs anywhere makes the restore repaint it; with
  // no peer ever seen leading there is no source.
  s[2] = base;
  s[1] = base;
  s[0].m_landCrc = 1;
  const uint32_t none[3] = {0, 0, 0};
  v = WiFiGame::Judge(base, s, none, 3);
  EXPECT_FALSE(v.m_bInStep);
  EXPECT_TRUE(v.m_bLandDiffers);
  EXPECT_EQ(-1, v.m_source);
}

TEST_F(WiFiGameCheckTest, SummaryTakesTheSnapshotsClockAndRandomState) {
  DataSnapshot s;
  Bytes task = Pattern(64, 5);
  task[20] = 0x40;  // game clock 0x00000640 = 1600
  task[21] = 0x06;
  task[22] = 0;
  task[23] = 0;
  ASSERT_TRUE(s.SetSnapSize(64));
  ASSERT_TRUE(s.SetSnapData(0, 64, task.data()));
  ASSERT_TRUE(s.SetLandSize(3000));
  const sm::Summary sum = WiFiGame::Summarise(s, 42, 7);
  EXPECT_EQ(42u, sum.m_id);
  EXPECT_EQ(7u, sum.m_leadTurns);
  EXPECT_EQ(0x0640u, sum.m_clock);
  EXPECT_EQ(3000u, sum.m_landSize);
  EXPECT_EQ(64u, sum.m_taskSize);
  EXPECT_TRUE(std::equal(task.begin(), task.begin() + 20, sum.m_randState));
}

// One bit of one follower's landscape differs: the source sends exactly the
// hunk holding it, every follower overwrites that hunk, and all parts end
// equal.
TEST_F(WiFiGameCheckTest, RepairSendsOnlyTheDifferingHunks) {
  constexpr uint64_t kSource = 0x10, kFollowerA = 0x20, kFollowerB = 0x30;
  const Bytes land = Pattern(5000, 1);
  struct Case {
    const char* m_pName;
    uint32_t m_flippedByte;  // in follower A's part
    uint32_t m_hunk;
  };
  for (const Case& c : {Case{"middle hunk", 2100, 2}, Case{"short last hunk", 4999, 4}, Case{"first byte", 0, 0}}) {
    SCOPED_TRACE(c.m_pName);
    auto source = WithLand(land);
    auto a = WithLand(land);
    auto b = WithLand(land);
    Bytes flipped = land;
    flipped[c.m_flippedByte] ^= 0x01;
    ASSERT_TRUE(a->SetLandData(0, (uint32_t)flipped.size(), flipped.data()));

    const sm::CrcTable tables[] = {TableOf(*source, kSource), TableOf(*a, kFollowerA), TableOf(*b, kFollowerB)};
    // Every peer builds the same map from the same tables.
    uint8_t map[WiFiGame::kExchangeBuffer];
    ASSERT_TRUE(WiFiGame::MarkHunks(tables[0], tables, 3, 5000, map, sizeof map));
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(i == c.m_hunk ? 255 : 0, map[i]) << "hunk " << i;

    // The source sends the marked hunks; both followers write them.
    uint8_t mapA[WiFiGame::kExchangeBuffer], mapB[WiFiGame::kExchangeBuffer];
    std::copy(map, map + 5, mapA);
    std::copy(map, map + 5, mapB);
    uint32_t tail = 0, tailA = 0, tailB = 0, sent = 0;
    sm::Rights rights;
    rights.m_pip = kSource;
    for (int32_t i; (i = WiFiGame::TakeMarkedHunk(map, 5, &tail)) >= 0; ++sent) {
      sm::Chunk hunk;
      hunk.m_id = kSource;
      hunk.m_length = WiFiGame::HunkLength(5000, (uint32_t)i);
      std::copy(land.begin() + i * 1024, land.begin() + i * 1024 + hunk.m_length, hunk.m_bytes);
      for (auto [pSnap, pMap, pTail] : {std::tuple{a.get(), mapA, &tailA}, std::tuple{b.get(), mapB, &tailB}}) {
        net::hMessage m = Delivered(sm::Write(sm::kType_LandHunk, hunk), kSource);
        sm::Chunk in;
        ASSERT_EQ(sm::kStatus_Ok, sm::Read(m, rights, &in));
        const int32_t at = WiFiGame::TakeMarkedHunk(pMap, 5, pTail);
        ASSERT_EQ(i, at);
        EXPECT_TRUE(WiFiGame::RepairLandHunk(*pSnap, (uint32_t)at, in.m_bytes, in.m_length));
      }
    }
    EXPECT_EQ(1u, sent);
    for (const DataSnapshot* p : {a.get(), b.get()})
      EXPECT_TRUE(std::equal(land.begin(), land.end(), p->GetLandData()));
  }
}

// The last hunk of a part is shorter than 1024 bytes: a full-length block
// for it is cut to the part's end rather than refused.
TEST_F(WiFiGameCheckTest, LastHunkIsRepairedFromAFullBlock) {
  const Bytes land = Pattern(5000, 9);
  auto own = WithLand(Bytes(5000, 0));
  Bytes block(1024, 0xCD);
  std::copy(land.begin() + 4096, land.end(), block.begin());
  // Written as the old way would: refused, past the part's end.
  EXPECT_FALSE(own->SetLandData(4096, 1024, block.data()));
  EXPECT_TRUE(WiFiGame::RepairLandHunk(*own, 4, block.data(), 1024));
  EXPECT_TRUE(std::equal(land.begin() + 4096, land.end(), own->GetLandData() + 4096));
  EXPECT_FALSE(WiFiGame::RepairLandHunk(*own, 5, block.data(), 1024));

  DataSnapshot task;
  ASSERT_TRUE(task.SetSnapSize(2100));
  EXPECT_TRUE(WiFiGame::RepairTaskHunk(task, 2, block.data(), 1024));
  EXPECT_TRUE(std::equal(block.begin(), block.begin() + 52, task.GetSnapData() + 2048));
  EXPECT_EQ(3u, WiFiGame::HunkCount(2100));
  EXPECT_EQ(52u, WiFiGame::HunkLength(2100, 2));
  EXPECT_EQ(0u, WiFiGame::HunkLength(2100, 3));
}

TEST_F(WiFiGameCheckTest, TablesOfTheWrongLengthSpoilTheMap) {
  const Bytes land = Pattern(5000, 3);
  auto a = WithLand(land);
  const sm::CrcTable good = TableOf(*a, 1);
  sm::CrcTable shorter = good;
  shorter.m_count = 4;
  uint8_t map[WiFiGame::kExchangeBuffer];
  EXPECT_FALSE(WiFiGame::MarkHunks(good, &shorter, 1, 5000, map, sizeof map));
  EXPECT_FALSE(WiFiGame::MarkHunks(shorter, &good, 1, 5000, map, sizeof map));
  // A part of more than 2048 hunks does not fit the exchange buffer.
  sm::CrcTable big;
  big.m_count = 2049;
  EXPECT_FALSE(WiFiGame::MarkHunks(big, &big, 1, 2049 * 1024, map, sizeof map));
  sm::CrcTable full;
  full.m_count = 2048;
  EXPECT_TRUE(WiFiGame::MarkHunks(full, &full, 1, 2048 * 1024, map, sizeof map));
}

TEST_F(WiFiGameCheckTest, HardCasesBookTheLossesOfTurnsLedHere) {
  WiFiGame::HardCases hc;
  hc.StartRound();
  EXPECT_EQ(0u, hc.EndTurn(50));  // no turn led here
  hc.StartTurn(1, 300);
  EXPECT_EQ(100u, hc.EndTurn(200));
  EXPECT_FLOAT_EQ(200.0f, hc.m_value);
  EXPECT_FLOAT_EQ(1.8f, hc.m_scale);
  EXPECT_EQ(-1, hc.m_teamIndex);
  hc.StartTurn(1, 200);
  EXPECT_EQ(0u, hc.EndTurn(250));  // the enemies grew: nothing lost
  EXPECT_FLOAT_EQ(200.0f, hc.m_value);
  hc.StartTurn(0, 100);
  EXPECT_EQ(10u, hc.EndTurn(90));
  EXPECT_FLOAT_EQ(200.0f + 10.0f * 1.8f * 0.9f, hc.m_value);
  hc.StartRound();
  EXPECT_FLOAT_EQ(2.0f, hc.m_scale);
}

TEST_F(WiFiGameCheckTest, WagersAndPots) {
  struct Case {
    int64_t m_points, m_wager, m_left;
  };
  for (const Case& c :
       {Case{25, 2, 23}, Case{5, 1, 10}, Case{10, 1, 10}, Case{50000000, 1000000, 49000000}, Case{0, 1, 10}}) {
    SCOPED_TRACE(c.m_points);
    int64_t points = c.m_points;
    EXPECT_EQ(c.m_wager, WiFiGame::TakeWager(&points));
    EXPECT_EQ(c.m_left, points);
  }
  EXPECT_EQ(3, WiFiGame::WinnersShare(5, 2));
  EXPECT_EQ(5, WiFiGame::WinnersShare(5, 0));
  EXPECT_EQ(2, WiFiGame::DrawShare(10, 4));
  EXPECT_EQ(0, WiFiGame::DrawShare(10, 0));
}

// The completion ring: slot count modulo 100, word by half, bit by slot
// modulo 50; the end of the game clears the same bit.
TEST_F(WiFiGameCheckTest, CompletionFlagsFollowTheCount) {
  struct Case {
    uint64_t m_count;
    int m_word;
    int m_bit;
  };
  for (const Case& c : {Case{149, 0, 49}, Case{160, 1, 10}, Case{100, 0, 0}, Case{99, 1, 49}, Case{50, 1, 0}}) {
    SCOPED_TRACE(c.m_count);
    uint64_t flags[2] = {0x5ull, 0x5ull << 40};
    const uint64_t before[2] = {flags[0], flags[1]};
    WiFiGame::SetCompletionFlag(flags, c.m_count, true);
    EXPECT_EQ(before[c.m_word] | (1ull << c.m_bit), flags[c.m_word]);
    EXPECT_EQ(before[1 - c.m_word], flags[1 - c.m_word]);
    WiFiGame::SetCompletionFlag(flags, c.m_count, false);
    EXPECT_EQ(before[c.m_word] & ~(1ull << c.m_bit), flags[c.m_word]);
  }
}

// The decision at the game's end: who won, and what each pot pays.
TEST_F(WiFiGameCheckTest, TheDecisionSharesThePots) {
  struct Case {
    const char* m_name;
    WiFiGame::Outcome m_outcome;
    bool m_bDecided;
    int32_t m_result;
    int64_t m_pot;  // every pot starts at 5, or 10 for a draw
    int64_t m_paid;
  };
  auto outcome = [](uint32_t slots, uint32_t type, uint32_t live, int32_t winner, int32_t local, uint32_t inGroup) {
    WiFiGame::Outcome o;
    o.m_bTeamLogic = true;
    o.m_localSlot = 1;
    o.m_slots = slots;
    o.m_gameType = type;
    o.m_liveGroups = live;
    o.m_winnerGroup = winner;
    o.m_localGroup = local;
    o.m_localGroupSlots = inGroup;
    return o;
  };
  WiFiGame::Outcome noLogic = outcome(2, 0, 1, 0, 0, 1);
  noLogic.m_bTeamLogic = false;
  WiFiGame::Outcome noSlot = outcome(2, 0, 1, 0, 0, 1);
  noSlot.m_localSlot = -1;
  const Case cases[] = {
      {"two winners in one group", outcome(3, 0, 1, 1, 1, 2), true, 1, 5, 3},
      {"a lone winner", outcome(2, 0, 1, 0, 0, 1), true, 1, 5, 5},
      {"a winner counting no slot", outcome(2, 0, 1, 0, 0, 0), true, 1, 5, 5},
      {"lost", outcome(2, 0, 1, 0, 1, 1), true, -1, 5, 5},
      {"one group left without a winner", outcome(2, 0, 1, -1, 0, 1), true, -1, 5, 5},
      {"game type 2 with two groups left", outcome(2, 2, 2, 0, 0, 1), true, 1, 5, 5},
      {"a draw in four slots", outcome(4, 0, 2, -1, 0, 1), true, 0, 10, 2},
      {"a draw without slots", outcome(0, 0, 0, -1, 0, 1), true, 0, 10, 0},
      {"no team logic", noLogic, false, 7, 5, 5},
      {"no local slot", noSlot, false, 7, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_name);
    int32_t result = 7;
    int64_t pots[4] = {c.m_pot, c.m_pot, c.m_pot, c.m_pot};
    EXPECT_EQ(c.m_bDecided, WiFiGame::Decide(c.m_outcome, &result, pots));
    EXPECT_EQ(c.m_result, result);
    for (int64_t pot : pots) EXPECT_EQ(c.m_paid, pot);
  }
}

}  // namespace
