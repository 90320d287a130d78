// The survival waves: a dead computer creature comes back by teleport
// stronger as team 0's kills grow, the 10th, 20th and 30th kills are
// announced instead of a return, every announcement shows once, and the
// kill-streak, first-blood and time announcements with the current score
// follow each respawn.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "TurnStatesTestSupport.h"
#include "turns/api/TurnsFallback.h"

using namespace turnstest;

namespace {

// Team 1 is the computer side.
class ComputerTeamOne : public TurnsFallback {
 public:
  bool IsAITeam(uint32_t team) override { return team == 1; }
};

class SurvivalTest : public TurnStatesFixture {
 protected:
  void SetUp() override {
    TurnStatesFixture::SetUp();
    m_UseComputer.emplace(g_Turns, &m_Computer);
    Data().ResetBonusScores();
  }
  void TearDown() override {
    m_UseComputer.reset();
    TurnStatesFixture::TearDown();
  }
  Plob& Enemy() { return *m_pPlobs->GetPlob(1); }
  // Team 0's kills so far, and the enemy dead.
  void Killed(uint32_t kills) {
    Current().m_Stats[1] = kills;
    Enemy().m_iHitPoints = 0;
  }
  // The lines shown, and forgotten.
  std::vector<std::string> Shown() {
    std::vector<std::string> lines;
    lines.swap(m_Play.m_Lines);
    return lines;
  }
  bool NameTagRenewed() {
    bool bRenewed = false;
    for (const std::string& call : m_Play.m_Calls) bRenewed = bRenewed || call == "name tag 1";
    m_Play.m_Calls.clear();
    return bRenewed;
  }

  ComputerTeamOne m_Computer;
  std::optional<ScopedGameInterface<ITurns>> m_UseComputer;
};

TEST_F(SurvivalTest, TheWaveGrowsWithTheKillsAndMilestonesAreAnnouncedInstead) {
  struct Case {
    uint32_t kills;
    int32_t health;  // 0: stays dead
    uint8_t character;
    std::vector<std::string> lines;
  };
  // In order: each announcement shows the first time only.
  const Case cases[] = {
      {2, 10, 3, {}},
      {4, 20, 2, {"FEText.NextWave1"}},
      {7, 20, 2, {}},
      {10, 0, 0, {"FEText.10Kill"}},
      {10, 30, 5, {"FEText.NextWave2"}},
      {11, 30, 5, {}},
      {12, 40, 5, {"FEText.NextWave3"}},
      {16, 50, 5, {"FEText.NextWave4"}},
      {20, 0, 0, {"FEText.20Kill"}},
      {20, 50, 5, {}},
      {30, 0, 0, {"FEText.30Kill"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kills);
    m_Teams[1]->SetControl(0);
    Killed(c.kills);
    m_pTurn->DoSurvivalUpdate(&Enemy(), 1);
    EXPECT_EQ(Shown(), c.lines);
    EXPECT_EQ(Enemy().m_iHitPoints, c.health);
    EXPECT_EQ(m_Teams[1]->GetControl(), c.character);
    EXPECT_EQ(NameTagRenewed(), c.health != 0);
    if (c.health != 0) {
      EXPECT_EQ(Enemy().m_eState, (uint32_t)Plob::Teleporting);
    }
  }
}

TEST_F(SurvivalTest, UltraDamageIsAnnouncedOnceAtAThousand) {
  for (uint32_t damage : {999u, 1000u, 1500u}) {
    SCOPED_TRACE(damage);
    Killed(1);
    Current().m_Stats[0] = damage;
    m_pTurn->DoSurvivalUpdate(&Enemy(), 1);
    EXPECT_EQ(Shown(), damage == 1000 ? std::vector<std::string>{"FEText.UltraDamage"} : std::vector<std::string>{});
  }
  EXPECT_TRUE(Data().m_bBonus[RuvaScores::kBonus_UltraDamage]);
}

TEST_F(SurvivalTest, RespawnAnnouncesTheTurnsKillsAndTheScore) {
  // The kills of one turn: the enemy is the only computer creature, so
  // one kill per respawn; the creature 0 at full health gives first blood.
  Current().m_iHitPoints = 200;
  Data().m_nKillTimer = 3000;
  Killed(1);
  m_pTurn->RespawnAIPlobs();
  std::vector<std::string> lines = Shown();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "FEText.FirstBlood");
  // A quick kill while a person plays: 100 speed-kill points, the kill
  // timer restarts; the score adds the first-blood bonus and turns × kills.
  EXPECT_EQ(Data().m_nSpeedKillPoints, 100u);
  EXPECT_EQ(Data().m_nKillTimer, 0u);
  const std::string score =
      "FEText.CurrentScore " + std::to_string(Data().GetCurrentSurvivalScore(true, nullptr, nullptr, nullptr));
  EXPECT_EQ(lines[1], score);
  EXPECT_GT(Data().GetCurrentSurvivalScore(true, nullptr, nullptr, nullptr), 100u);

  // Nobody dead: no kill lines, no speed points, the score still shows.
  Data().m_nHumanTime = 601000;
  m_pTurn->RespawnAIPlobs();
  lines = Shown();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "FEText.Survivor");
  EXPECT_EQ(Data().m_nSpeedKillPoints, 100u);

  // Past 1200 seconds the castaway follows, once; the survivor is not
  // repeated. Five fire-punch hits bring the punchers' line.
  Data().m_nHumanTime = 1201000;
  for (int i = 0; i < 5; ++i) Data().AddSurvivalKill();
  m_pTurn->RespawnAIPlobs();
  lines = Shown();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "FEText.Punchers");
  EXPECT_EQ(lines[1], "FEText.Castaway");
  m_pTurn->RespawnAIPlobs();
  EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(SurvivalTest, ComputerCreaturesKilledWhileTheComputerPlaysScoreNoSpeed) {
  m_pPlobs->SetCurrentPlob(1);
  m_pTurn->m_iCurrentPlob = 1;
  Data().m_nKillTimer = 3000;
  Killed(1);
  m_pTurn->RespawnAIPlobs();
  EXPECT_EQ(Data().m_nSpeedKillPoints, 0u);
  EXPECT_EQ(Data().m_nKillTimer, 3000u);
  // The creature still came back.
  EXPECT_EQ(Enemy().m_iHitPoints, 10);
}

}  // namespace
