/*
 * Turns the text of a match driver file into checked settings, or into an error message and
 * default settings. Load reads the bytes under a size cap and passes them to Parse, which clears
 * the object, runs ParseLines and clears again on failure. ParseLines splits each line into words,
 * and the first word picks the entry that checks and stores the rest. Rules that span several
 * entries wait until the last line is read, so entries may come in any order, except that shots
 * must follow turn order.
 */
#include "match/MatchDriverFile.h"

#include <cstdio>
#include <string>
#include <vector>

#include "input/VPadStatus.h"

namespace {

// One pad button as spelled in a shot line, with its pad bit. The bit must not be zero, because
// ButtonsOf takes zero to mean that no name matched.
struct ButtonName {
  const char* m_pName;
  uint32_t m_uBit;
};

constexpr ButtonName kButtonNames[] = {
    {"start", VPadStatus::kStart},   {"up", VPadStatus::kUp},
    {"right", VPadStatus::kRight},   {"down", VPadStatus::kDown},
    {"left", VPadStatus::kLeft},     {"l", VPadStatus::kL},
    {"r", VPadStatus::kR},           {"triangle", VPadStatus::kTriangle},
    {"circle", VPadStatus::kCircle}, {"cross", VPadStatus::kCross},
    {"square", VPadStatus::kSquare}, {"select", VPadStatus::kSelect},
};

// Line numbers count from 1 and include blank and comment lines, so they match what a text editor
// shows.
std::string DriverLineError(uint32_t line, const std::string& what) {
  return "match driver file line " + std::to_string(line) + ": " + what;
}

// Letters, digits, '_' and '-', within the name bound.
bool IsSessionName(const std::string& text) {
  // The text must have 1 to 32 characters; the loop then refuses the first character outside the
  // set.
  if (text.empty() || text.size() > MatchDriverFile::kMaxName) return false;
  for (char c : text)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      return false;
  return true;
}

// A path of printable characters within the path bound.
bool IsTracePath(const std::string& text) {
  // The range 0x21 to 0x7E leaves out the space, control characters and all bytes above ASCII. The
  // casts give the same answer whether char is signed or not.
  if (text.empty() || text.size() > MatchDriverFile::kMaxPath) return false;
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E) return false;
  return true;
}

// The words of a line, split at spaces and tabs, before any '#'.
std::vector<std::string> DriverWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  for (char c : line) {
    // A '#' ends the line even in the middle of a word, so "trace a#b" yields the path "a" and no
    // name or path can hold a '#'.
    if (c == '#') break;
    // Treating '\r' as a separator lets files with CRLF line ends parse the same as those with LF.
    if (c == ' ' || c == '\t' || c == '\r') {
      // Runs of separators add no empty words, so entries may be indented or aligned freely.
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

}  // namespace

bool MatchDriverFile::ParseNumber(const std::string& text, uint32_t most, uint32_t& value) {
  // Ten digits are enough for any uint32_t and keep the sum far below the 64-bit limit. "0" passes
  // but "07" does not, so each number has one spelling.
  if (text.empty() || text.size() > 10 || (text.size() > 1 && text[0] == '0')) return false;
  uint64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + static_cast<uint64_t>(c - '0');
  }
  // The compare is done in 64 bits, before narrowing: "4294967296" is refused here instead of
  // wrapping to 0. The caller's value is written only on success.
  if (n > most) return false;
  value = static_cast<uint32_t>(n);
  return true;
}

// Cuts the list at each '+', looks every piece up in kButtonNames and gathers the bits in a local,
// so the caller's buttons stay untouched on failure. "up+cross" gives kUp | kCross.
bool MatchDriverFile::ButtonsOf(const std::string& names, uint32_t& buttons) {
  if (names == "none") {
    buttons = 0;
    return true;
  }
  if (names.empty() || names.size() > 128) return false;
  uint32_t bits = 0;
  size_t start = 0;
  // The test is <= so that a trailing '+' is caught: for "up+" start becomes 3, equal to the size,
  // and one more pass sees an empty name and fails. After a proper last name start is size + 1 and
  // the loop ends.
  while (start <= names.size()) {
    size_t end = names.find('+', start);
    if (end == std::string::npos) end = names.size();
    const std::string name = names.substr(start, end - start);
    uint32_t bit = 0;
    for (const ButtonName& b : kButtonNames)
      if (name == b.m_pName) bit = b.m_uBit;
    // Zero means an unknown or empty name; a bit already gathered means the name was given twice.
    if (bit == 0 || (bits & bit)) return false;
    bits |= bit;
    start = end + 1;
  }
  buttons = bits;
  return true;
}

