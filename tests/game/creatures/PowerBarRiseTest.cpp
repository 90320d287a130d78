// The golf power bar's rise: a first step of 0.3 x the meter's power-up
// speed that grows by the rise factor each step, capped at the top; the
// first level that reaches a power is where a stroke held until then lets
// go. No meter, or a meter that does not move the bar, keeps the power.
#include <cmath>
#include <gtest/gtest.h>

#include "creatures/PowerBarRise.h"
#include "golf/ClubMeterInfo.h"

namespace {

// Levels of 0.03 steady and of 0.03 doubling (0.03, 0.09, 0.21, 0.45, 0.93).
TEST(PowerBarRiseTest, TheLevelReachingAPowerIsTheFirstBarLevelAtOrAboveIt) {
  struct Case {
    float rise, power, level;
  };
  const Case cases[] = {
      {1.0f, 0.0f, 0.03f}, {1.0f, 0.02f, 0.03f}, {1.0f, 0.031f, 0.06f}, {1.0f, 0.5f, 0.51f}, {1.0f, 0.995f, 1.0f},
      {2.0f, 0.1f, 0.21f}, {2.0f, 0.44f, 0.45f}, {2.0f, 0.5f, 0.93f},   {2.0f, 0.94f, 1.0f}, {2.0f, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.power);
    ClubMeterInfo meter;
    meter.m_fPowerUpSpeed = 0.1f;
    meter.m_fRiseFactor = c.rise;
    const PowerBarRise rise(&meter);
    EXPECT_EQ(rise.GetFirstStep(), 0.1f * 0.3f);
    EXPECT_EQ(rise.GetFactor(), c.rise);
    EXPECT_NEAR(rise.LevelReaching(c.power), c.level, 1e-5f);
  }
}

TEST(PowerBarRiseTest, ABarThatDoesNotRiseKeepsThePower) {
  const PowerBarRise none(nullptr);
  EXPECT_EQ(none.GetFirstStep(), 0.0f);
  EXPECT_EQ(none.GetFactor(), 1.0f);
  EXPECT_EQ(none.LevelReaching(0.37f), 0.37f);
  for (float speed : {0.0f, -0.1f, std::nanf("")}) {
    SCOPED_TRACE(speed);
    ClubMeterInfo meter;
    meter.m_fPowerUpSpeed = speed;
    meter.m_fRiseFactor = 1.0f;
    EXPECT_EQ(PowerBarRise(&meter).LevelReaching(0.37f), 0.37f);
  }
}

}  // namespace
