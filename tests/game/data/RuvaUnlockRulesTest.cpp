#include <cstring>
#include <memory>
#include <string>

#include "RuvaCatalogueTestSupport.h"
#include "data/CommonGameData.h"
#include "data/PickupDataCon.h"
#include "data/RuvaUnlockRules.h"
#include "game/base/ScopedGameInterface.h"
#include "profile/api/ProfileServiceFallback.h"
#include "turns/api/GameLogicFallback.h"

namespace {

constexpr uint32_t kCourses = RuvaCourseCatalogue::kNumCourses;
constexpr uint32_t kHoles = RuvaCourseCatalogue::kNumHoleSlots;

// A hole-progress service over the profile's course progression: the best
// stroke count, the played mark and its pending mark of every hole.
struct FakeProgress {
  uint32_t best[kCourses][kHoles];
  bool played[kCourses][kHoles];
  bool pending[kCourses][kHoles];
  const RuvaCourseCatalogue* pCourses;
};
FakeProgress g_progress;

class FakeProgressService : public GameLogicFallback {
 public:
  bool IsHoleFinished(uint32_t c, uint32_t h) override { return g_progress.played[c][h]; }
  bool IsHoleFinishedPending(uint32_t c, uint32_t h, bool acknowledge, bool& pending) override {
    pending = g_progress.pending[c][h];
    if (acknowledge) g_progress.pending[c][h] = false;
    return g_progress.played[c][h];
  }
  bool IsUnlocked(uint32_t type, uint32_t c, uint32_t h) override {
    return type == 0 && g_progress.best[c][h] != 0 && g_progress.best[c][h] <= g_progress.pCourses->GetHolePar(c, h);
  }
};

// The profile's pickup records.
class FakePickups : public ProfileServiceFallback {
 public:
  PickupDataCon* GetPickupData() override { return m_pPickups.Get(); }
  ZymPtr<PickupDataCon> m_pPickups;
};

class RuvaUnlockRulesTest : public ruvatest::RuvaTest {
 protected:
  void SetUp() override {
    RuvaTest::SetUp();
    std::memset(&g_progress, 0, sizeof(g_progress));
    g_progress.pCourses = m_pRules.get();
    for (uint32_t c = 0; c < kCourses; ++c)
      for (uint32_t h = 0; h < kHoles; ++h) m_pRules->GetCourseInfo(c)->m_Par[h] = 3 + (h % 3);
    // The profile's pickup records: 40 picks per hole, ids not yet given.
    m_Pickups.m_pPickups = ZymCreate<PickupDataCon>();
    for (uint32_t c = 0; c < kCourses; ++c) {
      ZymPtr<PickupDataCource> pCourse(ZymCreate<PickupDataCource>());
      for (uint32_t h = 0; h < kHoles; ++h) {
        ZymPtr<PickupDataHole> pHole(ZymCreate<PickupDataHole>());
        for (uint32_t p = 0; p < 40; ++p) {
          ZymPtr<PickupDataPick> pPick(ZymCreate<PickupDataPick>());
          pHole->m_Picks.Append(pPick.Get());
        }
        pCourse->m_Holes.Append(pHole.Get());
      }
      m_Pickups.m_pPickups->m_Courses.Append(pCourse.Get());
    }
  }
  void TearDown() override {
    m_Pickups.m_pPickups = nullptr;
    RuvaTest::TearDown();
  }

  // Finishes a hole in the given strokes; the pending mark is set anew.
  static void Finish(uint32_t c, uint32_t h, uint32_t strokes) {
    if (g_progress.best[c][h] == 0 || strokes < g_progress.best[c][h]) g_progress.best[c][h] = strokes;
    g_progress.played[c][h] = true;
    g_progress.pending[c][h] = true;
  }
  uint32_t Par(uint32_t c, uint32_t h) const { return m_pRules->GetHolePar(c, h); }
  int32_t Hole(uint32_t c, uint32_t h, bool acknowledge = false) {
    return m_pRules->GetHoleUnlockStatus(c, h, acknowledge);
  }
  // Places pickups of the given subtypes as the hole's hazards (0: a sheep).
  void SetHazards(uint32_t c, uint32_t h, std::initializer_list<uint32_t> subTypes) {
    RuvaCourseCatalogue::CourseInfo* p = m_pRules->GetCourseInfo(c);
    uint32_t e = 0;
    for (uint32_t sub : subTypes) {
      p->m_Hazards[h][e].m_HazardType = sub == 0 ? 1 : RuvaCourseCatalogue::kHazardType_Pickup;
      p->m_Hazards[h][e].m_HazardSubType = sub;
      ++e;
    }
    p->m_NumHazards[h] = e;
  }
  PickupDataPick* Pick(uint32_t c, uint32_t h, uint32_t slot) {
    return m_Pickups.m_pPickups->m_Courses[c]->m_Holes[h]->m_Picks[slot];
  }
  void LoadShop(const std::string& text) {
    Load({{RuvaShopCatalogue::kShopItemsFileId, text}, {RuvaChallengeCatalogue::kRuvaChallengesFileId, m_challenges}});
    m_pRules->SetupShopInfo();
    m_pRules->SetupRuvaChallengeInfo();
  }
  static std::string Item(uint32_t id, uint32_t type, uint32_t typeId, uint32_t cost, uint32_t prerequisite) {
    return "GlobalItemID = " + std::to_string(id) + "\r\nItemType = " + std::to_string(type) +
           "\r\nItemTypeID = " + std::to_string(typeId) + "\r\nCost = " + std::to_string(cost) +
           "\r\nUnlockPrerequisite = " + std::to_string(prerequisite) + "\r\n";
  }

