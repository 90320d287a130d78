/*
 * Scales rank points by the games played, then finds the first threshold that is not below the
 * result. GetRankIntValue and GetRank share both steps, so they rest on the same index and differ
 * in what they make of it: one clamps it to the last rank, the other turns it into a text key.
 */
#include "profile/Rank.h"

const int32_t Rank::l_iRankRanges[kNumRanks] = {
    0,     1379,  2759,  4138,  5517,  6897,  8276,  9655,  11034, 12414, 13793, 15172, 16552, 17931, 19310,
    20690, 22069, 23448, 24828, 26207, 27586, 28966, 30345, 31724, 33103, 34483, 35862, 37241, 38621, 40000,
};

const char* const Rank::l_spRankNames[kNumRanks] = {
    "Rank.AbsoluteBeginner",
    "Rank.Beginner",
    "Rank.FledglingPlober",
    "Rank.Inexperienced",
    "Rank.Rookie",
    "Rank.Novice",
    "Rank.GreenPlober",
    "Rank.AveragePlober",
    "Rank.Reasonable",
    "Rank.AboveAverage",
    "Rank.FairlyCompetent",
    "Rank.Competent",
    "Rank.CapablePlober",
    "Rank.HighlyCompetent",
    "Rank.AdeptPlober",
    "Rank.VeteranPlober",
    "Rank.ExpertPlober",
    "Rank.SpecialistPlober",
    "Rank.MasterPlober",
    "Rank.Distinguished",
    "Rank.HighlyDistinguished",
    "Rank.General",
    "Rank.Major",
    "Rank.FieldMarshall",
    "Rank.Hero",
    "Rank.SuperHero",
    "Rank.SuperStar",
    "Rank.Elite",
    "Rank.TarnikCream",
    "Rank.TarnikElite",
};

namespace {

constexpr int32_t kFullExperience = 15;

// Points scaled by experience: none before the first game, a share of them
// up to 14 games, all of them from 15 on.
int32_t ScaledPoints(int32_t points, int32_t gamesPlayed) {
  if (gamesPlayed <= 0) return 0;
  // 3000 points after 5 games count as 1000; the product is taken in 64 bits so that large points
  // cannot overflow.
  if (gamesPlayed < kFullExperience) return int32_t(int64_t(points) * gamesPlayed / kFullExperience);
  return points;
}

// The smallest index whose threshold is not below p, or kNumRanks.
uint32_t FirstRankAtLeast(int32_t p) {
  for (uint32_t i = 0; i < Rank::kNumRanks; ++i) {
    if (p <= Rank::l_iRankRanges[i]) return i;
  }
  return Rank::kNumRanks;
}

}  // namespace

int32_t Rank::GetRankIntValue(int32_t points, int32_t gamesPlayed) {
  const uint32_t i = FirstRankAtLeast(ScaledPoints(points, gamesPlayed));
  // 40001 lands past the table and is held at 29.
  return int32_t(i < kNumRanks ? i : kNumRanks - 1);
}

const char* Rank::GetRank(int32_t points, int32_t gamesPlayed) {
  const uint32_t i = FirstRankAtLeast(ScaledPoints(points, gamesPlayed));
  if (i >= kNumRanks) return "Rank.TarnikElite";
  // 3000 full points give index 3 and the name at 2, Rank.FledglingPlober; indices 0 and 1 share
  // the first name.
  return l_spRankNames[i <= 1 ? 0 : i - 1];
}
