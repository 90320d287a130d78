// SteamAchievements: the names of the game's Steam achievements and
// statistics and the rules that turn game events into unlocks and
// statistic changes: the ranked-points economy of ranked online matches (a
// stake taken at the start, the pot won at the end), the rank derived from
// the ranked points, the survival-arena high scores and the one-shot debug
// resets. It keeps no state: every value lives in the user's Steam
// statistics, reached through the Steam service.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "steamservice/NetSteam.h"

class SteamAchievements {
 public:
  enum AchievementNameEnum : int32_t {
    FEEL_THE_POWER,
    IN_A_SPIN,
    RETAIL_THERAPY,
    FIRST_ROUND,
    PURE_SKILL,
    SOCIAL_GOLFER,
    SHOW_ME_THE_MONEY,
    LETS_SEE_THE_GOODS,
    WHATS_THE_SCORES,
    TWEET_TWEET,
    WHERES_THE_PREY,
    THATS_A_WING_SPAN,
    FLUKE_OR_SKILL,
    GETTING_THE_HANGOFIT,
    YOU_SHOOT_YOU_SCORE,
    NO_TASK_TO_GREAT,
    GENTLY_STROKES,
    RULE_BRITANNIA,
    DEAD_GOOD,
    THE_JOLLY_ROGER,
    THE_UTILIZER,
    POOR_FLUFFY,
    OCTOGENARIAN,
    GOING_UNDERGROUND,
    BATS_YOUR_LOT,
    FAIR_GAME,
    BARREL_DO_NICELY,
    MINE_ALL_MINE,
    BE_THE_BEST,
    TRUE_CHAMPION,
    kNumAchievements
  };
  enum StatNameEnum : int32_t {
    NUM_SINGLE_STARTED,
    SHEEP_DEPLOYED,
    FIRE_WEAPONS_DEPLOYED,
    ROPES_DEPLOYED,
    WATER_KILLS,
    RANKED_STANDARD_WINS,
    RANKED_PRO_WINS,
    RANKED_CRATES_WINS,
    RANKED_FORT_WINS,
    RANKED_BNG_WINS,
    RANKED_POINTS_STANDARD,
    RANKED_POINTS_PRO,
    RANKED_POINTS_ROPE,
    RANKED_POINTS_FORTS,
    RANKED_POINTS_CRATES,
    RANKED_POINTS_BNG,
    RANKED_GAMES_PLAYED_STANDARD,
    RANKED_GAMES_PLAYED_PRO,
    RANKED_GAMES_PLAYED_ROPE,
    RANKED_GAMES_PLAYED_FORTS,
    RANKED_GAMES_PLAYED_CRATES,
    RANKED_GAMES_PLAYED_BNG,
    RANKED_KILLS,
    TOTAL_RANKED_WINS,
    RANKED_DAMAGE_DEALT,
    BC_MAHATTEN_HIGH_SCORE,
    BC_MEDIEVIL_HIGH_SCORE,
    BC_SPORT_HIGH_SCORE,
    BC_CONSTRUCTION_HIGH_SCORE,
    BC_CHEESE_HIGH_SCORE,
    BC_RANDOM_HIGH_SCORE,
    kNumStats
  };

  // The smallest stake.
  static constexpr int32_t kMinContribution = 1;
  // The largest stake: a new player's eleven per cent of the most points a
  // statistic holds. A member announcing more is not believed.
  static constexpr int32_t kMaxContribution = (int32_t)((int64_t)INT32_MAX * 11 / 100);
  // What a reset sets the ranked points to.
  static constexpr int32_t kStartingPoints = 10000;

  static const char* GetAchievementName(AchievementNameEnum achievement);
  static uint32_t GetAchievementCount() { return kNumAchievements; }
  static const char* GetStatName(StatNameEnum stat);
  static void AwardAchievement(AchievementNameEnum achievement);
  // The localised "complete" or "incomplete" text.
  static XString GetProgress(AchievementNameEnum achievement);
  static int32_t GetStat(StatNameEnum stat);

  // Whether the scheme mode is ranked, and its points and games-played
  // statistics (false for the others).
  static bool GetRankedStats(NetSteam::SchemeModeEnum mode, StatNameEnum* pPoints, StatNameEnum* pGames);
  // A rank title text key; "Unranked" for modes that are not ranked.
  static const char* GetRank(NetSteam::SchemeModeEnum mode);
  static int32_t GetRankIntValue(NetSteam::SchemeModeEnum mode);
  // The stake of points P after G ranked games.
  static int32_t ComputeStake(int32_t points, int32_t gamesPlayed);
  // Whether the current match is ranked: in a lobby, ranked style, ranked
  // scheme mode.
  static bool IsRankedMatch();

  // The match hooks: the stake at the game's start, the result once per
  // finished ranked match (bLocalWinner: the winning team is played on this
  // machine), a drowned creature. WeaponFired has no effect.
  static void BeginGame();
  static void MatchWon(uint32_t winningTeam, bool bLocalWinner);
  static void WaterKill();
  static void WeaponFired(uint32_t weaponType);

  // One per survival arena: raises the arena's high score.
  static void UpdateBCRandomScore(uint32_t score);
  static void UpdateBCCheeseScore(uint32_t score);
  static void UpdateBCConstructionScore(uint32_t score);
  static void UpdateBCSportScore(uint32_t score);
  static void UpdateBCMedievilScore(uint32_t score);
  static void UpdateBCManhattenScore(uint32_t score);
  // The high score of arena 0 to 5 (in statistic order), 0 outside.
  static uint32_t GetArenaHighScore(uint32_t arena);

  static void ClearAllAchievements();
  static void ResetAllStats();

 private:
  static void RaiseHighScore(StatNameEnum stat, uint32_t score);
};
