// WiFiStats: the numbering of the online statistics boards (the 64-bit
// board id of each board and period, its header text key and its record
// schema) and the local gamer's class-wide statistics: the games counted on
// the completion board, the ring of 100 started-not-completed flags, and
// the all-gamers points of each period.
#pragma once

#include <cstdint>

#include "net/hDataDesc.h"

class WiFiStats {
 public:
  enum eBoard : int32_t {
    kBoard_Completion = 0,
    kBoard_AllGamers = 1,
    kBoard_InterClan = 2,
    kBoard_IntraClan = 3,
    kBoard_ZoffasDrawers = 4,
    kBoard_ValiantFailures = 5,
    kBoard_HardCases = 6,
    kBoard_None = 7,
    kBoard_FirstAward = 8,
    kBoard_LastAward = 23,
  };
  enum eMode : int32_t { kMode_Weekly = 0, kMode_Monthly = 1, kMode_Annually = 2, kMode_Permanent = 3 };
  static constexpr int32_t kNumModes = 4;
  static constexpr uint32_t kRingSize = 100;

  // The board's id for the period, -1 when the board has none for it.
  static int64_t GetBoardId(eBoard board, eMode mode);
  // The board's header text key ("" for board 7 and past the last board).
  static const char* GetBoardName(eBoard board);
  // The period's option text key ("" outside the four periods).
  static const char* GetModeName(eMode mode);
  // The record schema of a board id: the completion record for 1, the clan
  // record for 25 to 32, the standard record for every other id.
  static net::hDataDesc GetDataDesc(uint64_t boardId);
  // 100 minus the flags set in the ring: the share of the last 100 games
  // that were completed.
  static int32_t GetCompletionRate();

  // Sets or clears the ring flag of the game counted as count (slot count
  // modulo 100).
  static void SetCompletionFlag(uint64_t count, bool bSet);

  static uint64_t g_completion_count;
  static uint64_t g_completion_flags[2];
  static int64_t g_allgamers_points[kNumModes];
  // The all-gamers points of a mode; 0 for a mode outside the table.
  static int64_t AllGamersPoints(int32_t mode) { return mode >= 0 && mode < kNumModes ? g_allgamers_points[mode] : 0; }
};
