// The score cards: cards by number and the card of the game being played,
// the custom card, reads and writes inside and outside a card, resets, the
// computer opponents' strokes and the par results; the golf area's service,
// through which the areas above reach the cards.
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "GolfDataTestSupport.h"
#include "XApp/SSRandom.h"
#include "data/CommonGameData.h"
#include "golf/ScoreCardMan.h"
#include "golf/WeaponsService.h"
#include "profile/UserProfileMan.h"

namespace {

// An empty XString may return a null pointer, and building a std::string from null is undefined,
// so null becomes an empty text here.
std::string Str(const XString& s) { return s.c_str() ? s.c_str() : ""; }

class ScoreCardManTest : public testing::Test {
 protected:
  void SetUp() override {
    golfdata::StartEngine();
    UserProfileMan::Init();
    ASSERT_NE(UserProfileMan::GetCurrent(), nullptr);
  }
  void TearDown() override { UserProfileMan::Kill(); }

  CommonGameData::GameData& Game() { return m_pData->GetGameData(); }
  ScoreCardMan& Cards() { return m_Cards; }

  // Held by pointer so that a test can destroy the game data midway and look at the cards without
  // it.
  std::unique_ptr<CommonGameData> m_pData = std::make_unique<CommonGameData>();
  // Each test has a manager of its own, so no custom card is left over from an earlier test. It is
  // a different object from the program's m_ScoreCardMan.
  ScoreCardMan m_Cards;
};

TEST_F(ScoreCardManTest, CardsByNumber) {
  // The fixture has just built a second manager, and the instance pointer must still name the
  // program's own.
  EXPECT_EQ(ScoreCardMan::c_pTheInstance, &m_ScoreCardMan);
  struct Case {
    uint32_t card;
    GameScoreData* pExpected;
  };
  // Numbers 0 to 4 stand for the campaign cards by course and 5 to 9 for the tournament cards, so
  // card 8 is the tournament card of course 8 - 5 = 3. Number 10 is the custom card, and from 12
  // on there is none.
  const Case kCases[] = {
      {0, UserProfileMan::GetCampaignScoreCard(0)},
      {3, UserProfileMan::GetCampaignScoreCard(3)},
      {5, UserProfileMan::GetTournamentScoreCard(0)},
      {8, UserProfileMan::GetTournamentScoreCard(3)},
      // The profile keeps cards of four courses; the fifth is missing.
      {4, nullptr},
      {9, nullptr},
      // No custom card yet.
      {10, nullptr},
      {12, nullptr},
      {13, nullptr},
      {0xFFFFFFFFu, nullptr},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Cards().GetScoreCard(c.card), c.pExpected) << c.card;
    const uint32_t players = c.pExpected ? c.pExpected->m_PlayerData.GetCount() : 0;
    EXPECT_EQ(Cards().GetNumPlayersInScoreCard(c.card), players) << c.card;
  }
  // The table compares pointers, so it would also pass if both sides were null. This makes sure
  // that a real card was found.
  ASSERT_NE(Cards().GetScoreCard(0), nullptr);
  EXPECT_NE(Cards().GetScoreCard(0), Cards().GetScoreCard(5));
  EXPECT_EQ(Cards().GetNumPlayersInScoreCard(0), 1u);
  EXPECT_EQ(Cards().GetNumPlayersInScoreCard(5), 4u);
}

