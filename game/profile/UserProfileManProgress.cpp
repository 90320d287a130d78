// The rest of the current profile: progress through the single-player
// modes, medals, time-attack records, the options the profile carries and
// the online statistics. Setters mark the profile as needing a save when
// they change what is saved.
#include <cmath>
#include <cstring>

#include "data/CommonGameData.h"
#include "profile/UserProfileMan.h"
#include "steam/ISteamUser.h"
#include "steam/SteamApi.h"

namespace {

// Campaigns 0 to 29 have their bits in the completed-campaigns word, and from 30 on the separate
// unlock-campaigns byte takes over, with bit 0 standing for campaign 30. Changing this number
// would give the bits already saved another meaning.
constexpr uint32_t kNumCampaignBits = 30;
// Each slot owns this many consecutive entries of m_TimeAttackRecords, so slot 2 starts at index
// 6.
constexpr uint32_t kTimeAttackPlaces = 3;

// The helpers below call through this pointer without a null test, so a current profile has to
// exist before a setter is used.
UserProfileData* Current() { return UserProfileMan::GetCurrent(); }
void MarkModified() { UserProfileMan::SetProfileModified(true); }

// Stores a value through the record's setter and marks the profile when it
// changed.
template <class T, class Getter, class Setter>
void SetChanged(Getter get, Setter set, T value) {
  UserProfileData* p = Current();
  // Leaving before the setter keeps a screen that writes back an unchanged value from causing a
  // needless save.
  if ((p->*get)() == value) return;
  (p->*set)(value);
  MarkModified();
}

// The same for floats, where a value that is not a number always counts
// as changed.
template <class Getter, class Setter>
void SetChangedFloat(Getter get, Setter set, float value) {
  UserProfileData* p = Current();
  // The comparison is exact, so the smallest difference counts as a change. 0.0 and -0.0 compare
  // equal and leave the record as it is.
  if (!std::isnan(value) && (p->*get)() == value) return;
  (p->*set)(value);
  MarkModified();
}

// Sets or clears bit n mod 32 of a word field; marks the profile when the
// word changed.
template <class T, class Getter, class Setter>
void SetBit(Getter get, Setter set, uint32_t n, bool bOn) {
  UserProfileData* p = Current();
  const T old = (p->*get)();
  // The remainder keeps the shift below 32, where a larger one would be undefined. It also means
  // that n wraps: 33 addresses bit 1, so callers have to bound n themselves.
  const uint32_t bit = 1u << (n % 32);
  // The work is done in 32 bits and then cut to the width of the field. With old 5 and n 1,
  // setting gives 7. In a 16-bit field n 20 sets a bit that the cast drops, so the word is
  // unchanged and nothing is stored or marked.
  const T updated = T(bOn ? (uint32_t(old) | bit) : (uint32_t(old) & ~bit));
  if (updated == old) return;
  (p->*set)(updated);
  MarkModified();
}

// Narrow fields are widened with zeros, so a bit above their width reads as false. From 32 on, n
// wraps as it does in SetBit.
template <class T>
bool GetBit(T word, uint32_t n) {
  return (uint32_t(word) & (1u << (n % 32))) != 0;
}

}  // namespace

// ---- Progress -----------------------------------------------------------

uint8_t UserProfileMan::GetCurrentCampaign() { return g_data->GetCurrentCampaign(); }
// The value is stored without a range check. CampaignFlagSet later picks its mask by it.
void UserProfileMan::SetCurrentCampaign(uint8_t value) {
  SetChanged(&UserProfileData::GetCurrentCampaign, &UserProfileData::SetCurrentCampaign, value);
}
uint8_t UserProfileMan::GetCurrentPuzzle() { return g_data->GetCurrentPuzzle(); }
void UserProfileMan::SetCurrentPuzzle(uint8_t value) {
  SetChanged(&UserProfileData::GetCurrentPuzzle, &UserProfileData::SetCurrentPuzzle, value);
}
uint8_t UserProfileMan::GetCurrentTutorial() { return g_data->GetCurrentTutorial(); }
void UserProfileMan::SetCurrentTutorial(uint8_t value) {
  SetChanged(&UserProfileData::GetCurrentTutorial, &UserProfileData::SetCurrentTutorial, value);
}
uint8_t UserProfileMan::GetCurrentWarZoneMission() { return g_data->GetCurrentWarZoneMission(); }
void UserProfileMan::SetCurrentWarZoneMission(uint8_t value) {
  SetChanged(&UserProfileData::GetCurrentWarZoneMission, &UserProfileData::SetCurrentWarZoneMission, value);
}
uint8_t UserProfileMan::GetCurrentTimeAttack() { return g_data->GetCurrentTimeAttack(); }
void UserProfileMan::SetCurrentTimeAttack(uint8_t value) {
  SetChanged(&UserProfileData::GetCurrentTimeAttack, &UserProfileData::SetCurrentTimeAttack, value);
}
uint8_t UserProfileMan::GetCompletedTutorials() { return g_data->GetCompletedTutorials(); }
// Replaces the whole byte, where the completion setters below merge a single bit into what is
// stored. The caller has to pass the earlier completions along.
void UserProfileMan::SetCompletedTutorials(uint8_t value) {
  SetChanged(&UserProfileData::GetCompletedTutorials, &UserProfileData::SetCompletedTutorials, value);
}

