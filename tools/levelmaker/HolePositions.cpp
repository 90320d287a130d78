#include "HolePositions.h"

#include <cstdlib>
#include <map>
#include <sstream>

namespace {

struct Values {
  std::vector<std::string> list;
};

bool ReadUnsigned(const std::string& word, int64_t& out) {
  if (word.empty() || word[0] == '-') return false;
  char* pEnd = nullptr;
  const unsigned long long v = std::strtoull(word.c_str(), &pEnd, 10);
  if (*pEnd != '\0' || v > 0xFFFFFFFFull) return false;
  out = (int64_t)v;
  return true;
}

}  // namespace

bool HolePositions::Parse(const std::string& text, std::string* pError) {
  m_Positions.clear();
  m_Level.clear();
  // Every value of every key in file order; the blocks in braces (the
  // intro cameras) are skipped.
  std::map<std::string, Values> keys;
  std::istringstream lines(text);
  std::string line;
  int depth = 0;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '/') continue;
    if (line[first] == '{') ++depth;
    if (line[first] == '}') --depth;
    const size_t eq = line.find('=');
    if (depth != 0 || eq == std::string::npos) continue;
    std::string key = line.substr(first, eq - first);
    key.erase(key.find_last_not_of(" \t") + 1);
    std::string value = line.substr(eq + 1);
    const size_t b = value.find_first_not_of(" \t");
    value = b == std::string::npos ? std::string() : value.substr(b, value.find_last_not_of(" \t") - b + 1);
    keys[key].list.push_back(value);
  }
  auto one = [&](const char* key, int64_t& out) {
    auto it = keys.find(key);
    if (it == keys.end() || it->second.list.size() != 1 || !ReadUnsigned(it->second.list[0], out)) {
      *pError = std::string("\"") + key + "\" is missing, repeated or not a number";
      return false;
    }
    return true;
  };
  auto level = keys.find("Level");
  if (level == keys.end() || level->second.list.size() != 1 || level->second.list[0].empty()) {
    *pError = "\"Level\" is missing";
    return false;
  }
  m_Level = level->second.list[0];
  int64_t x = 0, y = 0;
  if (!one("GolferX", x) || !one("GolferY", y)) return false;
  m_Positions.push_back({"tee", x * 2, y * 2, kTeeSearch});
  if (!one("TargetX", x) || !one("TargetY", y)) return false;
  m_Positions.push_back({"flag", x * 2, y * 2, kFlagSearch});

  // Counted lists: the count key (0 when absent) and its x and y keys.
  struct List {
    const char* count;
    const char* xKey;
    const char* yKey;
    const char* what;
  };
  const List lists[] = {{"NumCollisionAreas", "CollisionCenterX", "CollisionCenterY", "collision area"},
                        {"NumWaypoints", "WaypointX", "WaypointY", "waypoint"},
                        {"NumIncidentals", "IncidentalX", "IncidentalY", "incidental"}};
  for (const List& l : lists) {
    int64_t count = 0;
    if (keys.count(l.count) && !one(l.count, count)) return false;
    const std::vector<std::string>& xs = keys[l.xKey].list;
    const std::vector<std::string>& ys = keys[l.yKey].list;
    if ((int64_t)xs.size() != count || (int64_t)ys.size() != count) {
      *pError =
          std::string("\"") + l.count + "\" does not match the entries of \"" + l.xKey + "\" and \"" + l.yKey + "\"";
      return false;
    }
    for (int64_t i = 0; i < count; ++i) {
      if (!ReadUnsigned(xs[(size_t)i], x) || !ReadUnsigned(ys[(size_t)i], y)) {
        *pError = std::string(l.what) + " " + std::to_string(i + 1) + " is not a pair of numbers";
        return false;
      }
      m_Positions.push_back({std::string(l.what) + " " + std::to_string(i + 1), x * 2, y * 2, kTeeSearch});
    }
  }
  pError->clear();
  return true;
}
