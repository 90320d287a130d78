// The weapon id table, the weapon definitions' free functions and the
// defaults of the weapon records.
#include <gtest/gtest.h>

#include <cstring>

#include "golf/WeaponData.h"

namespace {

TEST(WeaponInfo, NamesAndReticleBits) {
  EXPECT_STREQ(gf_GetWeaponName(0), "Bazooka");
  EXPECT_STREQ(gf_GetWeaponName(12), "RuvaMine");
  EXPECT_STREQ(gf_GetWeaponName(13), "RuvaBall");
  EXPECT_STREQ(gf_GetWeaponName(37), "Electromagnet");
  EXPECT_STREQ(gf_GetWeaponName(38), "Rope");
  EXPECT_STREQ(gf_GetWeaponName(49), "Invisibility");
  // The weapons with the aiming reticle, counted from the table.
  const uint32_t kReticle[] = {0, 2, 3, 4, 7, 8, 12, 13, 14, 17, 20, 31, 33};
  for (uint32_t id = 0; id < kNumWeaponIds; ++id) {
    bool expected = false;
    for (uint32_t r : kReticle) expected |= r == id;
    EXPECT_EQ(WeaponUtilitySetting(id, kWeaponInfo_Reticle), expected) << id;
  }
}

TEST(WeaponInfo, UtilitySettingEdges) {
  EXPECT_TRUE(WeaponUtilitySetting(13, 1));
  EXPECT_FALSE(WeaponUtilitySetting(1, 1));
  EXPECT_FALSE(WeaponUtilitySetting(static_cast<uint32_t>(-1), 0));
  // An empty mask is met by every real id.
  EXPECT_TRUE(WeaponUtilitySetting(1, 0));
  // A bit no weapon uses.
  EXPECT_FALSE(WeaponUtilitySetting(13, 3));
}

}  // namespace
