/*
 * Decides whether shop items, holes and golf utilities are unlocked, using numeric codes that name
 * either an item or a place on a course. GetItemUnlockStatus is the hub: it resolves an item's
 * prerequisite against finished holes or collected pickups, and passes hole codes to
 * GetHoleCodeStatus. GetHoleUnlockStatus and ValidateRuvaUtilityUnlocked translate their question
 * into such a code and ask the hub. Passing acknowledge uses up the "just unlocked" state, so
 * plain queries should pass false.
 */
#include "data/RuvaUnlockRules.h"

#include "data/CommonGameData.h"
#include "data/PickupDataCon.h"
#include "data/PickupDataCource.h"
#include "data/PickupDataHole.h"
#include "data/PickupDataPick.h"
#include "profile/api/IProfileService.h"
#include "turns/api/IGameLogic.h"

namespace {

constexpr uint32_t kFirstHoleCode = 10001;
constexpr uint32_t kLastHoleCode = 59999;

// Indexes are zero-based but code digits start at one: course 2, hole 4 gives 30500. The last two
// digits stay free for a pickup number.
uint32_t UnlockHoleCode(uint32_t course, uint32_t hole) { return (course + 1) * 10000 + (hole + 1) * 100; }

}  // namespace

// Walks course, hole and pick in the current profile. A missing record at any level gives null,
// which callers treat as not collected.
PickupDataPick* RuvaUnlockRules::FindPick(uint32_t course, uint32_t hole, uint32_t id) {
  PickupDataCon* pData = g_Profile->GetPickupData();
  if (!pData || course >= pData->m_Courses.GetCount()) return nullptr;
  PickupDataCource* pCourse = pData->m_Courses[course];
  if (!pCourse || hole >= pCourse->m_Holes.GetCount()) return nullptr;
  PickupDataHole* pHole = pCourse->m_Holes[hole];
  if (!pHole) return nullptr;
  for (uint32_t i = 0; i < pHole->m_Picks.GetCount(); ++i) {
    PickupDataPick* pPick = pHole->m_Picks[i];
    if (pPick && pPick->Getid() == id) return pPick;
  }
  return nullptr;
}

// Codes up to 9998 are item ids and 10001 to 59999 are hole codes; anything else counts as
// unlocked. The cost is written only for item ids, so callers initialise it.
int32_t RuvaUnlockRules::GetItemUnlockStatus(uint32_t code, uint32_t& cost, bool acknowledge) {
  if (code <= 9998) {
    const ShopItemInfo* pItem = GetShopItemFromID(code);
    cost = pItem->m_Cost;
    const uint32_t p = pItem->m_UnlockPrerequisite;
    if (p == 0) return kUnlock_Unlocked;
    if (p <= 10000) return kUnlock_Locked;
    // The prerequisite comes from the data: a code naming no real course or
    // hole keeps the item locked.
    const uint32_t c = p / 10000;
    // For example, 20503 splits into 2, 05 and 03: course index 1, hole index 4, third gift. A
    // final 00 asks for the hole to be finished instead.
    const uint32_t h = (p % 10000) / 100;
    const uint32_t k = p % 100;
    if (c < 1 || c > kNumCourses || h < 1 || h > kNumHoleSlots) return kUnlock_Locked;
    const uint32_t course = c - 1;
    const uint32_t hole = h - 1;
    if (k == 0) {
      return g_InGame->IsHoleFinished(course, hole) ? kUnlock_Unlocked : kUnlock_Locked;
    }
    // The k-th gift of the hole; a hole with fewer gifts names hazard k - 1.
    const CourseInfo& info = m_CourseInfo[course];
    // GetPickupId takes a hazard index, not a gift number. With hazards gift, other, gift, k = 2
    // yields index 2; k = 4 finds no fourth gift and keeps index 3.
    uint32_t j = k - 1;
    uint32_t gifts = 0;
    for (uint32_t e = 0; e < info.GetHazardCount(hole); ++e) {
      const HazardInfo& hazard = info.m_Hazards[hole][e];
      if (hazard.m_HazardType == kHazardType_Pickup && hazard.m_HazardSubType == kPickupSubType_Gift && ++gifts == k) {
        j = e;
        break;
      }
    }
    PickupDataPick* pPick = FindPick(course, hole, GetPickupId(course, hole, j));
    if (!pPick) return kUnlock_Locked;
    switch (pPick->GetStatus()) {
      case kRecentlyCollected:
        // Moving the pick to collected means the next query reports plain unlocked.
        if (acknowledge) pPick->SetStatus(kCollected);
        return kUnlock_JustUnlocked;
      case kCollected:
        return kUnlock_Unlocked;
      default:
        return kUnlock_Locked;
    }
  }
  if (code < kFirstHoleCode || code > kLastHoleCode) return kUnlock_Unlocked;
  return GetHoleCodeStatus(code, acknowledge);
}