// A slot beyond the stored counters reads as 0, the same as one without attempts.
uint8_t UserProfileMan::GetNumAttempts(uint32_t slot) {
  return slot < g_data->m_CurrentRetries.GetCount() ? g_data->m_CurrentRetries[slot] : 0;
}

void UserProfileMan::SetNumAttempts(uint8_t count, uint32_t slot) {
  // Slots outside the stored counters have nowhere to go.
  const uint32_t slots = g_data->m_CurrentRetries.GetCount();
  // The range test has to come first, since the second half reads the slot.
  if (slot >= slots || g_data->m_CurrentRetries[slot] == count) return;
  // Reads use the index operator, but a write goes through Edit. Passing the present count keeps
  // the array at its size.
  g_data->m_CurrentRetries.Edit(slots)[slot] = count;
  MarkModified();
}

// Campaign 33 is looked up as bit 3 of the unlock byte. Campaigns 38 to 61 fall on bits the byte
// does not have and read as not completed.
bool UserProfileMan::GetCampaignCompleted(uint8_t n) {
  if (n < kNumCampaignBits) return GetBit(g_data->GetCompletedCampaigns(), n);
  return GetBit(g_data->GetCompletedUnlockCampaigns(), n - kNumCampaignBits);
}

// Completion only goes one way here: the bit is set and no counterpart clears it. Repeating the
// call for a finished campaign does not mark the profile.
void UserProfileMan::SetCampaignCompleted(uint8_t n) {
  if (n < kNumCampaignBits) {
    SetBit<unsigned int>(&UserProfileData::GetCompletedCampaigns, &UserProfileData::SetCompletedCampaigns, n, true);
    return;
  }
  // The byte has bits for campaigns 30 to 37 only.
  const uint32_t bit = n - kNumCampaignBits;
  // SetBit wraps at 32, so without this test campaign 62 would become bit 32 and land on the bit
  // of campaign 30.
  if (bit >= 8) return;
  SetBit<unsigned char>(&UserProfileData::GetCompletedUnlockCampaigns, &UserProfileData::SetCompletedUnlockCampaigns,
                        bit, true);
}

bool UserProfileMan::GetPuzzleCompleted(uint8_t n) { return GetBit(g_data->GetCompletedPuzzles(), n); }
// One 32-bit word holds the puzzles, so n has to stay within 0 to 31; 32 would mark puzzle 0.
void UserProfileMan::SetPuzzleCompleted(uint8_t n) {
  SetBit<unsigned int>(&UserProfileData::GetCompletedPuzzles, &UserProfileData::SetCompletedPuzzles, n, true);
}

bool UserProfileMan::GetWarZoneMissionCompleted(uint8_t n) { return GetBit(g_data->GetCompletedWarZoneMissions(), n); }
void UserProfileMan::SetWarZoneMissionCompleted(uint8_t n) {
  SetBit<unsigned int>(&UserProfileData::GetCompletedWarZoneMissions, &UserProfileData::SetCompletedWarZoneMissions, n,
                       true);
}

bool UserProfileMan::GetTimeAttackCompleted(uint8_t n) { return GetBit(g_data->GetCompletedTimeAttacks(), n); }
// The field has 16 bits. An n from 16 to 31 is lost when SetBit narrows the word, and the profile
// is then not marked.
void UserProfileMan::SetTimeAttackCompleted(uint8_t n) {
  SetBit<unsigned short>(&UserProfileData::GetCompletedTimeAttacks, &UserProfileData::SetCompletedTimeAttacks, n, true);
}

// A null pProfile means the current profile; passing another one lets its medals be read without
// switching to it.
bool UserProfileMan::GetIsMedalAwarded(uint32_t n, UserProfileData* pProfile) {
  UserProfileData* p = pProfile ? pProfile : g_data;
  return GetBit(p->GetAwardedMedals(), n);
}

// Writes to the current profile only, unlike the reader above. With bOn false the medal is taken
// away again.
void UserProfileMan::SetIsMedalAwarded(uint32_t n, bool bOn) {
  SetBit<unsigned short>(&UserProfileData::GetAwardedMedals, &UserProfileData::SetAwardedMedals, n, bOn);
}

