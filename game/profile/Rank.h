// Rank: turns rank points, scaled by the number of games played, into one
// of 30 ranks with their text keys.
#pragma once

#include <cstdint>

class Rank {
 public:
  static constexpr uint32_t kNumRanks = 30;

  // The thresholds round(i * 40000 / 29) and the rank names.
  static const int32_t l_iRankRanges[kNumRanks];
  static const char* const l_spRankNames[kNumRanks];

  static int32_t GetRankIntValue(int32_t points, int32_t gamesPlayed);
  // The name one rank below the index GetRankIntValue gives (for points
  // above 0); "Rank.TarnikElite" above every threshold.
  static const char* GetRank(int32_t points, int32_t gamesPlayed);
};