TEST_F(ScoreCardManTest, CurrentGameCardFollowsTheGolfGameType) {
  // The custom card has to exist before the table is built; without it game type 2 would expect
  // null and prove nothing.
  Cards().CreateCustomGameScoreCard(2);
  GameScoreData* pCustom = Cards().GetScoreCard(ScoreCardMan::kScoreCard_CustomGame);
  ASSERT_NE(pCustom, nullptr);
  Game().m_nCurrentCourse = 2;
  struct Case {
    uint32_t type;
    GameScoreData* pExpected;
  };
  // Type 0 leads to the campaign card, type 2 to the custom card, and the other types tested up to
  // 7 to the tournament card. From 8 on there is no card. The course is 2 throughout, so the type
  // alone decides.
  const Case kCases[] = {
      {0, UserProfileMan::GetCampaignScoreCard(2)},
      {1, UserProfileMan::GetTournamentScoreCard(2)},
      {2, pCustom},
      {3, UserProfileMan::GetTournamentScoreCard(2)},
      {7, UserProfileMan::GetTournamentScoreCard(2)},
      {8, nullptr},
      {0xFFFFFFFFu, nullptr},
  };
  for (const Case& c : kCases) {
    Game().m_nRuvaGameType = c.type;
    EXPECT_EQ(Cards().GetScoreCard(ScoreCardMan::kScoreCard_CurrentGame), c.pExpected) << c.type;
  }
  // A course the profile keeps no card for.
  Game().m_nCurrentCourse = 4;
  Game().m_nRuvaGameType = 1;
  EXPECT_EQ(Cards().GetScoreCard(11), nullptr);
  // The current card is missing here, so the read falls back to zero instead of following a null
  // card.
  EXPECT_EQ(Cards().GetStrokes(11, 0, 0), 0u);
}

TEST_F(ScoreCardManTest, NoProfileAndNoGameDataMeanNoCards) {
  Game().m_nRuvaGameType = 1;
  // The profile goes first while the game data stays, which separates the two causes: card 11
  // still knows its type and course but finds no profile to take the card from.
  UserProfileMan::Kill();
  EXPECT_EQ(Cards().GetScoreCard(0), nullptr);
  EXPECT_EQ(Cards().GetScoreCard(11), nullptr);
  // The write is dropped without a failure, as the read that follows confirms.
  Cards().SetStrokes(5, 0, 0, 3);
  EXPECT_EQ(Cards().GetStrokes(5, 0, 0), 0u);
  m_pData.reset();
  EXPECT_EQ(Cards().GetScoreCard(11), nullptr);
  // The custom card belongs to the manager, so it can be made with neither a profile nor game
  // data.
  Cards().CreateCustomGameScoreCard(1);
  EXPECT_NE(Cards().GetScoreCard(10), nullptr);
  // TearDown kills the profile manager, so it is started again here to leave it in the state that
  // TearDown expects.
  UserProfileMan::Init();
}

TEST_F(ScoreCardManTest, StandardGameBeforeAnyCustomCardReadsEmpty) {
  // Type 2 selects the custom card, which has not been made yet. Each call below must therefore
  // cope with a current game that has no card, including the writes, the reset and the computer's
  // draws.
  Game().m_nRuvaGameType = 2;
  EXPECT_EQ(Cards().GetScoreCard(11), nullptr);
  EXPECT_EQ(Cards().GetNumPlayersInScoreCard(11), 0u);
  EXPECT_EQ(Cards().GetStrokes(11, 0, 0), 0u);
  EXPECT_EQ(Str(Cards().GetPlayerName(11, 0)), "");
  Cards().SetStrokes(11, 0, 0, 4);
  Cards().ResetScoreCard(11, true);
  Cards().CalculateAIStats(11, 0, 4);
  EXPECT_EQ(Cards().GetStrokes(11, 0, 0), 0u);
}

