/*
 * Checks how scores are worked out from the state of the running game: strokes against par,
 * challenge scores, survival bonuses and speed-kill points, plus the sound curve for shot power.
 * The fixture puts a fake game logic and a fake text service behind the global interfaces, so a
 * test sets plain fields on the fakes and on the common game data, then calls the score method.
 * Commentary raised on the way is collected by a listener. Putting a null game logic in place for
 * a scope shows what the scores give outside a game.
 */
#include <memory>
#include <string>
#include <vector>

#include "RuvaCatalogueTestSupport.h"
#include "data/CommonGameData.h"
#include "frontend/api/FrontEndFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "game/base/ScopedPlayListener.h"
#include "turns/api/GameLogicFallback.h"

namespace {

using ruvatest::Str;

// The running game as the score computations see it: the score card, the
// turn and team logic, the HUD's commentary and the text service.
class FakeGame : public GameLogicFallback {
 public:
  // Keeps the card number asked for, so a test can check that the current game's card was read,
  // and gives 0 strokes for a slot or hole outside the array.
  uint32_t GetStrokes(uint32_t card, uint32_t slot, uint32_t hole) override {
    lastCard = card;
    return slot < 4 && hole < 23 ? strokes[slot][hole] : 0;
  }
  uint32_t GetTeamHolePoints() override { return points; }
  int32_t GetCurrentTimer() override { return timer; }
  float GetCurrentTeamTime() override { return teamTime; }
  // Sides other than 0 give 999, so a score that asks for the wrong side's kills or turns comes
  // out visibly wrong.
  uint32_t GetTeamKills(uint32_t side) override { return side == 0 ? kills : 999; }
  uint32_t GetNumTurns(uint32_t side) override { return side == 0 ? turns : 999; }

  // Strokes by slot and hole of the current game's card.
  uint32_t strokes[4][23] = {};
  uint32_t lastCard = 0;
  uint32_t points = 0;
  // A timer of 1 counts as no time left, because the challenge scores use the timer less one: 42
  // gives 41 s.
  int32_t timer = 1;
  float teamTime = 0.0f;
  uint32_t kills = 0;
  uint32_t turns = 0;
};

class FakeHud : public ScopedPlayListener {
 public:
  void OnCommentary(const XString& text, bool, bool) override { commentary.push_back(Str(text)); }
  std::vector<std::string> commentary;
};

class FakeText : public FrontEndFallback {
 public:
  // The angle brackets tell a text fetched through the service from a bare key. The quick-draw
  // commentary arrives with them, while GetBonusName returns its key without.
  XString GetText(const char* pKey) override { return XString((std::string("<") + pKey + ">").c_str()); }
};

// The scores are those of the common game data, which also holds the
// current game's golf type and course.
class RuvaScoresTest : public ruvatest::RuvaTest {
 protected:
  void SetUp() override {
    RuvaTest::SetUp();
    // Pars run from 3 to 5 and differ between neighbouring holes and courses, so reading the wrong
    // one shows. Course 2 has par 3 + 2 % 3 = 5 on hole 0 and 3 + 19 % 3 = 4 on hole 17.
    for (uint32_t c = 0; c < RuvaCourseCatalogue::kNumCourses; ++c)
      for (uint32_t h = 0; h < RuvaCourseCatalogue::kNumHoleSlots; ++h)
        m_pScores->GetCourseInfo(c)->m_Par[h] = 3 + ((h + c) % 3);
  }
  CommonGameData::GameData& Game() { return m_pScores->GetGameData(); }

