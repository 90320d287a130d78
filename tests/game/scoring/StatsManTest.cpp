// The match statistics: the turn counters added to the creatures' totals,
// the creature and team awards with their ties, contradictions and mended
// lowest-value search, the sorted result lines, the snapshot and the
// scoring's service through which the areas above reach the manager.
#include <vector>

#include "ScoringTestSupport.h"
#include "data/TeamData.h"
#include "scoring/StatsMan.h"
#include "scoring/StatsService.h"
#include "scoring/api/StatsFallback.h"
#include "screens/api/IScreens.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"

using namespace scoringtest;

namespace {

class StatsManTest : public ScoringFixture {
 public:
  uint32_t* T(uint32_t id) { return m_Creatures.m_Plobs[id].stats; }

 protected:
  void SetUp() override {
    ScoringFixture::SetUp();
    m_pStats = ZymCreate<StatsMan>();
    ASSERT_EQ(StatsMan::c_pTheInstance, m_pStats.Get());
    m_pStats->Initialize();
  }
  void TearDown() override {
    m_pStats = nullptr;
    EXPECT_EQ(StatsMan::c_pTheInstance, nullptr);
    ScoringFixture::TearDown();
  }
  // Creatures of the given teams, named "P<id>", with every total 0.
  void MakePlobs(const std::vector<uint32_t>& teams, uint32_t numTeams) {
    m_Creatures.m_Plobs.clear();
    for (uint32_t id = 0; id < teams.size(); ++id) {
      FakePlob plob;
      plob.team = teams[id];
      plob.name = "P" + std::to_string(id);
      m_Creatures.m_Plobs.push_back(plob);
    }
    m_Teams.m_uTeams = numTeams;
  }
  const StatsMan::Award& PlobAward(uint32_t a) { return m_pStats->GetAward(a); }
  const StatsMan::Award& TeamAward(uint32_t a) { return m_pStats->GetAward(StatsMan::kNumPlobAwards + a); }

  ZymPtr<StatsMan> m_pStats;
};

TEST_F(StatsManTest, TheEndOfATurnAddsTheCountersToTheTotals) {
  MakePlobs({0, 0, 1}, 2);
  m_Creatures.m_Plobs[2].bInPlay = false;
  m_Creatures.m_iCurrent = 0;

  // No result: counter 3 counts the turn, nothing is said.
  m_pStats->StartNewTurn();
  m_pStats->SetTurnStat(4, 10);
  m_Creatures.m_Plobs[0].bWalked = true;
  m_pStats->EndCurrentTurn();
  EXPECT_EQ(m_pStats->GetTurnStat(3), 1u);
  EXPECT_EQ(m_pStats->GetTurnStat(16), 1u);
  EXPECT_TRUE(m_Creatures.m_Sounds.empty());
  // The current creature gets counter 4 twice, the other one in play once,
  // the one out of play not at all.
  EXPECT_EQ(T(0)[4], 20u);
  EXPECT_EQ(T(1)[4], 10u);
  EXPECT_EQ(T(2)[4], 0u);
  EXPECT_EQ(T(0)[3], 1u);
  EXPECT_EQ(T(0)[16], 1u);

  // The first result of the match is spoken once.
  for (uint32_t result : {5u, 3u, 9u}) {
    m_pStats->StartNewTurn();
    EXPECT_EQ(m_pStats->GetTurnStat(3), 0u);
    m_pStats->SetTurnStat(0, result);
    m_pStats->SetTurnStat(1, result * 2);
    m_pStats->EndCurrentTurn();
  }
  EXPECT_EQ(m_Creatures.m_Sounds, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 14}}));
  EXPECT_EQ(T(0)[0], 17u);
  EXPECT_EQ(T(0)[3], 1u);
  // Counters 10 and 11 take a turn's result only when it beats the total:
  // 5 (total 0), not 3 (total 5), 9 (total 5).
  EXPECT_EQ(T(0)[10], 14u);
  EXPECT_EQ(T(0)[11], 10u + 18u);
  EXPECT_TRUE(m_pStats->GetFlags() & StatsMan::kFlagFirstResultSpoken);

  // A creature of the silent speech bank says nothing; without a current
  // creature nothing at all happens.
  m_pStats->Initialize();
  m_Creatures.m_Plobs[1].speechBank = StatsMan::kSilentSpeechBank;
  m_Creatures.m_iCurrent = 1;
  m_pStats->SetTurnStat(0, 1);
  m_pStats->EndCurrentTurn();
  EXPECT_EQ(m_Creatures.m_Sounds.size(), 1u);
  m_Creatures.m_iCurrent = -1;
  m_pStats->EndCurrentTurn();
  EXPECT_EQ(T(1)[0], 1u);
}

