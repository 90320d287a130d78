#include "turns/TeamLogic.h"

// Every 4-group pattern visits each group exactly once in four turns,
// whichever group it starts from.
TEST(TeamLogicOrder, EveryPatternVisitsEachGroupOnce) {
  for (uint32_t pattern = 0; pattern < 6; ++pattern) {
    for (uint32_t start = 0; start < 4; ++start) {
      bool seen[4] = {};
      uint32_t group = start;
      for (uint32_t step = 0; step < 4; ++step) {
        group = (group + TeamLogic::u4PlayerRoutines[pattern][step]) % 4;
        EXPECT_FALSE(seen[group]) << "pattern " << pattern << " start " << start << " step " << step;
        seen[group] = true;
      }
      EXPECT_EQ(group, start) << "pattern " << pattern;
    }
  }
}