  std::unique_ptr<CommonGameData> m_pScores = std::make_unique<CommonGameData>();
  FakeGame m_Game;
  FakeHud m_Hud;
  FakeText m_Text;
  // Declared after the fakes they point to: members are destroyed in reverse order, so these two
  // go first and never outlive their targets.
  ScopedGameInterface<IGameLogic> m_UseGame{g_InGame, &m_Game};
  ScopedGameInterface<IFrontEnd> m_UseText{g_FrontEnd, &m_Text};
};

TEST_F(RuvaScoresTest, CurrentScoreAgainstParOfPlayedHoles) {
  EXPECT_EQ(m_pScores->GetCurrentScore(1), 0);
  Game().m_nCurrentCourse = 2;
  const uint32_t par0 = m_pScores->GetHolePar(2, 0);
  m_Game.strokes[1][0] = par0 - 1;
  EXPECT_EQ(m_pScores->GetCurrentScore(1), -1);
  EXPECT_EQ(m_Game.lastCard, 11u);
  // Slot 0 has no strokes on any hole. A hole with 0 strokes counts as unplayed and adds nothing,
  // rather than taking its par off the score.
  EXPECT_EQ(m_pScores->GetCurrentScore(0), 0);
  // Hole 17 counts, challenge holes 18 to 22 do not.
  m_Game.strokes[1][17] = m_pScores->GetHolePar(2, 17) + 4;
  // If hole 18 counted, its par of 5 would add 35 and the score would be 38 instead of -1 + 4 = 3.
  m_Game.strokes[1][18] = 40;
  EXPECT_EQ(m_pScores->GetCurrentScore(1), 3);
  // Without score cards nothing is played.
  ScopedGameInterface<IGameLogic> noGame(g_InGame, nullptr);
  EXPECT_EQ(m_pScores->GetCurrentScore(1), 0);
}

TEST_F(RuvaScoresTest, ChallengeScoreByGameType) {
  m_pScores->m_SkillShot_ScoreMultiplier = 0.001f;
  m_pScores->m_ChipIn_ScoreMultiplier = 0.5f;
  m_pScores->m_KeepUps_ScoreMultiplier = 10.0f;
  // The other multipliers are kept but unused.
  m_pScores->m_Target_ScoreMultiplier = 1000.0f;
  // Types 4 and 6 must still give 28700, the result with the 0.001 skill-shot multiplier; a factor
  // of 1000 would change it.
  m_pScores->m_TimeAttack_ScoreMultiplier = 1000.0f;
  struct Case {
    uint32_t type, points;
    int32_t timer;
    float teamTime;
    uint32_t expected;
  } cases[] = {
      // No time left: the points.
      {3, 700, 1, 0, 700},
      {4, 700, 0, 0, 700},
      {6, 700, -5, 0, 700},
      // 41 s left: 41000 × 700 × 0.001 = 28700.
      {3, 700, 42, 0, 28700},
      {4, 700, 42, 0, 28700},
      {6, 700, 42, 0, 28700},
      // 0.5 s worth of product is below the points: the points.
      {3, 700, 2, 0, 700},
      {3, 0, 42, 0, 0},
      // Chip-in: points × team time × multiplier.
      {5, 300, 1, 12.0f, 1800},
      {5, 300, 1, -12.0f, 0},
      {5, 4000000000u, 1, 100.0f, 0xFFFFFFFFu},
      // Keepie-uppies: team time × (points or 1) × multiplier.
      {7, 0, 1, 12.5f, 125},
      {7, 3, 1, 12.5f, 375},
      // Not a challenge.
      {0, 700, 42, 5.0f, 0xFFFFFFFFu},
      {1, 700, 42, 5.0f, 0xFFFFFFFFu},
      {2, 700, 42, 5.0f, 0xFFFFFFFFu},
      {8, 700, 42, 5.0f, 0xFFFFFFFFu},
  };
  // The product never lowers a timed score below the points, and the results stay within 32 bits:
  // a negative team time gives 0, and 4000000000 × 100 × 0.5 stops at 0xFFFFFFFF. That same value
  // is also the answer for a game type that is no challenge.
  for (const Case& c : cases) {
    Game().m_nRuvaGameType = c.type;
    m_Game.points = c.points;
    m_Game.timer = c.timer;
    m_Game.teamTime = c.teamTime;
    EXPECT_EQ(m_pScores->CalculateCurrentChallengeScore(), c.expected)
        << "type " << c.type << " points " << c.points << " timer " << c.timer;
  }
}

TEST_F(RuvaScoresTest, SkillShotProductWrapsAtThirtyTwoBits) {
  // No multiplier is set here, so the expected value also relies on the skill-shot default being
  // 0.001.
  Game().m_nRuvaGameType = 3;
  m_Game.points = 1000;
  m_Game.timer = 5001;  // 5,000,000 ms left
  // 5,000,000 × 1000 is 5,000,000,000, which less 2^32 leaves 705,032,704; the score is then about
  // 705,032. The wrap happens before the conversion to float.
  const uint32_t wrapped = uint32_t((uint64_t(5000000) * 1000) & 0xFFFFFFFF);
  const uint32_t expected = uint32_t(float(wrapped) * 0.001f);
  EXPECT_EQ(m_pScores->CalculateCurrentChallengeScore(), expected);
  EXPECT_LT(expected, 5000000u);
}

TEST_F(RuvaScoresTest, BonusScoresAndNames) {
  const uint32_t points[] = {50, 100, 200, 20, 200, 100, 300, 50, 250, 500, 300, 250};
  const char* names[] = {"FEText.DoubleKill",     "FEText.TripleKill",   "FEText.MultiKill",   "FEText.FirstBlood",
                         "FEText.PunchersChance", "FEText.Survivor",     "FEText.Castaway",    "FEText.10KillStreak",
                         "FEText.20KillStreak",   "FEText.30KillStreak", "FEText.UltraDamage", "FEText.QuickDraw",
                         "FEText.CratesCollected"};
  m_pScores->m_nCratesCollected = 7;
  // A bonus is worth nothing until its flag is set. Type 12 has no fixed value in the table: it
  // pays 20 for each crate, so 7 crates give 140.
  for (uint32_t t = 0; t < 13; ++t) {
    EXPECT_EQ(Str(RuvaScores::GetBonusName(t)), names[t]);
    EXPECT_EQ(m_pScores->GetBonusScore(t), 0u) << t;
    m_pScores->m_bBonus[t] = true;
    EXPECT_EQ(m_pScores->GetBonusScore(t), t == 12 ? 140u : points[t]) << t;
  }
  EXPECT_EQ(m_pScores->GetBonusScore(13), 0u);
  EXPECT_TRUE(RuvaScores::GetBonusName(13).IsEmpty());
}

TEST_F(RuvaScoresTest, SurvivalScore) {
  m_Game.kills = 6;
  m_Game.turns = 9;
  m_pScores->m_nSpeedKillPoints = 180;
  m_pScores->m_bBonus[RuvaScores::kBonus_FirstBlood] = true;
  m_pScores->m_bBonus[RuvaScores::kBonus_CratesCollected] = true;
  m_pScores->m_nCratesCollected = 2;
  uint32_t kills = 0, turns = 0, speed = 0;
  // First blood 20, two crates 40, speed points 180, and 54, which equals 6 kills × 9 turns. The
  // first argument decides whether the bonuses are added, and the three output pointers may be
  // null.
  EXPECT_EQ(m_pScores->GetCurrentSurvivalScore(true, &kills, &turns, &speed), 20u + 40 + 180 + 54);
  EXPECT_EQ(kills, 6u);
  EXPECT_EQ(turns, 9u);
  EXPECT_EQ(speed, 180u);
  EXPECT_EQ(m_pScores->GetCurrentSurvivalScore(false, nullptr, nullptr, nullptr), 180u + 54);
  // Outside a game there are no teams.
  ScopedGameInterface<IGameLogic> noGame(g_InGame, nullptr);
  // The speed points are kept in the score data itself, so they survive without a game. The
  // outputs are written as 0, not left at their earlier 6 and 9.
  EXPECT_EQ(m_pScores->GetCurrentSurvivalScore(false, &kills, &turns, nullptr), 180u);
  EXPECT_EQ(kills, 0u);
  EXPECT_EQ(turns, 0u);
}

TEST_F(RuvaScoresTest, SpeedKillPointsByWholeSeconds) {
  struct {
    uint32_t timer, points;
    bool quick;
  } cases[] = {{0, 100, true},     {4999, 100, true},  {5000, 80, false},  {9999, 80, false},     {10000, 60, false},
               {14999, 60, false}, {15000, 40, false}, {19999, 40, false}, {20000, 25, false},    {24999, 25, false},
               {25000, 15, false}, {29999, 15, false}, {30000, 5, false},  {0xFFFFFFFF, 5, false}};
  // The timer is in milliseconds and each band is five seconds wide, so 4999 pays 100 and 5000
  // pays 80. Starting from 1000 shows that points are added to the total, and only the first band
  // counts as a quick kill.
  for (const auto& c : cases) {
    m_pScores->m_nSpeedKillPoints = 1000;
    m_pScores->m_nQuickKills = 0;
    m_pScores->m_nKillTimer = c.timer;
    m_pScores->UpdateSpeedKillBonus();
    EXPECT_EQ(m_pScores->m_nSpeedKillPoints, 1000 + c.points) << c.timer;
    EXPECT_EQ(m_pScores->m_nQuickKills, c.quick ? 1u : 0u) << c.timer;
  }
}

TEST_F(RuvaScoresTest, TenthQuickKillAwardsQuickDrawOnce) {
  m_pScores->m_nKillTimer = 4900;
  for (int i = 0; i < 9; ++i) m_pScores->UpdateSpeedKillBonus();
  EXPECT_FALSE(m_pScores->m_bBonus[RuvaScores::kBonus_QuickDraw]);
  EXPECT_TRUE(m_Hud.commentary.empty());
  m_pScores->UpdateSpeedKillBonus();
  EXPECT_TRUE(m_pScores->m_bBonus[RuvaScores::kBonus_QuickDraw]);
  for (int i = 0; i < 5; ++i) m_pScores->UpdateSpeedKillBonus();
  ASSERT_EQ(m_Hud.commentary.size(), 1u);
  EXPECT_EQ(m_Hud.commentary[0], "<FEText.QuickDraw>");
  // Fifteen kills at 100 each. The 250 of the bonus is not added here; GetBonusScore reports it
  // separately.
  EXPECT_EQ(m_pScores->m_nSpeedKillPoints, 1500u);
  EXPECT_EQ(m_pScores->GetBonusScore(RuvaScores::kBonus_QuickDraw), 250u);
}

TEST_F(RuvaScoresTest, ResetClearsTheSurvivalState) {
  m_pScores->m_nKillTimer = 1;
  m_pScores->m_nHumanTime = 2;
  m_pScores->m_nSpeedKillPoints = 3;
  m_pScores->m_nDirectFireKills = 4;
  m_pScores->m_nQuickKills = 5;
  m_pScores->m_nCratesCollected = 6;
  for (bool& b : m_pScores->m_bBonus) b = true;
  testing::internal::CaptureStdout();
  m_pScores->ResetBonusScores();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n\n*************** SURVIVAL!!!! ******* \n");
  // The fields held 1 to 6 before the reset, so one left untouched would keep the sum above 0.
  EXPECT_EQ(m_pScores->m_nKillTimer + m_pScores->m_nHumanTime + m_pScores->m_nSpeedKillPoints +
                m_pScores->m_nDirectFireKills + m_pScores->m_nQuickKills + m_pScores->m_nCratesCollected,
            0u);
  for (uint32_t t = 0; t < RuvaScores::kNumBonusTypes; ++t) EXPECT_FALSE(m_pScores->m_bBonus[t]) << t;
}

TEST_F(RuvaScoresTest, PowerUpPitchAndVolume) {
  struct {
    float power, pitch, volume;
  } cases[] = {{0.15f, 0.405f, 0.5f}, {0.0f, 0.3f, 0.0f}, {0.3f, 0.51f, 1.0f},
               {1.0f, 1.0f, 1.0f},    {7.0f, 1.0f, 1.0f}, {-1.0f, 0.0f, 0.0f}};
  // Pitch is 0.3 + 0.7 × power and volume is power / 0.3, both held within 0 to 1. A power of 0.15
  // gives 0.405 and 0.5; a power of -1 would give a pitch of -0.4 and is raised to 0.
  for (const auto& c : cases) {
    float pitch = -9.0f, volume = -9.0f;
    RuvaScores::GetPowerUpPitchVolume(c.power, pitch, volume);
    EXPECT_NEAR(pitch, c.pitch, 1e-6f) << c.power;
    EXPECT_NEAR(volume, c.volume, 1e-6f) << c.power;
  }
}

}  // namespace
