// IStats: what the areas below scoring ask of the match statistics: the
// counters of the turn in play. The physics asks it (a body gets no lift
// once either of two of the turn's counters is raised), and the golf camera
// the sheep hits of the shot.
//
// Reached through g_Stats; each method says what a caller gets while
// nothing is registered.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"

class IStats {
 public:
  // StatsMan::GetTurnStat of the running statistics manager: the turn's
  // counter, 0 for a counter it does not keep or without a manager.
  // Unregistered: 0.
  virtual uint32_t GetTurnStat(uint32_t counter) = 0;
  // The sheep hits of the current shot, which the golf camera zooms in on
  // in the replay. Unregistered: 0, which the fallback says once in the
  // log.
  virtual uint32_t GetSheepHitCount() = 0;

 protected:
  ~IStats() = default;
};

extern GameInterfaceSlot<IStats> g_Stats;