bool UserProfileMan::HasPlayedCampaignMovie(uint32_t n) { return GetBit(g_data->GetCampaignMoviesPlayed(), n); }

void UserProfileMan::SetCampaignMoviePlayed(uint32_t n, bool bOn) {
  SetBit<unsigned int>(&UserProfileData::GetCampaignMoviesPlayed, &UserProfileData::SetCampaignMoviesPlayed, n, bOn);
}

// Inserts a time into the slot's three records, which are kept in ascending order. True means a
// new first place; a second or third place is stored as well but returns false.
bool UserProfileMan::SubmitFastTimeAttack(uint8_t slot, float time) {
  const uint32_t first = uint32_t(slot) * kTimeAttackPlaces;
  const uint32_t count = g_data->m_TimeAttackRecords.GetCount();
  // A slot without its three stored times has nowhere to go.
  if (first + kTimeAttackPlaces > count) return false;
  // The value one past the last place stands for "not among the best three" until the loop finds a
  // slower record.
  uint32_t place = kTimeAttackPlaces;
  for (uint32_t p = 0; p < kTimeAttackPlaces; ++p) {
    // The test is strict, so a tie ranks behind the older record: 50 against 40, 50, 60 takes the
    // last place and leaves 40, 50, 50. A time that is not a number compares false throughout and
    // is refused.
    if (g_data->m_TimeAttackRecords[first + p] > time) {
      place = p;
      break;
    }
  }
  if (place == kTimeAttackPlaces) return false;
  float* pTimes = g_data->m_TimeAttackRecords.Edit(count) + first;
  // Moves from the back, so that a time is copied before it is overwritten. A 35 entering 40, 50,
  // 60 leaves 35, 40, 50, and the 60 drops out.
  for (uint32_t p = kTimeAttackPlaces - 1; p > place; --p) pTimes[p] = pTimes[p - 1];
  pTimes[place] = time;
  MarkModified();
  return place == 0;
}

// Slot 2, place 1 is index 7. Only the final index is checked, so place has to stay within 0 to 2;
// a 3 would read the first record of the next slot.
float UserProfileMan::RetrieveFastTimeAttack(uint8_t slot, uint32_t place) {
  const uint32_t index = uint32_t(slot) * kTimeAttackPlaces + place;
  return index < g_data->m_TimeAttackRecords.GetCount() ? g_data->m_TimeAttackRecords[index] : 0.0f;
}

// Picks a mask from the single-player mode, and in mode 3 also from the current campaign, then
// reports whether flags shares at least one bit with it. In other modes the mask stays 0 and the
// answer is false for any flags.
bool UserProfileMan::CampaignFlagSet(uint32_t flags) {
  // Without the common game data: no single-player mode.
  CommonGameData* pGame = CommonGameData::c_pTheInstance;
  const uint32_t mode = pGame ? pGame->GetSinglePlayerMode() : 0;
  uint32_t mask = 0;
  if (mode == 2) {
    mask = 4;
  } else if (mode == 3) {
    switch (g_data->GetCurrentCampaign()) {
      case 17:
      case 20:
        // 5 is bits 0 and 2, so flags of 1, 4 or both pass, while 2 alone does not.
        mask = 5;
        break;
      case 10:
      case 23:
      case 29:
        mask = 2;
        break;
      default:
        mask = 0;
        break;
    }
  }
  return (flags & mask) != 0;
}

// ---- Options --------------------------------------------------------------

float UserProfileMan::GetSoundVolume() { return g_data->GetSfxVolume(); }
// Stored as the record's sfx volume, without clamping.
void UserProfileMan::SetSoundVolume(float volume) {
  SetChangedFloat(&UserProfileData::GetSfxVolume, &UserProfileData::SetSfxVolume, volume);
}
float UserProfileMan::GetMusicVolume() { return g_data->GetMusicVolume(); }
void UserProfileMan::SetMusicVolume(float volume) {
  SetChangedFloat(&UserProfileData::GetMusicVolume, &UserProfileData::SetMusicVolume, volume);
}

// Marks the profile even when the id is the one already stored, unlike the setters built on
// SetChanged.
void UserProfileMan::SetLanguageId(uint32_t id) {
  g_data->SetLanguageId(id);
  MarkModified();
}

// Stored inverted: true in the record means push-to-talk off.
bool UserProfileMan::GetPushToTalk() { return !g_data->GetPushToTalk(); }
// Inverts on the way in as the getter does on the way out, so the two have to change together.
// Turning push-to-talk on stores false.
void UserProfileMan::SetPushToTalk(bool bOn) {
  g_data->SetPushToTalk(!bOn);
  MarkModified();
}

