// StatsService: the match statistics' answer to the areas below them
// (IStats), served by the running statistics manager (StatsMan): the
// counters of the turn in play and the sheep hits of the shot; 0 without a
// manager. The program's composition registers Instance() in g_Stats.
#pragma once

#include "scoring/api/StatsFallback.h"

class StatsService final : public StatsFallback {
 public:
  // The program's one service.
  static StatsService& Instance();

  uint32_t GetTurnStat(uint32_t counter) override;
  // The turn's sheep hits (StatsMan::kStatSheepHits): the sheep raise it
  // once for every hit, whether the sheep loses a life or blows up, and the
  // turn's counters are cleared when the turn (and so its one shot) starts.
  uint32_t GetSheepHitCount() override;
};
