// The golf results and the economy of the current profile: challenge
// scores and times per course, golf trophies, score cards and progression,
// credits, shop items bought and unlock bits.
//
// Changes to saved data mark the profile as needing a save, so that a
// result, award or purchase is never lost when the game ends before the
// next save asked for by a screen.
#include <cmath>
#include <cstdio>
#include <ctime>

#include "data/CommonGameData.h"
#include "online/api/INetwork.h"
#include "profile/Shop.h"
#include "profile/UserProfileMan.h"
#include "turns/api/IGameLogic.h"

namespace {

// Leaderboards of the challenges.
enum : uint32_t {
  // Passed with a score to the network when it beats the stored one. Times have no board here and
  // stay in the profile.
  kBoard_SkillShot = 3,
  kBoard_TimeAttack = 4,
  kBoard_ChipIn = 5,
  kBoard_Target = 6,
  kBoard_KeepUps = 7,
};

// The achievement asked for by every score-modifier pickup after the
// fourth.
constexpr uint32_t kScoreModsAchievement = 8;
constexpr uint32_t kScoreModsForAchievement = 4;
// Best times smaller than this in magnitude mean none yet.
constexpr float kNoTime = 0.00001f;
// Trophies 0 to 3 get a score relative to par when awarded; for later ones the score entry keeps
// its value.
constexpr uint32_t kNumScoredTrophies = 4;
constexpr uint32_t kNumScoredHoles = 18;

// Makes a value array the profile's own with exactly count entries, the
// entries kept (new ones 0); returns the elements.
template <class T>
T* Own(ZymMF<T>& array, uint32_t count) {
  // The old count has to be read before Edit resizes the array, because it tells where the new
  // entries begin. Growing from 2 to 4 clears entries 2 and 3 and leaves 0 and 1 alone.
  const uint32_t before = array.GetCount();
  T* pElements = array.Edit(count);
  for (uint32_t i = before; i < count; ++i) pElements[i] = T();
  return pElements;
}

// Courses outside the four records are refused rather than written past
// the arrays.
bool StoreScore(ZymMF<unsigned int>& scores, uint32_t board, uint32_t course, uint32_t score) {
  if (course >= UserProfileMan::kNumCourses) return false;
  // Sized before the comparison, so that a profile without scores yet competes against 0.
  unsigned int* pScores = Own(scores, UserProfileMan::kNumCourses);
  // Only a strictly higher score is kept: with 120 stored, another 120 is refused and 121 goes in.
  // A first score of 0 is refused too.
  if (score <= pScores[course]) return false;
  pScores[course] = score;
  UserProfileMan::SetProfileModified(true);
  g_Network->UploadRuvaLeaderboardScore(board, course, score);
  return true;
}

// Stores the time as the latest one in any case, and as the best one only if it wins. True means a
// new best, not merely that something was stored.
bool StoreTime(ZymMF<float>& current, ZymMF<float>& best, uint32_t course, float time, bool bLowerIsBetter) {
  if (course >= UserProfileMan::kNumCourses) return false;
  float* pCurrent = Own(current, UserProfileMan::kNumCourses);
  float* pBest = Own(best, UserProfileMan::kNumCourses);
  // The last time is saved data too.
  if (!(pCurrent[course] == time)) UserProfileMan::SetProfileModified(true);
  pCurrent[course] = time;
  const float stored = pBest[course];
  // With no best yet the time wins in either direction. Otherwise, against a stored 30, a 28.5
  // wins when lower is better and loses when higher is better.
  const bool bBetter = std::fabs(stored) < kNoTime || (bLowerIsBetter ? time < stored : time > stored);
  if (!bBetter) return false;
  pBest[course] = time;
  UserProfileMan::SetProfileModified(true);
  return true;
}

// Reading does not resize the arrays, and as the two may differ in length each is checked by
// itself. A time that is missing comes back as 0.
void ReadTimes(const ZymMF<float>& current, const ZymMF<float>& best, uint32_t course, float& rCurrent, float& rBest) {
  rCurrent = course < current.GetCount() ? current[course] : 0.0f;
  rBest = course < best.GetCount() ? best[course] : 0.0f;
}

// A course beyond the stored scores reads as 0, the same as one never scored on.
uint32_t ReadScore(const ZymMF<unsigned int>& scores, uint32_t course) {
  return course < scores.GetCount() ? scores[course] : 0;
}

}  // namespace