// Must restore the same values as the member initialisers in the class. ParseLines relies on them,
// since several entries detect a repeat by finding their member no longer at its default.
void MatchDriverFile::Clear() {
  m_eRole = kRole_None;
  m_bObserve = false;
  m_Session.clear();
  m_Trace.clear();
  m_uLimit = kDefaultLimit;
  m_uCourse = 1;
  m_uHole = 1;
  m_uChecks = 0;
  m_bOpenLobby = false;
  m_eMenu = kMenu_None;
  m_bAutoStrokes = false;
  m_bSignInAgain = false;
  m_eStyle = kStyle_Fun;
  m_uDrawEvery = 0;
  m_uWindow = 0;
  m_Shots.clear();
  m_Faults.clear();
}

// Clearing first keeps an earlier parse from looking like repeated entries. Clearing after a
// failure drops the entries stored before the bad line.
bool MatchDriverFile::Parse(const std::string& text, std::string& error) {
  Clear();
  if (ParseLines(text, error)) return true;
  Clear();
  return false;
}

// Stores into the members as it goes and stops at the first error, so it may leave them half
// filled; Parse must be its caller and clean up.
bool MatchDriverFile::ParseLines(const std::string& text, std::string& error) {
  if (text.size() > kMaxBytes) {
    error = "the match driver file is larger than 64 KiB";
    return false;
  }
  // These four entries may legally set their default value, so the member cannot show that the
  // entry was seen. Without bHole, "hole 1 1" followed by "hole 2 3" would pass as a single entry.
  bool bLimit = false;
  bool bHole = false;
  bool bChecks = false;
  bool bStyle = false;
  uint32_t number = 0;
  size_t start = 0;
  while (start < text.size()) {
    // A last line without a newline is still read, and a newline at the very end adds no extra
    // empty line.
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    // Checked on the raw line before comments are cut, so a NUL inside a comment fails too.
    if (line.find('\0') != std::string::npos) {
      error = DriverLineError(number, "holds a NUL byte");
      return false;
    }
    const std::vector<std::string> w = DriverWords(line);
    if (w.empty()) continue;
    const size_t args = w.size() - 1;
    const std::string& key = w[0];
    if (key == "role") {
      // A role other than kRole_None means an earlier role line was read, so even repeating the
      // same role is refused.
      if (args != 1 || m_eRole != kRole_None || (w[1] != "host" && w[1] != "join")) {
        error = DriverLineError(number, "expected one \"role host\" or \"role join\"");
        return false;
      }
      m_eRole = w[1] == "host" ? kRole_Host : kRole_Join;
    } else if (key == "session") {
      if (args != 1 || !m_Session.empty() || !IsSessionName(w[1])) {
        error = DriverLineError(number, "expected one session name of letters, digits, '_' and '-'");
        return false;
      }
      m_Session = w[1];
    } else if (key == "trace") {
      if (args != 1 || !m_Trace.empty() || !IsTracePath(w[1])) {
        error = DriverLineError(number, "expected one trace path");
        return false;
      }
      m_Trace = w[1];
    } else if (key == "observe") {
      if (args != 0 || m_bObserve) {
        error = DriverLineError(number, "\"observe\" takes nothing and comes once");
        return false;
      }
      m_bObserve = true;
    } else if (key == "limit") {
      uint32_t steps = 0;
      // ParseNumber accepts 0, so entries that need at least 1 test for it separately.
      if (args != 1 || bLimit || !ParseNumber(w[1], kMaxLimit, steps) || steps == 0) {
        error = DriverLineError(number, "expected one step limit from 1 to 10000000");
        return false;
      }
      m_uLimit = steps;
      bLimit = true;
    } else if (key == "hole") {
      uint32_t course = 0, hole = 0;
      if (args != 2 || bHole || !ParseNumber(w[1], kMaxCourse, course) || course == 0 ||
          !ParseNumber(w[2], kMaxHole, hole) || hole == 0) {
        error = DriverLineError(number, "expected one \"hole COURSE HOLE\" from 1 to 64");
        return false;
      }
      m_uCourse = course;
      m_uHole = hole;
      bHole = true;
    } else if (key == "checks") {
      uint32_t checks = 0;
      // Zero is allowed here, as it is the setting for playing on with no check count to stop at.
      if (args != 1 || bChecks || !ParseNumber(w[1], kMaxChecks, checks)) {
        error = DriverLineError(number, "expected one check count from 0 to 10000");
        return false;
      }
      m_uChecks = checks;
      bChecks = true;
    } else if (key == "lobby") {
      if (args != 1 || m_bOpenLobby || w[1] != "open") {
        error = DriverLineError(number, "expected one \"lobby open\"");
        return false;
      }
      m_bOpenLobby = true;
    } else if (key == "menu") {
      if (args != 1 || m_eMenu != kMenu_None || (w[1] != "host" && w[1] != "search")) {
        error = DriverLineError(number, "expected one \"menu host\" or \"menu search\"");
        return false;
      }
      m_eMenu = w[1] == "host" ? kMenu_Host : kMenu_Search;
    } else if (key == "signin") {
      if (args != 1 || m_bSignInAgain || w[1] != "again") {
        error = DriverLineError(number, "expected one \"signin again\"");
        return false;
      }
      m_bSignInAgain = true;
    } else if (key == "strokes") {
      if (args != 1 || m_bAutoStrokes || w[1] != "auto") {
        error = DriverLineError(number, "expected one \"strokes auto\"");
        return false;
      }
      m_bAutoStrokes = true;
    } else if (key == "style") {
      if (args != 1 || bStyle || (w[1] != "ranked" && w[1] != "fun")) {
        error = DriverLineError(number, "expected one \"style ranked\" or \"style fun\"");
        return false;
      }
      m_eStyle = w[1] == "ranked" ? kStyle_Ranked : kStyle_Fun;
      bStyle = true;
    } else if (key == "stepped") {
      uint32_t every = 0;
      // Zero is refused as input, which lets a nonzero m_uDrawEvery double as the mark that the
      // entry was seen. The lockstep window works the same way.
      if (args != 1 || m_uDrawEvery != 0 || !ParseNumber(w[1], kMaxDrawEvery, every) || every == 0) {
        error = DriverLineError(number, "expected one \"stepped DRAW\" with DRAW from 1 to 1000");
        return false;
      }
      m_uDrawEvery = every;
    } else if (key == "lockstep") {
      uint32_t window = 0;
      if (args != 1 || m_uWindow != 0 || !ParseNumber(w[1], kMaxWindow, window) || window == 0) {
        error = DriverLineError(number, "expected one \"lockstep WINDOW\" with WINDOW from 1 to 64");
        return false;
      }
      m_uWindow = window;
    } else if (key == "shot") {
      // The numbers are parsed straight into this local, which is dropped if any part fails. The
      // line number is kept with the shot for later messages.
      Shot shot;
      shot.m_uLine = number;
      if (args != 3 || !ParseNumber(w[1], kMaxTurn, shot.m_uTurn) || !ButtonsOf(w[2], shot.m_uButtons) ||
          !ParseNumber(w[3], kMaxSteps, shot.m_uSteps) || shot.m_uSteps == 0) {
        error = DriverLineError(number, "expected \"shot TURN BUTTONS STEPS\"");
        return false;
      }
      // Only a step back is refused: turns 2, 2, 5 are fine and keep their file order, while a 4
      // after the 5 fails.
      if (!m_Shots.empty() && m_Shots.back().m_uTurn > shot.m_uTurn) {
        error = DriverLineError(number, "shots must come in turn order");
        return false;
      }
      if (m_Shots.size() >= kMaxShots) {
        error = DriverLineError(number, "too many shots");
        return false;
      }
      m_Shots.push_back(shot);
    } else if (key == "fault") {
      Fault fault;
      fault.m_uLine = number;
      uint32_t bit = 0;
      // The byte offset runs from 0 to kMaxByte - 1, which is 16777215, and the bit from 0 to 7.
      if (args != 4 || !ParseNumber(w[1], kMaxTurn, fault.m_uTurn) || (w[2] != "landscape" && w[2] != "task") ||
          !ParseNumber(w[3], kMaxByte - 1, fault.m_uByte) || !ParseNumber(w[4], 7, bit)) {
        error = DriverLineError(number, "expected \"fault TURN landscape|task BYTE BIT\"");
        return false;
      }
      fault.m_ePart = w[2] == "landscape" ? kPart_Landscape : kPart_Task;
      fault.m_uBit = static_cast<uint8_t>(bit);
      // Compares the turn alone, so a landscape fault and a task fault on the same turn also
      // clash. The list holds at most 16 entries, so a plain scan is enough.
      for (const Fault& f : m_Faults)
        if (f.m_uTurn == fault.m_uTurn) {
          error = DriverLineError(number, "one fault a turn");
          return false;
        }
      if (m_Faults.size() >= kMaxFaults) {
        error = DriverLineError(number, "too many faults");
        return false;
      }
      m_Faults.push_back(fault);
    } else {
      // The unknown word is cut to 32 characters, which bounds the message when a line is very
      // long.
      error = DriverLineError(number, "unknown entry \"" + key.substr(0, kMaxName) + "\"");
      return false;
    }
  }
  // A trace is needed in every mode, so this comes before the rules that depend on the mode.
  if (m_Trace.empty()) {
    error = "the match driver file names no trace";
    return false;
  }
  // Tested after the loop so that "lockstep" may stand before "stepped" in the file.
  if (m_uWindow != 0 && m_uDrawEvery == 0) {
    error = "lockstep needs a stepped clock";
    return false;
  }
  if (m_eMenu != kMenu_None) {
    // The walk plays no match: it only goes through the menus.
    if (m_bObserve || m_eRole != kRole_None || !m_Session.empty() || bHole || bChecks || m_bOpenLobby ||
        !m_Shots.empty() || !m_Faults.empty() || m_bAutoStrokes || bStyle || m_bSignInAgain) {
      error =
          "a menu walk takes no role, session, observe, hole, checks, lobby, strokes, style, shot, fault or "
          "sign-in";
      return false;
    }
  } else if (m_bObserve) {
    // An observer needs no session, but session, checks and signin entries are still accepted.
    if (m_eRole != kRole_None || !m_Shots.empty() || !m_Faults.empty() || bHole || m_bOpenLobby || m_bAutoStrokes ||
        bStyle) {
      error = "an observing match driver takes no role, hole, lobby, strokes, style, shot or fault";
      return false;
    }
  } else if (m_eRole == kRole_None || m_Session.empty()) {
    error = "the match driver file needs a role and a session";
    return false;
  } else if (m_bAutoStrokes && !m_Shots.empty()) {
    error = "a match driver whose golfer plays its strokes takes no shot";
    return false;
  }
  return true;
}

