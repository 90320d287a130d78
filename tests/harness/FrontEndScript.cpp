/*
 * Turns the text of a test script into a list of actions, or into an error message. Load reads the
 * file and Parse starts an empty list that ParseLines fills: it takes one line at a time, drops
 * the comment, splits the rest into words and lets the first word choose how the others are
 * checked. The first bad line ends the reading. Nothing is carried out here; the actions only
 * record what was asked, with defaults filled in for counts left out.
 */
#include "FrontEndScript.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "ScriptText.h"

namespace {

// Indexed by the Kind value, so the order must follow that enum. Only KindName uses it: ParseLines
// compares with words of its own, and a new action needs an entry here as well as a branch there.
constexpr const char* kKindNames[FrontEndScript::kLastKind + 1] = {
    "wait",  "key",        "mouse",        "click",    "screen",  "shot", "help",    "turn",
    "ready", "playerturn", "computerturn", "computer", "card",    "type", "members", "games",
    "chat",  "readied",    "netplay",      "alert",    "noalert", "keys", "display", "rows"};
// Used both ways: ParseLines searches it for a name and stores the index, and KeyName turns an
// index back. The order has to agree with the harness's scancode table.
constexpr const char* kKeyNames[FrontEndScript::kNumKeys] = {
    "return", "escape", "left", "right", "up", "down", "space", "r", "lookup", "lookdown", "zoomin", "zoomout"};

// A coordinate: an optional '-', digits and at most one '.' with digits
// after it, within the bounds; false otherwise.
bool ParseCoordinate(const std::string& text, float least, float most, float& value) {
  if (text.empty() || text.size() > 12) return false;
  size_t i = text[0] == '-' ? 1 : 0;
  bool bDigits = false, bPoint = false, bFraction = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      (bPoint ? bFraction : bDigits) = true;
    } else if (c == '.' && !bPoint) {
      bPoint = true;
    } else {
      return false;
    }
  }
  // Digits are needed before the point and, if there is one, after it: "-0.5" passes, while "-",
  // ".5" and "5." are refused.
  if (!bDigits || (bPoint && !bFraction)) return false;
  const float v = std::strtof(text.c_str(), nullptr);
  if (!std::isfinite(v) || v < least || v > most) return false;
  value = v;
  return true;
}

// A descriptor name: letters, digits and '_', at most the most.
bool IsName(const std::string& text) {
  if (text.empty() || text.size() > FrontEndScript::kMaxName) return false;
  for (char c : text)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// A word to type: letters and digits, at most the most.
bool IsWord(const std::string& text) {
  // Unlike a descriptor name, a word may hold no '_', which FrontEndHarness::TypeText would
  // refuse.
  if (text.empty() || text.size() > FrontEndScript::kMaxName) return false;
  for (char c : text)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// A screenshot's file name: letters, digits, '_', '-' and '.', not
// starting with '.', ending in ".bmp"; no folder.
bool IsShotName(const std::string& text) {
  // Five characters are the shortest possible name, one before ".bmp". As no slash is allowed, the
  // name cannot lead to another folder.
  if (text.size() < 5 || text.size() > FrontEndScript::kMaxName || text[0] == '.') return false;
  for (char c : text)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
          c == '.'))
      return false;
  return text.compare(text.size() - 4, 4, ".bmp") == 0;
}

std::string LineError(uint32_t line, const std::string& what) {
  return "script line " + std::to_string(line) + ": " + what;
}

}  // namespace

bool FrontEndScript::Parse(const std::string& text, std::string& error) {
  // ParseLines only appends, so the actions of an earlier script must go first.
  m_Actions.clear();
  // A script refused is no script at all: nothing read before the bad line
  // is kept.
  if (ParseLines(text, error)) return true;
  m_Actions.clear();
  return false;
}