// ---- Challenge records ------------------------------------------------

bool UserProfileMan::SkillShotScore(uint32_t course, uint32_t score) {
  std::printf("NetPS3Trophies::SkillShotScore CurrentTheme %d uScore %d\n", course, score);
  return StoreScore(g_data->m_SkillShotScores, kBoard_SkillShot, course, score);
}

bool UserProfileMan::TargetScore(uint32_t course, uint32_t score) {
  std::printf("NetPS3Trophies::TargetScore CurrentTheme %d uScore %d\n", course, score);
  return StoreScore(g_data->m_TargetScores, kBoard_Target, course, score);
}

bool UserProfileMan::ChipInScore(uint32_t course, uint32_t score) {
  std::printf("NetPS3Trophies::ChipInScore CurrentCourse %d uScore %d\n", course, score);
  return StoreScore(g_data->m_ChipInScores, kBoard_ChipIn, course, score);
}

bool UserProfileMan::KeepUpsScore(uint32_t course, uint32_t score) {
  std::printf("NetPS3Trophies::KeepUpsScore CurrentCourse %d uScore %d\n", course, score);
  return StoreScore(g_data->m_KeepUpScores, kBoard_KeepUps, course, score);
}

bool UserProfileMan::TimeAttackScore(uint32_t course, uint32_t score) {
  std::printf("NetPS3Trophies::TimeAttack Score CurrentCourse %d uScore %d\n", course, score);
  return StoreScore(g_data->m_TimeAttackScores, kBoard_TimeAttack, course, score);
}

// The shortest time is the best one here, as it is for Target and TimeAttack.
bool UserProfileMan::SkillShotTime(uint32_t course, float time) {
  std::printf("NetPS3Trophies::SkillShot Time CurrentCourse %d fTime %.2f\n", course, double(time));
  return StoreTime(g_data->m_SkillShotCurrentTime, g_data->m_SkillShotBestTime, course, time, true);
}

bool UserProfileMan::TargetTime(uint32_t course, float time) {
  std::printf("NetPS3Trophies::Target Time CurrentCourse %d fTime %.2f\n", course, double(time));
  return StoreTime(g_data->m_TargetCurrentTime, g_data->m_TargetBestTime, course, time, true);
}

// The final false makes the longest time the best: 45 replaces a stored 30. KeepUps works the same
// way.
bool UserProfileMan::ChipInTime(uint32_t course, float time) {
  std::printf("NetPS3Trophies::ChipIn Time CurrentCourse %d fTime %.2f\n", course, double(time));
  return StoreTime(g_data->m_ChipInCurrentTime, g_data->m_ChipInBestTime, course, time, false);
}

bool UserProfileMan::KeepUpsTime(uint32_t course, float time) {
  std::printf("NetPS3Trophies::KeepUps Time CurrentCourse %d fTime %.2f\n", course, double(time));
  return StoreTime(g_data->m_KeepUpCurrentTime, g_data->m_KeepUpBestTime, course, time, false);
}

// Works on the times per course, which are separate from the three-place records that
// SubmitFastTimeAttack keeps.
bool UserProfileMan::TimeAttackTime(uint32_t course, float time) {
  std::printf("NetPS3Trophies::TimeAttack Time CurrentCourse %d fTime %.2f\n", course, double(time));
  return StoreTime(g_data->m_TimeAttackCurrentTime, g_data->m_TimeAttackBestTime, course, time, true);
}

uint32_t UserProfileMan::SkillShotGetScore(uint32_t course) { return ReadScore(g_data->m_SkillShotScores, course); }
uint32_t UserProfileMan::TargetGetScore(uint32_t course) { return ReadScore(g_data->m_TargetScores, course); }
uint32_t UserProfileMan::ChipInGetScore(uint32_t course) { return ReadScore(g_data->m_ChipInScores, course); }
uint32_t UserProfileMan::KeepUpsGetScore(uint32_t course) { return ReadScore(g_data->m_KeepUpScores, course); }
uint32_t UserProfileMan::TimeAttackGetScore(uint32_t course) { return ReadScore(g_data->m_TimeAttackScores, course); }