int32_t RuvaUnlockRules::GetHoleCodeStatus(uint32_t code, bool acknowledge) {
  // Hole digits 00 and courses or holes beyond the catalogue name no hole.
  const uint32_t c1 = code / 10000;
  const uint32_t h1 = (code % 10000) / 100;
  if (c1 < 1 || c1 > kNumCourses || h1 < 1 || h1 > kNumHoleSlots) return kUnlock_Locked;
  uint32_t course = c1 - 1;
  uint32_t hole = h1 - 1;
  // Holes from index 18 up can carry a challenge, and then the status is that of its prerequisite
  // hole.
  if (hole >= 18) {
    if (const RuvaChallengeInfo* pChallenge = FindChallengeOnHole(course, hole)) {
      course = pChallenge->m_PrerequisiteCourse;
      hole = pChallenge->m_PrerequisiteHole;
    }
  }
  // The par objective is tested first, so a hole that misses it returns before the acknowledging
  // call could clear its pending mark.
  if (!g_InGame->IsUnlocked(0, course, hole)) return kUnlock_Locked;
  bool pending = false;
  if (!g_InGame->IsHoleFinishedPending(course, hole, acknowledge, pending)) return kUnlock_Locked;
  return pending ? kUnlock_JustUnlocked : kUnlock_Unlocked;
}

// A hole opens once the one before it is complete, so this builds the predecessor's code and
// returns its status. The very first hole is always open.
int32_t RuvaUnlockRules::GetHoleUnlockStatus(uint32_t course, uint32_t hole, bool acknowledge) {
  if (course == 0 && hole == 0) return kUnlock_Unlocked;
  if (course >= kNumCourses || hole >= kNumHoleSlots) return kUnlock_Locked;
  uint32_t previous;
  if (hole == 0) {
    // The first hole of a course depends on hole 18 of the previous one: course 1 gives 11800,
    // which is course 0, hole index 17.
    previous = course * 10000 + 1800;
  } else if (hole < 18) {
    // The zero-based index doubles as the one-based number of the previous hole: hole 5 on course
    // 0 gives 10500, hole index 4.
    previous = (course + 1) * 10000 + hole * 100;
  } else if (const RuvaChallengeInfo* pChallenge = FindChallengeOnHole(course, hole)) {
    previous = UnlockHoleCode(pChallenge->m_PrerequisiteCourse, pChallenge->m_PrerequisiteHole);
  } else {
    previous = (course + 1) * 10000 + hole * 100;
  }
  uint32_t cost = 0;
  // Made for its side effect of acknowledging the hole's own code; the status is dropped.
  if (acknowledge) GetItemUnlockStatus(UnlockHoleCode(course, hole), cost, true);
  return GetItemUnlockStatus(previous, cost, acknowledge);
}

// Returns 0 and leaves both outputs untouched when the hole has no challenge; otherwise the
// challenge type plus 2, so a found challenge of type 0 is still distinct from none.
uint32_t RuvaUnlockRules::GetChallengePrerequisite(uint32_t course, uint32_t hole, uint32_t& prerequisiteCourse,
                                                   uint32_t& prerequisiteHole) const {
  const RuvaChallengeInfo* pChallenge = FindChallengeOnHole(course, hole);
  if (!pChallenge) return 0;
  prerequisiteCourse = pChallenge->m_PrerequisiteCourse;
  prerequisiteHole = pChallenge->m_PrerequisiteHole;
  return uint32_t(pChallenge->m_ChallengeType) + 2;
}

uint32_t RuvaUnlockRules::ValidateRuvaUtilityUnlocked(uint32_t utility) {
  // Without the common game data: career play.
  const uint32_t type = CommonGameData::c_pTheInstance ? CommonGameData::GetRuvaGameType() : 0;
  if (type == kRuvaGameType_HotSeat) return utility;
  // A utility no shop item sells cannot be unlocked.
  const ShopItemInfo* pItem = GetRuvaUtilityItem(utility);
  if (!pItem) return kRuvaUtility_None;
  uint32_t cost = 0;
  // Just unlocked counts as unlocked, and passing false leaves that state for a later
  // acknowledging call.
  return GetItemUnlockStatus(pItem->m_GlobalItemID, cost, false) != kUnlock_Locked ? utility : kRuvaUtility_None;
}

// Goes the opposite way to GetItemUnlockStatus, from a hole's first gift to the item it unlocks.
// With onlyNew set, a gift already acknowledged gives null.
const RuvaShopCatalogue::ShopItemInfo* RuvaUnlockRules::GetCollectedShopItem(uint32_t course, uint32_t hole,
                                                                             bool onlyNew, bool acknowledge) {
  if (course >= kNumCourses || hole >= kNumHoleSlots) return nullptr;
  const CourseInfo& info = m_CourseInfo[course];
  const uint32_t count = info.GetHazardCount(hole);
  uint32_t e = 0;
  while (e < count && !(info.m_Hazards[hole][e].m_HazardType == kHazardType_Pickup &&
                        info.m_Hazards[hole][e].m_HazardSubType == kPickupSubType_Gift))
    ++e;
  if (e == count) return nullptr;
  PickupDataPick* pPick = FindPick(course, hole, GetPickupId(course, hole, e));
  if (!pPick) return nullptr;
  switch (pPick->GetStatus()) {
    case kRecentlyCollected:
      if (acknowledge) pPick->SetStatus(kCollected);
      break;
    case kCollected:
      if (onlyNew) return nullptr;
      break;
    default:
      return nullptr;
  }
  // Rebuilds the code that items store as their prerequisite: a gift at hazard index 0 on course
  // 0, hole 2 gives 10300 + 1 = 10301.
  const uint32_t prerequisite = UnlockHoleCode(course, hole) + e + 1;
  for (const ShopItemInfo& item : m_ShopItemInfo)
    if (item.m_UnlockPrerequisite == prerequisite) return &item;
  return nullptr;
}
