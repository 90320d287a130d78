// Progress, options and online statistics of the current profile, with the
// save mark each setter leaves.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "ProfileStoreTestSupport.h"
#include "data/CommonGameData.h"
#include "steam/SteamContext.h"
#include "steam/hub/SteamHub.h"
#include "steam/hub/SteamHubStore.h"
#include "steam/hub/SteamLocalLink.h"

using profiletest::InitedStoreFixture;

namespace {

using UPM = UserProfileMan;

// Clears the modified mark after the base SetUp, because a freshly inited store starts with the
// mark set. Without this, a check that a setter marks the profile would pass even if the setter
// did nothing.
class ProgressFixture : public InitedStoreFixture {
 protected:
  void SetUp() override {
    InitedStoreFixture::SetUp();
    UPM::SetProfileModified(false);
  }
};

// A setter applied twice with the same value: the first call changes the
// stored value, the second only marks the profile when the setter always
// does.
struct SetterCase {
  const char* name;
  std::function<void()> set;
  // Must be false before the row's first set and true after it.
  std::function<bool()> stored;
  // True for setters that mark the profile even when the value is already stored. The second call
  // in the loop is compared with this.
  bool alwaysMarks;
};

}  // namespace

// The rows run in order against one profile, and nothing resets it between them. A new row needs a
// value that differs from the one stored at that point, and it must not set what a later row
// expects to find unset.
TEST_F(ProgressFixture, SettersMarkTheProfileWhenTheyChangeSavedData) {
  // Captured by the rows that check the raw record. The pointer holds for the whole table because
  // no row inserts, selects or removes a profile.
  UserProfileData* p = UPM::GetCurrent();
  const SetterCase cases[] = {
      {"current campaign", [] { UPM::SetCurrentCampaign(4); }, [] { return UPM::GetCurrentCampaign() == 4; }, false},
      {"current puzzle", [] { UPM::SetCurrentPuzzle(3); }, [] { return UPM::GetCurrentPuzzle() == 3; }, false},
      {"current tutorial", [] { UPM::SetCurrentTutorial(2); }, [] { return UPM::GetCurrentTutorial() == 2; }, false},
      {"current war-zone mission", [] { UPM::SetCurrentWarZoneMission(9); },
       [] { return UPM::GetCurrentWarZoneMission() == 9; }, false},
      {"current time attack", [] { UPM::SetCurrentTimeAttack(5); }, [] { return UPM::GetCurrentTimeAttack() == 5; },
       false},
      {"completed tutorials", [] { UPM::SetCompletedTutorials(3); }, [] { return UPM::GetCompletedTutorials() == 3; },
       false},
      {"attempts", [] { UPM::SetNumAttempts(6, 29); }, [] { return UPM::GetNumAttempts(29) == 6; }, false},
      {"sound volume", [] { UPM::SetSoundVolume(0.5f); }, [] { return UPM::GetSoundVolume() == 0.5f; }, false},
      {"music volume", [] { UPM::SetMusicVolume(0.25f); }, [] { return UPM::GetMusicVolume() == 0.25f; }, false},
      {"language", [] { UPM::SetLanguageId(3); }, [p] { return p->GetLanguageId() == 3; }, true},
      // Stored inverted: the record's default (false) reads as push-to-talk on.
      {"push to talk", [] { UPM::SetPushToTalk(false); }, [p] { return p->GetPushToTalk() && !UPM::GetPushToTalk(); },
       true},
      {"pass mode", [] { UPM::SetPassMode(2); }, [] { return UPM::GetPassMode() == 2; }, false},
      {"password", [] { UPM::SetPassWord("Secret"); }, [p] { return p->GetPassWord() == XString("Secret"); }, false},
      {"online flag", [] { UPM::SetIsOnlineProfile(true); }, [p] { return p->GetIsOnlineProfile(); }, false},
      {"shop intro", [] { UPM::SetShopIntroHasRun(true); }, [] { return UPM::GetShopIntroHasRun(); }, false},
      {"bonus hat date", [] { UPM::SetBonusHatDate(20260101); }, [] { return UPM::GetBonusHatDate() == 20260101; },
       false},
      {"kills in round", [] { UPM::SetKillsInRound(8); }, [] { return UPM::GetKillsInRound() == 8; }, false},
      {"annihilation", [] { UPM::SetAnnihilation(); }, [] { return UPM::GetAnnihilation(); }, true},
      {"bravery", [] { UPM::SetOutstandingBravery(); }, [] { return UPM::GetOutstandingBravery(); }, true},
      {"campaign", [] { UPM::SetCampaignCompleted(7); }, [] { return UPM::GetCampaignCompleted(7); }, false},
      {"puzzle", [] { UPM::SetPuzzleCompleted(29); }, [] { return UPM::GetPuzzleCompleted(29); }, false},
      {"war-zone mission", [] { UPM::SetWarZoneMissionCompleted(30); },
       [] { return UPM::GetWarZoneMissionCompleted(30); }, false},
      {"time attack", [] { UPM::SetTimeAttackCompleted(9); }, [] { return UPM::GetTimeAttackCompleted(9); }, false},
      {"medal", [] { UPM::SetIsMedalAwarded(11, true); }, [] { return UPM::GetIsMedalAwarded(11); }, false},
      {"campaign movie", [] { UPM::SetCampaignMoviePlayed(4, true); }, [] { return UPM::HasPlayedCampaignMovie(4); },
       false},
  };
  for (const SetterCase& c : cases) {
    SCOPED_TRACE(c.name);
    UPM::SetProfileModified(false);
    // Stops the test if the value is already there: the first call would then change nothing, and
    // a setter that skips equal values would leave no mark.
    ASSERT_FALSE(c.stored());
    c.set();
    EXPECT_TRUE(c.stored());
    EXPECT_TRUE(UPM::IsProfileModified());
    // Cleared again so that the mark read below can come only from the second call.
    UPM::SetProfileModified(false);
    c.set();
    EXPECT_TRUE(c.stored());
    // Campaign 4 set twice leaves the mark clear the second time, while language 3 set twice marks
    // the profile both times.
    EXPECT_EQ(UPM::IsProfileModified(), c.alwaysMarks);
  }
}

