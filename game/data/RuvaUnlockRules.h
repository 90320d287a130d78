// RuvaUnlockRules: which golf holes can be played and which shop items can
// be bought or used, decided from the current profile's golf progress; part
// of the common game data. The rules keep no state of their own: they read
// the course, shop and challenge catalogues, the profile's course
// progression through the hole-progress service (g_InGame), the profile's
// pickup records (g_Profile) and the current game's golf type.
//
// Unlock codes: 0 to 9998 a shop item's global id (its own prerequisite
// decides); 9999, 10000 and 60000 upwards always unlocked; 10001 to 59999 a
// hole code (course + 1) × 10000 + (hole + 1) × 100 + any last two digits.
// A status is 0 locked, 1 unlocked just now (answered until acknowledged),
// 2 unlocked.
#pragma once

#include <cstdint>

#include "data/RuvaChallengeCatalogue.h"
#include "data/RuvaCourseCatalogue.h"
#include "data/RuvaShopCatalogue.h"

class PickupDataPick;

class RuvaUnlockRules : public RuvaCourseCatalogue, public RuvaShopCatalogue, public RuvaChallengeCatalogue {
 public:
  enum eUnlockStatus : int32_t {
    kUnlock_Locked = 0,
    kUnlock_JustUnlocked = 1,
    kUnlock_Unlocked = 2,
  };
  // The utility answered for a golf utility that may not be used.
  static constexpr uint32_t kRuvaUtility_None = 7;
  static constexpr uint32_t kRuvaGameType_HotSeat = 2;

  // The status of an unlock code; for an item id, cost receives the item's
  // price. With acknowledge, a status of 1 is answered once more and its
  // mark cleared.
  int32_t GetItemUnlockStatus(uint32_t code, uint32_t& cost, bool acknowledge);
  // A hole opens when the hole before it (or a challenge hole's
  // prerequisite hole) has been finished within par. With acknowledge the
  // hole's own pending mark is cleared as well.
  int32_t GetHoleUnlockStatus(uint32_t course, uint32_t hole, bool acknowledge);
  // For the first challenge played on the hole: its prerequisite course and
  // hole and its golf game type (ChallengeType + 2); 0 and the outputs
  // untouched when the hole has none.
  uint32_t GetChallengePrerequisite(uint32_t course, uint32_t hole, uint32_t& prerequisiteCourse,
                                    uint32_t& prerequisiteHole) const;
  // The golf utility (0 to 5) when the golfer may use it, else 7 (none);
  // every utility is allowed in hot-seat games.
  uint32_t ValidateRuvaUtilityUnlocked(uint32_t utility);
  // The item unlocked by the first gift pickup of a hole, if the profile
  // shows that gift collected; with onlyNew only when it was collected just
  // now; with acknowledge a just-collected gift is marked collected.
  const ShopItemInfo* GetCollectedShopItem(uint32_t course, uint32_t hole, bool onlyNew, bool acknowledge);

  // The pickup identifier of hazard j of a hole.
  static uint32_t GetPickupId(uint32_t course, uint32_t hole, uint32_t hazard) {
    return 1000 + course * 800 + hole * 40 + hazard;
  }

 private:
  // The profile's pick of a hole with the identifier, or null.
  static PickupDataPick* FindPick(uint32_t course, uint32_t hole, uint32_t id);
  // The status of the hole rule of a code within 10001 to 59999.
  int32_t GetHoleCodeStatus(uint32_t code, bool acknowledge);
};
