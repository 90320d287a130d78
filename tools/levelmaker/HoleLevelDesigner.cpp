#include "HoleLevelDesigner.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "LevelDescription.h"

namespace {

struct Rgb {
  uint32_t r, g, b;
};
struct Band {
  uint32_t depth;
  Rgb colour;
};
// A course surface as a collision area paints it: its name in the course
// data, its colour and how deep the colour runs below the surface.
struct Surface {
  const char* name;
  Rgb colour;
  uint32_t depth;
};
const Surface kSurfaces[] = {
    {"Green", {96, 210, 84}, 8},     {"Rough", {38, 112, 40}, 14},   {"Sand", {226, 206, 138}, 16},
    {"Stone", {150, 148, 140}, 14},  {"Tree", {96, 66, 36}, 14},     {"Track", {112, 104, 104}, 10},
    {"Custard", {246, 214, 82}, 16}, {"Icing", {255, 236, 244}, 12}, {"Bones", {232, 226, 200}, 14},
    {"Fence", {110, 80, 52}, 12},    {"Rock", {118, 98, 84}, 16},    {"Coins", {236, 196, 44}, 14},
    {"Metal", {160, 170, 182}, 10},
};

// A course's look and shapes.
struct Look {
  const char* folder;  // the course data's "CourseFolder"
  const char* title;
  Band bands[5];  // from the surface down; the last runs to the bottom
  uint32_t bandCount;
  uint32_t hillRows;     // the highest hill or deepest dip, in rows
  uint32_t featureSpan;  // columns per hill or dip
  uint32_t dipsPercent;  // how many of the features are dips
  bool bRoof;            // a cave roof over the whole level
};
const Look kLooks[] = {
    {"England", "England", {{10, {60, 150, 50}}, {60, {120, 85, 45}}, {1, {90, 80, 70}}}, 3, 90, 720, 30, false},
    // The fair's ground is a cake: turf over icing, sponge and jam.
    {"Funfair",
     "The funfair",
     {{10, {70, 186, 64}}, {22, {250, 196, 220}}, {56, {232, 188, 118}}, {12, {196, 40, 64}}, {1, {218, 172, 104}}},
     5,
     150,
     560,
     45,
     false},
    {"Graveyard",
     "The graveyard",
     {{10, {78, 110, 64}}, {70, {72, 58, 52}}, {1, {52, 46, 48}}},
     3,
     110,
     640,
     60,
     false},
    {"PirateCave",
     "The pirates' cave",
     {{10, {214, 194, 136}}, {50, {128, 100, 76}}, {1, {84, 70, 66}}},
     3,
     80,
     640,
     40,
     true},
};
// The cave's rock, the hue of the backdrop's walls behind it.
const Rgb kRoofColour = {96, 76, 56};

// The numbers drawn for the shapes: a 32-bit xorshift, seeded from the
// seed and the hole file's name.
class Draws {
 public:
  Draws(uint32_t seed, const std::string& name) {
    uint32_t h = 2166136261u ^ (seed * 2654435761u);
    for (char c : name) h = (h ^ (uint8_t)c) * 16777619u;
    m_State = h == 0 ? 1 : h;
  }
  uint32_t Next() {
    m_State ^= m_State << 13;
    m_State ^= m_State >> 17;
    m_State ^= m_State << 5;
    return m_State;
  }
  // From lo to hi, both included.
  uint32_t Between(uint32_t lo, uint32_t hi) { return lo + Next() % (hi - lo + 1); }

 private:
  uint32_t m_State;
};

std::vector<std::string> Values(const std::string& text, const std::string& key) {
  std::vector<std::string> out;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line.compare(first, key.size(), key) != 0) continue;
    const size_t eq = line.find_first_not_of(" \t", first + key.size());
    if (eq == std::string::npos || line[eq] != '=') continue;
    const size_t v = line.find_first_not_of(" \t", eq + 1);
    out.push_back(v == std::string::npos ? std::string() : line.substr(v, line.find_last_not_of(" \t") - v + 1));
  }
  return out;
}

int64_t RoundUp(int64_t v, int64_t step) { return (v + step - 1) / step * step; }

