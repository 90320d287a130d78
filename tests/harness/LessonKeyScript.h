// LessonKeyScript: the keys a player presses to play a lesson through in the
// real game, read from a small text file, one action a line ("#" starts a
// comment):
//   wait N              N logic steps with nothing held
//   key NAMES [N]       the keys held together for N logic steps (1 unless
//                       given), then let go; NAMES joins the harness's key
//                       names (return, escape, left, right, up, down,
//                       space, r, lookup, lookdown, zoomin, zoomout) with
//                       '+'
//   hold NAMES STEP [N] the keys held together until the lesson reaches the
//                       step of that name, up to N logic steps (3000
//                       unless given), then let go
//   answer [N]          waits up to N logic steps (1500 unless given) for
//                       the lesson's pop-up, answers it with a tap of
//                       Return and waits for it to go
//   until STEP [N]      waits up to N logic steps (3000 unless given) for
//                       the lesson to reach the step of that name (letters,
//                       digits and '_'; the player of the script knows the
//                       lesson's steps)
// The text is treated as hostile: a bad line fails with its number and
// nothing is kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class LessonKeyScript {
 public:
  enum Kind : uint8_t { kWait, kKey, kAnswer, kUntil, kHold, kLastKind = kHold };
  struct Action {
    Kind m_eKind = kWait;
    // Steps held or waited for at most.
    uint32_t m_uCount = 0;
    // The keys held (key, hold): bit k for the harness's key k.
    uint32_t m_uKeys = 0;
    // The step's name (until, hold).
    std::string m_Step;
    // The script line the action comes from.
    uint32_t m_uLine = 0;
  };

  static constexpr uint32_t kMaxActions = 4096;
  static constexpr uint32_t kMaxCount = 100000;
  static constexpr uint32_t kDefaultAnswerWait = 1500;
  static constexpr uint32_t kDefaultStepWait = 3000;
  static constexpr uint32_t kMaxName = 64;
  static constexpr uint32_t kMaxBytes = 1u << 20;

  // Reads the text; false with a message naming the line when it is bad,
  // and then no action is kept.
  bool Parse(const std::string& text, std::string& error);
  // Reads a file; false with a message when it cannot be read or is bad.
  bool Load(const char* pPath, std::string& error);

  const std::vector<Action>& GetActions() const { return m_Actions; }
  static const char* KindName(Kind kind);
  // The keys of a '+'-joined list of key names as bits, or 0 when a name
  // is unknown, repeated or empty.
  static uint32_t KeysOf(const std::string& names);

 private:
  bool ParseLines(const std::string& text, std::string& error);

  std::vector<Action> m_Actions;
};
