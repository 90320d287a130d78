/*
 * Turns a hole file's "key = value" text into a list of positions in level pixels, each with its
 * role, its search limit and the rule for where it has to be, and tests such a position against a
 * finished level. Parse first gathers every key into a map, then takes the tee, the flag and the
 * counted lists from it; the course data decides which objects stand on the ground. Stands needs
 * only one position and a level, so a caller can try the same parsed hole against several designs.
 */
#include "HolePositions.h"

#include <cstdlib>
#include <map>
#include <sstream>

namespace {

// One key's values in file order. Entry i of one key belongs with entry i of its companion keys,
// so the order must be kept.
struct Values {
  std::vector<std::string> list;
};
using Keys = std::map<std::string, Values>;

// strtoull accepts a minus sign and wraps the number round, hence the test beforehand. The whole
// word must be digits to its end, and the 32-bit limit leaves room to double the value in an
// int64_t. On failure out is unchanged.
bool ReadUnsigned(const std::string& word, int64_t& out) {
  if (word.empty() || word[0] == '-') return false;
  char* pEnd = nullptr;
  const unsigned long long v = std::strtoull(word.c_str(), &pEnd, 10);
  if (*pEnd != '\0' || v > 0xFFFFFFFFull) return false;
  out = (int64_t)v;
  return true;
}

// Every value of every "key = value" line in file order; comment lines
// ('/') and the blocks in braces (the intro cameras) are skipped.
Keys ReadKeys(const std::string& text) {
  Keys keys;
  std::istringstream lines(text);
  std::string line;
  int depth = 0;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '/') continue;
    // A brace counts only as the first character after the blanks. The opening line already has
    // depth 1 and is skipped with its block.
    if (line[first] == '{') ++depth;
    if (line[first] == '}') --depth;
    const size_t eq = line.find('=');
    if (depth != 0 || eq == std::string::npos) continue;
    std::string key = line.substr(first, eq - first);
    // For an empty key find_last_not_of gives npos, and npos + 1 wraps to 0, so the erase is still
    // valid.
    key.erase(key.find_last_not_of(" \t") + 1);
    std::string value = line.substr(eq + 1);
    const size_t b = value.find_first_not_of(" \t");
    value = b == std::string::npos ? std::string() : value.substr(b, value.find_last_not_of(" \t") - b + 1);
    // An empty value is stored too, so that the later entries keep their index.
    keys[key].list.push_back(value);
  }
  return keys;
}

}  // namespace

// "Course_England_Hole_3.txt" gives "Course_England_Data.txt"; a name without both parts gives an
// empty string.
std::string HolePositions::CourseDataName(const std::string& holeFile) {
  const size_t at = holeFile.find("_Hole_");
  if (holeFile.compare(0, 7, "Course_") != 0 || at == std::string::npos) return {};
  return holeFile.substr(0, at) + "_Data.txt";
}