uint8_t UserProfileMan::GetPassMode() { return g_data->GetPassMode(); }
void UserProfileMan::SetPassMode(uint8_t mode) {
  SetChanged(&UserProfileData::GetPassMode, &UserProfileData::SetPassMode, mode);
}

void UserProfileMan::SetPassWord(const XString& password) {
  // Compares the characters, so another string object with the same text does not count as a
  // change.
  if (std::strcmp(g_data->GetPassWord().c_str(), password.c_str()) == 0) return;
  g_data->SetPassWord(password);
  MarkModified();
}

// Asks Steam for its present state and does not read the flag in the record, so SetIsOnlineProfile
// has no effect on this answer.
bool UserProfileMan::GetIsOnlineProfile() { return SteamUser() != nullptr && SteamUser()->BLoggedOn(); }

void UserProfileMan::SetIsOnlineProfile(bool bOnline) {
  SetChanged(&UserProfileData::GetIsOnlineProfile, &UserProfileData::SetIsOnlineProfile, bOnline);
}

bool UserProfileMan::GetShopIntroHasRun() { return g_data->GetShopIntroHasRun() != 0; }
void UserProfileMan::SetShopIntroHasRun(bool bRun) {
  // The record keeps a byte, not a bool, so the value is made exactly 0 or 1 before it is compared
  // with what is stored.
  SetChanged(&UserProfileData::GetShopIntroHasRun, &UserProfileData::SetShopIntroHasRun,
             static_cast<unsigned char>(bRun ? 1 : 0));
}

uint32_t UserProfileMan::GetBonusHatDate() { return g_data->GetBonusHatDate(); }
void UserProfileMan::SetBonusHatDate(uint32_t date) {
  SetChanged(&UserProfileData::GetBonusHatDate, &UserProfileData::SetBonusHatDate, date);
}

float UserProfileMan::GetLatitude() { return g_data->GetLatitude(); }
float UserProfileMan::GetLongitude() { return g_data->GetLongitude(); }
uint8_t UserProfileMan::GetSkinColourMode() { return g_data->GetSkinColourMode(); }

// Read from the team in game slot 0, not from the profile. Without the common game data or a team
// there the answer is false.
bool UserProfileMan::GetRuvaControlTapTap() {
  TeamData* pTeam = CommonGameData::c_pTheInstance ? CommonGameData::GetGameSlotTeam(0) : nullptr;
  return pTeam && pTeam->GetbRuvaTeamControlTapTap();
}

// ---- Online statistics ----------------------------------------------------

uint8_t UserProfileMan::GetKillsInRound() { return g_data->GetKillsInRound(); }
void UserProfileMan::SetKillsInRound(uint8_t kills) {
  SetChanged(&UserProfileData::GetKillsInRound, &UserProfileData::SetKillsInRound, kills);
}
uint8_t UserProfileMan::GetOnlineWins() { return g_data->GetOnlineWins(); }
uint8_t UserProfileMan::GetOnlineWinsSinceLoss() { return g_data->GetOnlineWinsSinceLoss(); }
uint8_t UserProfileMan::GetCompletedOnlineGames() { return g_data->GetCompletedOnlineGames(); }

// Raises the total and the streak together, but not the number of completed games, which
// CompletedOnlineGame counts. The counters are bytes, so the cast takes 255 to 0.
void UserProfileMan::WonOnlineGame() {
  g_data->SetOnlineWins(uint8_t(g_data->GetOnlineWins() + 1));
  g_data->SetOnlineWinsSinceLoss(uint8_t(g_data->GetOnlineWinsSinceLoss() + 1));
  MarkModified();
}

// Ends the streak only; the total of wins stays.
void UserProfileMan::LostOnlineGame() {
  g_data->SetOnlineWinsSinceLoss(0);
  MarkModified();
}

// Has to be called besides WonOnlineGame or LostOnlineGame, as neither of them counts the game as
// completed.
void UserProfileMan::CompletedOnlineGame() {
  g_data->SetCompletedOnlineGames(uint8_t(g_data->GetCompletedOnlineGames() + 1));
  MarkModified();
}

bool UserProfileMan::GetAnnihilation() { return g_data->GetAnnihilation() != 0; }
// Sets the flag for good as far as these methods go: none of them clears it. A repeated call marks
// the profile again.
void UserProfileMan::SetAnnihilation() {
  g_data->SetAnnihilation(1);
  MarkModified();
}

bool UserProfileMan::GetOutstandingBravery() { return g_data->GetOutstandingBravery() != 0; }
void UserProfileMan::SetOutstandingBravery() {
  g_data->SetOutstandingBravery(1);
  MarkModified();
}