TEST_F(StatsManTest, CreatureAwardsFollowTheirFormulas) {
  uint32_t t[31] = {};
  t[0] = 50, t[1] = 7, t[2] = 4, t[3] = 3, t[4] = 60, t[5] = 2, t[6] = 9, t[7] = 10, t[8] = 1, t[9] = 5, t[10] = 8,
  t[11] = 6, t[12] = 2, t[13] = 3, t[14] = 11, t[15] = 12, t[16] = 4;
  struct Case {
    uint32_t award;
    uint32_t value;
  };
  const Case cases[] = {
      {StatsMan::kPlob_Match, 40 * 5 * 60}, {StatsMan::kPlob_BestShot, 48},    {StatsMan::kPlob_Boring, 9},
      {StatsMan::kPlob_Entertaining, 20},   {StatsMan::kPlob_HappyShopper, 4}, {StatsMan::kPlob_Strategic, 2},
      {StatsMan::kPlob_Useless, 60},        {StatsMan::kPlob_Accurate, 12},    {StatsMan::kPlob_LeastPopular, 10},
      {StatsMan::kPlob_Survivor, 60},       {StatsMan::kPlob_Acrobat, 5},      {StatsMan::kPlob_Lemming, 12},
      {StatsMan::kPlob_HighFlyer, 11},      {StatsMan::kPlob_Coward, 45},      {StatsMan::kPlob_Darkside, 18},
      {StatsMan::kPlob_Liability, 2},       {StatsMan::kPlob_Zezudeva, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.award);
    uint32_t value = 0;
    EXPECT_TRUE(StatsMan::PlobAwardValue(c.award, t, value));
    EXPECT_EQ(value, c.value);
  }
  // Accurate and Coward leave out creatures without shots or walks.
  t[2] = 0;
  t[16] = 0;
  uint32_t value = 0;
  EXPECT_FALSE(StatsMan::PlobAwardValue(StatsMan::kPlob_Accurate, t, value));
  EXPECT_FALSE(StatsMan::PlobAwardValue(StatsMan::kPlob_Coward, t, value));
  // Scores: the factor, -2 kept, negatives 0, the match award a tenth.
  EXPECT_EQ(StatsMan::AwardScore(0, StatsMan::kPlob_Acrobat, 2), 60u);
  EXPECT_EQ(StatsMan::AwardScore(0, StatsMan::kPlob_Match, 1234), 123u);
  EXPECT_EQ(StatsMan::AwardScore(0, StatsMan::kPlob_Liability, -5), 0u);
  EXPECT_EQ(StatsMan::AwardScore(1, StatsMan::kTeam_Useless, -2), 0xFFFFFFFEu);
  EXPECT_EQ(StatsMan::AwardScore(0, StatsMan::kPlob_Liability, 0x7FFFFFFF), 0xFFFFFFFFu);
}