TEST_F(ScoreCardManTest, CustomCardHasAnEmptyPlayerPerTeam) {
  Cards().CreateCustomGameScoreCard(3);
  const GameScoreData* pFirst = Cards().GetScoreCard(10);
  ASSERT_NE(pFirst, nullptr);
  ASSERT_EQ(Cards().GetNumPlayersInScoreCard(10), 3u);
  for (uint32_t p = 0; p < 3; ++p) {
    const PlayerScoreData* pPlayer = pFirst->m_PlayerData[p];
    ASSERT_NE(pPlayer, nullptr);
    EXPECT_EQ(Str(pPlayer->GetName()), "");
    ASSERT_EQ(pPlayer->m_HoleData.GetCount(), ScoreCardMan::kNumHoles);
    for (uint32_t h = 0; h < ScoreCardMan::kNumHoles; ++h) {
      const HoleScoreData* pHole = pPlayer->m_HoleData[h];
      ASSERT_NE(pHole, nullptr);
      // The three values are unsigned and freshly made, so one sum of zero stands for all of them
      // being zero.
      EXPECT_EQ(pHole->GetStrokes() + pHole->GetTime() + pHole->GetDamage(), 0u);
    }
  }
  // The last hole of the last player is marked so that the replacement below can be told from a
  // card that was merely cut down.
  Cards().SetStrokes(10, 2, 17, 6);
  EXPECT_EQ(Cards().GetStrokes(10, 2, 17), 6u);
  // A new card replaces the old one with fresh holes.
  Cards().CreateCustomGameScoreCard(2);
  EXPECT_EQ(Cards().GetNumPlayersInScoreCard(10), 2u);
  EXPECT_EQ(Cards().GetStrokes(10, 1, 17), 0u);
  // Player 2 no longer exists on the card for two, so this zero is the answer for an entry outside
  // it, while the one before is a real, fresh hole.
  EXPECT_EQ(Cards().GetStrokes(10, 2, 17), 0u);
  // One player per game slot at most.
  std::string logged = golfdata::Logged([&] { Cards().CreateCustomGameScoreCard(1000000); });
  // The request for a million players is cut to the limit and reported in the log; the card is
  // still made.
  EXPECT_NE(logged.find("ScoreCardMan"), std::string::npos);
  EXPECT_EQ(Cards().GetNumPlayersInScoreCard(10), ScoreCardMan::kMaxCustomPlayers);
  Cards().CreateCustomGameScoreCard(0);
  // A card for no players is still a card, unlike the null that stands for a missing one.
  EXPECT_NE(Cards().GetScoreCard(10), nullptr);
  EXPECT_EQ(Cards().GetNumPlayersInScoreCard(10), 0u);
}

TEST_F(ScoreCardManTest, EntriesOutsideTheCardReadZeroAndIgnoreWrites) {
  Cards().CreateCustomGameScoreCard(2);
  struct Case {
    uint32_t card, player, hole;
  };
  // Missing players (hole 0) and missing holes of existing players.
  const Case kOutside[] = {{10, 2, 0}, {10, 0xFFFFFFFFu, 0}, {12, 0, 0}, {4, 0, 0}, {10, 0, 18}, {10, 1, 0xFFFFFFFFu}};
  for (const Case& c : kOutside) {
    // The value 9 is used nowhere else in this test, so a write that landed in a wrong entry would
    // be seen in the check at the end.
    Cards().SetStrokes(c.card, c.player, c.hole, 9);
    Cards().SetTime(c.card, c.player, c.hole, 9);
    EXPECT_EQ(Cards().GetStrokes(c.card, c.player, c.hole), 0u);
    // Names belong to players and not to holes. The rows with a bad hole name a player who exists,
    // so writing a name there would succeed and break the last two checks.
    if (c.hole == 0) {
      Cards().SetPlayerName(c.card, c.player, XString("Nobody"));
      EXPECT_EQ(Str(Cards().GetPlayerName(c.card, c.player)), "") << c.card << " " << c.player;
    }
  }
  // Nothing leaked into the entries that exist.
  for (uint32_t p = 0; p < 2; ++p)
    for (uint32_t h = 0; h < 18; ++h) {
      // The holes are read straight from the card, so the bounds checks of the manager's getters
      // cannot hide a stray write.
      const HoleScoreData* pHole = Cards().GetScoreCard(10)->m_PlayerData[p]->m_HoleData[h];
      EXPECT_EQ(pHole->GetStrokes() + pHole->GetTime(), 0u);
    }
  EXPECT_EQ(Str(Cards().GetPlayerName(10, 0)), "");
  EXPECT_EQ(Str(Cards().GetPlayerName(10, 1)), "");
}

TEST_F(ScoreCardManTest, WritesReachTheProfilesCards) {
  // Type 1 on course 1 makes card 11 the same as tournament card 5 + 1 = 6, so the values can be
  // read back through the profile and through the number 6 as well.
  Game().m_nRuvaGameType = 1;
  Game().m_nCurrentCourse = 1;
  Cards().SetStrokes(11, 0, 3, 5);
  Cards().SetTime(11, 0, 3, 42);
  Cards().SetPlayerName(11, 2, XString("Text.Medium"));
  const GameScoreData* pCard = UserProfileMan::GetTournamentScoreCard(1);
  ASSERT_NE(pCard, nullptr);
  EXPECT_EQ(pCard->m_PlayerData[0]->m_HoleData[3]->GetStrokes(), 5u);
  EXPECT_EQ(pCard->m_PlayerData[0]->m_HoleData[3]->GetTime(), 42u);
  EXPECT_EQ(Str(pCard->m_PlayerData[2]->GetName()), "Text.Medium");
  EXPECT_EQ(Cards().GetStrokes(6, 0, 3), 5u);
  // The campaign card of the same course is another card.
  EXPECT_EQ(Cards().GetStrokes(1, 0, 3), 0u);
}

