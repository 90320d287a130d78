#include "scoring/StatsService.h"

#include "scoring/StatsMan.h"

StatsService& StatsService::Instance() {
  static StatsService s_instance;
  return s_instance;
}

uint32_t StatsService::GetTurnStat(uint32_t counter) {
  const StatsMan* pStats = StatsMan::c_pTheInstance;
  return pStats ? pStats->GetTurnStat(counter) : 0;
}

uint32_t StatsService::GetSheepHitCount() {
  const StatsMan* pStats = StatsMan::c_pTheInstance;
  return pStats ? pStats->GetTurnStat(StatsMan::kStatSheepHits) : 0;
}