TEST_F(StatsManTest, HoldersWinStrictlyAndTheEarlierCreatureKeepsATie) {
  MakePlobs({0, 0, 1, 1}, 2);
  // Survivor: creatures 1 and 3 tie on the highest t4; Useless (lowest t4):
  // creature 2, found by a search that starts from the largest value.
  const uint32_t t4[] = {30, 80, 20, 80};
  for (uint32_t id = 0; id < 4; ++id) T(id)[4] = t4[id];
  m_pStats->ProcessStats();
  EXPECT_EQ(PlobAward(StatsMan::kPlob_Survivor).m_uIndex, 1u);
  EXPECT_EQ(PlobAward(StatsMan::kPlob_Survivor).m_iValue, 80);
  EXPECT_EQ(PlobAward(StatsMan::kPlob_Useless).m_uIndex, 2u);
  EXPECT_EQ(PlobAward(StatsMan::kPlob_Useless).m_iValue, 20);
  // Team Useless: team 0 has 110, team 1 has 100.
  EXPECT_EQ(TeamAward(StatsMan::kTeam_Useless).m_uIndex, 1u);
  // Nobody shot: no Accurate, and no holder for awards nobody earned.
  EXPECT_EQ(PlobAward(StatsMan::kPlob_Accurate).m_uIndex, StatsMan::kNoHolder);
  EXPECT_EQ(PlobAward(StatsMan::kPlob_Boring).m_uIndex, StatsMan::kNoHolder);
  EXPECT_EQ(TeamAward(StatsMan::kTeam_Accurate).m_uIndex, StatsMan::kNoHolder);
  // Without the team logic nothing is held.
  m_Teams.m_uTeams = 0;
  m_pStats->Initialize();
  m_pStats->ProcessStats();
  EXPECT_EQ(PlobAward(StatsMan::kPlob_Survivor).m_uIndex, StatsMan::kNoHolder);
}

TEST_F(StatsManTest, ContradictingAwardsAreCleared) {
  struct Case {
    const char* name;
    std::vector<uint32_t> teams;
    uint32_t numTeams;
    void (*fill)(StatsManTest&);
    uint32_t cleared;  // record index
    uint32_t kept;
  };
  const Case cases[] = {
      {"accurate creature is not useless",
       {0, 1},
       2,
       [](StatsManTest& s) {
         s.T(0)[0] = 10, s.T(0)[2] = 1, s.T(0)[4] = 5;
         s.T(1)[4] = 9;
       },
       StatsMan::kPlob_Useless,
       StatsMan::kPlob_Accurate},
      {"the match creature is not boring",
       {0, 1},
       2,
       [](StatsManTest& s) {
         s.T(0)[0] = 3, s.T(0)[1] = 3, s.T(0)[4] = 3, s.T(0)[6] = 8;
         s.T(1)[6] = 2;
       },
       StatsMan::kPlob_Boring,
       StatsMan::kPlob_Match},
      {"the accurate team is not useless",
       {0, 1},
       2,
       [](StatsManTest& s) {
         s.T(0)[0] = 10, s.T(0)[2] = 2, s.T(0)[4] = 1;
         s.T(1)[4] = 7;
       },
       StatsMan::kNumPlobAwards + StatsMan::kTeam_Useless,
       StatsMan::kNumPlobAwards + StatsMan::kTeam_Accurate},
      {"the exciting team is not boring",
       {0, 1},
       2,
       [](StatsManTest& s) {
         s.T(0)[0] = 1, s.T(0)[1] = 1, s.T(0)[2] = 1, s.T(0)[6] = 5;
         s.T(1)[6] = 1;
       },
       StatsMan::kNumPlobAwards + StatsMan::kTeam_Boring,
       StatsMan::kNumPlobAwards + StatsMan::kTeam_Exciting},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakePlobs(c.teams, c.numTeams);
    c.fill(*this);
    m_pStats->Initialize();
    m_pStats->ProcessStats();
    EXPECT_EQ(m_pStats->GetAward(c.kept).m_uIndex, 0u);
    const StatsMan::Award& cleared = m_pStats->GetAward(c.cleared);
    EXPECT_EQ(cleared.m_uIndex, StatsMan::kNoHolder);
    EXPECT_EQ(cleared.m_uAwardId, StatsMan::kNoHolder);
    EXPECT_EQ(cleared.m_iValue, 0);
  }
}

