/*
 * Looks up a puzzle's difficulty in a fixed table and uses it as the index of the credits and text
 * tables.
 */
#include "profile/Puzzles.h"

const uint8_t Puzzles::kDifficulty[kNumPuzzles] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // puzzles 0 to 9
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // 10 to 19
    2, 2, 2, 2, 2,                 // 20 to 24
    3, 3, 3, 3, 3,                 // 25 to 29
};

const char* const Puzzles::kText[kNumDifficulties] = {"FEText.Easy", "FEText.Medium", "FEText.Hard", "FEText.VHard"};

const uint32_t Puzzles::kCredits[kNumDifficulties] = {200, 300, 400, 0};

uint8_t Puzzles::GetPuzzleDifficulty(uint8_t puzzle) {
  return puzzle < kNumPuzzles ? kDifficulty[puzzle] : uint8_t(kNumDifficulties - 1);
}

// Puzzle 12 has difficulty 1 and gives 300; puzzle 40 counts as difficulty 3 and gives 0.
uint32_t Puzzles::GetPuzzleCredits(uint8_t puzzle) { return kCredits[GetPuzzleDifficulty(puzzle)]; }

const char* Puzzles::GetPuzzleDifficultyText(uint8_t difficulty) {
  return difficulty < kNumDifficulties ? kText[difficulty] : "";
}
