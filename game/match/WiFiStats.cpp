/*
 * Maps boards and periods to board ids, text keys and record schemas, and keeps the local gamer's
 * completion ring and all-gamers points. The counters are static, so they are shared by the whole
 * program and start at zero.
 */
#include "match/WiFiStats.h"

#include <bit>

#include "match/WiFiData.h"

uint64_t WiFiStats::g_completion_count = 0;
uint64_t WiFiStats::g_completion_flags[2] = {0, 0};
int64_t WiFiStats::g_allgamers_points[WiFiStats::kNumModes] = {0, 0, 0, 0};

namespace {

// The header keys of boards 0 to 23.
const char* const l_boardNames[] = {
    "WiFi.Hdr.Completion",    "WiFi.Hdr.AllGamers",       "WiFi.Hdr.InterClan",  "WiFi.Hdr.IntraClan",
    "WiFi.Hdr.ZoffasDrawers", "WiFi.Hdr.ValiantFailures", "WiFi.Hdr.HardCases",  "",
    "WiFi.Hdr.AplobMatch",    "WiFi.Hdr.AbestShot",       "WiFi.Hdr.Aboring",    "WiFi.Hdr.Aentertaining",
    "WiFi.Hdr.AhappyShopper", "WiFi.Hdr.Astrategic",      "WiFi.Hdr.Auseless",   "WiFi.Hdr.Aaccurate",
    "WiFi.Hdr.Asurvivor",     "WiFi.Hdr.Aacrobat",        "WiFi.Hdr.Alemming",   "WiFi.Hdr.AhighFlyer",
    "WiFi.Hdr.Acoward",       "WiFi.Hdr.Adarkside",       "WiFi.Hdr.Aliability", "WiFi.Hdr.Abrastel",
};

const char* const l_modeNames[] = {"WiFi.Opt.Weekly", "WiFi.Opt.Monthly", "WiFi.Opt.Annually", "WiFi.Opt.Permanent"};

}  // namespace

// The ids run from 1 to 32 without overlap: 1 for completion, 2 to 5 for all gamers, 6 to 8 for
// the three weekly boards, 9 to 24 for the awards and 25 to 32 for the two clan boards.
// GetDataDesc relies on these ranges.
int64_t WiFiStats::GetBoardId(eBoard board, eMode mode) {
  if (mode < kMode_Weekly || mode > kMode_Permanent) return -1;
  switch (board) {
    case kBoard_Completion:
      return mode == kMode_Permanent ? 1 : -1;
    case kBoard_AllGamers:
      return 2 + mode;
    case kBoard_InterClan:
      return 25 + mode;
    case kBoard_IntraClan:
      return 29 + mode;
    case kBoard_ZoffasDrawers:
    case kBoard_ValiantFailures:
    case kBoard_HardCases:
      return mode == kMode_Weekly ? 6 + (board - kBoard_ZoffasDrawers) : -1;
    default:
      break;
  }
  // An award has one id for all periods, so the mode plays no part: board 10 gives 11 in every
  // valid mode.
  if (board >= kBoard_FirstAward && board <= kBoard_LastAward) return 9 + (board - kBoard_FirstAward);
  return -1;
}

const char* WiFiStats::GetBoardName(eBoard board) {
  // The table is indexed by the enum value, so its entries must stay in the order of eBoard.
  if (board < 0 || board > kBoard_LastAward) return "";
  return l_boardNames[board];
}

const char* WiFiStats::GetModeName(eMode mode) {
  if (mode < kMode_Weekly || mode > kMode_Permanent) return "";
  return l_modeNames[mode];
}

net::hDataDesc WiFiStats::GetDataDesc(uint64_t boardId) {
  if (boardId == 1) return WiFiData::GetCompletionStats();
  if (boardId >= 25 && boardId <= 32) return WiFiData::GetClanStats();
  return WiFiData::GetStandardStats();
}

int32_t WiFiStats::GetCompletionRate() {
  // Only bits 0 to 49 of each word are ring slots.
  constexpr uint64_t kSlots = (1ull << 50) - 1;
  // Each set flag takes one point off: 4 flags in the first word and 3 in the second give 93, and
  // an empty ring gives 100.
  const int set = std::popcount(g_completion_flags[0] & kSlots) + std::popcount(g_completion_flags[1] & kSlots);
  return 100 - set;
}

// Count 250 is slot 50, which is bit 0 of the second word. WiFiGame::SetCompletionFlag uses the
// same layout, so the two have to change together.
void WiFiStats::SetCompletionFlag(uint64_t count, bool bSet) {
  const uint32_t slot = (uint32_t)(count % kRingSize);
  uint64_t& word = g_completion_flags[slot / 50];
  const uint64_t bit = 1ull << (slot % 50);
  if (bSet)
    word |= bit;
  else
    word &= ~bit;
}