void UserProfileMan::SkillShotGetTimes(uint32_t course, float& current, float& best) {
  ReadTimes(g_data->m_SkillShotCurrentTime, g_data->m_SkillShotBestTime, course, current, best);
}
void UserProfileMan::TargetGetTimes(uint32_t course, float& current, float& best) {
  ReadTimes(g_data->m_TargetCurrentTime, g_data->m_TargetBestTime, course, current, best);
}
void UserProfileMan::ChipInGetTimes(uint32_t course, float& current, float& best) {
  ReadTimes(g_data->m_ChipInCurrentTime, g_data->m_ChipInBestTime, course, current, best);
}
void UserProfileMan::KeepUpsGetTimes(uint32_t course, float& current, float& best) {
  ReadTimes(g_data->m_KeepUpCurrentTime, g_data->m_KeepUpBestTime, course, current, best);
}
void UserProfileMan::TimeAttackGetTimes(uint32_t course, float& current, float& best) {
  ReadTimes(g_data->m_TimeAttackCurrentTime, g_data->m_TimeAttackBestTime, course, current, best);
}

// ---- Trophies, score cards, progression -------------------------------

uint32_t UserProfileMan::GetRuvaTrophiesAwarded() { return g_data->GetRuvaTrophiesAwarded(); }

// Replaces the mask and records when, by whom and where the trophy was won. The caller passes the
// complete new mask, since the old one is not merged in.
void UserProfileMan::SetRuvaTrophiesAwarded(uint32_t mask, uint32_t trophy) {
  // An unchanged mask means no new award, so the date, golfer and place of the first one are kept.
  // The range test also guards the arrays written below.
  if (mask == g_data->GetRuvaTrophiesAwarded() || trophy >= kNumTrophies) return;
  g_data->SetRuvaTrophiesAwarded(mask);

  XString* pDates = Own(g_data->m_RuvaDateTrophyAward, kNumTrophies);
  const std::time_t now = std::time(nullptr);
  std::tm utc = {};
  char date[48] = "";
  // The month counts from 0 and the year from 1900, hence the additions: 5 March 2021 becomes
  // "5-3-2021", in UTC and without padding. If the conversion fails, the date stays empty.
  if (gmtime_r(&now, &utc))
    std::snprintf(date, sizeof(date), "%d-%d-%d", utc.tm_mday, utc.tm_mon + 1, utc.tm_year + 1900);
  pDates[trophy] = date;

  XString* pNames = Own(g_data->m_PlobGolferNameTrophyAward, kNumTrophies);
  // The golfer is the title of the game slot whose turn it is; outside a
  // game there is none, and without the common game data there is no
  // current game (course 0, hole 0).
  CommonGameData* pGame = CommonGameData::c_pTheInstance;
  XString golfer;
  int32_t slot = -1;
  // The order matters: GetTurnSlot fills in slot before it is tested, and a negative slot has to
  // be ruled out before the cast would turn it into a huge index.
  if (pGame && g_InGame->GetTurnSlot(slot) && slot >= 0 && uint32_t(slot) < CommonGameData::kNumGameSlots)
    golfer = CommonGameData::GetGameSlotTitle(uint32_t(slot));
  // The title goes in as an argument, not as the format, so a percent sign in it is copied as it
  // stands.
  pNames[trophy].PrintF("%s", golfer.c_str());

  const uint32_t course = pGame ? CommonGameData::GetCurrentCourse() : 0;
  const uint32_t hole = pGame ? CommonGameData::GetCurrentHole() : 0;
  Own(g_data->m_ActualCourseTrophyAward, kNumTrophies)[trophy] = course;
  Own(g_data->m_ActualHoleTrophyAward, kNumTrophies)[trophy] = hole;

  int* pScores = Own(g_data->m_RuvaScoreTrophyAward, kNumTrophies);
  if (trophy < kNumScoredTrophies) {
    int32_t total = 0;
    for (uint32_t h = 0; h < kNumScoredHoles; ++h) {
      const uint32_t score = g_InGame->GetProgressScore(0, course, h);
      // A hole without a score counts as not played. Going on to the subtraction would take its
      // par off the total.
      if (score == 0) continue;
      // A course the catalogue does not hold has no par.
      const uint32_t par = pGame && course < CommonGameData::kNumCourses ? pGame->GetHolePar(course, h) : 0;
      // Sums strokes over or under par: a 5 on a par 4 and a 2 on a par 3 add 1 and -1, for a
      // total of 0. The casts let a result under par be negative.
      total += int32_t(score) - int32_t(par);
    }
    pScores[trophy] = total;
  }
  UserProfileMan::SetProfileModified(true);
}

