// StatsService: the match statistics' answer to the areas below them
// (IStats), served by the running statistics manager (StatsMan): the
// counters of the turn in play; 0 without a manager. The sheep hits of the
// shot keep the fallback. The program's composition registers Instance() in
// g_Stats.
#pragma once

#include "data/StatsFallback.h"

class StatsService final : public StatsFallback {
 public:
  // The program's one service.
  static StatsService& Instance();

  uint32_t GetTurnStat(uint32_t counter) override;
};