TEST_F(ProgressFixture, ClearingBitsAndNotANumberVolumes) {
  UPM::SetIsMedalAwarded(3, true);
  UPM::SetIsMedalAwarded(3, false);
  EXPECT_FALSE(UPM::GetIsMedalAwarded(3));
  UPM::SetProfileModified(false);
  // Bit 3 is already clear, so nothing changes and no mark may appear.
  UPM::SetIsMedalAwarded(3, false);
  EXPECT_FALSE(UPM::IsProfileModified());

  // Another profile's medals are read when one is given.
  ZymPtr<UserProfileData> pOther(ZymCreate<UserProfileData>());
  // The mask is 0x20, medal 5 alone, in a profile that is never inserted into the store.
  pOther->SetAwardedMedals(1u << 5);
  EXPECT_TRUE(UPM::GetIsMedalAwarded(5, pOther));
  EXPECT_FALSE(UPM::GetIsMedalAwarded(5));

  // NaN compares unequal to everything, itself included, so a setter that skips equal values finds
  // a change on each call. Setting it twice therefore marks the profile twice, unlike the 0.5 in
  // the table above.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  UPM::SetSoundVolume(nan);
  EXPECT_TRUE(UPM::IsProfileModified());
  UPM::SetProfileModified(false);
  UPM::SetSoundVolume(nan);
  EXPECT_TRUE(UPM::IsProfileModified());
  // An equality check would fail here even with the right value stored.
  EXPECT_TRUE(std::isnan(UPM::GetSoundVolume()));
}

TEST_F(ProgressFixture, PushToTalkIsStoredInverted) {
  UPM::SetPushToTalk(true);
  // The record holds the opposite of what was set: on is stored as false.
  EXPECT_FALSE(UPM::GetCurrent()->GetPushToTalk());
  EXPECT_TRUE(UPM::GetPushToTalk());
  UPM::SetPushToTalk(false);
  EXPECT_TRUE(UPM::GetCurrent()->GetPushToTalk());
  EXPECT_FALSE(UPM::GetPushToTalk());
}