TEST_F(ScoreCardManTest, ResetZeroesHolesAndClearsNamesWhenAsked) {
  for (bool bClearNames : {false, true}) {
    SCOPED_TRACE(bClearNames);
    Cards().CreateCustomGameScoreCard(3);
    for (uint32_t p = 0; p < 3; ++p) {
      Cards().SetPlayerName(10, p, XString("Player"));
      for (uint32_t h = 0; h < 18; ++h) {
        // Starting from 1 keeps hole 0 from holding zero before the reset, which would make its
        // check below worthless.
        Cards().SetStrokes(10, p, h, 1 + h);
        Cards().SetTime(10, p, h, 100 + h);
        // Damage is set on the hole itself, so the reset is shown to clear it along with strokes
        // and time.
        Cards().GetScoreCard(10)->m_PlayerData[p]->m_HoleData[h]->SetDamage(7);
      }
    }
    Cards().ResetScoreCard(10, bClearNames);
    // The reset empties the entries but keeps the players and their 18 holes.
    ASSERT_EQ(Cards().GetNumPlayersInScoreCard(10), 3u);
    for (uint32_t p = 0; p < 3; ++p) {
      const PlayerScoreData* pPlayer = Cards().GetScoreCard(10)->m_PlayerData[p];
      EXPECT_EQ(Str(pPlayer->GetName()), bClearNames ? "" : "Player");
      ASSERT_EQ(pPlayer->m_HoleData.GetCount(), 18u);
      for (uint32_t h = 0; h < 18; ++h) {
        const HoleScoreData* pHole = pPlayer->m_HoleData[h];
        EXPECT_EQ(pHole->GetStrokes(), 0u);
        EXPECT_EQ(pHole->GetTime(), 0u);
        EXPECT_EQ(pHole->GetDamage(), 0u);
      }
    }
  }
  // A card that does not exist resets nothing and does not fail.
  Cards().ResetScoreCard(12, true);
}

// The areas above golf play reach the score cards only through the golf
// area's service: each call is the score card manager's own.
TEST_F(ScoreCardManTest, TheAreasAboveReachTheCardsThroughTheService) {
  // The program's one score card manager is the one the service reaches.
  ASSERT_EQ(ScoreCardMan::c_pTheInstance, &m_ScoreCardMan);
  // The accessor returns the one service object; it does not make a separate one for the cards.
  WeaponsService* s = WeaponsService::ScoreCards();
  ASSERT_EQ(s, &WeaponsService::Instance());
  s->CreateCustomGameScoreCard(3);
  // Values written through the service are read through the manager, and the other way round, so
  // both must work on the same card.
  EXPECT_EQ(m_ScoreCardMan.GetNumPlayersInScoreCard(10), 3u);
  EXPECT_EQ(s->GetNumPlayersInScoreCard(10), 3u);
  s->SetScoreCardStrokes(10, 2, 17, 6);
  s->SetScoreCardTime(10, 2, 17, 40);
  s->SetScoreCardPlayerName(10, 1, XString("Player"));
  EXPECT_EQ(m_ScoreCardMan.GetStrokes(10, 2, 17), 6u);
  EXPECT_EQ(s->GetScoreCardStrokes(10, 2, 17), 6u);
  EXPECT_EQ(m_ScoreCardMan.GetScoreCard(10)->m_PlayerData[2]->m_HoleData[17]->GetTime(), 40u);
  EXPECT_EQ(Str(m_ScoreCardMan.GetPlayerName(10, 1)), "Player");
  EXPECT_EQ(Str(s->GetScoreCardPlayerName(10, 1)), "Player");
  // Outside the card reads as the manager does.
  EXPECT_EQ(s->GetScoreCardStrokes(10, 3, 0), 0u);
  EXPECT_EQ(s->GetNumPlayersInScoreCard(12), 0u);
  s->ResetScoreCard(10, true);
  EXPECT_EQ(m_ScoreCardMan.GetStrokes(10, 2, 17), 0u);
  EXPECT_EQ(Str(m_ScoreCardMan.GetPlayerName(10, 1)), "");
  // The computer players' strokes are the manager's draws.
  Game().m_nRuvaGameType = 1;
  Game().m_nCurrentCourse = 0;
  m_ScoreCardMan.ResetScoreCard(11, false);
  // Both runs start from the same seed, so equal strokes mean that the service makes the same
  // draws as the manager.
  XApp::SSRCreateLogicalState(77);
  m_ScoreCardMan.CalculateAIStats(11, 5, 4);
  uint32_t direct[4];
  for (uint32_t i = 0; i < 4; ++i) direct[i] = m_ScoreCardMan.GetStrokes(11, i, 5);
  // The strokes of the first run are wiped; otherwise the comparison would pass even if the
  // service call did nothing.
  m_ScoreCardMan.ResetScoreCard(11, false);
  XApp::SSRCreateLogicalState(77);
  s->CalculateScoreCardAIStats(11, 5, 4);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(s->GetScoreCardStrokes(11, i, 5), direct[i]) << i;
  // Guards against both runs leaving zeros, which would also compare equal. Player 0 is left out
  // because no strokes are drawn for the first player.
  EXPECT_NE(direct[1] + direct[2] + direct[3], 0u);
}