TEST_F(StatsManTest, ATeamWithoutCreaturesCanBeUselessButNotAccurate) {
  MakePlobs({0, 0}, 2);
  T(0)[4] = 3;
  T(0)[0] = 4, T(0)[2] = 1;
  m_pStats->ProcessStats();
  EXPECT_EQ(TeamAward(StatsMan::kTeam_Useless).m_uIndex, 1u);
  EXPECT_EQ(TeamAward(StatsMan::kTeam_Useless).m_iValue, 0);
  EXPECT_EQ(TeamAward(StatsMan::kTeam_Accurate).m_uIndex, 0u);
}

TEST_F(StatsManTest, TheResultListKeepsTheBestFourCreatureAwardsAndThreeTeamAwards) {
  CommonGameData& data = *m_pData;
  data.ClearGameTeams();
  for (const char* title : {"Reds", "Blues"}) {
    ZymPtr<TeamData> pTeam = UserProfileMan::CreateTeam();
    ASSERT_TRUE(data.AppendGameSlot(pTeam, 0, XString(title)));
  }
  MakePlobs({0, 1}, 2);
  // Creature 0: Acrobat 2 (score 60), Lemming 4 (40), HighFlyer 1 (100),
  // Zezudeva 30 (120 with Entertaining 30 and HappyShopper 30 × 3 = 90).
  T(0)[9] = 2, T(0)[15] = 4, T(0)[14] = 1, T(0)[13] = 30;
  // Creature 1: Boring 50 (50), Survivor 7 (7); Useless is creature 0's
  // (t4 0).
  T(1)[6] = 50, T(1)[4] = 7;
  uint32_t count = 0;
  const StatsMan::Stat* pList = nullptr;
  m_pStats->GetStats(count, pList);

  ASSERT_GE(m_pStats->GetNumSortedPlobAwards(), 6u);
  for (uint32_t i = 1; i < m_pStats->GetNumSortedPlobAwards(); ++i)
    EXPECT_GE(m_pStats->GetSortedPlobAward(i - 1).m_uScore, m_pStats->GetSortedPlobAward(i).m_uScore);
  ASSERT_NE(pList, nullptr);
  std::vector<std::string> lines;
  for (uint32_t i = 0; i < count; ++i) lines.push_back(pList[i].m_Text.c_str());
  // Acrobat (60) ranks above Boring (50); team Strategic and Exciting have
  // no holder (nobody has t5, t0 or t1); the team lines are the held ones in
  // score order.
  EXPECT_EQ(lines,
            (std::vector<std::string>{"Stat.Plob.Zezudeva P0", "Stat.Plob.HighFlyer P0", "Stat.Plob.HappyShopper P0",
                                      "Stat.Plob.Acrobat P0", "", "Stat.Team.Boring Blues", "Stat.Team.Useless Reds"}));
  const uint8_t* pRed = CommonGameData::GetGameSlotColour(0);
  EXPECT_EQ(pList[0].m_Colour, (XColor4ub{pRed[0], pRed[1], pRed[2], pRed[3]}));
  EXPECT_EQ(pList[4].m_Colour, (XColor4ub{0, 0, 0, 0}));
  // Online boards: Zezudeva 23, HighFlyer 19, HappyShopper 12, Acrobat 17 for
  // team 0; team Boring 10 for team 1, team Useless 14 for team 0.
  EXPECT_EQ(m_Network.m_Awards,
            (std::vector<std::pair<uint32_t, uint32_t>>{{0, 23}, {0, 19}, {0, 12}, {0, 17}, {1, 10}, {0, 14}}));
  // Without the common game data the lines keep their texts but have no
  // slot colours or team titles.
  m_pData.reset();
  m_pStats->GetStats(count, pList);
  ASSERT_EQ(count, 7u);
  EXPECT_STREQ(pList[0].m_Text.c_str(), "Stat.Plob.Zezudeva P0");
  EXPECT_EQ(pList[0].m_Colour, (XColor4ub{0, 0, 0, 0}));
  EXPECT_STREQ(pList[5].m_Text.c_str(), "Stat.Team.Boring ");
}