// Members are filled as the reading goes on, so after a false return they may hold part of a hole;
// use them only after true.
bool HolePositions::Parse(const std::string& text, const std::string& courseData, std::string* pError) {
  m_Positions.clear();
  m_Areas.clear();
  m_Level.clear();
  m_Par = 0;
  Keys keys = ReadKeys(text);
  // For keys that must occur exactly once: a repeated key is an error, not a choice between its
  // values.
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
  int64_t x = 0, y = 0, par = 0;
  if (keys.count("Par")) {
    if (!one("Par", par) || par > 20) {
      *pError = "\"Par\" is not a par";
      return false;
    }
    m_Par = (uint32_t)par;
  }
  if (!one("GolferX", x) || !one("GolferY", y)) return false;
  m_Positions.push_back({"tee", x * 2, y * 2, kTeeSearch, kOnGround, kTee});
  if (!one("TargetX", x) || !one("TargetY", y)) return false;
  m_Positions.push_back({"flag", x * 2, y * 2, kFlagSearch, kOnGround, kFlag});

  // The object types that stand on the ground, from the course data.
  std::vector<bool> objectsOnGround;
  Keys course = ReadKeys(courseData);
  // The index in this list is the object type, so the order of the lines matters; anything but "0"
  // means on the ground.
  for (const std::string& v : course["ObjOnGround"].list) objectsOnGround.push_back(v != "0");

  // Counted lists: the count key (0 when absent), its x and y keys and,
  // for some, a type key whose entries say where each one belongs.
  struct List {
    const char* count;
    const char* xKey;
    const char* yKey;
    const char* typeKey;
    const char* what;
    Role role;
  };
  const List lists[] = {
      {"NumCollisionAreas", "CollisionCenterX", "CollisionCenterY", "CollisionType", "collision area", kCollisionArea},
      {"NumWaypoints", "WaypointX", "WaypointY", nullptr, "waypoint", kWaypoint},
      {"NumIncidentals", "IncidentalX", "IncidentalY", nullptr, "incidental", kIncidental},
      {"NumHazards", "HazardX", "HazardY", "HazardType", "hazard", kHazard},
      {"NumObjects", "ObjectPosX", "ObjectPosY", "ObjectIndex", "object", kObject},
      {"NumPowerSwitches", "PowerSwitchX", "PowerSwitchY", nullptr, "power switch", kPowerSwitch},
      {"NumCheckpoints", "CheckpointX", "CheckpointY", nullptr, "checkpoint", kCheckpoint}};
  for (const List& l : lists) {
    int64_t count = 0;
    if (keys.count(l.count) && !one(l.count, count)) return false;
    // Looking up an absent key adds an empty list, which matches a count of 0. Later lookups may
    // add keys as well, but a std::map keeps its references valid.
    const std::vector<std::string>& xs = keys[l.xKey].list;
    const std::vector<std::string>& ys = keys[l.yKey].list;
    // Entries without their count key fail here too, since the count is then 0. Past this test i
    // is a valid index into both lists.
    if (count > kMaxEntries || (int64_t)xs.size() != count || (int64_t)ys.size() != count) {
      *pError =
          std::string("\"") + l.count + "\" does not match the entries of \"" + l.xKey + "\" and \"" + l.yKey + "\"";
      return false;
    }
    const std::vector<std::string>& types = l.typeKey ? keys[l.typeKey].list : std::vector<std::string>();
    for (int64_t i = 0; i < count; ++i) {
      const std::string what = std::string(l.what) + " " + std::to_string(i + 1);
      if (!ReadUnsigned(xs[(size_t)i], x) || !ReadUnsigned(ys[(size_t)i], y)) {
        *pError = what + " is not a pair of numbers";
        return false;
      }
      // The type, 0 when the file gives none for the entry (the catalogue's
      // default).
      int64_t type = 0;
      if (l.typeKey && (size_t)i < types.size() && !ReadUnsigned(types[(size_t)i], type)) {
        *pError = what + " has no number for its \"" + l.typeKey + "\"";
        return false;
      }
      // Collision areas and incidentals keep this default.
      Place place = kOnGround;
      switch (l.role) {
        case kWaypoint:
          place = kNotBuried;
          break;
        case kHazard:
          place = type == kHazardMagnet || type == kHazardPickup || type == kHazardTarget ? kInAir : kOnGround;
          break;
        case kObject:
          // The type is used as an index below: with three "ObjOnGround" lines only types 0 to 2
          // pass.
          if ((size_t)type >= objectsOnGround.size()) {
            *pError = what + " is of type " + std::to_string(type) + ", which the course data does not give";
            return false;
          }
          place = objectsOnGround[(size_t)type] ? kOnGround : kInAir;
          break;
        case kPowerSwitch:
        case kCheckpoint:
          place = kInAir;
          break;
        default:
          break;
      }
      m_Positions.push_back({what, x * 2, y * 2, kTeeSearch, place, l.role});
      if (l.role == kCollisionArea) {
        int64_t diameter = 0;
        const std::vector<std::string>& ds = keys["CollisionDiameter"].list;
        if ((size_t)i < ds.size() && !ReadUnsigned(ds[(size_t)i], diameter)) diameter = 0;
        // The centre is doubled but the diameter is not, so it serves as the radius in level
        // pixels: centre 300 and diameter 50 become 600 and a patch from 550 to 650.
        m_Areas.push_back({(uint32_t)type, x * 2, y * 2, (uint32_t)diameter});
      }
      // An object that travels has its end as well, where it stands alike.
      if (l.role == kObject) {
        const std::vector<std::string>& ex = keys["ObjectEndPosX"].list;
        const std::vector<std::string>& ey = keys["ObjectEndPosY"].list;
        int64_t endX = 0, endY = 0;
        // An end of 0 0 counts as none, and an absent or unreadable end is left out without an
        // error.
        if ((size_t)i < ex.size() && (size_t)i < ey.size() && ReadUnsigned(ex[(size_t)i], endX) &&
            ReadUnsigned(ey[(size_t)i], endY) && (endX != 0 || endY != 0))
          m_Positions.push_back({what + " end", endX * 2, endY * 2, kTeeSearch, place, l.role});
      }
    }
  }
  pError->clear();
  return true;
}

bool HolePositions::Stands(const Position& p, const LevelDescription& level) {
  switch (p.place) {
    case kOnGround:
      return level.FindsGround(p.x, p.row, p.limit);
    case kInAir:
      // The bounds come first, so that IsLand is asked only about pixels inside the level.
      return p.x >= 0 && p.row >= 0 && p.x < (int64_t)level.GetWidth() && p.row < (int64_t)level.GetHeight() &&
             !level.IsLand(p.x, p.row);
    case kNotBuried:
      // Open air passes at any height; inside the land, the ground must be found within the
      // position's limit.
      return p.x >= 0 && p.row >= 0 && p.x < (int64_t)level.GetWidth() && p.row < (int64_t)level.GetHeight() &&
             (!level.IsLand(p.x, p.row) || level.FindsGround(p.x, p.row, p.limit));
  }
  return false;
}
