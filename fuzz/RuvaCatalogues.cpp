// Fuzz target of the golf catalogue readers: the input, cut at its first
// four NUL bytes, stands for "ShopItems.txt", "RuvaChallenges.txt",
// "Clubs.txt", the first course file and every hole file of that course.
// The unlock rules then run over every item id, hole code, hole and gift
// with a profile whose every pickup is collected just now.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "XBase/ZymPtr.h"
#include "core/ParserMan.h"
#include "data/ClubTweakCatalogue.h"
#include "data/PickupDataCon.h"
#include "data/RuvaGolfHooks.h"
#include "data/RuvaScores.h"

namespace {

PickupDataCon* g_pPickups = nullptr;
PickupDataCon* GetPickups() { return g_pPickups; }
bool Played(uint32_t c, uint32_t h) {
  if (c >= RuvaCourseCatalogue::kNumCourses || h >= RuvaCourseCatalogue::kNumHoleSlots) std::abort();
  return (c + h) % 2 == 0;
}
bool PlayedPending(uint32_t c, uint32_t h, bool, bool& pending) {
  pending = h % 3 == 0;
  return Played(c, h);
}
bool WithinPar(uint32_t, uint32_t c, uint32_t h) { return Played(c, h); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz::StartGameUnitsOnce();
  if (size > 1 << 20) return 0;
  std::string input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> parts = Fuzz::SplitAtNul(input, 5);
  const uint32_t ids[3] = {RuvaShopCatalogue::kShopItemsFileId, RuvaChallengeCatalogue::kRuvaChallengesFileId,
                           ClubTweakCatalogue::kClubsFileId};
  const std::string packed = Fuzz::PackTexts(kNumTxtFiles, [&](uint32_t id) {
    std::string text;
    for (int k = 0; k < 3; ++k)
      if (ids[k] == id) text = parts[k];
    const uint32_t course = uint32_t(RuvaCourseCatalogue::kFirstCourseFileId);
    if (id == course) text = parts[3];
    if (id > course && id <= course + RuvaCourseCatalogue::kNumHoleSlots) text = parts[4];
    return text;
  });

  ZymPtr<ParserMan> pParser(ZymCreate<ParserMan>());
  pParser->LoadConcatBuffer(reinterpret_cast<const uint8_t*>(packed.data()), uint32_t(packed.size()));
  auto pRules = std::make_unique<RuvaScores>();
  auto pClubs = std::make_unique<ClubTweakCatalogue>();
  pRules->SetupShopInfo();
  pRules->SetupRuvaChallengeInfo();
  pClubs->LoadRuvaTweaksModifiers();

  pRules->SetupCourseInfoP1();
  pRules->SetupCourseInfoP2();
  pRules->SetupCourseInfoP3();
  for (uint32_t c = 0; c < RuvaCourseCatalogue::kNumCourses; ++c) {
    const RuvaCourseCatalogue::CourseInfo* p = pRules->GetCourseInfo(c);
    if (p->m_NumCollisionTypes > RuvaCourseCatalogue::kMaxCollisionTypes ||
        p->m_NumObjectTypes > RuvaCourseCatalogue::kMaxObjectTypes)
      std::abort();
    for (uint32_t t = 0; t < RuvaCourseCatalogue::kMaxCollisionTypes; ++t)
      if (p->m_CollisionTypes[t].m_CollisionNumSounds > RuvaCourseCatalogue::kMaxCollisionSounds) std::abort();
    for (uint32_t hole = 0; hole < RuvaCourseCatalogue::kNumHoleSlots; ++hole) {
      if (p->m_NumHazards[hole] > RuvaCourseCatalogue::kMaxHazards ||
          p->m_NumWaypoints[hole] > RuvaCourseCatalogue::kMaxWaypoints ||
          p->m_NumCheckpoints[hole] > RuvaCourseCatalogue::kMaxCheckpoints ||
          p->m_NumCollisionAreas[hole] > RuvaCourseCatalogue::kMaxCollisionAreas ||
          p->m_NumObjects[hole] > RuvaCourseCatalogue::kMaxObjects ||
          p->m_NumIncidentals[hole] > RuvaCourseCatalogue::kMaxIncidentals ||
          p->m_NumMolePoints[hole] > RuvaCourseCatalogue::kMaxMolePoints ||
          p->m_NumPowerSwitches[hole] > RuvaCourseCatalogue::kMaxPowerSwitches ||
          p->m_IntroCam[hole].m_nNumInfoText > IntroCamInfo::kMaxInfoTexts || p->m_HoleOrder[hole] > 23)
        std::abort();
    }
  }

  for (uint8_t i = 0; i < RuvaChallengeCatalogue::kNumChallenges; ++i) {
    const RuvaChallengeCatalogue::RuvaChallengeInfo* p = pRules->GetRuvaChallengeInfo(i);
    if (!p->IsEmpty() && (p->m_ChallengeCourse >= 4 || p->m_ChallengeHole >= 23 || p->m_PrerequisiteCourse >= 4 ||
                          p->m_PrerequisiteHole >= 23 || p->m_ChallengeType < 1 || p->m_ChallengeType > 5))
      std::abort();
  }
  for (uint32_t u = 0; u < RuvaShopCatalogue::kNumRuvaUtilities; ++u) {
    const RuvaShopCatalogue::ShopItemInfo* p = pRules->GetRuvaUtilityItem(u);
    if (p && (p->m_ItemType != RuvaShopCatalogue::kShopItem_RuvaUtility || p->m_ItemTypeID != u)) std::abort();
  }

  // A profile whose every pick carries the identifier of its slot and is
  // collected just now.
  ZymPtr<PickupDataCon> pPickups(ZymCreate<PickupDataCon>());
  for (uint32_t c = 0; c < RuvaCourseCatalogue::kNumCourses; ++c) {
    ZymPtr<PickupDataCource> pCourse(ZymCreate<PickupDataCource>());
    for (uint32_t hole = 0; hole < RuvaCourseCatalogue::kNumHoleSlots; ++hole) {
      ZymPtr<PickupDataHole> pHole(ZymCreate<PickupDataHole>());
      for (uint32_t j = 0; j < 40; ++j) {
        ZymPtr<PickupDataPick> pPick(ZymCreate<PickupDataPick>());
        pPick->Setid(RuvaUnlockRules::GetPickupId(c, hole, j));
        pPick->SetStatus(kRecentlyCollected);
        pHole->m_Picks.Append(pPick.Get());
      }
      pCourse->m_Holes.Append(pHole.Get());
    }
    pPickups->m_Courses.Append(pCourse.Get());
  }
  g_pPickups = pPickups.Get();
  g_RuvaGolfHooks = RuvaGolfHooks();
  g_RuvaGolfHooks.GetPickupData = GetPickups;
  g_RuvaGolfHooks.IsHoleFinished = Played;
  g_RuvaGolfHooks.IsHoleFinishedPending = PlayedPending;
  g_RuvaGolfHooks.IsUnlocked = WithinPar;

  for (uint32_t k = 0; k < RuvaShopCatalogue::kNumShopItems; ++k) {
    uint32_t cost = 0;
    int32_t s = pRules->GetItemUnlockStatus(pRules->GetShopItemInfo(k)->m_GlobalItemID, cost, (k & 1) != 0);
    if (s < 0 || s > 2) std::abort();
  }
  for (uint32_t code = 9990; code < 60010; code += 7) {
    uint32_t cost = 0;
    int32_t s = pRules->GetItemUnlockStatus(code, cost, false);
    if (s < 0 || s > 2) std::abort();
  }
  for (uint32_t c = 0; c < RuvaCourseCatalogue::kNumCourses; ++c) {
    for (uint32_t hole = 0; hole < RuvaCourseCatalogue::kNumHoleSlots; ++hole) {
      uint32_t pc = 0, ph = 0;
      pRules->GetHoleUnlockStatus(c, hole, true);
      pRules->GetChallengePrerequisite(c, hole, pc, ph);
      pRules->GetCollectedShopItem(c, hole, true, true);
    }
  }
  for (uint32_t u = 0; u < 8; ++u) {
    uint32_t v = pRules->ValidateRuvaUtilityUnlocked(u);
    if (v != u && v != RuvaUnlockRules::kRuvaUtility_None) std::abort();
  }
  g_RuvaGolfHooks = RuvaGolfHooks();
  g_pPickups = nullptr;
  return 0;
}
