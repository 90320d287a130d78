/*
 * Checks whether a golf hole can be played as the challenge the catalogue gives it. Parse stores
 * the catalogue's challenges, TypeOf finds the one for a hole file's name, and Check takes a type
 * with the hole's text, the course data and the level and returns a message for each rule broken.
 * The three texts go through the same reader, which keeps the values of a repeated key in file
 * order, so the i-th values of related keys describe one record. Check and AirLinks are static and
 * use nothing that Parse stored.
 */
#include "ChallengeRules.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <sstream>

namespace {

// Every value of each "key = value" line, in file order; comment lines and
// the blocks in braces are skipped.
std::map<std::string, std::vector<std::string>> ReadKeys(const std::string& text) {
  std::map<std::string, std::vector<std::string>> keys;
  std::istringstream lines(text);
  std::string line;
  // Counts lines that begin with a brace. Keys are taken at depth 0 only, so opening and closing
  // lines must pair up for the keys after a block to be read.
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
    // An empty value is stored too: dropping it would shift the later ones and pair them with the
    // wrong record.
    keys[key].push_back(value);
  }
  return keys;
}

bool ReadNumber(const std::string& word, uint32_t* pOut) {
  // At most nine digits, so the value stays within 999999999 and fits 32 bits; a sign or an inner
  // space fails.
  if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos || word.size() > 9) return false;
  *pOut = (uint32_t)std::strtoul(word.c_str(), nullptr, 10);
  return true;
}

// The i-th value of a key as a number; the fallback when the file gives
// none or not a number.
uint32_t NumberAt(const std::map<std::string, std::vector<std::string>>& keys, const char* pKey, size_t i,
                  uint32_t fallback) {
  auto it = keys.find(pKey);
  uint32_t v = fallback;
  if (it == keys.end() || i >= it->second.size() || !ReadNumber(it->second[i], &v)) return fallback;
  return v;
}

}  // namespace

bool ChallengeRules::Parse(const std::string& catalogue, std::string* pError) {
  m_Entries.clear();
  auto keys = ReadKeys(catalogue);
  // operator[] gives an empty list for a missing key, and a std::map keeps these references valid
  // while further keys are added. With none of the three keys present the counts agree at 0, and
  // Parse succeeds without entries.
  const std::vector<std::string>& types = keys["ChallengeType"];
  const std::vector<std::string>& courses = keys["ChallengeCourse"];
  const std::vector<std::string>& holes = keys["ChallengeHole"];
  if (types.size() != courses.size() || types.size() != holes.size() || types.size() > kMaxChallenges) {
    *pError = "the challenges' types, courses and holes do not pair up";
    return false;
  }
  for (size_t i = 0; i < types.size(); ++i) {
    Entry e{};
    uint32_t type = 0;
    if (!ReadNumber(types[i], &type) || type < kSkillShot || type > kKeepUps || !ReadNumber(courses[i], &e.course) ||
        !ReadNumber(holes[i], &e.hole)) {
      *pError = "challenge " + std::to_string(i + 1) + " has no type, course or hole";
      return false;
    }
    e.type = (Type)type;
    m_Entries.push_back(e);
  }
  pError->clear();
  return true;
}

ChallengeRules::Type ChallengeRules::TypeOf(const std::string& holeFile) const {
  uint32_t course = 0, hole = 0;
  char tail[8] = {};
  // %7s fills at most seven characters and the terminator of tail. "Course_2_Hole_14.txt" gives 2,
  // 14 and ".txt"; an ending of ".txt.bak" is cut to ".txt.ba" and does not match.
  if (std::sscanf(holeFile.c_str(), "Course_%u_Hole_%u%7s", &course, &hole, tail) != 3 || std::string(tail) != ".txt")
    return kNone;
  // Of several challenges on the same hole, the first in the catalogue counts.
  for (const Entry& e : m_Entries)
    if (e.course == course && e.hole == hole) return e.type;
  return kNone;
}

