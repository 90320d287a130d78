// Puzzles: the difficulty of each of the 30 puzzles, with the credits a
// solved puzzle of that difficulty gives and the difficulty's text key.
#pragma once

#include <cstdint>

class Puzzles {
 public:
  static constexpr uint32_t kNumPuzzles = 30;
  static constexpr uint32_t kNumDifficulties = 4;
  static const uint8_t kDifficulty[kNumPuzzles];
  static const char* const kText[kNumDifficulties];
  static const uint32_t kCredits[kNumDifficulties];

  // Puzzles beyond the table count as the hardest difficulty.
  static uint8_t GetPuzzleDifficulty(uint8_t puzzle);
  static uint32_t GetPuzzleCredits(uint8_t puzzle);
  // "" for a difficulty beyond the table.
  static const char* GetPuzzleDifficultyText(uint8_t difficulty);
};
