// What callers of IShotPlanner get while nothing is registered; tests
// derive their fakes from it and override what they need.
#pragma once

#include "ai/api/IShotPlanner.h"

class ShotPlannerFallback : public IShotPlanner {
 public:
  bool IsShotPlannerSimulating() override;
  bool IsLuckyShot() override;
};