TEST_F(StatsManTest, AMatchWithoutAwardsListsOnlyTheSeparator) {
  // Any team can hold team Useless, so only a match without teams has no
  // awards at all.
  MakePlobs({}, 0);
  uint32_t count = 5;
  const StatsMan::Stat* pList = nullptr;
  m_pStats->GetStats(count, pList);
  ASSERT_EQ(count, 1u);
  EXPECT_TRUE(pList[0].m_Text.IsEmpty());
  EXPECT_TRUE(m_Network.m_Awards.empty());
}

// The areas above the statistics reach the manager only through the
// scoring's service: each call is the manager's own, and without a manager
// the service answers as the fallback does.
TEST_F(StatsManTest, TheAreasAboveReachTheStatisticsThroughTheService) {
  StatsService& s = StatsService::Instance();
  EXPECT_EQ(StatsService::Running(), &s);
  CommonGameData& data = *m_pData;
  data.ClearGameTeams();
  for (const char* title : {"Reds", "Blues"}) {
    ZymPtr<TeamData> pTeam = UserProfileMan::CreateTeam();
    ASSERT_TRUE(data.AppendGameSlot(pTeam, 0, XString(title)));
  }
  MakePlobs({0, 1}, 2);
  m_Creatures.m_iCurrent = 0;

  // The turn's counters raised and set (a counter beyond the manager's takes
  // no write); its end adds them to the current creature's totals, counter 4
  // to every creature in play as well, and counts a turn without a result.
  s.StartTurnStats();
  s.AddTurnStat(4, 3);
  s.AddTurnStat(4, 2);
  s.SetTurnStat(9, 7);
  s.AddTurnStat(StatsMan::kNumStats, 5);
  s.SetTurnStat(StatsMan::kNumStats, 5);
  s.ProcessStatsInput(10, 0xFFFFFFFFu, 0);
  EXPECT_EQ(m_pStats->GetTurnStat(4), 5u);
  EXPECT_EQ(m_pStats->GetTurnStat(9), 7u);
  EXPECT_EQ(s.GetTurnStat(9), 7u);
  EXPECT_EQ(s.GetTurnStat(StatsMan::kNumStats), 0u);
  s.EndTurnStats();
  EXPECT_EQ(T(0)[4], 10u);
  EXPECT_EQ(T(1)[4], 5u);
  EXPECT_EQ(T(0)[9], 7u);
  EXPECT_EQ(T(1)[9], 0u);
  EXPECT_EQ(T(0)[3], 1u);
  // The next turn starts from nothing.
  s.StartTurnStats();
  for (uint32_t k : {3u, 4u, 9u}) EXPECT_EQ(m_pStats->GetTurnStat(k), 0u) << k;

  // The result lines are the manager's, in its order and colours; a list
  // longer than the room given copies nothing.
  T(0)[9] = 2, T(0)[15] = 4, T(0)[14] = 1, T(0)[13] = 30;
  T(1)[6] = 50;
  uint32_t count = 0;
  const StatsMan::Stat* pList = nullptr;
  m_pStats->GetStats(count, pList);
  ASSERT_NE(pList, nullptr);
  ASSERT_GE(count, 3u);
  ResultLine lines[StatsMan::kMaxResults];
  EXPECT_EQ(s.GetResultLines(lines, StatsMan::kMaxResults), count);
  for (uint32_t i = 0; i < count; ++i) {
    EXPECT_STREQ(lines[i].m_Text.c_str(), pList[i].m_Text.c_str()) << i;
    EXPECT_EQ(lines[i].m_Colour, pList[i].m_Colour) << i;
  }
  EXPECT_STREQ(lines[0].m_Text.c_str(), "Stat.Plob.Zezudeva P0");
  ResultLine untouched[StatsMan::kMaxResults];
  untouched[0].m_Text = "kept";
  EXPECT_EQ(s.GetResultLines(untouched, count - 1), 0u);
  EXPECT_STREQ(untouched[0].m_Text.c_str(), "kept");
  EXPECT_EQ(s.GetResultLines(nullptr, StatsMan::kMaxResults), 0u);

  // The survival game's previous best score.
  s.SetPreviousHighScore(-12);
  EXPECT_EQ(m_pStats->GetPreviousHighScore(), -12);
  EXPECT_EQ(s.GetPreviousHighScore(), -12);

  // Without a manager nothing is counted, kept or listed, as the fallback.
  m_pStats = nullptr;
  EXPECT_EQ(StatsService::Running(), nullptr);
  StatsFallback fallback;
  for (IStats* p : {static_cast<IStats*>(&s), static_cast<IStats*>(&fallback)}) {
    p->StartTurnStats();
    p->AddTurnStat(4, 3);
    p->SetTurnStat(9, 7);
    p->ProcessStatsInput(10, 0xFFFFFFFFu, 0);
    EXPECT_EQ(p->GetTurnStat(4), 0u);
    EXPECT_EQ(p->GetTurnStat(9), 0u);
    p->EndTurnStats();
    EXPECT_EQ(T(0)[4], 10u);
    EXPECT_EQ(T(0)[9], 2u);
    ResultLine none[1];
    none[0].m_Text = "kept";
    EXPECT_EQ(p->GetResultLines(none, 1), 0u);
    EXPECT_STREQ(none[0].m_Text.c_str(), "kept");
    p->SetPreviousHighScore(40);
    EXPECT_EQ(p->GetPreviousHighScore(), 0);
  }
}