// Campaign 31 sets bit 1 (0x2) and campaign 37 adds bit 7 (0x80), so the bit is the campaign
// number less 30 and the byte ends at 0x82.
TEST_F(ProgressFixture, UnlockCampaignsUseTheirOwnByte) {
  UPM::SetCampaignCompleted(31);
  EXPECT_EQ(UPM::GetCurrent()->GetCompletedUnlockCampaigns(), 0x2);
  EXPECT_EQ(UPM::GetCurrent()->GetCompletedCampaigns(), 0u);
  EXPECT_TRUE(UPM::GetCampaignCompleted(31));
  // Bit 1 of the unlock byte belongs to campaign 31 and must not be read as campaign 1.
  EXPECT_FALSE(UPM::GetCampaignCompleted(1));
  UPM::SetCampaignCompleted(37);
  EXPECT_EQ(UPM::GetCurrent()->GetCompletedUnlockCampaigns(), 0x82);
  // The byte has no bit for 38.
  UPM::SetProfileModified(false);
  UPM::SetCampaignCompleted(38);
  EXPECT_EQ(UPM::GetCurrent()->GetCompletedUnlockCampaigns(), 0x82);
  EXPECT_FALSE(UPM::IsProfileModified());
}

// Each slot holds three times in ascending order. A new time is put in its place and the slowest
// drops out: 40 into 30, 45, 50 gives 30, 40, 45. The result is true only for a new fastest time,
// so 20 returns true and 40 returns false although it is stored.
TEST_F(ProgressFixture, FastTimeAttacksKeepTheThreeBestInOrder) {
  struct Case {
    float records[3];
    float time;
    bool result;
    float after[3];
  };
  const Case cases[] = {
      {{30, 45, 50}, 40, false, {30, 40, 45}}, {{30, 45, 50}, 20, true, {20, 30, 45}},
      {{30, 45, 50}, 55, false, {30, 45, 50}}, {{30, 45, 50}, 45, false, {30, 45, 45}},
      {{30, 45, 50}, 50, false, {30, 45, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    // Thirty floats make ten slots of three, and slot 2 starts at index 6.
    float* pRecords = UPM::GetCurrent()->m_TimeAttackRecords.Edit(30);
    for (uint32_t i = 0; i < 3; ++i) pRecords[6 + i] = c.records[i];
    // The first time of slot 3, right behind slot 2. It shows that shifting the times down does
    // not run into the next slot.
    pRecords[9] = 99.0f;
    UPM::SetProfileModified(false);
    EXPECT_EQ(UPM::SubmitFastTimeAttack(2, c.time), c.result);
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(UPM::RetrieveFastTimeAttack(2, i), c.after[i]) << i;
    EXPECT_EQ(UPM::RetrieveFastTimeAttack(3, 0), 99.0f);
    // The mark follows the stored times and not the return value: 40 returns false but changes the
    // record, while 55 changes nothing. A time of 45 equal to the second one still pushes out 50
    // and counts as a change.
    const bool changed = c.after[0] != c.records[0] || c.after[1] != c.records[1] || c.after[2] != c.records[2];
    EXPECT_EQ(UPM::IsProfileModified(), changed);
  }
  // A slot beyond the stored records is refused.
  EXPECT_FALSE(UPM::SubmitFastTimeAttack(10, 1.0f));
  // Slot 10 would start at index 30, just past the array, so a read gives zero.
  EXPECT_EQ(UPM::RetrieveFastTimeAttack(10, 0), 0.0f);
}

// The same campaign and flag can differ by mode: campaign 17 with flag 1 is set in mode 3 but not
// in mode 2. Asking for several bits at once does not help a campaign that has none of them, as
// campaign 5 with 7 shows.
TEST_F(ProgressFixture, CampaignFlagsDependOnTheModeAndTheCampaign) {
  // The single-player mode is the common game data's.
  std::unique_ptr<CommonGameData> pGame = std::make_unique<CommonGameData>();
  struct Case {
    uint32_t mode;
    uint8_t campaign;
    uint32_t flags;
    bool expected;
  };
  const Case cases[] = {
      {3, 17, 1, true},  {3, 17, 4, true}, {3, 17, 2, false}, {3, 20, 5, true}, {3, 23, 2, true},  {3, 10, 2, true},
      {3, 29, 1, false}, {3, 5, 7, false}, {2, 17, 1, false}, {2, 0, 4, true},  {0, 17, 7, false}, {1, 17, 5, false},
  };
  for (const Case& c : cases) {
    // The mode goes into the common game data and the campaign into the profile, so both must be
    // set before the flags are asked for.
    pGame->SetSinglePlayerMode(c.mode);
    UPM::SetCurrentCampaign(c.campaign);
    EXPECT_EQ(UPM::CampaignFlagSet(c.flags), c.expected)
        << "mode " << c.mode << " campaign " << int(c.campaign) << " flags " << c.flags;
  }
}

TEST_F(ProgressFixture, OnlineGamesCountWinsStreaksAndWrap) {
  UPM::WonOnlineGame();
  UPM::WonOnlineGame();
  EXPECT_TRUE(UPM::IsProfileModified());
  // Cleared so that the loss has to leave a mark of its own.
  UPM::SetProfileModified(false);
  UPM::LostOnlineGame();
  EXPECT_TRUE(UPM::IsProfileModified());
  EXPECT_EQ(UPM::GetOnlineWins(), 2);
  // A loss ends the streak but leaves the total of two wins alone.
  EXPECT_EQ(UPM::GetOnlineWinsSinceLoss(), 0);
  // The count is at the top of a byte, so one more game takes it from 255 to 0.
  UPM::GetCurrent()->SetCompletedOnlineGames(255);
  UPM::CompletedOnlineGame();
  EXPECT_EQ(UPM::GetCompletedOnlineGames(), 0);
}

TEST_F(ProgressFixture, TheOnlineProfileIsTheSteamSignInNotTheStoredFlag) {
  UPM::SetIsOnlineProfile(true);
  EXPECT_FALSE(UPM::GetIsOnlineProfile());
  // Signed in to a hub of our Steam layer in this process.
  std::unique_ptr<SteamHubStore> pStore = SteamHubStore::Open(":memory:");
  ASSERT_TRUE(pStore);
  SteamHub hub(*pStore);
  // The link is built on the hub and the hub on the store. Locals are destroyed in reverse order,
  // so each outlives what uses it.
  std::unique_ptr<SteamContext> pClient = SteamContext::Connect(std::make_unique<SteamLocalLink>(hub), "Golfer", 1000);
  ASSERT_TRUE(pClient);
  SteamContext::MakeCurrent(pClient.get());
  EXPECT_TRUE(UPM::GetIsOnlineProfile());
  // Takes the context out of use while pClient still owns it, so that no later code finds a
  // destroyed one.
  SteamContext::MakeCurrent(nullptr);
  EXPECT_FALSE(UPM::GetIsOnlineProfile());
}

TEST_F(ProgressFixture, TapTapControlIsTheFirstGameSlotTeams) {
  // Without the common game data, and with an empty first slot: no team.
  EXPECT_FALSE(UPM::GetRuvaControlTapTap());
  std::unique_ptr<CommonGameData> pGame = std::make_unique<CommonGameData>();
  EXPECT_FALSE(UPM::GetRuvaControlTapTap());
  ZymPtr<TeamData> pTeam(ZymCreate<TeamData>());
  pTeam->SetbRuvaTeamControlTapTap(true);
  // The same team in slot 1 has no effect; only slot 0 is consulted.
  pGame->GetGameData().m_Slots[1].m_pTeam = pTeam;
  EXPECT_FALSE(UPM::GetRuvaControlTapTap());
  pGame->GetGameData().m_Slots[0].m_pTeam = pTeam;
  EXPECT_TRUE(UPM::GetRuvaControlTapTap());
}

TEST_F(ProgressFixture, DefaultLocationAndSkinMode) {
  EXPECT_EQ(UPM::GetLatitude(), 62.0f);
  EXPECT_EQ(UPM::GetLongitude(), -15.0f);
  EXPECT_EQ(UPM::GetSkinColourMode(), 0);
}
