/*
 * Records the results of a hole in the current user's profile and turns improvements into
 * achievements and credits. UpdateProgressTotal gathers strokes, pickups and score, and passes
 * each through UpdateProgress, which keeps the better value and notes which objectives were met
 * for the first time. Those notes are members that AwardHoleCompleteCredits reads later, so it has
 * to follow UpdateProgressTotal for the same hole. Profile access goes through GetCourse, whose
 * null result makes reads answer zero or false and writes do nothing.
 */
#include "scoring/HoleProgressHelper.h"

#include <algorithm>

#include "base/PlobsVAZUnit.h"
#include "course/api/IHazards.h"
#include "data/CommonGameData.h"
#include "data/RuvaCourseProgressionDataContainer.h"
#include "data/UserProfileData.h"
#include "online/api/INetwork.h"
#include "profile/UserProfileMan.h"
#include "scoring/RuvaScoringMan.h"
#include "turns/api/IGameLogic.h"

ZYM_DEFINE_CLASS_FULL(HoleProgressHelper, XServiceClass, Service, PlobsVAZ, kCategory_Service, 0, nullptr, 0x5E2A71C4,
                      0x3B9D, 0x4F86, 0x9A27, 0x1C84E6D05B3F);
ZYM_INTERFACE_MAP(HoleProgressHelper, ZYM_INTERFACE(IXSerializable), ZYM_INTERFACE(IXTypedObject));

HoleProgressHelper* HoleProgressHelper::c_pTheInstance = nullptr;

namespace {

// The golf game types of the challenges.
constexpr uint32_t kFirstChallengeType = 3;
constexpr uint32_t kLastChallengeType = 7;

// Both ends count: types 3 and 7 are challenges, 2 and 8 are not.
bool IsChallenge(uint32_t type) { return type >= kFirstChallengeType && type <= kLastChallengeType; }

// Profile arrays can be shorter than the hole slots, so an entry past the end reads as zero or
// false and the array is not grown.
template <class T>
T ReadEntry(const ZymMF<T>& field, uint32_t hole) {
  return hole < field.GetCount() ? field[hole] : T{};
}

// A writable array of at least the 23 holes.
template <class T>
T* EditEntries(ZymMF<T>& field) {
  // Taking the larger count means an array already longer than the hole slots is not asked to
  // shrink.
  return field.Edit(std::max(field.GetCount(), HoleProgressHelper::kNumHoleSlots));
}

}  // namespace

HoleProgressHelper::HoleProgressHelper() { c_pTheInstance = this; }

HoleProgressHelper::~HoleProgressHelper() {
  // An instance constructed later has replaced the pointer, and destroying the older one must not
  // clear it.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

int32_t HoleProgressHelper::LogicUpdate(uint32_t) { return 16; }

// The gate to the profile: null without a current profile, or for a course beyond kNumCourses or
// beyond the profile's own array. Callers must test the result.
RuvaCourseProgressionDataContainer* HoleProgressHelper::GetCourse(uint32_t course) {
  UserProfileData* pProfile = UserProfileMan::GetCurrent();
  if (!pProfile || course >= kNumCourses || course >= pProfile->m_RuvaCourseProgressionData.GetCount()) return nullptr;
  return pProfile->m_RuvaCourseProgressionData[course];
}

// An unknown hole has par 0, which no stroke count can meet because IsUnlockedPar also rejects 0
// strokes.
uint32_t HoleProgressHelper::GetHolePar(uint32_t course, uint32_t hole) {
  const CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pData || course >= kNumCourses || hole >= kNumHoleSlots) return 0;
  return pData->GetCourseInfo(course)->m_Par[hole];
}

uint32_t HoleProgressHelper::GetScoreThreshold(uint32_t course, uint32_t hole) {
  const CommonGameData* pData = CommonGameData::c_pTheInstance;
  // The fallback is not 0, since every unsigned score would meet a threshold of 0.
  if (!pData || course >= kNumCourses || hole >= kNumHoleSlots) return RuvaCourseCatalogue::kUnreachableScore;
  return pData->GetCourseInfo(course)->m_ScoreThreshold[hole];
}