TEST_F(StatsManTest, TheSnapshotCarriesTheTurnCounters) {
  EXPECT_EQ(m_pStats->GetDataSize(), 125u);
  for (uint32_t k = 0; k < StatsMan::kNumStats; ++k) m_pStats->SetTurnStat(k, 0x01010101u * k + 7);
  std::vector<uint8_t> bytes(m_pStats->GetDataSize());
  SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
  EXPECT_EQ(m_pStats->SnapshotTo(out), 125u);
  // Little-endian, counter by counter.
  EXPECT_EQ(bytes[4 * 30], (uint8_t)(30 + 7));
  EXPECT_EQ(bytes[4 * 30 + 3], 30u);

  ZymPtr<StatsMan> pOther = ZymCreate<StatsMan>();
  pOther->Initialize();
  for (bool bApply : {false, true}) {
    SnapshotReader in(bytes.data(), (uint32_t)bytes.size(), bApply);
    EXPECT_EQ(pOther->RestoreFrom(in), 125u);
    EXPECT_FALSE(in.IsFailed());
  }
  for (uint32_t k = 0; k < StatsMan::kNumStats; ++k) EXPECT_EQ(pOther->GetTurnStat(k), 0x01010101u * k + 7);
  // Short data fails and changes nothing.
  pOther->StartNewTurn();
  SnapshotReader shortIn(bytes.data(), 60, true);
  pOther->RestoreFrom(shortIn);
  EXPECT_TRUE(shortIn.IsFailed());
  EXPECT_EQ(pOther->GetTurnStat(3), 0u);
  // After a restore the awards are worked out again from the creatures.
  MakePlobs({0}, 1);
  T(0)[9] = 4;
  pOther->PostRestoreSnapshot();
  EXPECT_EQ(pOther->GetAward(StatsMan::kPlob_Acrobat).m_uIndex, 0u);
  EXPECT_TRUE(pOther->GetFlags() & StatsMan::kFlagProcessed);
  pOther = nullptr;
  EXPECT_EQ(StatsMan::c_pTheInstance, nullptr);
}

}  // namespace
