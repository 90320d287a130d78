// Medal rules over the current profile.
#include "ProfileStoreTestSupport.h"
#include "profile/Medals.h"

using profiletest::InitedStoreFixture;

namespace {

using UPM = UserProfileMan;

// Gives the current profile just the progress that one of medals 0 to 4 asks for. Other numbers do
// nothing; medal 5 has no progress of its own, as it depends on these five.
void EarnOfflineMedal(uint8_t medal) {
  switch (medal) {
    case 0:
      UPM::SetCompletedTutorials(3);
      break;
    case 1:
      for (uint8_t n = 0; n < 30; ++n) UPM::SetPuzzleCompleted(n);
      break;
    case 2:
      for (uint8_t n = 0; n < 35; ++n) UPM::SetCampaignCompleted(n);
      break;
    case 3:
      for (uint8_t n = 0; n < 10; ++n) UPM::SetTimeAttackCompleted(n);
      break;
    case 4:
      for (uint32_t n = 0; n < 347; ++n) UPM::SetIsUnlocked(n, true);
      break;
  }
}

}  // namespace

TEST_F(InitedStoreFixture, OfflineMedalsFollowTheProgressAndMedalFiveNeedsAllOfThem) {
  for (uint8_t m = 0; m < 6; ++m) EXPECT_FALSE(Medals::CheckForMedal(m)) << int(m);
  // The value 4 does not earn medal 0 but 3 does, so the rule is not a plain "at least 3".
  UPM::SetCompletedTutorials(4);
  EXPECT_FALSE(Medals::CheckForMedal(0));
  for (uint8_t m = 0; m < 5; ++m) {
    // Checked before each step, so medal 5 stays refused with none to four of the others earned
    // and appears only after the fifth.
    EXPECT_FALSE(Medals::CheckForMedal(5)) << int(m);
    EarnOfflineMedal(m);
    EXPECT_TRUE(Medals::CheckForMedal(m)) << int(m);
  }
  EXPECT_TRUE(Medals::CheckForMedal(5));
  // One campaign short of 35 loses medals 2 and 5.
  UPM::GetCurrent()->SetCompletedUnlockCampaigns(0x0F);
  EXPECT_FALSE(Medals::CheckForMedal(2));
  EXPECT_FALSE(Medals::CheckForMedal(5));
}

TEST_F(InitedStoreFixture, OnlineMedalsFollowTheCounters) {
  UserProfileData* p = UPM::GetCurrent();
  struct Case {
    uint8_t medal;
    // Sets the counter one short of the medal; reached then sets a value that earns it.
    void (*below)(UserProfileData*);
    void (*reached)(UserProfileData*);
  };
  const Case cases[] = {
      {6, [](UserProfileData* q) { q->SetCompletedOnlineGames(19); },
       [](UserProfileData* q) { q->SetCompletedOnlineGames(20); }},
      {7, [](UserProfileData* q) { q->SetOnlineWinsSinceLoss(4); },
       [](UserProfileData* q) { q->SetOnlineWinsSinceLoss(5); }},
      {8, [](UserProfileData* q) { q->SetOutstandingBravery(0); },
       [](UserProfileData* q) { q->SetOutstandingBravery(1); }},
      {9, [](UserProfileData* q) { q->SetAnnihilation(0); }, [](UserProfileData* q) { q->SetAnnihilation(1); }},
      {10, [](UserProfileData* q) { q->SetKillsInRound(7); }, [](UserProfileData* q) { q->SetKillsInRound(8); }},
      {11, [](UserProfileData* q) { q->SetOnlineWins(19); }, [](UserProfileData* q) { q->SetOnlineWins(255); }},
  };
  // Both checks run on the same profile, so the counter is the only thing that changes between
  // them.
  for (const Case& c : cases) {
    c.below(p);
    EXPECT_FALSE(Medals::CheckForMedal(c.medal)) << int(c.medal);
    c.reached(p);
    EXPECT_TRUE(Medals::CheckForMedal(c.medal)) << int(c.medal);
  }
  EXPECT_FALSE(Medals::CheckForMedal(12));
  EXPECT_FALSE(Medals::CheckForMedal(255));
}

TEST(MedalKinds, OfflineOnlineAndNothingPending) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int m = 0; m < 256; ++m) {
    EXPECT_EQ(Medals::IsOffline(uint8_t(m)), m < 6) << m;
    EXPECT_EQ(Medals::IsOnline(uint8_t(m)), m >= 6 && m < 12) << m;
  }
  EXPECT_FALSE(Medals::MedalsPending());
}