// Counts the hole's pickup hazards of one subtype in the course catalogue. The total is compared
// with the stored result to decide whether the coins or gifts objective is met.
uint32_t HoleProgressHelper::GetTotalObjectivesForHole(uint32_t subType, uint32_t course, uint32_t hole) {
  const CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pData || course >= kNumCourses || hole >= kNumHoleSlots) return 0;
  const RuvaCourseCatalogue::CourseInfo* pInfo = pData->GetCourseInfo(course);
  uint32_t count = 0;
  for (uint32_t i = 0, n = pInfo->GetHazardCount(hole); i < n; ++i) {
    const RuvaCourseCatalogue::HazardInfo& hazard = pInfo->m_Hazards[hole][i];
    if (hazard.m_HazardType == RuvaCourseCatalogue::kHazardType_Pickup && hazard.m_HazardSubType == subType) ++count;
  }
  return count;
}

uint32_t HoleProgressHelper::GetProgressScore(uint32_t kind, uint32_t course, uint32_t hole) const {
  const RuvaCourseProgressionDataContainer* pCourse = GetCourse(course);
  if (!pCourse || hole >= kNumHoleSlots) return 0;
  switch (kind) {
    case kTypeProgress_Par:
      return ReadEntry(pCourse->m_uCurrentPar, hole);
    case kTypeProgress_Gifts:
      return ReadEntry(pCourse->m_uCurrentGifts, hole);
    case kTypeProgress_Coins:
      return ReadEntry(pCourse->m_uCurrentCoins, hole);
    case kTypeProgress_SkillScore:
      return ReadEntry(pCourse->m_uCurrentScore, hole);
    default:
      return 0;
  }
}

bool HoleProgressHelper::IsUnlockedPar(uint32_t course, uint32_t hole) const {
  if (!GetCourse(course) || hole >= kNumHoleSlots) return false;
  const uint32_t strokes = GetProgressScore(kTypeProgress_Par, course, hole);
  // With par 4, stored strokes of 3 or 4 meet the objective; 5 does not, and neither does 0, which
  // means no result yet.
  return strokes != 0 && strokes <= GetHolePar(course, hole);
}

bool HoleProgressHelper::IsUnlockedGifts(uint32_t course, uint32_t hole) const {
  if (!GetCourse(course) || hole >= kNumHoleSlots) return false;
  // The match is exact. On a hole without gifts 0 equals 0, so the objective counts as met as soon
  // as the course data exists.
  return GetProgressScore(kTypeProgress_Gifts, course, hole) == GetTotalObjectivesForHole(kPickupGift, course, hole);
}

bool HoleProgressHelper::IsUnlockedCoins(uint32_t course, uint32_t hole) const {
  if (!GetCourse(course) || hole >= kNumHoleSlots) return false;
  return GetProgressScore(kTypeProgress_Coins, course, hole) == GetTotalObjectivesForHole(kPickupCoin, course, hole);
}

bool HoleProgressHelper::IsUnlockedScore(uint32_t course, uint32_t hole) const {
  if (!GetCourse(course) || hole >= kNumHoleSlots) return false;
  return GetProgressScore(kTypeProgress_SkillScore, course, hole) >= GetScoreThreshold(course, hole);
}

bool HoleProgressHelper::IsUnlocked(uint32_t kind, uint32_t course, uint32_t hole) const {
  switch (kind) {
    case kTypeProgress_Par:
      return IsUnlockedPar(course, hole);
    case kTypeProgress_Gifts:
      return IsUnlockedGifts(course, hole);
    case kTypeProgress_Coins:
      return IsUnlockedCoins(course, hole);
    case kTypeProgress_SkillScore:
      return IsUnlockedScore(course, hole);
    default:
      return false;
  }
}

