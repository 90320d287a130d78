/*
 * Pins difficulty, credits and text key of the puzzles around the edges of each grade: 0 to 9 is
 * grade 0 for 200 credits, 10 to 19 grade 1 for 300, 20 to 24 grade 2 for 400, and from 25 on
 * grade 3 for none.
 */
#include <gtest/gtest.h>

#include "profile/Puzzles.h"

TEST(Puzzles, DifficultyCreditsAndTexts) {
  struct Case {
    uint8_t puzzle;
    uint8_t difficulty;
    uint32_t credits;
  };
  const Case cases[] = {{0, 0, 200},  {9, 0, 200}, {10, 1, 300}, {19, 1, 300}, {20, 2, 400},
                        {24, 2, 400}, {25, 3, 0},  {27, 3, 0},   {29, 3, 0},   {30, 3, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Puzzles::GetPuzzleDifficulty(c.puzzle), c.difficulty) << int(c.puzzle);
    EXPECT_EQ(Puzzles::GetPuzzleCredits(c.puzzle), c.credits) << int(c.puzzle);
  }
  EXPECT_STREQ(Puzzles::GetPuzzleDifficultyText(0), "FEText.Easy");
  EXPECT_STREQ(Puzzles::GetPuzzleDifficultyText(1), "FEText.Medium");
  EXPECT_STREQ(Puzzles::GetPuzzleDifficultyText(2), "FEText.Hard");
  EXPECT_STREQ(Puzzles::GetPuzzleDifficultyText(3), "FEText.VHard");
  // A grade past the last gives an empty text, not null, which EXPECT_STREQ tells apart.
  EXPECT_STREQ(Puzzles::GetPuzzleDifficultyText(4), "");
}
