// HoleNumbersEnum: the hole-choice codes of the golf hole-choice grids and
// of a hot-seat match's set-up. Hole numbers are 0-based within a course of
// 18 regular holes (0 to 17) and five extra holes (18 to 22).
#pragma once

#include <cstdint>

enum HoleNumbersEnum : uint32_t {
  // 0 to 17: one hole, the code itself.
  kHoleNumbers_FirstHole = 0,
  kHoleNumbers_LastHole = 17,
  // 18 to 22: one extra (challenge) hole of a course.
  kHoleNumbers_FirstChallenge = 18,
  kHoleNumbers_LastChallenge = 22,
  kHoleNumbers_Random = 23,
  kHoleNumbers_Front9 = 24,
  kHoleNumbers_Back9 = 25,
  kHoleNumbers_All18 = 26,
  kHoleNumbers_1To3 = 27,
  kHoleNumbers_4To6 = 28,
  kHoleNumbers_7To9 = 29,
  kHoleNumbers_10To12 = 30,
  kHoleNumbers_13To15 = 31,
  kHoleNumbers_16To18 = 32,
  kHoleNumbers_Unused = 33,
  kHoleNumbers_None = 34,
};