// Writes without comparing, so a worse value replaces a better one; UpdateProgress makes that
// comparison first. An unknown kind returns before the profile is marked as modified.
void HoleProgressHelper::SetValue(uint32_t course, uint32_t hole, uint32_t kind, uint32_t value) {
  RuvaCourseProgressionDataContainer* pCourse = GetCourse(course);
  if (!pCourse || hole >= kNumHoleSlots) return;
  switch (kind) {
    case kTypeProgress_Par:
      EditEntries(pCourse->m_uCurrentPar)[hole] = value;
      break;
    case kTypeProgress_Gifts:
      EditEntries(pCourse->m_uCurrentGifts)[hole] = value;
      break;
    case kTypeProgress_Coins:
      EditEntries(pCourse->m_uCurrentCoins)[hole] = value;
      break;
    case kTypeProgress_SkillScore:
      EditEntries(pCourse->m_uCurrentScore)[hole] = value;
      break;
    default:
      return;
  }
  UserProfileMan::SetProfileModified(true);
}

void HoleProgressHelper::SetFinished(uint32_t course, uint32_t hole, bool bPlayed, bool bDirty) {
  RuvaCourseProgressionDataContainer* pCourse = GetCourse(course);
  if (!pCourse || hole >= kNumHoleSlots) return;
  EditEntries(pCourse->m_bHolePlayed)[hole] = bPlayed;
  EditEntries(pCourse->m_bHolePlayedDirty)[hole] = bDirty;
  UserProfileMan::SetProfileModified(true);
}

// Stores a result only if it beats the stored one, and raises the matching m_bNew flag only when
// this very write meets the objective. With par 4 and 6 strokes stored, a 5 is saved without a
// flag; a following 4 is saved and sets m_bNewPar.
void HoleProgressHelper::UpdateProgress(uint32_t value, uint32_t kind, uint32_t course, uint32_t hole) {
  if (!GetCourse(course) || hole >= kNumHoleSlots || kind > kTypeProgress_SkillScore) return;
  const uint32_t stored = GetProgressScore(kind, course, hole);
  if (kind == kTypeProgress_Par) {
    // Fewer strokes are better; 0 is no result yet.
    if (stored != 0 && value >= stored) return;
  } else if (stored >= value) {
    return;
  }
  // Has to be asked before SetValue, because afterwards the old state can no longer be told from
  // the new one.
  const bool bWasMet = IsUnlocked(kind, course, hole);
  // Only coins above the previous best are paid later: 5 stored and 8 collected gives 3.
  if (kind == kTypeProgress_Coins) m_uCoinsGained = value - stored;
  SetValue(course, hole, kind, value);
  if (bWasMet || !IsUnlocked(kind, course, hole)) return;
  switch (kind) {
    case kTypeProgress_Par:
      m_bNewPar = true;
      break;
    case kTypeProgress_Gifts:
      m_bNewGifts = true;
      break;
    case kTypeProgress_Coins:
      m_bNewCoins = true;
      break;
    default:
      m_bNewScore = true;
      break;
  }
}

bool HoleProgressHelper::IsHoleFinished(uint32_t course, uint32_t hole) const {
  const RuvaCourseProgressionDataContainer* pCourse = GetCourse(course);
  return pCourse && hole < kNumHoleSlots && ReadEntry(pCourse->m_bHolePlayed, hole);
}

// bDirty receives the mark as it was before any clearing, so a caller passing bClear sees it once.
bool HoleProgressHelper::IsHoleFinished(uint32_t course, uint32_t hole, bool bClear, bool& bDirty) {
  RuvaCourseProgressionDataContainer* pCourse = GetCourse(course);
  bDirty = false;
  if (!pCourse || hole >= kNumHoleSlots) return false;
  bDirty = ReadEntry(pCourse->m_bHolePlayedDirty, hole);
  if (bClear && bDirty) {
    EditEntries(pCourse->m_bHolePlayedDirty)[hole] = false;
    UserProfileMan::SetProfileModified(true);
  }
  return ReadEntry(pCourse->m_bHolePlayed, hole);
}

