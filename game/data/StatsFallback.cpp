#include "data/StatsFallback.h"

namespace {
StatsFallback l_theStatsFallback;
}  // namespace

GameInterfaceSlot<IStats> g_Stats("IStats", l_theStatsFallback);

uint32_t StatsFallback::GetTurnStat(uint32_t) { return 0; }
