/*
 * Checks, through a table of side values, which of three picture names PickBySide returns.
 */
#include <gtest/gtest.h>
#include <string>

#include "battle/BattleRoundLooks.h"

namespace {

TEST(BattleRoundLooks, TheSidePicksItsOwnPictureAndEveryOtherValueTheNeutralOne) {
  struct Case {
    uint8_t m_side;
    const char* m_pExpected;
  };
  // 3 is the first value past the two sides with their own picture, and 255 is the largest a
  // uint8_t holds.
  const Case cases[] = {
      {0, "Explosions"}, {1, "ExplosionsDark"}, {2, "ExplosionsLight"}, {3, "Explosions"}, {255, "Explosions"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::string(BattleRoundLooks::PickBySide(c.m_side, "Explosions", "ExplosionsDark", "ExplosionsLight")),
              c.m_pExpected)
        << "side " << (int)c.m_side;
}

}  // namespace