// 0 stands both for level par and for a trophy with nothing recorded; the awarded mask is what
// tells them apart.
int32_t UserProfileMan::GetRuvaTrophyScore(uint32_t trophy) {
  return trophy < g_data->m_RuvaScoreTrophyAward.GetCount() ? g_data->m_RuvaScoreTrophyAward[trophy] : 0;
}

// An index beyond the stored dates gives an empty string, as it does for the golfer's name.
XString UserProfileMan::GetRuvaTrophyDate(uint32_t trophy) {
  return trophy < g_data->m_RuvaDateTrophyAward.GetCount() ? g_data->m_RuvaDateTrophyAward[trophy] : XString();
}

XString UserProfileMan::GetRuvaTrophyGolferName(uint32_t trophy) {
  return trophy < g_data->m_PlobGolferNameTrophyAward.GetCount() ? g_data->m_PlobGolferNameTrophyAward[trophy]
                                                                 : XString();
}

// Hands out the stored card, not a copy. Changes made through the pointer reach the profile's data
// but do not mark it for saving. Past the end the result is null.
GameScoreData* UserProfileMan::GetCampaignScoreCard(uint32_t i) {
  return i < g_data->m_CampaignScoreCards.GetCount() ? g_data->m_CampaignScoreCards[i] : nullptr;
}

GameScoreData* UserProfileMan::GetTournamentScoreCard(uint32_t i) {
  return i < g_data->m_TournamentScoreCards.GetCount() ? g_data->m_TournamentScoreCards[i] : nullptr;
}

// No count comes with the pointer, so the caller has to know how many courses there are. Writes
// through it do not mark the profile either.
RuvaCourseProgressionDataContainer** UserProfileMan::GetRuvaCourseProgressionData() {
  // The array's elements are the records themselves, in course order.
  return reinterpret_cast<RuvaCourseProgressionDataContainer**>(
      const_cast<XContainer**>(g_data->m_RuvaCourseProgressionData.GetData()));
}

PickupDataCon* UserProfileMan::GetPickupData() {
  // The pickup record is added on first use, so that the read of entry 0 below has something to
  // return.
  if (g_data->m_PickupData.GetCount() == 0) AddPickupDataToProfile(g_data);
  return g_data->m_PickupData[0];
}

void UserProfileMan::IncrementScoreMods() {
  const uint32_t count = g_data->GetScoreMods() + 1;
  g_data->SetScoreMods(count);
  UserProfileMan::SetProfileModified(true);
  // Tests the count after the increment, so the fifth pickup is the first to ask for the
  // achievement.
  if (count > kScoreModsForAchievement) g_Network->AwardAchievement(kScoreModsAchievement);
}

// ---- Credits ----------------------------------------------------------

uint32_t UserProfileMan::GetCreditsAvailable() { return g_data->GetCreditsAvailable(); }

bool UserProfileMan::AwardCredits(uint32_t credits) {
  // An award of 0 succeeds without touching the balance or marking the profile, but it does reset
  // the last award to 0.
  if (credits == 0) {
    g_last_credit_award = 0;
    return true;
  }
  const uint32_t before = g_data->GetCreditsAvailable();
  const uint32_t after = before + credits;
  // The sum wraps when it exceeds 32 bits: 4294967290 plus 10 gives 4, which is below the old
  // balance. Such an award is refused and leaves both the balance and the last award as they were.
  if (after <= before) return false;
  g_data->SetCreditsAvailable(after);
  g_last_credit_award = credits;
  UserProfileMan::SetProfileModified(true);
  return true;
}

bool UserProfileMan::DeductCredits(uint32_t credits) {
  const uint32_t before = g_data->GetCreditsAvailable();
  // Refuses a price above the balance before subtracting, as the unsigned result would otherwise
  // wrap to a huge sum. A price equal to the balance is accepted and leaves 0.
  if (before < credits) return false;
  g_data->SetCreditsAvailable(before - credits);
  UserProfileMan::SetProfileModified(true);
  return true;
}

