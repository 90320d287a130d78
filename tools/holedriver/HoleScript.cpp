/*
 * Turns script text into lists of actions and hands them out by stroke number. Load reads a file
 * and passes its text to Parse, which takes one line at a time and looks each action up in a
 * single table; KindName searches the same table the other way. Parse stops at the first bad line,
 * and what it had stored by then stays in the object, so the getters are meant for use after a
 * true result.
 */
#include "HoleScript.h"

#include <cstdio>
#include <sstream>

#include "ScriptText.h"

namespace {

struct ScriptWord {
  const char* m_pName;
  HoleScript::Kind m_eKind;
  // True when the word must be followed by a number; otherwise the action gets a count of 1.
  bool m_bCounted;
};
constexpr ScriptWord kScriptWords[] = {
    {"left", HoleScript::kLeft, false},        {"right", HoleScript::kRight, false},
    {"club", HoleScript::kClub, false},        {"up", HoleScript::kUp, true},
    {"down", HoleScript::kDown, true},         {"fire", HoleScript::kFire, true},
    {"wait", HoleScript::kWait, true},         {"click", HoleScript::kClick, false},
    {"help", HoleScript::kHelp, false},        {"replay", HoleScript::kReplay, false},
    {"held", HoleScript::kHeld, false},        {"object", HoleScript::kObject, true},
    {"return", HoleScript::kReturn, false},    {"helpreturn", HoleScript::kHelpReturn, false},
    {"lookleft", HoleScript::kLookLeft, true}, {"lookright", HoleScript::kLookRight, true},
    {"power", HoleScript::kPower, true},       {"face", HoleScript::kFace, false},
};

std::string ScriptLineError(uint32_t line, const std::string& what) {
  return "script line " + std::to_string(line) + ": " + what;
}

}  // namespace

bool HoleScript::Parse(const std::string& text, std::string& error) {
  m_Strokes.clear();
  m_Intro.clear();
  m_After.clear();
  m_uLimit = kDefaultLimit;
  bool bIntro = false, bAfter = false;
  std::istringstream lines(text);
  std::string line;
  uint32_t number = 0;
  while (std::getline(lines, line)) {
    // Counted before blank and comment lines are skipped, so that messages match the line numbers
    // of the file.
    ++number;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) continue;
    if (word == "limit") {
      std::string count, rest;
      // ParseCount's 0 stands for a bad count, so the assignment doubles as the test. The highest
      // limit is 256 * 16 = 4096, and a later limit line replaces an earlier one.
      if (!(words >> count) || (words >> rest) || !(m_uLimit = ScriptText::ParseCount(count, kMaxStrokes * 16))) {
        error = ScriptLineError(number, "\"limit\" takes one count");
        return false;
      }
      continue;
    }
    const bool bIntroLine = word == "intro", bAfterLine = word == "after";
    if (bIntroLine || bAfterLine) {
      bool& bSeen = bIntroLine ? bIntro : bAfter;
      if (bSeen) {
        error = ScriptLineError(number, "a second \"" + word + "\" line");
        return false;
      }
      bSeen = true;
    } else if (word != "stroke") {
      error = ScriptLineError(number, "\"" + word + "\" is not \"stroke\", \"intro\", \"after\" or \"limit\"");
      return false;
    } else if (m_Strokes.size() >= kMaxStrokes) {
      error = ScriptLineError(number, "more than " + std::to_string(kMaxStrokes) + " strokes");
      return false;
    }
    // Fresh for each line, so it can be moved from below. A line with no actions is valid and
    // gives an empty stroke.
    Stroke stroke;
    while (words >> word) {
      const ScriptWord* pWord = nullptr;
      for (const ScriptWord& w : kScriptWords)
        if (word == w.m_pName) pWord = &w;
      if (!pWord) {
        error = ScriptLineError(number, "unknown action \"" + word + "\"");
        return false;
      }
      uint32_t count = 1;
      if (pWord->m_bCounted) {
        // A power mark is in hundredths of the bar.
        const uint32_t most = pWord->m_eKind == kPower ? kMaxPower : kMaxCount;
        // Kept apart from word, which the message still needs as the action's name.
        std::string value;
        if (!(words >> value) || !(count = ScriptText::ParseCount(value, most))) {
          error = ScriptLineError(number, "\"" + word + "\" takes a count from 1 to " + std::to_string(most));
          return false;
        }
      }
      if (stroke.size() >= kMaxActions) {
        error = ScriptLineError(number, "more than " + std::to_string(kMaxActions) + " actions");
        return false;
      }
      stroke.push_back({pWord->m_eKind, count});
    }
    if (bIntroLine)
      m_Intro = std::move(stroke);
    else if (bAfterLine)
      m_After = std::move(stroke);
    else
      m_Strokes.push_back(std::move(stroke));
  }
  if (m_Strokes.empty()) {
    error = "the script has no stroke";
    return false;
  }
  return true;
}

bool HoleScript::Load(const char* pPath, std::string& error) {
  std::string text;
  return ScriptText::ReadFile(pPath, text, error) && Parse(text, error);
}

// Needs at least one stroke, which a successful Parse ensures. With 3 strokes, n = 1 gives the
// second and n = 7 gives index 2, the last.
const HoleScript::Stroke& HoleScript::GetStroke(uint32_t n) const {
  return m_Strokes[n < m_Strokes.size() ? n : m_Strokes.size() - 1];
}

const char* HoleScript::KindName(Kind kind) {
  for (const ScriptWord& w : kScriptWords)
    if (w.m_eKind == kind) return w.m_pName;
  return "?";
}
