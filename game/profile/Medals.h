// Medals: which of the twelve medals the current profile has earned. Medals
// 0 to 5 are offline medals (tutorials, puzzles, campaigns, time attacks,
// unlockables and all five of those), 6 to 11 online ones (games, winning
// streak, bravery, annihilation, kills in a round, wins).
#pragma once

#include <cstdint>

class Medals {
 public:
  static constexpr uint8_t kNumMedals = 12;

  static bool CheckForMedal(uint8_t medal);
  static bool IsOffline(uint8_t medal) { return medal < 6; }
  static bool IsOnline(uint8_t medal) { return medal >= 6 && medal < kNumMedals; }
  // No medal is ever pending and there is nothing to update.
  static bool MedalsPending() { return false; }
  static void Update() {}
};
