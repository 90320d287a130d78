/*
 * Answers IStats with zeros while no other area does; the sheep count also logs a warning, on its
 * first call only.
 */
#include "data/StatsFallback.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

namespace {
StatsFallback l_theStatsFallback;
}  // namespace

GameInterfaceSlot<IStats> g_Stats("IStats", l_theStatsFallback);

uint32_t StatsFallback::GetTurnStat(uint32_t) { return 0; }
uint32_t StatsFallback::GetSheepHitCount() {
  static bool s_bSaid = false;
  if (!s_bSaid) {
    s_bSaid = true;
    g_PlobsVAZ_LogContext.Warning().PrintF("IStats::GetSheepHitCount is answered by no area: no shot hits a sheep\n");
  }
  return 0;
}
