/*
 * Checks the rank thresholds against a computed even spacing, then the index and name that points
 * and games played lead to.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "profile/Rank.h"

TEST(Rank, ThresholdsAreEvenStepsTo40000) {
  for (uint32_t i = 0; i < Rank::kNumRanks; ++i)
    EXPECT_EQ(Rank::l_iRankRanges[i], int32_t(std::lround(i * 40000.0 / 29.0))) << i;
}

TEST(Rank, PointsAreScaledByGamesAndMappedToRanks) {
  struct Case {
    int32_t points, games;
    int32_t index;
    const char* name;
  };
  // The rows fit points * games / 15 below 15 games, then the first threshold not below the
  // result: 20000 at 14 games becomes 18666, between 17931 and 19310, so index 14. 40000 and 40001
  // share index 29 but not the name, and the largest int times 14 does not fit in 32 bits.
  const Case cases[] = {
      {50000, 0, 0, "Rank.AbsoluteBeginner"},  {50000, -3, 0, "Rank.AbsoluteBeginner"},
      {3000, 5, 1, "Rank.AbsoluteBeginner"},   {2000, 15, 2, "Rank.Beginner"},
      {1379, 15, 1, "Rank.AbsoluteBeginner"},  {1380, 15, 2, "Rank.Beginner"},
      {40000, 15, 29, "Rank.TarnikCream"},     {40001, 15, 29, "Rank.TarnikElite"},
      {40001, 100, 29, "Rank.TarnikElite"},    {-5, 20, 0, "Rank.AbsoluteBeginner"},
      {20000, 14, 14, "Rank.HighlyCompetent"}, {2147483647, 14, 29, "Rank.TarnikElite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.points) + " " + std::to_string(c.games));
    EXPECT_EQ(Rank::GetRankIntValue(c.points, c.games), c.index);
    EXPECT_STREQ(Rank::GetRank(c.points, c.games), c.name);
  }
}
