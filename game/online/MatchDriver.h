// MatchDriver: the test harness that traces a networked match from inside
// a plobs process. It does nothing unless the environment variable
// PLOBS_MATCH_DRIVER names a driver file (MatchDriverFile); then every
// turn-end check the match makes is written to the file's trace
// (MatchDriverTrace), with the hunks the repair after it received, so
// that the traces two processes wrote of one match can be compared.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "online/MatchDriverTrace.h"

class MatchDriverFile;
namespace WiFiGame {
struct Match;
}

class MatchDriver {
 public:
  MatchDriver() = default;
  ~MatchDriver();
  MatchDriver(const MatchDriver&) = delete;
  MatchDriver& operator=(const MatchDriver&) = delete;

  // Opens the file's trace for writing; false, with a log line, when it
  // cannot be.
  bool Open(const MatchDriverFile& file);
  // Called after every step of the machine: a new check is held until the
  // next one, or Close, so that its record counts the hunks its repair
  // received.
  void Note(const WiFiGame::Match& match);
  // Writes the check still held and closes the trace.
  void Close();
  bool IsOpen() const { return m_pTrace != nullptr; }

  // The game's driver: read once from the environment at the first call,
  // then given every step of the running machine. Nothing without the
  // variable; a driver file that cannot be read leaves a log line and no
  // driver.
  static void Step(const WiFiGame::Match& match);

 private:
  void Flush(uint32_t hunksTaken);

  std::FILE* m_pTrace = nullptr;
  uint32_t m_checks = 0;
  bool m_bHeld = false;
  MatchDriverTrace::Check m_held;
  uint32_t m_hunksAtHeld = 0;
  uint32_t m_hunksNow = 0;
};