// A flat stretch of ground under positions that stand on it.
struct Stretch {
  int64_t x0, x1, row;
};

// Rows above which the ground must stay in each column (what floats there
// and its clearance), and the lowest of them over a span.
struct Ceiling {
  std::vector<int64_t> rows;
  int64_t Over(int64_t x0, int64_t x1) const {
    int64_t most = 0;
    for (int64_t x = std::max<int64_t>(x0, 0); x <= x1 && x < (int64_t)rows.size(); ++x)
      most = std::max(most, rows[(size_t)x]);
    return most;
  }
};

// The surface rows at which a position that stands on the ground finds it:
// the tee and the flag stand above it, the rest may lie in it too.
bool Reach(const HolePositions::Position& p, int64_t& lo, int64_t& hi) {
  if (p.place != HolePositions::kOnGround) return false;
  const bool bAbove = p.role == HolePositions::kTee || p.role == HolePositions::kFlag;
  lo = bAbove ? p.row + 1 : p.row - (int64_t)p.limit + 1;
  hi = p.row + (int64_t)p.limit - 1;
  return true;
}

}  // namespace

bool HoleLevelDesigner::Design(const std::string& holeFileName, const std::string& holeText,
                               const std::string& courseData, uint32_t seed, std::string* pText, std::string* pError,
                               bool bStandAtWaypoints) const {
  HolePositions hole;
  if (!hole.Parse(holeText, courseData, pError)) return false;
  if (bStandAtWaypoints) hole.StandAtWaypoints();
  const std::vector<std::string> folder = Values(courseData, "CourseFolder");
  const Look* pLook = nullptr;
  for (const Look& look : kLooks)
    if (!folder.empty() && folder[0] == look.folder) pLook = &look;
  if (!pLook) {
    *pError = "the course data names no course folder with a look";
    return false;
  }
  const std::vector<std::string> surfaceNames = Values(courseData, "CollisionName");

  // The level's size: room past the furthest position and the run-off
  // past a flag that lies beyond the tee, rows below the lowest.
  int64_t right = 0, bottom = 0, top = 1 << 30, teeX = 0, flagX = -1;
  for (const HolePositions::Position& p : hole.GetPositions()) {
    right = std::max(right, p.x);
    bottom = std::max(bottom, p.row);
    top = std::min(top, p.row);
    if (p.role == HolePositions::kTee) teeX = p.x;
    if (p.role == HolePositions::kFlag) flagX = p.x;
  }
  const bool bRunOff = flagX > teeX;
  const int64_t width =
      std::max<int64_t>(RoundUp(std::max(right + 320, bRunOff ? flagX + HoleLevelDesigner::kRunOff : 0), 128), 1024);
  const int64_t height = std::max<int64_t>(RoundUp(bottom + 224, 128), 1024);
  if ((width / 128) * (height / 128) > LevelDescription::kMaxTiles) {
    *pError = "the hole's positions spread wider than the largest level";
    return false;
  }
  // The ground keeps below what floats, with room for it, and clear of the
  // top of the level; dips stay above the water at the bottom.
  const int64_t kClearance = 28, kTopRows = 96, kBottomRows = 136;
  Ceiling ceiling;
  ceiling.rows.assign((size_t)width, kTopRows);
  for (const HolePositions::Position& p : hole.GetPositions())
    if (p.place != HolePositions::kOnGround)
      for (int64_t x = std::max<int64_t>(p.x - 32, 0); x <= p.x + 32 && x < width; ++x)
        ceiling.rows[(size_t)x] = std::max(ceiling.rows[(size_t)x], p.row + kClearance);

  // The flat stretches, the tee's and the flag's first, the incidentals'
  // last: each position that stands on the ground gets one, unless a
  // stretch already under it is within its reach.
  std::vector<Stretch> stretches;
  for (uint32_t pass = 0; pass < 3; ++pass)
    for (const HolePositions::Position& p : hole.GetPositions()) {
      if (p.place != HolePositions::kOnGround) continue;
      const bool bFirst = p.role == HolePositions::kTee || p.role == HolePositions::kFlag;
      const bool bLast = p.role == HolePositions::kIncidental;
      if ((pass == 0) != bFirst || (pass == 2) != bLast) continue;
      int64_t half = 48;
      if (p.role == HolePositions::kTee) half = 128;
      if (p.role == HolePositions::kFlag) half = 176;
      if (p.role == HolePositions::kIncidental) half = 24;
      Stretch s{std::max<int64_t>(p.x - half, 8), std::min(p.x + half, width - 9), 0};
      // The stretch's row: a little below the position (an incidental's
      // row lies in the ground it decorates), within the reach of every
      // other position over the stretch where they allow it, and below
      // what floats there.
      int64_t lo = 0, hi = 0;
      Reach(p, lo, hi);
      int64_t allLo = lo, allHi = hi;
      for (const HolePositions::Position& o : hole.GetPositions()) {
        int64_t oLo = 0, oHi = 0;
        if (o.place != HolePositions::kOnGround || o.x < s.x0 || o.x > s.x1 || !Reach(o, oLo, oHi)) continue;
        if (std::max(allLo, oLo) <= std::min(allHi, oHi)) allLo = std::max(allLo, oLo), allHi = std::min(allHi, oHi);
      }
      s.row = std::clamp(bLast ? p.row - 44 : p.row + 16, allLo, allHi);
      s.row = std::max(s.row, ceiling.Over(s.x0, s.x1));
      const int64_t row = s.row;
      bool bMet = false, bClash = false;
      for (const Stretch& o : stretches) {
        // A stretch under it, or just beside it, at a row within its reach
        // holds it already.
        const bool bReach = o.row >= lo && o.row <= hi;
        if (p.x >= o.x0 && p.x <= o.x1) (bReach ? bMet : bClash) = true;
        if (bReach && p.x >= o.x0 - 16 && p.x <= o.x1 + 16) bMet = true;
        // Keep clear of the others, with room for a slope between.
        if (o.x1 < p.x) s.x0 = std::max(s.x0, o.x1 + 16);
        if (o.x0 > p.x) s.x1 = std::min(s.x1, o.x0 - 16);
      }
      if (bMet) continue;
      if (bClash || s.x0 > p.x || s.x1 < p.x || row > hi) {
        *pError = "the ground under the " + p.what + " cannot meet the others'";
        return false;
      }
      stretches.push_back(s);
    }
  std::sort(stretches.begin(), stretches.end(), [](const Stretch& a, const Stretch& b) { return a.x0 < b.x0; });

  // Between the stretches, the course's hills and dips; tried again lower
  // when the result does not hold every position.
  const uint32_t par = std::max<uint32_t>(hole.GetPar(), 3);
  for (uint32_t attempt = 0; attempt < 4; ++attempt) {
    Draws draws(seed, holeFileName);
    const int64_t most = attempt == 3 ? 0 : (int64_t)(pLook->hillRows * std::min<uint32_t>(par, 5) / 5) >> attempt;
    struct Point {
      int64_t x, row;
    };
    std::vector<Point> points;
    points.push_back({0, stretches.front().row});
    for (size_t i = 0; i < stretches.size(); ++i) {
      const Stretch& s = stretches[i];
      if (points.back().x < s.x0) points.push_back({s.x0, s.row});
      points.push_back({s.x1, s.row});
      if (i + 1 == stretches.size()) break;
      const Stretch& next = stretches[i + 1];
      const int64_t gap = next.x0 - s.x1;
      const int64_t features = gap < 320 || most == 0 ? 0 : std::max<int64_t>(1, gap / pLook->featureSpan);
      const int64_t roof = ceiling.Over(s.x1, next.x0);
      for (int64_t k = 0; k < features; ++k) {
        const int64_t f0 = s.x1 + gap * k / features, f1 = s.x1 + gap * (k + 1) / features;
        const int64_t mid = (f0 + f1) / 2, flat = (f1 - f0) / 5;
        const int64_t base = s.row + (next.row - s.row) * (mid - s.x1) / gap;
        const int64_t rise = (int64_t)draws.Between((uint32_t)most / 2, (uint32_t)most);
        const bool bDip = draws.Between(1, 100) <= pLook->dipsPercent;
        int64_t row = bDip ? std::min(base + rise, height - kBottomRows) : std::max(base - rise, roof);
        row = std::max(row, roof);
        points.push_back({mid - flat / 2, row});
        points.push_back({mid + flat / 2, row});
      }
    }
    // Past the flag's green the ground runs on flat, rises in a bank that
    // stops a ball rolling on, and at the level's end in a wall: a stroke
    // that flies the green comes down on the course, not in the water
    // beyond the level. The bank and the wall keep under what floats.
    const Stretch& last = stretches.back();
    const int64_t bankFoot = last.x1 + kApron, bankTop = bankFoot + kBankRun;
    const int64_t wallFoot = width - 1 - kWallTop - kWallRun;
    if (bRunOff && flagX >= last.x0 && flagX <= last.x1 && bankTop < wallFoot) {
      const int64_t bankRow = std::max(last.row - kBankRows, ceiling.Over(bankFoot, wallFoot));
      const int64_t wallRow = std::max(kWallRow, ceiling.Over(wallFoot, width - 1));
      points.push_back({bankFoot, last.row});
      points.push_back({bankTop, bankRow});
      points.push_back({wallFoot, bankRow});
      points.push_back({wallFoot + kWallRun, std::min(wallRow, bankRow)});
    }
    if (points.back().x < width - 1) points.push_back({width - 1, points.back().row});

    std::ostringstream out;
    out << "/ " << pLook->title << ", " << holeFileName << " (par " << hole.GetPar()
        << "): made by levelmaker --describe with seed " << seed << ".\n";
    out << "Width = " << width << "\nHeight = " << height << "\nHoleFile = " << holeFileName << "\n";
    out << "/ The surface, left to right: x and row (rows count down from the top).\n";
    for (const Point& p : points) out << "Ground = " << p.x << " " << p.row << "\n";
    out << "/ Below the surface: depth and colour; the last band runs to the bottom.\n";
    for (uint32_t b = 0; b < pLook->bandCount; ++b) {
      const Band& band = pLook->bands[b];
      out << "Band = " << band.depth << " " << band.colour.r << " " << band.colour.g << " " << band.colour.b << "\n";
    }
    if (!hole.GetAreas().empty()) out << "/ The collision areas' surfaces: x from, x to, depth, colour.\n";
    for (const HolePositions::Area& a : hole.GetAreas()) {
      // Type 0 is the first surface after the fairway.
      const size_t name = (size_t)a.type + 1;
      const Surface* pSurface = nullptr;
      for (const Surface& s : kSurfaces)
        if (name < surfaceNames.size() && surfaceNames[name] == s.name) pSurface = &s;
      if (!pSurface) {
        *pError = "a collision area's surface type " + std::to_string(a.type) + " has no colour";
        return false;
      }
      const int64_t x0 = std::max<int64_t>(a.x - a.diameter, 0), x1 = std::min<int64_t>(a.x + a.diameter, width);
      if (x1 > x0)
        out << "Patch = " << x0 << " " << x1 << " " << pSurface->depth << " " << pSurface->colour.r << " "
            << pSurface->colour.g << " " << pSurface->colour.b << "\n";
    }
    if (pLook->bRoof) {
      // The cave's roof hangs well above everything the hole places, high
      // enough for the ball's flights; a hole reaching too high has none.
      const int64_t roofRow = top - 360;
      if (roofRow >= 48)
        out << "/ The cave's roof.\nRoof = 0 0 " << width << " " << roofRow << " " << kRoofColour.r << " "
            << kRoofColour.g << " " << kRoofColour.b << "\n";
    }

    LevelDescription level;
    if (!level.Parse(out.str(), pError)) return false;
    std::string missed;
    for (const HolePositions::Position& p : hole.GetPositions())
      if (!HolePositions::Stands(p, level)) missed += (missed.empty() ? "" : ", ") + p.what;
    if (missed.empty()) {
      *pText = out.str();
      pError->clear();
      return true;
    }
    *pError = "the designed ground misses the " + missed;
  }
  return false;
}