  std::unique_ptr<RuvaUnlockRules> m_pRules = std::make_unique<RuvaUnlockRules>();
  FakeProgressService m_Progress;
  FakePickups m_Pickups;
  ScopedGameInterface<IGameLogic> m_UseProgress{g_InGame, &m_Progress};
  ScopedGameInterface<IProfileService> m_UsePickups{g_Profile, &m_Pickups};
  // Course 1 (file numbering) hole 20 after hole 4, a chip-in; course 2
  // hole 19 after course 1 hole 10, a skill shot.
  std::string m_challenges =
      "PrerequisiteCourse = 1\r\nPrerequisiteHole = 4\r\nChallengeType = 3\r\nChallengeCourse = 1\r\n"
      "ChallengeHole = 20\r\n"
      "PrerequisiteCourse = 1\r\nPrerequisiteHole = 10\r\nChallengeType = 1\r\nChallengeCourse = 2\r\n"
      "ChallengeHole = 19\r\n";
};

TEST_F(RuvaUnlockRulesTest, HolesOpenInTurnWhenTheOneBeforeIsFinishedWithinPar) {
  LoadShop("");
  EXPECT_EQ(Hole(0, 0), 2);
  EXPECT_EQ(Hole(0, 1), 0);
  // Over par: played, but the next hole stays locked.
  Finish(0, 0, Par(0, 0) + 1);
  EXPECT_EQ(Hole(0, 1), 0);
  // Within par: "just now" until acknowledged, then open.
  Finish(0, 0, Par(0, 0));
  EXPECT_EQ(Hole(0, 1), 1);
  EXPECT_EQ(Hole(0, 1), 1);
  EXPECT_EQ(Hole(0, 1, true), 1);
  EXPECT_EQ(Hole(0, 1), 2);
  EXPECT_EQ(Hole(0, 2), 0);
}

TEST_F(RuvaUnlockRulesTest, AcknowledgingAHoleClearsItsOwnPendingMark) {
  LoadShop("");
  Finish(0, 0, 1);
  Finish(0, 1, 1);
  EXPECT_EQ(Hole(0, 1, true), 1);
  EXPECT_FALSE(g_progress.pending[0][0]);
  EXPECT_FALSE(g_progress.pending[0][1]);
  // Hole 2 opened by hole 1, whose mark the query of hole 1 cleared.
  EXPECT_EQ(Hole(0, 2), 2);
}

TEST_F(RuvaUnlockRulesTest, FirstHoleOfACourseFollowsTheLastCareerHoleOfThePreviousOne) {
  LoadShop("");
  EXPECT_EQ(Hole(1, 0), 0);
  Finish(0, 16, 1);
  EXPECT_EQ(Hole(1, 0), 0);
  Finish(0, 17, Par(0, 17));
  EXPECT_EQ(Hole(1, 0), 1);
  EXPECT_EQ(Hole(3, 5), 0);
}

TEST_F(RuvaUnlockRulesTest, ChallengeHolesFollowTheirPrerequisite) {
  LoadShop("");
  uint32_t c = 99, h = 99;
  // Slot 19 of course 0 is the chip-in after slot 3.
  EXPECT_EQ(m_pRules->GetChallengePrerequisite(0, 19, c, h), 5u);
  EXPECT_EQ(c, 0u);
  EXPECT_EQ(h, 3u);
  EXPECT_EQ(m_pRules->GetChallengePrerequisite(1, 18, c, h), 3u);
  EXPECT_EQ(c, 0u);
  EXPECT_EQ(h, 9u);
  c = h = 77;
  EXPECT_EQ(m_pRules->GetChallengePrerequisite(0, 18, c, h), 0u);
  EXPECT_EQ(c, 77u);
  EXPECT_EQ(h, 77u);

  EXPECT_EQ(Hole(0, 19), 0);
  Finish(0, 3, Par(0, 3) + 2);
  EXPECT_EQ(Hole(0, 19), 0);
  Finish(0, 3, Par(0, 3) - 1);
  EXPECT_EQ(Hole(0, 19), 1);
  EXPECT_EQ(Hole(1, 18), 0);
  Finish(0, 9, 1);
  EXPECT_EQ(Hole(1, 18), 1);
  // The hole's own code stands for its prerequisite too, so acknowledging
  // clears the prerequisite's mark before the answer is taken.
  EXPECT_EQ(Hole(1, 18, true), 2);
  EXPECT_FALSE(g_progress.pending[0][9]);
  // A slot above 17 without a challenge follows the slot before it.
  EXPECT_EQ(Hole(0, 18), 0);
  Finish(0, 17, 1);
  EXPECT_EQ(Hole(0, 18), 1);
  // The hole code of a challenge hole itself is judged by its prerequisite.
  uint32_t cost = 5;
  EXPECT_EQ(m_pRules->GetItemUnlockStatus(10000 + 20 * 100, cost, false), 1);
  EXPECT_EQ(cost, 5u);
}

TEST_F(RuvaUnlockRulesTest, CodesOutsideItemsAndHolesAreOpen) {
  LoadShop("");
  for (uint32_t code : {9999u, 10000u, 60000u, 123456u, 0xFFFFFFFFu}) {
    uint32_t cost = 42;
    EXPECT_EQ(m_pRules->GetItemUnlockStatus(code, cost, true), 2) << code;
    EXPECT_EQ(cost, 42u) << code;
  }
  // Hole digits 00 name no hole.
  uint32_t cost = 0;
  EXPECT_EQ(m_pRules->GetItemUnlockStatus(20000, cost, false), 0);
  EXPECT_EQ(m_pRules->GetItemUnlockStatus(52300, cost, false), 0);
}

TEST_F(RuvaUnlockRulesTest, ItemPrerequisites) {
  LoadShop(Item(1, 0, 0, 0, 0) + Item(2, 0, 1, 300, 500) + Item(3, 0, 2, 700, 20300) + Item(4, 8, 0, 50, 20302) +
           Item(5, 8, 1, 60, 20305) + Item(6, 8, 2, 1, 52400) + Item(7, 8, 3, 1, 50100) + Item(8, 8, 4, 1, 10005) +
           Item(9, 8, 5, 1, 10000));
  struct {
    uint32_t id, cost;
    int32_t status;
  } before[] = {{1, 0, 2}, {2, 300, 0}, {3, 700, 0}, {4, 50, 0}, {5, 60, 0},
                {6, 1, 0}, {7, 1, 0},   {8, 1, 0},   {9, 1, 0}};
  for (const auto& e : before) {
    uint32_t cost = 0;
    EXPECT_EQ(m_pRules->GetItemUnlockStatus(e.id, cost, false), e.status) << e.id;
    EXPECT_EQ(cost, e.cost) << e.id;
  }
  // No item has id 500: the last slot (empty, prerequisite 0) answers.
  uint32_t cost = 9;
  EXPECT_EQ(m_pRules->GetItemUnlockStatus(500, cost, false), 2);
  EXPECT_EQ(cost, 0u);

  // Hole rule: played is enough, par does not matter.
  Finish(1, 2, 30);
  EXPECT_EQ(m_pRules->GetItemUnlockStatus(3, cost, false), 2);
  {
    ScopedGameInterface<IGameLogic> noProgress(g_InGame, nullptr);
    EXPECT_EQ(m_pRules->GetItemUnlockStatus(3, cost, false), 0);
  }

  // Gift rule: the second gift of course 1 (0-based) hole 2 is hazard 4;
  // the hole has two gifts, so gift 5 names hazard 4 (5 - 1) as well.
  SetHazards(1, 2, {3, 1, 0, 1, 3});
  const uint32_t id = RuvaUnlockRules::GetPickupId(1, 2, 4);
  EXPECT_EQ(id, 1000u + 800 + 80 + 4);
  Pick(1, 2, 7)->Setid(id);
  EXPECT_EQ(m_pRules->GetItemUnlockStatus(4, cost, true), 0);
  Pick(1, 2, 7)->SetStatus(kRecentlyCollected);
  EXPECT_EQ(m_pRules->GetItemUnlockStatus(4, cost, false), 1);
  EXPECT_EQ(m_pRules->GetItemUnlockStatus(5, cost, false), 1);
  EXPECT_EQ(m_pRules->GetItemUnlockStatus(4, cost, true), 1);
  EXPECT_EQ(Pick(1, 2, 7)->GetStatus(), kCollected);
  EXPECT_EQ(m_pRules->GetItemUnlockStatus(4, cost, false), 2);
  // A status the profile should not hold counts as not collected.
  Pick(1, 2, 7)->SetStatus(PickupCollectedStatus(3));
  EXPECT_EQ(m_pRules->GetItemUnlockStatus(4, cost, false), 0);
  // Without pickup records nothing is collected.
  Pick(1, 2, 7)->SetStatus(kCollected);
  ScopedGameInterface<IProfileService> noProfile(g_Profile, nullptr);
  EXPECT_EQ(m_pRules->GetItemUnlockStatus(4, cost, false), 0);
}

TEST_F(RuvaUnlockRulesTest, UtilitiesNeedTheirItemUnlockedOutsideHotSeat) {
  // Utility 0 free, utility 1 after course 1 hole 1, utility 2 has no item.
  LoadShop(Item(20, 9, 0, 0, 0) + Item(21, 9, 1, 100, 10100));
  EXPECT_EQ(m_pRules->ValidateRuvaUtilityUnlocked(0), 0u);
  EXPECT_EQ(m_pRules->ValidateRuvaUtilityUnlocked(1), 7u);
  EXPECT_EQ(m_pRules->ValidateRuvaUtilityUnlocked(2), 7u);
  EXPECT_EQ(m_pRules->ValidateRuvaUtilityUnlocked(6), 7u);
  Finish(0, 0, 9);
  EXPECT_EQ(m_pRules->ValidateRuvaUtilityUnlocked(1), 1u);
  // Hot seat: the current game's golf type, held by the common game data.
  std::unique_ptr<CommonGameData> pGame = std::make_unique<CommonGameData>();
  pGame->GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_HotSeat;
  g_progress.played[0][0] = false;
  for (uint32_t u = 0; u < 6; ++u) EXPECT_EQ(m_pRules->ValidateRuvaUtilityUnlocked(u), u);
}

TEST_F(RuvaUnlockRulesTest, CollectedShopItemOfAHoleGift) {
  const uint32_t c = 2, h = 5;
  const uint32_t base = (c + 1) * 10000 + (h + 1) * 100;
  LoadShop(Item(30, 8, 0, 10, base + 1) + Item(31, 8, 1, 10, base + 4) + Item(32, 8, 2, 10, base + 4));
  // No hazards, then no gift.
  EXPECT_EQ(m_pRules->GetCollectedShopItem(c, h, false, false), nullptr);
  SetHazards(c, h, {0, 1, 1});
  EXPECT_EQ(m_pRules->GetCollectedShopItem(c, h, false, false), nullptr);
  // The first gift is hazard 3.
  SetHazards(c, h, {0, 1, 1, 3, 3});
  Pick(c, h, 0)->Setid(c * 800 + h * 40 + 1003);
  EXPECT_EQ(m_pRules->GetCollectedShopItem(c, h, false, false), nullptr);
  Pick(c, h, 0)->SetStatus(kRecentlyCollected);
  const RuvaShopCatalogue::ShopItemInfo* p = m_pRules->GetCollectedShopItem(c, h, true, true);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_GlobalItemID, 31u);
  EXPECT_EQ(Pick(c, h, 0)->GetStatus(), kCollected);
  EXPECT_EQ(m_pRules->GetCollectedShopItem(c, h, true, true), nullptr);
  EXPECT_EQ(m_pRules->GetCollectedShopItem(c, h, false, false), p);
  // Gift found and collected, but no item names it.
  SetHazards(c, h, {3});
  Pick(c, h, 0)->Setid(c * 800 + h * 40 + 1000);
  EXPECT_NE(m_pRules->GetCollectedShopItem(c, h, false, false), nullptr);
  LoadShop(Item(30, 8, 0, 10, base + 2));
  EXPECT_EQ(m_pRules->GetCollectedShopItem(c, h, false, false), nullptr);
  ScopedGameInterface<IProfileService> noProfile(g_Profile, nullptr);
  LoadShop(Item(30, 8, 0, 10, base + 1));
  EXPECT_EQ(m_pRules->GetCollectedShopItem(c, h, false, false), nullptr);
}

}  // namespace