uint32_t HoleProgressHelper::GetCourseCompletionPercentage(uint32_t course) const {
  uint32_t met = 0;
  for (uint32_t hole = 0; hole < kNumCourseHoles; ++hole)
    for (uint32_t kind = 0; kind <= kTypeProgress_SkillScore; ++kind) met += IsUnlocked(kind, course, hole) ? 1 : 0;
  // Four objectives per hole make the full count. The division rounds down, so 100 comes out only
  // when every objective is met, which the champion check relies on.
  return met * 100 / (kNumCourseHoles * 4);
}

void HoleProgressHelper::UpdateProgressTotal(uint32_t course, uint32_t hole) {
  // Clears the notes of the previous hole first, otherwise its objectives and coins would be paid
  // again with this one.
  m_bNewPar = m_bNewCoins = m_bNewGifts = m_bNewScore = false;
  m_uCoinsGained = 0;
  // Without the common game data there is no game, hence no hole to record.
  if (!CommonGameData::c_pTheInstance) return;

  UpdateProgress(g_InGame->GetNumTurns(0), kTypeProgress_Par, course, hole);
  uint32_t coins = 0, gifts = 0;
  // When no pickup counts are available, the stored coins and gifts stay as they are.
  if (g_Hazards->GetCurrentPickups(coins, gifts)) {
    UpdateProgress(coins, kTypeProgress_Coins, course, hole);
    UpdateProgress(gifts, kTypeProgress_Gifts, course, hole);
  }

  const uint32_t type = CommonGameData::GetRuvaGameType();
  const CommonGameData* pData = CommonGameData::c_pTheInstance;
  const uint32_t challengeScore = pData ? pData->CalculateCurrentChallengeScore() : RuvaScores::kNoChallengeScore;
  uint32_t score = 0;
  if (type <= CommonGameData::kRuvaGameType_HotSeat) {
    // The hole data of the current creature's team; none without scoring.
    if (const RuvaScoringMan* pScoring = RuvaScoringMan::c_pTheInstance) {
      const RuvaScoringMan::TeamHoleData& data = pScoring->TeamHoleDataRead();
      // The sum is made in 64 bits so that large parts cannot overflow, then limited to the
      // unsigned range: 50 + 20 - 100 gives -30, which is recorded as 0.
      const int64_t total = (int64_t)data.m_iHolePoints + data.m_iHoleBonus + data.m_iReserved;
      score = total > 0 ? (uint32_t)std::min<int64_t>(total, UINT32_MAX) : 0;
    }
  } else
    score = challengeScore;
  UpdateProgress(score, kTypeProgress_SkillScore, course, hole);

  // A hole already marked as played keeps both marks, so a dirty mark cleared earlier is not
  // raised again by a replay. Challenges must reach the score threshold to finish; other types
  // finish with any result.
  if (!IsHoleFinished(course, hole)) {
    if (!IsChallenge(type) || challengeScore >= GetScoreThreshold(course, hole)) SetFinished(course, hole, true, true);
  }
  CheckAchievements();
}

