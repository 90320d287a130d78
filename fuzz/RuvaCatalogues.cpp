// Fuzz target of the golf catalogue readers: the input, cut at its first
// four NUL bytes, stands for "ShopItems.txt", "RuvaChallenges.txt",
// "Clubs.txt", the first course file and the first hole file of that
// course (the other hole files are empty; the course's hole order may send
// any slot to the first file). The readers run as at start-up, then the
// unlock rules run over every item id, hole codes of every course and hole
// slot, every hole and gift with a profile whose every pickup is collected
// just now.
//
// The catalogue, the parser and the profile are made once: the readers
// reset every table they fill, and the profile's pickups are marked
// collected just now again before each input.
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
#include "data/RuvaScores.h"
#include "profile/api/IProfileService.h"
#include "profile/api/ProfileServiceFallback.h"
#include "turns/api/GameLogicFallback.h"
#include "turns/api/IGameLogic.h"

namespace RuvaCataloguesFuzz {

namespace {

constexpr uint32_t kPicksPerHole = 40;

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

// The profile and the game the golf rules ask.
class FuzzProfile : public ProfileServiceFallback {
 public:
  PickupDataCon* GetPickupData() override { return GetPickups(); }
};
class FuzzGameLogic : public GameLogicFallback {
 public:
  bool IsHoleFinished(uint32_t c, uint32_t h) override { return Played(c, h); }
  bool IsHoleFinishedPending(uint32_t c, uint32_t h, bool b, bool& pending) override {
    return PlayedPending(c, h, b, pending);
  }
  bool IsUnlocked(uint32_t type, uint32_t c, uint32_t h) override { return WithinPar(type, c, h); }
};
FuzzProfile g_ProfileStandIn;
FuzzGameLogic g_GameLogicStandIn;

// A profile whose every pick carries the identifier of its slot.
PickupDataCon* MakePickups() {
  PickupDataCon* pPickups = ZymCreate<PickupDataCon>();
  pPickups->AddRef();
  for (uint32_t c = 0; c < RuvaCourseCatalogue::kNumCourses; ++c) {
    ZymPtr<PickupDataCource> pCourse(ZymCreate<PickupDataCource>());
    for (uint32_t hole = 0; hole < RuvaCourseCatalogue::kNumHoleSlots; ++hole) {
      ZymPtr<PickupDataHole> pHole(ZymCreate<PickupDataHole>());
      for (uint32_t j = 0; j < kPicksPerHole; ++j) {
        ZymPtr<PickupDataPick> pPick(ZymCreate<PickupDataPick>());
        pPick->Setid(RuvaUnlockRules::GetPickupId(c, hole, j));
        pHole->m_Picks.Append(pPick.Get());
      }
      pCourse->m_Holes.Append(pHole.Get());
    }
    pPickups->m_Courses.Append(pCourse.Get());
  }
  return pPickups;
}

// Every pick collected just now; acknowledging unlocks changes that.
void CollectAllJustNow(PickupDataCon* pPickups) {
  for (uint32_t c = 0; c < pPickups->m_Courses.GetCount(); ++c) {
    PickupDataCource* pCourse = pPickups->m_Courses[c];
    for (uint32_t hole = 0; hole < pCourse->m_Holes.GetCount(); ++hole) {
      PickupDataHole* pHole = pCourse->m_Holes[hole];
      for (uint32_t j = 0; j < pHole->m_Picks.GetCount(); ++j) pHole->m_Picks[j]->SetStatus(kRecentlyCollected);
    }
  }
}

}  // namespace

int TestOneInput(const uint8_t* data, size_t size) {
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
    if (id == course + 1) text = parts[4];
    return text;
  });

  static ParserMan* s_pParser = [] {
    ParserMan* p = ZymCreate<ParserMan>();
    p->AddRef();
    return p;
  }();
  static RuvaScores* s_pRules = new RuvaScores;
  static PickupDataCon* s_pPickups = MakePickups();
  s_pParser->CleanUp();
  s_pParser->LoadConcatBuffer(reinterpret_cast<const uint8_t*>(packed.data()), uint32_t(packed.size()));
  RuvaScores* pRules = s_pRules;
  const uint32_t matched = s_pParser->GetMatchedLineCount();
  // The clubs reader keeps what the file does not give: a fresh catalogue.
  auto pClubs = std::make_unique<ClubTweakCatalogue>();
  pRules->SetupShopInfo();
  pRules->SetupRuvaChallengeInfo();
  pClubs->LoadRuvaTweaksModifiers();

  pRules->SetupCourseInfoP1();
  pRules->SetupCourseInfoP2();
  pRules->SetupCourseInfoP3();
  // Taken: a line of the catalogues matched one of their tokens.
  Fuzz::CountTaken(s_pParser->GetMatchedLineCount() != matched);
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

  CollectAllJustNow(s_pPickups);
  g_pPickups = s_pPickups;
  g_Profile.Register(&g_ProfileStandIn);
  g_InGame.Register(&g_GameLogicStandIn);

  for (uint32_t k = 0; k < RuvaShopCatalogue::kNumShopItems; ++k) {
    uint32_t cost = 0;
    int32_t s = pRules->GetItemUnlockStatus(pRules->GetShopItemInfo(k)->m_GlobalItemID, cost, (k & 1) != 0);
    if (s < 0 || s > 2) std::abort();
  }
  // Hole codes: course and hole digits one beyond the catalogue on either
  // side, gift digits 0, 1, the last gift a hazard table holds, and 99.
  for (uint32_t c = 0; c <= RuvaCourseCatalogue::kNumCourses + 1; ++c) {
    for (uint32_t hole = 0; hole <= RuvaCourseCatalogue::kNumHoleSlots + 1; ++hole) {
      for (uint32_t k : {0u, 1u, RuvaCourseCatalogue::kMaxHazards, 99u}) {
        uint32_t cost = 0;
        int32_t s = pRules->GetItemUnlockStatus(c * 10000 + hole * 100 + k, cost, (hole & 1) != 0);
        if (s < 0 || s > 2) std::abort();
      }
    }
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
  g_Profile.Register(nullptr);
  g_InGame.Register(nullptr);
  g_pPickups = nullptr;
  return 0;
}

}  // namespace RuvaCataloguesFuzz

ZYM_FUZZ_TARGET(RuvaCatalogues, RuvaCataloguesFuzz::TestOneInput, nullptr);