// The strokes of the row's first cumulative entry reaching the draw,
// computed from the published table.
uint32_t ExpectedAIStrokes(uint32_t player, uint32_t par, float draw) {
  // A row holds the chances of two under par up to two over. The rows are written out again here,
  // so that a changed value in the program's table does not change the expectation with it.
  static const float kRows[3][5] = {
      {0.0f, 0.1f, 0.2f, 0.5f, 0.2f}, {0.1f, 0.25f, 0.25f, 0.3f, 0.1f}, {0.2f, 0.4f, 0.3f, 0.1f, 0.0f}};
  float sum = 0.0f;
  for (int k = 0; k < 5; ++k) {
    // Players count from 1 here, and the three rows repeat: player 4 uses row 0 again.
    sum += kRows[(player - 1) % 3][k];
    // For player 2, par 4 and a draw of 0.3 the sums are 0.1 and 0.35, so k is 1 and the result is
    // 4 - 2 + 1 = 3. There is no lower limit of one stroke, which does not matter at the par of 4
    // this is used with.
    if (sum >= draw) return par - 2 + k;
  }
  return par;
}

TEST(ScoreCardManAI, StrokesFromTheProbabilityRows) {
  struct Case {
    uint32_t player, par;
    float draw;
    uint32_t strokes;
  };
  // Player 1 on par 3 with a draw of 0.35 goes through the sums 0, 0.1, 0.3 and 0.8. The fourth
  // entry reaches the draw, so k is 3 and the strokes are 3 - 2 + 3 = 4.
  const Case kCases[] = {
      // Easy: 0.0, then 0.1 reaches 0.05. Medium: 0.1 at once. Hard: 0.2.
      {1, 4, 0.05f, 3},
      {2, 4, 0.05f, 2},
      {3, 4, 0.05f, 2},
      // Rows repeat from player 4.
      {4, 4, 0.05f, 3},
      {5, 4, 0.05f, 2},
      // A zero draw is met by the easy row's zero first entry.
      {1, 4, 0.0f, 2},
      {1, 3, 0.35f, 4},
      {1, 5, 0.85f, 7},
      {3, 5, 0.95f, 6},
      {2, 4, 0.95f, 6},
      // Above every row's total: par.
      {1, 4, 1.5f, 4},
      {3, 3, 1.01f, 3},
      // Par 1 and 0 would go below one stroke.
      {1, 1, 0.0f, 1},
      {2, 0, 0.5f, 1},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ScoreCardMan::GetAIStrokes(c.player, c.par, c.draw), c.strokes)
        << c.player << " par " << c.par << " draw " << c.draw;
  }
  // The first index is the row and the second the entry, so these two values also catch a table
  // with its indexes swapped.
  EXPECT_FLOAT_EQ(ScoreCardMan::ms_fStrokeProbsAI[0][3], 0.5f);
  EXPECT_FLOAT_EQ(ScoreCardMan::ms_fStrokeProbsAI[2][1], 0.4f);
}

