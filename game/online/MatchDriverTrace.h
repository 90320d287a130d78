// MatchDriverTrace: the match driver's record of every turn-end check, one
// line a check, so that the traces two peers wrote of one match can be
// compared: the check's number, this peer's own summary (clock, part sizes
// and CRC-32s, random state), whether the check found the peers in step,
// the source taken from when not, and the hunks received in the repair.
// Reading a trace treats it as hostile: a bad line fails with its number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/SessionMessages.h"

class MatchDriverTrace {
 public:
  struct Check {
    uint32_t m_uNumber = 0;
    SessionMessages::Summary m_Own;
    bool m_bInStep = true;
    // The source's identifier, 0 in step.
    uint64_t m_uSource = 0;
    uint32_t m_uHunks = 0;
  };

  static constexpr uint32_t kMaxBytes = 1u << 22;
  static constexpr uint32_t kMaxChecks = 20000;

  // The line of one check, ending in '\n'. The own summary's identifier
  // and lead-turn count differ between peers and are left out.
  static std::string Format(const Check& check);
  // Reads a whole trace; false with a message naming the line when it is
  // bad, and then no check is kept.
  bool Parse(const std::string& text, std::string& error);
  const std::vector<Check>& GetChecks() const { return m_Checks; }

  // Whether two peers' traces agree: the same checks in the same order,
  // equal summaries at each, every one in step. False with the first
  // difference named.
  static bool Agree(const MatchDriverTrace& a, const MatchDriverTrace& b, std::string& why);

 private:
  std::vector<Check> m_Checks;
};