// Kept apart from the profile record. Deductions and refused awards do not change it.
uint32_t UserProfileMan::GetLastCreditAward() { return g_last_credit_award; }

// ---- Shop items and unlocks -------------------------------------------

namespace {

// Records the id in the first empty slot unless a slot holds it already;
// with no empty slot it is dropped. True when it was written.
bool RecordBought(unsigned short* pSlots, uint16_t id) {
  // The whole array is searched before an empty slot is taken, so an id stored behind a gap is not
  // entered twice.
  for (uint32_t i = 0; i < UserProfileMan::kNumShopSlots; ++i) {
    if (pSlots[i] == id) return false;
  }
  for (uint32_t i = 0; i < UserProfileMan::kNumShopSlots; ++i) {
    if (pSlots[i] == 0) {
      pSlots[i] = id;
      return true;
    }
  }
  return false;
}

}  // namespace

// Expects an id other than 0, since 0 is what an empty slot holds.
bool UserProfileMan::IsRuvaShopItemBought(uint16_t id) {
  const uint32_t count = g_data->m_ShopItemsBought.GetCount();
  // Both limits are needed: the stored array may be shorter than kNumShopSlots, and this reader
  // does not extend it.
  for (uint32_t i = 0; i < count && i < kNumShopSlots; ++i) {
    if (g_data->m_ShopItemsBought[i] == id) return true;
  }
  return false;
}

void UserProfileMan::SetRuvaShopItemBought(uint16_t id) {
  // 0 marks an empty slot and so cannot be recorded as an item.
  if (id == 0) return;
  if (RecordBought(Own(g_data->m_ShopItemsBought, kNumShopSlots), id)) UserProfileMan::SetProfileModified(true);
}

// Enters the catalogue's free items as already bought. A null pProfile means the current profile,
// and with neither present nothing happens. Repeating the call adds no second entries, because
// RecordBought skips ids it finds.
void UserProfileMan::InitSoldShopItems(UserProfileData* pProfile) {
  if (!pProfile) pProfile = g_data;
  if (!pProfile) return;
  unsigned short* pSlots = Own(pProfile->m_ShopItemsBought, kNumShopSlots);
  // Without the common game data there is no shop catalogue.
  const CommonGameData* pGame = CommonGameData::c_pTheInstance;
  if (!pGame) return;
  for (uint32_t i = 0; i < kNumShopSlots && i < CommonGameData::kNumShopItems; ++i) {
    const CommonGameData::ShopItemInfo* pItem = pGame->GetShopItemInfo(i);
    const int32_t id = int32_t(pItem->m_GlobalItemID);
    // Passes over entries whose id is -1 and items that have a price; those with a price enter the
    // list through SetRuvaShopItemBought.
    if (id == -1 || pItem->m_Cost != 0) continue;
    // The result is not used, so filling in free items does not mark the profile by itself.
    RecordBought(pSlots, uint16_t(id));
  }
}

bool UserProfileMan::GetIsUnlocked(uint32_t bit) {
  // Without a profile everything counts as unlocked.
  if (!g_data) return true;
  // Bit 70 is bit 6 of word 2.
  const uint32_t word = bit / 32;
  if (word < g_data->m_UnlockableList.GetCount() && (g_data->m_UnlockableList[word] & (1u << (bit % 32))) != 0)
    return true;
  // The shop has the last word on a bit that is clear or beyond the stored words, so clearing one
  // with SetIsUnlocked does not by itself make this return false.
  return Shop::GetIsHotelSoap(bit);
}

void UserProfileMan::SetIsUnlocked(uint32_t bit, bool bOn) {
  const uint32_t count = g_data->m_UnlockableList.GetCount();
  const uint32_t word = bit / 32;
  // Bits beyond the stored words have nowhere to go.
  if (word < count) {
    // Edit with the present count gives writable words without changing how many there are.
    unsigned int* pWords = g_data->m_UnlockableList.Edit(count);
    if (bOn)
      pWords[word] |= 1u << (bit % 32);
    else
      pWords[word] &= ~(1u << (bit % 32));
  }
  // Reached for any bit, so the profile is marked even when the word did not change or the bit was
  // out of range.
  UserProfileMan::SetProfileModified(true);
}
