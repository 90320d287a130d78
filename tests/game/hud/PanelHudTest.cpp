// The weapon panel's order: lookups both ways, the wrapping index, the
// empty entries and the weapons a jetpack flight can use.
#include <gtest/gtest.h>
#include <set>

#include "hud/PanelHud.h"

namespace {

TEST(PanelHudTest, LookupsFindTheFirstEntryAndWrapTheIndex) {
  struct Case {
    unsigned id;
    int index;
  } byId[] = {
      {0, 0},
      {13, 1},
      {38, 2},
      {40, 12},
      {45, 22},
      {43, 47},
      {49, 37},
      // Ids not in the panel.
      {2, -1},
      {15, -1},
      {50, -1},
      {1000, -1},
      // No weapon: the first of the two empty entries.
      {0xFFFFFFFFu, 48},
  };
  for (const Case& c : byId) EXPECT_EQ(PanelHud::GetIndexOfWeapon(c.id), c.index) << "id " << c.id;

  struct IdCase {
    unsigned index;
    uint32_t id;
  } byIndex[] = {{0, 0},  {1, 13},  {12, 40},          {47, 43},         {48, 0xFFFFFFFFu}, {49, 0xFFFFFFFFu},
                 {50, 0}, {51, 13}, {99, 0xFFFFFFFFu}, {0xFFFFFFFFu, 23}};
  for (const IdCase& c : byIndex) EXPECT_EQ(PanelHud::GetWeaponIdForIndex(c.index), c.id) << "index " << c.index;
}

TEST(PanelHudTest, EveryWeaponHasOneEntryAndItsOwnIndex) {
  std::set<uint32_t> seen;
  for (unsigned i = 0; i < 48; ++i) {
    const uint32_t id = PanelHud::GetWeaponIdForIndex(i);
    EXPECT_LT(id, 50u) << "index " << i;
    EXPECT_TRUE(seen.insert(id).second) << "id " << id << " twice";
    EXPECT_EQ(PanelHud::GetIndexOfWeapon(id), (int)i);
  }
  EXPECT_EQ(seen.size(), 48u);
}

TEST(PanelHudTest, OnlyTheFlightWeaponsCanBeUsedOnAJetpack) {
  // By weapon id: bazooka, ball, dynamite, mine, cluster bomb, sheep,
  // drill, petrol bomb, parachute, sentry gun, electromagnet, HHG, banana.
  const std::set<uint32_t> flight = {0, 13, 5, 12, 3, 16, 44, 33, 45, 30, 37, 20, 4};
  for (unsigned i = 0; i < 100; ++i) {
    const uint32_t id = PanelHud::GetWeaponIdForIndex(i);
    EXPECT_EQ(PanelHud::CanIndexBeUsedOnJetpack(i), flight.count(id) == 1) << "index " << i << " id " << id;
  }
  EXPECT_TRUE(PanelHud::CanIndexBeUsedOnJetpack(22)) << "the parachute";
  EXPECT_FALSE(PanelHud::CanIndexBeUsedOnJetpack(12)) << "the jetpack itself";
}

}  // namespace
