// WiFiData: the record schemas of the online front end: the hosted match's
// settings (published by a host, returned by a search), the search criteria
// of the three clan modes, and the rows of the statistics boards. Each call
// builds a new schema the caller owns.
#pragma once

#include <cstdint>

#include "net/hDataDesc.h"

class WiFiData {
 public:
  // No rope-race level fixed for the next networked game
  // (g_uRopeRaceFannyLevel, beside the landscape preview).
  static constexpr uint8_t kNoRopeRace = 255;

  static net::hDataDesc GetHostDataDesc();
  // Search criteria: within one clan, between clans (both with "aClanId"),
  // and among all gamers (without it).
  static net::hDataDesc GetIntraClanDesc();
  static net::hDataDesc GetInterClanDesc();
  static net::hDataDesc GetAllGamersDesc();
  // Board rows: the completion flags, a clan's results, and the standard
  // row that carries only the rating every board row has.
  static net::hDataDesc GetCompletionStats();
  static net::hDataDesc GetClanStats();
  static net::hDataDesc GetStandardStats();

 private:
  // The criteria's first twelve columns.
  static void AppendCriteria(net::hDataDesc& desc);
};