// Fails with the settings at their defaults in every case: it clears before opening the file, and
// Parse clears after a bad text.
bool MatchDriverFile::Load(const char* pPath, std::string& error) {
  Clear();
  if (!pPath || !*pPath) {
    error = "no match driver file named";
    return false;
  }
  // Binary mode hands the bytes over unchanged, so the size limit and the NUL check see what the
  // file really holds.
  std::FILE* pFile = std::fopen(pPath, "rb");
  if (!pFile) {
    error = std::string("the match driver file ") + pPath + " could not be opened";
    return false;
  }
  std::string text;
  char buffer[4096];
  bool bTooLarge = false;
  for (;;) {
    const size_t got = std::fread(buffer, 1, sizeof buffer, pFile);
    if (got == 0) break;
    // Tested before appending, so text never grows past kMaxBytes. A file of exactly 65536 bytes
    // is accepted and one more byte is refused.
    if (text.size() + got > kMaxBytes) {
      bTooLarge = true;
      break;
    }
    text.append(buffer, got);
  }
  // fread returns 0 both at the end and on an error, and only ferror tells them apart; it must be
  // asked before fclose ends the stream.
  const bool bReadError = std::ferror(pFile) != 0;
  std::fclose(pFile);
  if (bReadError) {
    error = std::string("the match driver file ") + pPath + " could not be read";
    return false;
  }
  if (bTooLarge) {
    error = "the match driver file is larger than 64 KiB";
    return false;
  }
  return Parse(text, error);
}
