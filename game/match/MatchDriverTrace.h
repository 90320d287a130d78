// MatchDriverTrace: the match driver's record of every turn-end check, one
// line a check, so that the traces two peers wrote of one match can be
// compared: the check's number, this peer's own summary (clock, part sizes
// and CRC-32s, random state), whether the check found the peers in step,
// the source taken from when not, and the hunks received in the repair.
// Once a hole has ended the driver adds the end states, one line a stage:
// where the turn logic and the match's machine stood ("hole": the hole
// over and the match settled; "out": the game left for the front end).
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

  // An end state: the stage, the turn logic's main state (0 without a
  // turn logic), the match machine's state name, its mode and whether the
  // match is in play.
  struct End {
    std::string m_Stage;
    uint32_t m_uTurn = 0;
    std::string m_Match;
    uint32_t m_uMode = 0;
    bool m_bInPlay = false;
  };

  static constexpr uint32_t kMaxBytes = 1u << 22;
  static constexpr uint32_t kMaxChecks = 20000;
  static constexpr uint32_t kMaxEnds = 16;
  static constexpr uint32_t kMaxName = 32;
  static constexpr uint32_t kMaxTurnState = 255;
  static constexpr uint32_t kMaxMode = 5;

  // The line of one check, ending in '\n'. The own summary's identifier
  // and lead-turn count differ between peers and are left out.
  static std::string Format(const Check& check);
  // The line of one end state, ending in '\n'.
  static std::string Format(const End& end);
  // Reads a whole trace; false with a message naming the line when it is
  // bad, and then no check is kept.
  bool Parse(const std::string& text, std::string& error);
  const std::vector<Check>& GetChecks() const { return m_Checks; }
  const std::vector<End>& GetEnds() const { return m_Ends; }

  // Whether two peers' traces agree: the same checks in the same order,
  // equal summaries at each, every one in step. False with the first
  // difference named.
  static bool Agree(const MatchDriverTrace& a, const MatchDriverTrace& b, std::string& why);

 private:
  bool ParseEnd(const std::vector<std::string>& words);

  std::vector<Check> m_Checks;
  std::vector<End> m_Ends;
};
