// IShotPlanner: what golf play asks of the computer player's shot planner:
// whether it is simulating a candidate shot (the rounds it runs then lay no
// path dots) and its lucky-shot flag, which the held weapon reads for the
// shot's trail. The weapon manager and the held weapon ask it.
//
// Reached through g_ShotPlanner; each method says what a caller gets while
// nothing is registered.
#pragma once

#include "base/GameInterfaceSlot.h"

class IShotPlanner {
 public:
  // ShotMan's simulating flag. Unregistered: false, no shot is simulated.
  virtual bool IsShotPlannerSimulating() = 0;
  // ShotMan's lucky-shot flag. Unregistered: false.
  virtual bool IsLuckyShot() = 0;

 protected:
  ~IShotPlanner() = default;
};

extern GameInterfaceSlot<IShotPlanner> g_ShotPlanner;
