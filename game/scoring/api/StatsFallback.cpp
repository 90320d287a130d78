#include "scoring/api/StatsFallback.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

namespace {
StatsFallback l_theStatsFallback;
}  // namespace

GameInterfaceSlot<IStats> g_Stats("IStats", l_theStatsFallback);

uint32_t StatsFallback::GetTurnStat(uint32_t) { return 0; }
uint32_t StatsFallback::GetSheepHitCount() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::GetSheepHitCount", "no shot hits a sheep");
  return 0;
}
