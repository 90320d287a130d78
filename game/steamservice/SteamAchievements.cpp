/*
 * Turns match events into changes of the user's Steam statistics, all through the NetSteam
 * singleton. A ranked match takes its stake from the points of the lobby's scheme mode when it
 * begins; its end counts one more game and, for a local winner, adds the pot to the points. The
 * tables below tie the enums to Steam's names and each ranked mode to its two statistics. Until
 * the statistics have arrived, NetSteam reads them as 0 and drops writes, so the rules here have
 * no effect on stored values before then.
 */
#include "steamservice/SteamAchievements.h"

#include <algorithm>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "frontend/TextMan.h"
#include "profile/Rank.h"

namespace {

// Indexed by AchievementNameEnum, so the order must match the enum. The strings are the names
// handed to Steam; a missing entry would compile and leave a null pointer at the end.
const char* const l_achievementNames[SteamAchievements::kNumAchievements] = {
    "FEEL_THE_POWER",      "IN_A_SPIN",
    "RETAIL_THERAPY",      "FIRST_ROUND",
    "PURE_SKILL",          "SOCIAL_GOLFER",
    "SHOW_ME_THE_MONEY",   "LETS_SEE_THE_GOODS",
    "WHATS_THE_SCORES",    "TWEET_TWEET",
    "WHERES_THE_PREY",     "THATS_A_WING_SPAN",
    "FLUKE_OR_SKILL",      "GETTING_THE_HANGOFIT",
    "YOU_SHOOT_YOU_SCORE", "NO_TASK_TO_GREAT",
    "GENTLY_STROKES",      "RULE_BRITANNIA",
    "DEAD_GOOD",           "THE_JOLLY_ROGER",
    "THE_UTILIZER",        "POOR_FLUFFY",
    "OCTOGENARIAN",        "GOING_UNDERGROUND",
    "BATS_YOUR_LOT",       "FAIR_GAME",
    "BARREL_DO_NICELY",    "MINE_ALL_MINE",
    "BE_THE_BEST",         "TRUE_CHAMPION"};

// Same order as StatNameEnum. The last six must stay together, as GetArenaHighScore indexes them
// by arena.
const char* const l_statNames[SteamAchievements::kNumStats] = {"NUM_SINGLE_STARTED",
                                                               "SHEEP_DEPLOYED",
                                                               "FIRE_WEAPONS_DEPLOYED",
                                                               "ROPES_DEPLOYED",
                                                               "WATER_KILLS",
                                                               "RANKED_STANDARD_WINS",
                                                               "RANKED_PRO_WINS",
                                                               "RANKED_CRATES_WINS",
                                                               "RANKED_FORT_WINS",
                                                               "RANKED_BNG_WINS",
                                                               "RANKED_POINTS_STANDARD",
                                                               "RANKED_POINTS_PRO",
                                                               "RANKED_POINTS_ROPE",
                                                               "RANKED_POINTS_FORTS",
                                                               "RANKED_POINTS_CRATES",
                                                               "RANKED_POINTS_BNG",
                                                               "RANKED_GAMES_PLAYED_STANDARD",
                                                               "RANKED_GAMES_PLAYED_PRO",
                                                               "RANKED_GAMES_PLAYED_ROPE",
                                                               "RANKED_GAMES_PLAYED_FORTS",
                                                               "RANKED_GAMES_PLAYED_CRATES",
                                                               "RANKED_GAMES_PLAYED_BNG",
                                                               "RANKED_KILLS",
                                                               "TOTAL_RANKED_WINS",
                                                               "RANKED_DAMAGE_DEALT",
                                                               "BC_MAHATTEN_HIGH_SCORE",
                                                               "BC_MEDIEVIL_HIGH_SCORE",
                                                               "BC_SPORT_HIGH_SCORE",
                                                               "BC_CONSTRUCTION_HIGH_SCORE",
                                                               "BC_CHEESE_HIGH_SCORE",
                                                               "BC_RANDOM_HIGH_SCORE"};

// The ranked scheme modes with their points and games-played statistics.
struct RankedPair {
  NetSteam::SchemeModeEnum mode;
  SteamAchievements::StatNameEnum points;
  SteamAchievements::StatNameEnum games;
};
// A mode absent from this table is unranked everywhere: no stake, no pot and the rank "Unranked".
// NetSteamImpl::TakeStanding reads other members' statistics through the same pairs.
constexpr RankedPair l_rankedPairs[] = {
    {NetSteam::kScheme_Intermediate, SteamAchievements::RANKED_POINTS_STANDARD,
     SteamAchievements::RANKED_GAMES_PLAYED_STANDARD},
    {NetSteam::kScheme_Pro, SteamAchievements::RANKED_POINTS_PRO, SteamAchievements::RANKED_GAMES_PLAYED_PRO},
    {NetSteam::kScheme_Racing, SteamAchievements::RANKED_POINTS_ROPE, SteamAchievements::RANKED_GAMES_PLAYED_ROPE},
    {NetSteam::kScheme_Forts, SteamAchievements::RANKED_POINTS_FORTS, SteamAchievements::RANKED_GAMES_PLAYED_FORTS},
    {NetSteam::kScheme_Shopper, SteamAchievements::RANKED_POINTS_CRATES, SteamAchievements::RANKED_GAMES_PLAYED_CRATES},
    {NetSteam::kScheme_BnG, SteamAchievements::RANKED_POINTS_BNG, SteamAchievements::RANKED_GAMES_PLAYED_BNG},
};

NetSteam& Steam() { return *NetSteam::GetInstance(); }

// Each call also stores the statistics with Steam. NetSteam::SetIntegerStat does not look at
// g_bFilesHaveBeenModified, so a rule that must respect it tests it before coming here.
void SetStat(SteamAchievements::StatNameEnum stat, int32_t value) {
  Steam().SetIntegerStat(SteamAchievements::GetStatName(stat), value);
}

}  // namespace

