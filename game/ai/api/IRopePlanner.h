// IRopePlanner: what the rope asks of the computer player's rope planner,
// which lives above the battle weapons. While a computer creature shoots
// the rope, the rope turns towards the anchor the planner has chosen.
//
// Reached through g_RopePlanner; each method says what a caller gets while
// nothing is registered.
#pragma once

#include "base/GameInterfaceSlot.h"

class IRopePlanner {
 public:
  // The anchor the planner wants the flying rope to reach; false when it
  // has none. Unregistered: false, the rope flies at its shot angle.
  virtual bool GetRopeAnchor(float& x, float& y) = 0;

 protected:
  ~IRopePlanner() = default;
};

extern GameInterfaceSlot<IRopePlanner> g_RopePlanner;
