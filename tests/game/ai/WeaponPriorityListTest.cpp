// The computer player's weapon order: weights from the scarcity of a
// weapon, and draws in proportion to them from the computer player's own
// stream, without putting back.
#include <cstring>
#include <gtest/gtest.h>
#include <map>

#include "ai/AIMan.h"
#include "ai/WeaponPriorityList.h"
#include "game/visuals/VisualsTestSupport.h"

namespace {

TEST(WeaponPriorityListTest, ScarceWeaponsWeighOneTwoOrTheFullTen) {
  WeaponPriorityList* pList = WeaponPriorityList::GetInstance();
  struct Case {
    uint32_t ammo;
    float risk;
    uint32_t own, enemy;
    uint32_t weight;
  };
  const Case kCases[] = {
      // Full strength, no risk, not stronger than the enemies.
      {1, 0.0f, 100, 100, 1},
      {2, 0.0f, 100, 100, 2},
      {3, 0.0f, 100, 100, 10},
      {9, 0.0f, 100, 100, 10},
      // Risk and a stronger own team shrink the penalty.
      {1, 0.5f, 100, 100, 5},
      {1, 0.0f, 200, 100, 5},
      {2, 1.0f, 100, 100, 10},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "ammo " << c.ammo << " risk " << c.risk << " own " << c.own);
    const float penalty = pList->GetLowAmmoPenalty(c.ammo, c.risk, c.own, c.enemy);
    EXPECT_EQ(WeaponPriorityList::GetWeight(0, penalty), c.weight);
  }
  // The golf weapons, skip go, surrender, the parachute and the late
  // utilities weigh nothing however plentiful; every other id 10.
  for (uint32_t id = 0; id < WeaponPriorityList::kNumWeaponIds; ++id) {
    const bool bZero = id == 12 || id == 13 || (id >= 27 && id <= 29) || id == 42 || id == 43 || id == 45 || id >= 47;
    EXPECT_EQ(WeaponPriorityList::GetWeight(id, 0.0f), bZero ? 0u : 10u) << id;
  }
}

class WeaponOrderTest : public vistest::VisualsFixture {
 protected:
  void SetUp() override {
    VisualsFixture::SetUp();
    m_pMan = ZymCreate<AIMan>();
  }
  void TearDown() override {
    WeaponPriorityList::GetInstance()->Clear();
    m_pMan = nullptr;
    VisualsFixture::TearDown();
  }
  ZymPtr<AIMan> m_pMan;
};

TEST_F(WeaponOrderTest, DrawsFollowTheWeightsWithoutPuttingBackAndNeverAForbiddenWeapon) {
  WeaponPriorityList* pList = WeaponPriorityList::GetInstance();
  std::map<uint32_t, uint32_t> firsts;
  for (int round = 0; round < 400; ++round) {
    pList->Clear();
    pList->Add(0, 10);   // bazooka
    pList->Add(2, 1);    // grenade, one round left
    pList->Add(40, 10);  // jet pack, forbidden below
    pList->Add(5, 10);   // dynamite
    pList->ForbidWeapon(40);
    ASSERT_EQ(pList->GetCount(), 4u);
    uint32_t weapon = 99;
    ASSERT_FALSE(pList->PickNextWeapon(weapon));
    ++firsts[weapon];
    // The rest come out once each, the forbidden one never.
    std::map<uint32_t, uint32_t> seen{{weapon, 1}};
    while (!pList->PickNextWeapon(weapon)) ++seen[weapon];
    EXPECT_EQ(seen.count(40), 0u);
    EXPECT_EQ(seen.size(), 3u);
    for (const auto& [id, n] : seen) EXPECT_EQ(n, 1u) << id;
    // What is left weighs nothing: the jet pack stays in the list.
    EXPECT_EQ(pList->GetCount(), 1u);
    EXPECT_EQ(pList->GetWeapon(0), 40u);
  }
  EXPECT_EQ(firsts.count(40), 0u);
  // 10 : 1 : 10 of 400 first draws.
  EXPECT_GT(firsts[0], 150u);
  EXPECT_GT(firsts[5], 150u);
  EXPECT_GT(firsts[2], 3u);
  EXPECT_LT(firsts[2], 45u);
}

TEST_F(WeaponOrderTest, AnEmptyOrWeightlessListPicksNothingAndDrawsNothing) {
  WeaponPriorityList* pList = WeaponPriorityList::GetInstance();
  const XRandom::State_t before = m_pMan->GetRandom().GetState();
  uint32_t weapon = 77;
  pList->Clear();
  EXPECT_TRUE(pList->PickNextWeapon(weapon));
  pList->Add(0, 0);
  pList->Add(1, 0);
  EXPECT_TRUE(pList->PickNextWeapon(weapon));
  EXPECT_EQ(weapon, 77u);
  const XRandom::State_t after = m_pMan->GetRandom().GetState();
  EXPECT_EQ(std::memcmp(&before, &after, sizeof(before)), 0);
}

}  // namespace
