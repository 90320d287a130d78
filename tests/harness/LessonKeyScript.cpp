/*
 * Turns the text of a key script into a list of actions, or into one message saying what is wrong
 * with it. Load reads a file and hands its text to Parse, which empties the list, lets ParseLines
 * append to it and empties it again on failure, so no half-read script is left behind. ParseLines
 * cuts each line into words; the first word picks the branch that checks the others, and the first
 * bad line ends the parse.
 */
#include "LessonKeyScript.h"

#include <sstream>

#include "FrontEndScript.h"
#include "ScriptText.h"

namespace {

// Indexed by the Kind value, so the order here must follow the enum. A kind added there without a
// name here leaves a null pointer at the end.
constexpr const char* kLessonKindNames[LessonKeyScript::kLastKind + 1] = {"wait", "key", "answer", "until", "hold"};

// A step's name: letters, digits and '_', at most the most.
bool IsLessonStepName(const std::string& text) {
  if (text.empty() || text.size() > LessonKeyScript::kMaxName) return false;
  for (char c : text)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

std::string LessonLineError(uint32_t line, const std::string& what) {
  return "key script line " + std::to_string(line) + ": " + what;
}

}  // namespace

// Each name between '+' signs sets the bit of its key's index, so "left+up" gives a mask of two
// bits while "up+up" gives 0. Since 0 stands for a bad list, callers need no separate error flag.
uint32_t LessonKeyScript::KeysOf(const std::string& names) {
  if (names.empty() || names.size() > kMaxName) return 0;
  uint32_t keys = 0;
  size_t start = 0;
  // The "<=" lets a trailing '+' be seen: after "left+" start is 5, equal to the size, so one more
  // pass finds an empty name and returns 0. After plain "left" start is 5 against a size of 4 and
  // the loop ends.
  while (start <= names.size()) {
    size_t end = names.find('+', start);
    if (end == std::string::npos) end = names.size();
    const std::string name = names.substr(start, end - start);
    uint32_t bit = 0;
    for (uint32_t k = 0; k < FrontEndScript::kNumKeys; ++k)
      if (name == FrontEndScript::KeyName(k)) bit = 1u << k;
    if (bit == 0 || (keys & bit)) return 0;
    keys |= bit;
    start = end + 1;
  }
  return keys;
}

bool LessonKeyScript::Parse(const std::string& text, std::string& error) {
  m_Actions.clear();
  if (ParseLines(text, error)) return true;
  m_Actions.clear();
  return false;
}

bool LessonKeyScript::ParseLines(const std::string& text, std::string& error) {
  if (text.size() > kMaxBytes) {
    error = "the key script is larger than 1 MiB";
    return false;
  }
  std::istringstream lines(text);
  std::string line;
  uint32_t number = 0;
  while (std::getline(lines, line)) {
    // Blank and comment lines count too, so the number matches what an editor shows.
    ++number;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    std::string word;
    // One word more than any action takes, so that a surplus word is seen.
    while (words >> word && w.size() < 5) w.push_back(word);
    if (w.empty()) continue;
    // Tested after blank lines are skipped, so only real actions count towards the limit.
    if (m_Actions.size() >= kMaxActions) {
      error = LessonLineError(number, "more than " + std::to_string(kMaxActions) + " actions");
      return false;
    }
    Action action;
    action.m_uLine = number;
    const size_t args = w.size() - 1;
    bool bGood = false;
    std::string usage;
    const std::string counts = "a count from 1 to " + std::to_string(kMaxCount);
    if (w[0] == "wait") {
      action.m_eKind = kWait;
      usage = "\"wait\" takes " + counts;
      // The argument count is tested first because w[1] exists only then; a count of 0 marks a bad
      // number.
      bGood = args == 1 && (action.m_uCount = ScriptText::ParseCount(w[1], kMaxCount)) != 0;
    } else if (w[0] == "key") {
      action.m_eKind = kKey;
      usage = "\"key\" takes key names joined by '+' and " + counts;
      action.m_uKeys = args >= 1 ? KeysOf(w[1]) : 0;
      action.m_uCount = args == 2 ? ScriptText::ParseCount(w[2], kMaxCount) : 1;
      bGood = (args == 1 || args == 2) && action.m_uKeys != 0 && action.m_uCount != 0;
    } else if (w[0] == "answer") {
      action.m_eKind = kAnswer;
      usage = "\"answer\" takes " + counts + " or nothing";
      action.m_uCount = args == 1 ? ScriptText::ParseCount(w[1], kMaxCount) : kDefaultAnswerWait;
      bGood = args <= 1 && action.m_uCount != 0;
    } else if (w[0] == "until") {
      action.m_eKind = kUntil;
      usage = "\"until\" takes a step's name and " + counts;
      action.m_uCount = args == 2 ? ScriptText::ParseCount(w[2], kMaxCount) : kDefaultStepWait;
      bGood = (args == 1 || args == 2) && IsLessonStepName(w[1]) && action.m_uCount != 0;
      // Copied only once the line is good, as w[1] may not exist otherwise.
      if (bGood) action.m_Step = w[1];
    } else if (w[0] == "hold") {
      action.m_eKind = kHold;
      usage = "\"hold\" takes key names joined by '+', a step's name and " + counts;
      action.m_uKeys = args >= 1 ? KeysOf(w[1]) : 0;
      // "hold right Jump 200" has three arguments and waits up to 200 steps; without the 200 it
      // gets the default of 3000.
      action.m_uCount = args == 3 ? ScriptText::ParseCount(w[3], kMaxCount) : kDefaultStepWait;
      bGood = (args == 2 || args == 3) && action.m_uKeys != 0 && IsLessonStepName(w[2]) && action.m_uCount != 0;
      if (bGood) action.m_Step = w[2];
    } else {
      // The cut keeps a huge word from filling the message.
      error = LessonLineError(number, "unknown action \"" + w[0].substr(0, kMaxName) + "\"");
      return false;
    }
    if (!bGood) {
      error = LessonLineError(number, usage);
      return false;
    }
    m_Actions.push_back(std::move(action));
  }
  if (m_Actions.empty()) {
    error = "the key script has no action";
    return false;
  }
  return true;
}

bool LessonKeyScript::Load(const char* pPath, std::string& error) {
  std::string text;
  return ScriptText::ReadFile(pPath, text, error) && Parse(text, error);
}

const char* LessonKeyScript::KindName(Kind kind) { return kind <= kLastKind ? kLessonKindNames[kind] : "?"; }