TEST_F(ScoreCardManTest, ComputerStrokesDrawnForEveryPlayerButTheFirst) {
  Game().m_nRuvaGameType = 1;
  Game().m_nCurrentCourse = 0;
  Cards().ResetScoreCard(11, false);
  // The first player's strokes are set beforehand and must survive all the draws that follow.
  Cards().SetStrokes(11, 0, 5, 7);
  for (uint32_t seed : {1u, 2u, 77u, 4096u}) {
    XApp::SSRCreateLogicalState(seed);
    float draws[3];
    // The draws are taken ahead from the same seed, which is then set again so that the manager
    // sees the same numbers. Player i gets draws[i - 1], since the first player uses none.
    for (float& d : draws) d = XApp::SSRLogicalRandFloat();
    XApp::SSRCreateLogicalState(seed);
    Cards().CalculateAIStats(11, 5, 4);
    EXPECT_EQ(Cards().GetStrokes(11, 0, 5), 7u);
    for (uint32_t i = 1; i < 4; ++i)
      EXPECT_EQ(Cards().GetStrokes(11, i, 5), ExpectedAIStrokes(i, 4, draws[i - 1])) << seed << " " << i;
    // Exactly three draws were taken.
    const float next = XApp::SSRLogicalRandFloat();
    // The seed is set once more and three numbers are skipped. If the fourth equals the one drawn
    // after the manager's call, that call used three. One more or fewer would shift each later
    // draw from the shared logical state.
    XApp::SSRCreateLogicalState(seed);
    for (int i = 0; i < 3; ++i) XApp::SSRLogicalRandFloat();
    EXPECT_EQ(next, XApp::SSRLogicalRandFloat());
  }
  // Other holes stay untouched.
  EXPECT_EQ(Cards().GetStrokes(11, 1, 4), 0u);
  EXPECT_EQ(Cards().GetStrokes(11, 1, 6), 0u);
}

TEST_F(ScoreCardManTest, OnePlayerCardGetsNoComputerStrokes) {
  // The campaign card has the one human player.
  Game().m_nRuvaGameType = 0;
  Cards().ResetScoreCard(11, false);
  XApp::SSRCreateLogicalState(5);
  // The whole generator state is compared before and after, which shows that no number was drawn
  // at all; strokes of zero alone would not prove it.
  const XRandom::State_t before = XApp::SSRGetLogicalState();
  Cards().CalculateAIStats(11, 0, 4);
  EXPECT_EQ(Cards().GetStrokes(11, 0, 0), 0u);
  const XRandom::State_t after = XApp::SSRGetLogicalState();
  EXPECT_EQ(std::memcmp(&before, &after, sizeof(before)), 0);
  // Card 12 does not exist, so this call just has to return without a failure.
  Cards().CalculateAIStats(12, 0, 4);
}

TEST(ScoreCardManPar, ParResults) {
  struct Case {
    uint32_t strokes, par, result;
  };
  // One stroke gives 1 whatever the par. Otherwise the result is strokes - par + 7, held between 2
  // and 11: 3 on par 4 gives 6, 2 on par 9 would give 0 and becomes 2, and 20 on par 4 would give
  // 23 and becomes 11.
  const Case kCases[] = {
      {1, 3, 1},   {1, 4, 1}, {1, 5, 1}, {1, 6, 1}, {2, 5, 4}, {8, 4, 11}, {7, 4, 10},
      {20, 4, 11}, {6, 4, 9}, {5, 4, 8}, {4, 4, 7}, {3, 4, 6}, {2, 4, 5},  {3, 3, 7},
      {2, 6, 3},   {2, 7, 2}, {2, 9, 2}, {2, 3, 6}, {5, 8, 4}, {1, 0, 1},  {4, 0, 11},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(ScoreCardMan::GetParResult(c.strokes, c.par), c.result) << c.strokes << " on par " << c.par;
}

}  // namespace