// Works from the whole stored profile instead of the latest hole, so it runs after the updates and
// requests an award again whenever its condition still holds.
void HoleProgressHelper::CheckAchievements() {
  bool bMoney = false, bScore = false;
  uint32_t gifts = 0;
  for (uint32_t course = 0; course < kNumCourses; ++course)
    for (uint32_t hole = 0; hole < kNumHoleSlots; ++hole) {
      // Coins need 20 or more on a single hole, whereas gifts are added up over all holes and need
      // 5 in total.
      bMoney |= GetProgressScore(kTypeProgress_Coins, course, hole) > 19;
      bScore |= IsUnlockedScore(course, hole);
      gifts += GetProgressScore(kTypeProgress_Gifts, course, hole);
    }
  if (bMoney) g_Network->AwardAchievement(kAchShowMeTheMoney);
  if (gifts > 4) g_Network->AwardAchievement(kAchLetsSeeTheGoods);
  if (bScore) g_Network->AwardAchievement(kAchYouShootYouScore);
  AchievementCheckAllObjectives();

  // Indexed by course number, so the order must follow courses 0 to 2.
  static constexpr uint32_t kParAchievements[3] = {kAchRuleBritannia, kAchDeadGood, kAchTheJollyRoger};
  bool bChampion = true, bBest = true;
  for (uint32_t course = 0; course < 3; ++course) {
    bool bAllPar = true;
    for (uint32_t hole = 0; hole < kNumCourseHoles; ++hole) bAllPar &= IsUnlockedPar(course, hole);
    if (bAllPar) g_Network->AwardAchievement(kParAchievements[course]);
    bChampion &= GetCourseCompletionPercentage(course) == 100;
    // The slots after the regular course holes count by score alone, and all of them on the three
    // courses must be met.
    for (uint32_t hole = kNumCourseHoles; hole < kNumHoleSlots; ++hole) bBest &= IsUnlockedScore(course, hole);
  }
  if (bChampion) g_Network->AwardAchievement(kAchTrueChampion);
  if (bBest) g_Network->AwardAchievement(kAchBeTheBest);
}

// One hole with all four objectives met is enough, so the search stops at the first.
void HoleProgressHelper::AchievementCheckAllObjectives() {
  for (uint32_t course = 0; course < kNumCourses; ++course)
    for (uint32_t hole = 0; hole < kNumCourseHoles; ++hole)
      if (IsUnlockedScore(course, hole) && IsUnlockedCoins(course, hole) && IsUnlockedGifts(course, hole) &&
          IsUnlockedPar(course, hole)) {
        g_Network->AwardAchievement(kAchNoTaskToGreat);
        return;
      }
}

// Pays for what the last UpdateProgressTotal noted. The notes stay set afterwards, so call this
// once per recorded hole, while the current course and hole are still the recorded ones.
void HoleProgressHelper::AwardHoleCompleteCredits() {
  if (!CommonGameData::c_pTheInstance) return;
  const uint32_t course = CommonGameData::GetCurrentCourse();
  const uint32_t hole = CommonGameData::GetCurrentHole();
  uint32_t credits = 0;
  for (bool bNew : {m_bNewPar, m_bNewCoins, m_bNewGifts, m_bNewScore}) credits += bNew ? kObjectiveCredits : 0;
  credits += m_uCoinsGained;
  const bool bAnyNew = m_bNewPar || m_bNewCoins || m_bNewGifts || m_bNewScore;
  // Requiring something new keeps a replay of a hole completed earlier from earning this bonus
  // again.
  if (bAnyNew && IsUnlockedPar(course, hole) && IsUnlockedCoins(course, hole) && IsUnlockedGifts(course, hole) &&
      IsUnlockedScore(course, hole))
    credits += kAllObjectivesCredits;
  // The course bonus leaves the pending mark for the screens that report it.
  const RuvaCourseProgressionDataContainer* pCourse = GetCourse(course);
  // A non-null pCourse also proves that course is below kNumCourses before it indexes the credits.
  // The dirty mark must still be set, so this has to run before a clearing IsHoleFinished call.
  if (pCourse && hole == kLastCourseHole && IsHoleFinished(course, hole) &&
      ReadEntry(pCourse->m_bHolePlayedDirty, hole))
    credits += kCourseCredits[course];
  if (credits) UserProfileMan::AwardCredits(credits);
}

void HoleProgressHelper::AwardChallengeCompleteCredits() {
  if (!CommonGameData::c_pTheInstance) return;
  bool bDirty = false;
  // The call fills bDirty before the right side of && reads it. It also clears the mark, so a
  // second call pays nothing.
  if (IsHoleFinished(CommonGameData::GetCurrentCourse(), CommonGameData::GetCurrentHole(), true, bDirty) && bDirty)
    UserProfileMan::AwardCredits(kChallengeCredits);
}