const char* SteamAchievements::GetAchievementName(AchievementNameEnum achievement) {
  return achievement >= 0 && achievement < kNumAchievements ? l_achievementNames[achievement] : "";
}

const char* SteamAchievements::GetStatName(StatNameEnum stat) {
  return stat >= 0 && stat < kNumStats ? l_statNames[stat] : "";
}

// The test for modified game files is made in NetSteam::AwardAchievement.
void SteamAchievements::AwardAchievement(AchievementNameEnum achievement) {
  if (achievement < 0 || achievement >= kNumAchievements) return;
  Steam().AwardAchievement(l_achievementNames[achievement]);
}

XString SteamAchievements::GetProgress(AchievementNameEnum achievement) {
  // The range is tested before the name is looked up. Statistics that have not arrived yet also
  // give "incomplete".
  const bool bHas =
      achievement >= 0 && achievement < kNumAchievements && Steam().HasAchievement(l_achievementNames[achievement]);
  return TextMan::GetText(bHas ? "FEText.Complete" : "FEText.Incomplete");
}

// A 0 can mean a true zero, an index out of range, or a statistic that could not be read; callers
// cannot tell them apart.
int32_t SteamAchievements::GetStat(StatNameEnum stat) {
  if (stat < 0 || stat >= kNumStats) return 0;
  return Steam().GetIntegerStat(l_statNames[stat]);
}

// Either pointer may be null, as in IsRankedMatch. On false the outputs are left unset, so callers
// must test the result before using them.
bool SteamAchievements::GetRankedStats(NetSteam::SchemeModeEnum mode, StatNameEnum* pPoints, StatNameEnum* pGames) {
  for (const RankedPair& p : l_rankedPairs) {
    if (p.mode != mode) continue;
    if (pPoints) *pPoints = p.points;
    if (pGames) *pGames = p.games;
    return true;
  }
  return false;
}

const char* SteamAchievements::GetRank(NetSteam::SchemeModeEnum mode) {
  StatNameEnum points, games;
  if (!GetRankedStats(mode, &points, &games)) return "Unranked";
  return Rank::GetRank(GetStat(points), GetStat(games));
}

int32_t SteamAchievements::GetRankIntValue(NetSteam::SchemeModeEnum mode) {
  StatNameEnum points, games;
  if (!GetRankedStats(mode, &points, &games)) return 0;
  return Rank::GetRankIntValue(GetStat(points), GetStat(games));
}

// The stake is 11 per cent of the points with no games played, one per cent less for each game,
// and 1 per cent from ten games on: 10000 points stake 1100 at first, 800 after three games and
// 100 after ten. NetSteamImpl::TakeStake holds other members to this same formula, so a change
// here also changes which of their stakes are refused.
int32_t SteamAchievements::ComputeStake(int32_t points, int32_t gamesPlayed) {
  // Computed in 64 bits: points near the top of the range times eleven
  // would overflow 32.
  const int64_t factor = std::max<int64_t>(10 - (int64_t)gamesPlayed, 0) + 1;
  const int64_t stake = (int64_t)points * factor / 100;
  // Catches zero and negative points as well: a player with nothing still stakes 1.
  if (stake < 2) return kMinContribution;
  // With games at 0 or more the factor is at most 11 and the cap is out of reach; only a negative
  // count could reach it.
  return (int32_t)std::min<int64_t>(stake, INT32_MAX);
}

bool SteamAchievements::IsRankedMatch() {
  NetSteam& s = Steam();
  return s.IsInLobby() && s.GetGameStyle() == NetSteam::kStyle_Ranked &&
         GetRankedStats(s.GetSchemeMode(), nullptr, nullptr);
}