// A breadth-first search over squares, moving in four directions and not diagonally. A square is
// judged by its middle pixel alone.
bool ChallengeRules::AirLinks(const LevelDescription& level, int64_t x0, int64_t row0, int64_t x1, int64_t row1) {
  // Rounded up so that a partial square at the edge counts: a width of 20 gives 3 columns.
  const int64_t columns = ((int64_t)level.GetWidth() + kAirCell - 1) / kAirCell;
  const int64_t rows = ((int64_t)level.GetHeight() + kAirCell - 1) / kAirCell;
  auto inside = [&](int64_t x, int64_t row) {
    return x >= 0 && row >= 0 && x < (int64_t)level.GetWidth() && row < (int64_t)level.GetHeight();
  };
  // Both points must lie inside, as their squares are used as indices into seen without a further
  // check.
  if (!inside(x0, row0) || !inside(x1, row1)) return false;
  auto air = [&](int64_t c, int64_t r) {
    // The middle of a partial edge square can lie outside the level and is pulled back: at width
    // 20, column 2 has its middle at 20, read as 19.
    const int64_t x = std::min<int64_t>(c * kAirCell + kAirCell / 2, level.GetWidth() - 1);
    const int64_t row = std::min<int64_t>(r * kAirCell + kAirCell / 2, level.GetHeight() - 1);
    return !level.IsLand(x, row);
  };
  // Squares are numbered row by row: with 13 columns, the point (20, 9) is in column 2 of row 1,
  // number 15. The loop undoes this with % and /.
  const int64_t start = (row0 / kAirCell) * columns + x0 / kAirCell;
  const int64_t goal = (row1 / kAirCell) * columns + x1 / kAirCell;
  std::vector<uint8_t> seen((size_t)(columns * rows), 0);
  std::deque<int64_t> open;
  // The points themselves stand in air; their squares count as air.
  seen[(size_t)start] = 1;
  open.push_back(start);
  while (!open.empty()) {
    const int64_t at = open.front();
    open.pop_front();
    if (at == goal) return true;
    const int64_t c = at % columns, r = at / columns;
    const int64_t next[4][2] = {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
    for (const auto& n : next) {
      if (n[0] < 0 || n[1] < 0 || n[0] >= columns || n[1] >= rows) continue;
      const int64_t k = n[1] * columns + n[0];
      if (seen[(size_t)k] || (k != goal && !air(n[0], n[1]))) continue;
      // Marked when queued, not when taken out, so a square enters the queue once and the search
      // ends.
      seen[(size_t)k] = 1;
      open.push_back(k);
    }
  }
  return false;
}

std::vector<std::string> ChallengeRules::Check(Type type, const std::string& holeText, const std::string& courseData,
                                               const HolePositions& hole, const LevelDescription& level) {
  // Messages are gathered to the end instead of stopping at the first, so one call reports the
  // broken rules together.
  std::vector<std::string> broken;
  auto keys = ReadKeys(holeText);
  const uint32_t hazards = NumberAt(keys, "NumHazards", 0, 0);
  const std::vector<HolePositions::Position>& positions = hole.GetPositions();
  // hole must hold at least two positions, the tee first and the flag second; this is not tested
  // here.
  const HolePositions::Position& tee = positions[0];
  const HolePositions::Position& flag = positions[1];

  // The targets, and the skill-shot groups of targets and sheep.
  std::map<uint32_t, uint32_t> groups;
  uint32_t goals = 0;
  for (uint32_t i = 0; i < hazards && i < HolePositions::kMaxEntries; ++i) {
    // The fallback is above what ReadNumber can return, so it cannot be mistaken for a number in
    // the file.
    const uint32_t kind = NumberAt(keys, "HazardType", i, 0xFFFFFFFFu);
    if (kind != HolePositions::kHazardTarget && kind != kHazardSheep) continue;
    ++goals;
    // Group 0 is counted as well, being the fallback for a hazard without a round; the skill-shot
    // sums below leave it out.
    ++groups[NumberAt(keys, "HazardSkillShotRound", i, 0)];
    if (kind != HolePositions::kHazardTarget) continue;
    const std::string what = "hazard " + std::to_string(i + 1) + " (a target)";
    if (NumberAt(keys, "HazardTotalRange", i, 0) == 0)
      broken.push_back(what + " has no hit radius (\"HazardTotalRange\" 0): it can never be hit");
    // The record's coordinates are doubled before they are compared with the tee and the level:
    // 150 becomes 300.
    const int64_t x = 2 * (int64_t)NumberAt(keys, "HazardX", i, 0), row = 2 * (int64_t)NumberAt(keys, "HazardY", i, 0);
    if (!AirLinks(level, tee.x, tee.row, x, row))
      broken.push_back(what + " at (" + std::to_string(x) + ", " + std::to_string(row) +
                       ") is not in the air the tee's air reaches");
  }

  if (type == kSkillShot) {
    uint32_t shown = 0;
    // Stops at the first gap; count, unlike groups[g], does not create the missing group. With 3
    // in group 1, 2 in group 2 and 1 in group 4, shown is 5 but grouped is 6, which reveals the
    // gap.
    for (uint32_t g = 1; groups.count(g); ++g) {
      if (groups[g] > kMaxGroupSize)
        broken.push_back("skill-shot group " + std::to_string(g) + " has " + std::to_string(groups[g]) +
                         " sheep and targets, more than the 5 shown");
      shown += groups[g];
    }
    if (shown == 0) broken.push_back("the skill shot has no sheep or target in group 1, the first shown");
    uint32_t grouped = 0;
    for (const auto& g : groups)
      if (g.first != 0) grouped += g.second;
    if (grouped != shown) broken.push_back("a skill-shot group is missing: the groups after it are never shown");
  }
  if (type == kTimeAttack && goals == 0)
    broken.push_back("the time attack has no target or sheep to destroy: it is won before the first stroke");

  if (StandsAtWaypoints(type)) {
    uint32_t waypoints = 0;
    for (const HolePositions::Position& p : positions) {
      if (p.role != HolePositions::kWaypoint) continue;
      ++waypoints;
      // IsLand is asked first, so a waypoint inside the land is refused whatever the ground search
      // would find from there.
      if (level.IsLand(p.x, p.row) || !level.FindsGround(p.x, p.row, HolePositions::kTeeSearch))
        broken.push_back("the golfer is moved to the " + p.what + " at (" + std::to_string(p.x) + ", " +
                         std::to_string(p.row) + "), which is not above the ground within " +
                         std::to_string(HolePositions::kTeeSearch) + " rows");
    }
    if (waypoints == 0)
      broken.push_back(std::string(type == kChipIn ? "the chip-in" : "the targets challenge") +
                       " has no waypoint to move the golfer to between shots");
  }
  if (type == kChipIn) {
    auto course = ReadKeys(courseData);
    const std::vector<std::string>& kinds = course["LandscapeType"];
    bool bOnGreen = false;
    for (const HolePositions::Area& a : hole.GetAreas()) {
      // Type 0 is the first surface after the fairway.
      uint32_t kind = 0;
      // The course's list begins with the fairway, so an area of type 2 reads kinds[3]. A type
      // beyond the list, or a kind that is not a number, cannot make the area a green.
      const size_t k = (size_t)a.type + 1;
      if (k < kinds.size() && ReadNumber(kinds[k], &kind) && kind == kGreenKind && flag.x >= a.x - a.diameter &&
          flag.x <= a.x + a.diameter)
        bOnGreen = true;
    }
    if (!bOnGreen) broken.push_back("the chip-in's flag is on no green: reaching the green brings no time");
  }
  return broken;
}
