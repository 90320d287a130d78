/*
 * Decides whether a medal is earned by asking UserProfileMan at the time of the call. Nothing is
 * stored here, so the answer follows the profile as it stands, and medal 5 is built from the
 * answers for medals 0 to 4.
 */
#include "profile/Medals.h"

#include "profile/UserProfileMan.h"

namespace {

constexpr uint8_t kNumTutorials = 3;
constexpr uint8_t kNumPuzzles = 30;
constexpr uint8_t kNumCampaigns = 35;
constexpr uint8_t kNumTimeAttacks = 10;
constexpr uint32_t kNumUnlockables = 347;

template <class Test>
bool All(uint32_t count, Test test) {
  // Stops at the first failure; a count of 0 would give true.
  for (uint32_t i = 0; i < count; ++i) {
    if (!test(i)) return false;
  }
  return true;
}

}  // namespace

bool Medals::CheckForMedal(uint8_t medal) {
  switch (medal) {
    case 0:
      return UserProfileMan::GetCompletedTutorials() == kNumTutorials;
    case 1:
      return All(kNumPuzzles, [](uint32_t n) { return UserProfileMan::GetPuzzleCompleted(uint8_t(n)); });
    case 2:
      return All(kNumCampaigns, [](uint32_t n) { return UserProfileMan::GetCampaignCompleted(uint8_t(n)); });
    case 3:
      return All(kNumTimeAttacks, [](uint32_t n) { return UserProfileMan::GetTimeAttackCompleted(uint8_t(n)); });
    case 4:
      // Passed on in full, since 347 indexes do not fit the uint8_t used for the shorter lists
      // above.
      return All(kNumUnlockables, [](uint32_t n) { return UserProfileMan::GetIsUnlocked(n); });
    case 5:
      // Tested in this order, stopping at the first medal not earned.
      for (uint8_t m : {2, 0, 1, 3, 4}) {
        // The recursion goes one level deep, because the list leaves out 5 itself.
        if (!CheckForMedal(m)) return false;
      }
      return true;
    case 6:
      return UserProfileMan::GetCompletedOnlineGames() >= 20;
    case 7:
      return UserProfileMan::GetOnlineWinsSinceLoss() >= 5;
    case 8:
      return UserProfileMan::GetOutstandingBravery();
    case 9:
      return UserProfileMan::GetAnnihilation();
    case 10:
      return UserProfileMan::GetKillsInRound() >= 8;
    case 11:
      return UserProfileMan::GetOnlineWins() >= 20;
    default:
      return false;
  }
}