bool FrontEndScript::ParseLines(const std::string& text, std::string& error) {
  if (text.size() > kMaxBytes) {
    error = "the script is larger than 1 MiB";
    return false;
  }
  std::istringstream lines(text);
  std::string line;
  uint32_t number = 0;
  while (std::getline(lines, line)) {
    // Empty and comment lines count too, so that the number matches the line seen in an editor.
    ++number;
    const size_t hash = line.find('#');
    // A '#' cuts the line even inside a word: "shot a#b.bmp" is read as "shot a" and refused for
    // its name.
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    // No action takes more than two arguments, so four words are enough: a fourth makes args 3,
    // which every branch refuses, and longer lines are not read to the end.
    std::string word;
    while (words >> word && w.size() < 4) w.push_back(word);
    if (w.empty()) continue;
    if (m_Actions.size() >= kMaxActions) {
      error = LineError(number, "more than " + std::to_string(kMaxActions) + " actions");
      return false;
    }
    Action action;
    action.m_uLine = number;
    const size_t args = w.size() - 1;
    bool bGood = false;
    std::string usage;
    if (w[0] == "wait") {
      action.m_eKind = kWait;
      usage = "\"wait\" takes a count from 1 to " + std::to_string(kMaxCount);
      // A count of 0 stands for one that was refused, which is possible because the allowed range
      // starts at 1.
      bGood = args == 1 && (action.m_uCount = ScriptText::ParseCount(w[1], kMaxCount)) != 0;
    } else if (w[0] == "key") {
      action.m_eKind = kKey;
      usage = "\"key\" takes a key name and a count from 1 to " + std::to_string(kMaxCount);
      // kNumKeys stands for no key found and stays if the search fails, so an unknown name is
      // refused below.
      action.m_uWhich = kNumKeys;
      if (args >= 1)
        for (uint32_t k = 0; k < kNumKeys; ++k)
          if (w[1] == kKeyNames[k]) action.m_uWhich = k;
      action.m_uCount = args == 2 ? ScriptText::ParseCount(w[2], kMaxCount) : 1;
      bGood = (args == 1 || args == 2) && action.m_uWhich < kNumKeys && action.m_uCount != 0;
    } else if (w[0] == "mouse") {
      action.m_eKind = kMouse;
      usage = "\"mouse\" takes x from -100 to 600 and y from 0 to 320";
      bGood = args == 2 && ParseCoordinate(w[1], kMinX, kMaxX, action.m_fX) &&
              ParseCoordinate(w[2], kMinY, kMaxY, action.m_fY);
    } else if (w[0] == "click") {
      action.m_eKind = kClick;
      usage = "\"click\" takes \"left\", \"right\" or nothing";
      action.m_uWhich = args == 0 || w[1] == "left" ? kLeftButton : kRightButton;
      bGood = args == 0 || (args == 1 && (w[1] == "left" || w[1] == "right"));
    } else if (w[0] == "screen") {
      action.m_eKind = kScreen;
      usage = "\"screen\" takes a descriptor name and a count from 1 to " + std::to_string(kMaxCount);
      action.m_uCount = args == 2 ? ScriptText::ParseCount(w[2], kMaxCount) : kDefaultScreenWait;
      bGood = (args == 1 || args == 2) && IsName(w[1]) && action.m_uCount != 0;
      // Copied only when good, which also guarantees that w[1] exists.
      if (bGood) action.m_Text = w[1];
    } else if (w[0] == "shot") {
      action.m_eKind = kShot;
      usage = "\"shot\" takes a file name of letters, digits, '_', '-' and '.' ending in \".bmp\"";
      bGood = args == 1 && IsShotName(w[1]);
      if (bGood) action.m_Text = w[1];
    } else if (w[0] == "help" || w[0] == "turn" || w[0] == "ready" || w[0] == "playerturn" || w[0] == "computerturn") {
      action.m_eKind = w[0] == "help"         ? kHelp
                       : w[0] == "turn"       ? kTurn
                       : w[0] == "playerturn" ? kPlayerTurn
                       : w[0] == "ready"      ? kReady
                                              : kComputerTurn;
      usage = "\"" + w[0] + "\" takes nothing or a count from 1 to " + std::to_string(kMaxCount);
      // Only the default wait differs between the five: help and ready have their own and the
      // three turns share one.
      const uint32_t wait = action.m_eKind == kHelp    ? kDefaultHelpWait
                            : action.m_eKind == kReady ? kDefaultReadyWait
                                                       : kDefaultTurnWait;
      action.m_uCount = args == 1 ? ScriptText::ParseCount(w[1], kMaxCount) : wait;
      bGood = args <= 1 && action.m_uCount != 0;
    } else if (w[0] == "computer") {
      action.m_eKind = kComputer;
      usage = "\"computer\" takes a golfer's number from 1 to " + std::to_string(kMaxGolfer);
      bGood = args == 1 && (action.m_uWhich = ScriptText::ParseCount(w[1], kMaxGolfer)) != 0;
    } else if (w[0] == "alert" || w[0] == "noalert") {
      action.m_eKind = w[0] == "alert" ? kAlert : kNoAlert;
      usage = "\"" + w[0] + "\" takes nothing or a count from 1 to " + std::to_string(kMaxCount);
      action.m_uCount = args == 1 ? ScriptText::ParseCount(w[1], kMaxCount) : kDefaultAlertWait;
      bGood = args <= 1 && action.m_uCount != 0;
    } else if (w[0] == "card" || w[0] == "keys" || w[0] == "rows") {
      action.m_eKind = w[0] == "card" ? kCard : w[0] == "keys" ? kKeys : kRows;
      usage = "\"" + w[0] + "\" takes nothing";
      bGood = args == 0;
    } else if (w[0] == "display") {
      action.m_eKind = kDisplay;
      usage = "\"display\" takes a width and a height from " + std::to_string(kMinDisplaySide) + " to " +
              std::to_string(kMaxDisplaySide);
      // The upper bound is left to ParseCount and the lower one is tested below; the two sides
      // then travel in m_fX and m_fY, the fields a mouse action uses for its point.
      const uint32_t width = args == 2 ? ScriptText::ParseCount(w[1], kMaxDisplaySide) : 0;
      const uint32_t height = args == 2 ? ScriptText::ParseCount(w[2], kMaxDisplaySide) : 0;
      bGood = width >= kMinDisplaySide && height >= kMinDisplaySide;
      action.m_fX = float(width);
      action.m_fY = float(height);
    } else if (w[0] == "members" || w[0] == "games" || w[0] == "chat" || w[0] == "readied") {
      action.m_eKind = w[0] == "members" ? kMembers : w[0] == "games" ? kGames : w[0] == "chat" ? kChat : kReadied;
      const uint32_t most = action.m_eKind == kGames  ? kMaxGames
                            : action.m_eKind == kChat ? kMaxChatLines
                                                      : kMaxMembers;
      usage = "\"" + w[0] + "\" takes a count from 1 to " + std::to_string(most) + " and a count of steps from 1 to " +
              std::to_string(kMaxCount);
      action.m_uCount = args == 2 ? ScriptText::ParseCount(w[2], kMaxCount) : kDefaultOnlineWait;
      // m_uWhich holds the number asked for and m_uCount the steps: "members 2 500" stores 2 and
      // 500, if both are within bounds, and "members 2" takes the default steps.
      bGood = (args == 1 || args == 2) && (action.m_uWhich = ScriptText::ParseCount(w[1], most)) != 0 &&
              action.m_uCount != 0;
    } else if (w[0] == "netplay") {
      action.m_eKind = kNetPlay;
      usage = "\"netplay\" takes nothing or a count from 1 to " + std::to_string(kMaxCount);
      action.m_uCount = args == 1 ? ScriptText::ParseCount(w[1], kMaxCount) : kDefaultOnlineWait;
      bGood = args <= 1 && action.m_uCount != 0;
    } else if (w[0] == "type") {
      action.m_eKind = kType;
      usage = "\"type\" takes one word of letters and digits";
      bGood = args == 1 && IsWord(w[1]);
      if (bGood) action.m_Text = w[1];
    } else {
      error = LineError(number, "unknown action \"" + w[0].substr(0, kMaxName) + "\"");
      return false;
    }
    if (!bGood) {
      error = LineError(number, usage);
      return false;
    }
    m_Actions.push_back(std::move(action));
  }
  // A text of only blank lines and comments is an error and not an empty run.
  if (m_Actions.empty()) {
    error = "the script has no action";
    return false;
  }
  return true;
}

bool FrontEndScript::Load(const char* pPath, std::string& error) {
  std::string text;
  // Parse runs only if the file was read; if it was not, the actions of an earlier Load stay as
  // they were.
  return ScriptText::ReadFile(pPath, text, error) && Parse(text, error);
}

// A value past the table gives "?" rather than a read beyond its end.
const char* FrontEndScript::KindName(Kind kind) { return kind <= kLastKind ? kKindNames[kind] : "?"; }

const char* FrontEndScript::KeyName(uint32_t key) { return key < kNumKeys ? kKeyNames[key] : "?"; }