// The stake is computed from the points before they are reduced: 10000 points after three games
// announce 800 and leave 9200.
void SteamAchievements::BeginGame() {
  if (!IsRankedMatch()) return;
  StatNameEnum points, games;
  if (!GetRankedStats(Steam().GetSchemeMode(), &points, &games)) return;
  const int32_t p = GetStat(points);
  const int32_t stake = ComputeStake(p, GetStat(games));
  Steam().SetContribution(stake);
  const int64_t left = (int64_t)p - stake;
  // With 0 points the stake is 1 and the difference -1, so 0 is written; the balance never goes
  // negative.
  SetStat(points, left < 1 ? 0 : (int32_t)left);
}

// Losers only gain a game here, since their stake already left their points in BeginGame.
void SteamAchievements::MatchWon(uint32_t winningTeam, bool bLocalWinner) {
  if (!IsRankedMatch() || g_bFilesHaveBeenModified) return;
  StatNameEnum points, games;
  if (!GetRankedStats(Steam().GetSchemeMode(), &points, &games)) return;
  const int32_t g = GetStat(games);
  if (g < INT32_MAX) SetStat(games, g + 1);
  if (bLocalWinner) {
    // The pot is the sum of the members' stakes, never negative; the points
    // stop at the largest value rather than wrap.
    const int64_t sum = (int64_t)GetStat(points) + std::max<int32_t>(Steam().GetPot(), 0);
    // If two members staked 800 each, a winner left with 9200 gets the pot of 1600 and ends at
    // 10800, a net gain of 800.
    SetStat(points, (int32_t)std::min<int64_t>(sum, INT32_MAX));
  }
  g_Global_LogContext.Message().PrintF("SteamAchievements: ranked match won by team %u (%s)\n", winningTeam,
                                       bLocalWinner ? "here" : "elsewhere");
}

void SteamAchievements::WaterKill() {
  NetSteam& s = Steam();
  // Unlike IsRankedMatch, this does not ask for a ranked scheme mode.
  if (!s.IsInLobby() || s.GetGameStyle() != NetSteam::kStyle_Ranked || g_bFilesHaveBeenModified) return;
  const int32_t kills = GetStat(RANKED_KILLS);
  if (kills < INT32_MAX) SetStat(RANKED_KILLS, kills + 1);
}

void SteamAchievements::WeaponFired(uint32_t) {}

// Scores are compared unsigned but stored as int32_t: 3000000000 is held as -1294967296 and reads
// back whole through the cast. An equal or lower score writes nothing, which also spares a store.
void SteamAchievements::RaiseHighScore(StatNameEnum stat, uint32_t score) {
  if ((uint32_t)GetStat(stat) < score) SetStat(stat, (int32_t)score);
}

void SteamAchievements::UpdateBCRandomScore(uint32_t score) { RaiseHighScore(BC_RANDOM_HIGH_SCORE, score); }
void SteamAchievements::UpdateBCCheeseScore(uint32_t score) { RaiseHighScore(BC_CHEESE_HIGH_SCORE, score); }
void SteamAchievements::UpdateBCConstructionScore(uint32_t score) { RaiseHighScore(BC_CONSTRUCTION_HIGH_SCORE, score); }
void SteamAchievements::UpdateBCSportScore(uint32_t score) { RaiseHighScore(BC_SPORT_HIGH_SCORE, score); }
void SteamAchievements::UpdateBCMedievilScore(uint32_t score) { RaiseHighScore(BC_MEDIEVIL_HIGH_SCORE, score); }
void SteamAchievements::UpdateBCManhattenScore(uint32_t score) { RaiseHighScore(BC_MAHATTEN_HIGH_SCORE, score); }

uint32_t SteamAchievements::GetArenaHighScore(uint32_t arena) {
  if (arena > 5) return 0;
  // Arena 0 gives BC_MAHATTEN_HIGH_SCORE and arena 5 BC_RANDOM_HIGH_SCORE, the last statistic. The
  // cast undoes the one in RaiseHighScore.
  return (uint32_t)GetStat((StatNameEnum)(BC_MAHATTEN_HIGH_SCORE + arena));
}

void SteamAchievements::ClearAllAchievements() {
  for (const char* pName : l_achievementNames) Steam().RemoveAchievement(pName);
}

// The order matters: the first loop zeroes the ranked points too, so the starting points must be
// written after it. With the games also at 0, the next stake is 1100.
void SteamAchievements::ResetAllStats() {
  for (const char* pName : l_statNames) Steam().SetIntegerStat(pName, 0);
  for (const RankedPair& p : l_rankedPairs) SetStat(p.points, kStartingPoints);
}
