#include "LevelDescription.h"

#include <cstdlib>
#include <sstream>

namespace {

// Splits "Key = values" lines; '/' starts a comment line.
bool SplitLine(const std::string& line, std::string& key, std::string& value) {
  const size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  auto trim = [](std::string s) {
    const char* ws = " \t\r";
    const size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) return std::string();
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
  };
  key = trim(line.substr(0, eq));
  value = trim(line.substr(eq + 1));
  return !key.empty();
}

// Reads exactly n unsigned numbers, each at most max.
bool ReadNumbers(const std::string& value, uint32_t n, uint32_t max, uint32_t* pOut) {
  std::istringstream in(value);
  for (uint32_t i = 0; i < n; ++i) {
    std::string word;
    if (!(in >> word)) return false;
    char* pEnd = nullptr;
    const unsigned long v = std::strtoul(word.c_str(), &pEnd, 10);
    if (*pEnd != '\0' || word[0] == '-' || v > max) return false;
    pOut[i] = (uint32_t)v;
  }
  std::string rest;
  return !(in >> rest);
}

}  // namespace

bool LevelDescription::Parse(const std::string& text, std::string* pError) {
  *this = LevelDescription();
  std::istringstream lines(text);
  std::string line;
  uint32_t lineNumber = 0;
  auto fail = [&](const std::string& why) {
    *pError = "line " + std::to_string(lineNumber) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    ++lineNumber;
    if (line.find_first_not_of(" \t\r") == std::string::npos || line[line.find_first_not_of(" \t")] == '/') continue;
    std::string key, value;
    if (!SplitLine(line, key, value)) return fail("not a \"key = value\" line");
    uint32_t v[7];
    if (key == "Width" || key == "Height") {
      if (!ReadNumbers(value, 1, kTileSize * kMaxTiles, v) || v[0] == 0 || v[0] % kTileSize != 0)
        return fail(key + " must be a positive multiple of 128");
      (key == "Width" ? m_Width : m_Height) = v[0];
    } else if (key == "HoleFile") {
      if (value.empty()) return fail("HoleFile names no file");
      m_HoleFile = value;
    } else if (key == "Ground") {
      if (!ReadNumbers(value, 2, 0xFFFFFF, v)) return fail("Ground takes x and row");
      if (m_Points.size() >= kMaxPoints) return fail("too many Ground points");
      if (!m_Points.empty() && v[0] <= m_Points.back().x) return fail("Ground points must go left to right");
      m_Points.push_back({v[0], v[1]});
    } else if (key == "Band") {
      if (!ReadNumbers(value, 4, 0xFFFFFF, v) || v[1] > 255 || v[2] > 255 || v[3] > 255)
        return fail("Band takes a depth and red, green, blue (0 to 255)");
      if (m_Bands.size() >= kMaxBands) return fail("too many Bands");
      m_Bands.push_back({v[0], {(uint8_t)v[1], (uint8_t)v[2], (uint8_t)v[3], 255}});
    } else if (key == "Patch") {
      if (!ReadNumbers(value, 6, 0xFFFFFF, v) || v[3] > 255 || v[4] > 255 || v[5] > 255 || v[1] <= v[0])
        return fail("Patch takes x from, x to (greater), depth and red, green, blue");
      if (m_Patches.size() >= kMaxPatches) return fail("too many Patches");
      m_Patches.push_back({v[0], v[1], v[2], {(uint8_t)v[3], (uint8_t)v[4], (uint8_t)v[5], 255}});
    } else if (key == "Block" || key == "Roof") {
      if (!ReadNumbers(value, 7, 0xFFFFFF, v) || v[4] > 255 || v[5] > 255 || v[6] > 255 || v[2] <= v[0] || v[3] <= v[1])
        return fail(key + " takes x from, row from, x to, row to (both greater) and red, green, blue");
      if (m_Blocks.size() >= kMaxBlocks) return fail("too many Blocks and Roofs");
      m_Blocks.push_back({v[0], v[1], v[2], v[3], {(uint8_t)v[4], (uint8_t)v[5], (uint8_t)v[6], 255}, key == "Roof"});
    } else if (key == "Flag") {
      if (!ReadNumbers(value, 4, 0xFFFFFF, v) || v[1] > 255 || v[2] > 255 || v[3] > 255)
        return fail("Flag takes x and red, green, blue (0 to 255)");
      if (m_Flags.size() >= kMaxFlags) return fail("too many Flags");
      m_Flags.push_back({v[0], {(uint8_t)v[1], (uint8_t)v[2], (uint8_t)v[3], kSceneryAlpha}});
    } else {
      return fail("unknown key \"" + key + "\"");
    }
  }
  // What the whole description must give.
  auto refuse = [&](const std::string& why) {
    *pError = why;
    return false;
  };
  if (m_Width == 0 || m_Height == 0) return refuse("Width and Height are needed");
  if ((uint64_t)(m_Width / kTileSize) * (m_Height / kTileSize) > kMaxTiles)
    return refuse("the level has more than 481 tiles");
  if (m_HoleFile.empty()) return refuse("HoleFile is needed");
  if (m_Points.size() < 2) return refuse("the ground needs two points at least");
  if (m_Points.front().x != 0 || m_Points.back().x != m_Width - 1)
    return refuse("the ground must run from x 0 to the last column");
  for (const Point& p : m_Points)
    if (p.row > m_Height) return refuse("a Ground row lies below the level");
  if (m_Bands.empty()) return refuse("at least one Band is needed");
  for (const Patch& p : m_Patches)
    if (p.x1 > m_Width) return refuse("a Patch reaches past the level");
  for (const Block& b : m_Blocks)
    if (b.x1 > m_Width || b.row1 > m_Height) return refuse("a Block reaches past the level");

  // The surface row of every column, on the straight line between the
  // points around it (rounded to the nearest row, integers only).
  m_Surface.resize(m_Width);
  size_t k = 0;
  for (uint32_t x = 0; x < m_Width; ++x) {
    while (m_Points[k + 1].x < x) ++k;
    const Point& a = m_Points[k];
    const Point& b = m_Points[k + 1];
    const int64_t span = (int64_t)b.x - a.x;
    const int64_t rise = (int64_t)b.row - a.row;
    const int64_t along = (int64_t)x - a.x;
    const int64_t scaled = rise * along * 2 + (rise >= 0 ? span : -span);
    m_Surface[x] = (uint32_t)((int64_t)a.row + scaled / (2 * span));
  }
  // A flag's pole stands on the surface with its top inside the level, and
  // its cloth hangs inside the level too.
  for (const Flag& f : m_Flags)
    if (f.x == 0 || (uint64_t)f.x + 2 + kFlagClothWidth > m_Width || m_Surface[f.x] < kFlagPoleRows)
      return refuse("a Flag stands past the level");
  pError->clear();
  return true;
}

const LevelDescription::Block* LevelDescription::BlockAt(int64_t x, int64_t row) const {
  for (const Block& b : m_Blocks)
    if (x >= (int64_t)b.x0 && x < (int64_t)b.x1 && row >= (int64_t)b.row0 && row < (int64_t)b.row1) return &b;
  return nullptr;
}

namespace {

// A small integer hash of a cell, the same on every build.
uint32_t CellHash(uint32_t a, uint32_t b) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0xC2B2AE3Du;
  h ^= h >> 13;
  return h;
}

uint8_t Shade(uint8_t c, int32_t percent) {
  const int32_t v = (int32_t)c * percent / 100;
  return (uint8_t)(v < 0 ? 0 : (v > 255 ? 255 : v));
}

}  // namespace

LevelDescription::Colour LevelDescription::RockColour(const Block& block, uint32_t x, uint32_t row) {
  // Blotches of lighter and darker rock, 12 by 8 texels each.
  int32_t percent = 88 + (int32_t)(CellHash(x / 12, row / 8) % 25);
  // Points along the lower edge, one every 32 texels, of their own length:
  // darker rock inside the point's taper, a darker rim at the very edge.
  const uint32_t fromEdge = block.row1 - 1 - row;
  const uint32_t column = (x - block.x0) / 32, across = (x - block.x0) % 32;
  const uint32_t length = 10 + CellHash(column, 7) % 26;
  if (fromEdge < length) {
    const uint32_t half = 16 * (length - fromEdge) / length;
    if (across + half >= 16 && across < 16 + half) percent = percent * 70 / 100;
  }
  if (fromEdge < 2) percent = percent * 60 / 100;
  return Colour{Shade(block.colour.r, percent), Shade(block.colour.g, percent), Shade(block.colour.b, percent), 255};
}

bool LevelDescription::IsLand(int64_t x, int64_t row) const {
  if (x < 0 || row < 0 || x >= (int64_t)m_Width || row >= (int64_t)m_Height) return false;
  return row >= (int64_t)m_Surface[(size_t)x] || BlockAt(x, row) != nullptr;
}

uint32_t LevelDescription::LandRowBelow(uint32_t x, uint32_t row) const {
  for (uint32_t r = row; r < m_Height; ++r)
    if (IsLand(x, r)) return r;
  return m_Height;
}

LevelDescription::Colour LevelDescription::FlagColour(uint32_t x, uint32_t row) const {
  for (const Flag& f : m_Flags) {
    const uint32_t foot = m_Surface[f.x], top = foot - kFlagPoleRows;
    if (row < top || row >= foot) continue;
    // The pole: three columns, dark wood.
    if (x + 1 >= f.x && x <= f.x + 1) return Colour{70, 56, 44, kSceneryAlpha};
    // The cloth right of the pole's top, edged darker so that it stands
    // out against a pale sky.
    if (x >= f.x + 2 && x < f.x + 2 + kFlagClothWidth && row < top + kFlagClothRows) {
      const bool bEdge = row == top || row + 1 == top + kFlagClothRows || x + 1 == f.x + 2 + kFlagClothWidth;
      if (!bEdge) return f.colour;
      return Colour{Shade(f.colour.r, 55), Shade(f.colour.g, 55), Shade(f.colour.b, 55), kSceneryAlpha};
    }
  }
  return Colour{};
}

LevelDescription::Colour LevelDescription::PixelColour(uint32_t x, uint32_t row) const {
  if (!IsLand(x, row)) return FlagColour(x, row);
  // A block keeps its own colour, also where it meets the ground; a roof
  // is shaded as rock.
  if (const Block* pBlock = BlockAt(x, row)) return pBlock->bRock ? RockColour(*pBlock, x, row) : pBlock->colour;
  const uint32_t depth = row - m_Surface[x];
  for (const Patch& p : m_Patches)
    if (x >= p.x0 && x < p.x1 && depth < p.depth) return p.colour;
  uint32_t top = 0;
  for (const Band& b : m_Bands) {
    if (depth < top + b.depth) return b.colour;
    top += b.depth;
  }
  // The last band runs to the bottom.
  return m_Bands.back().colour;
}

bool LevelDescription::FindsGround(int64_t x, int64_t row, uint32_t limit) const {
  if (x < 0 || row < 0 || x >= (int64_t)m_Width || row >= (int64_t)m_Height) return false;
  // From air: land lies at most limit rows down. From land: a free row lies
  // at most limit rows up, and exists.
  if (!IsLand(x, row)) {
    for (int64_t r = row + 1; r < (int64_t)m_Height && r - row <= (int64_t)limit; ++r)
      if (IsLand(x, r)) return true;
    return false;
  }
  for (int64_t r = row - 1; r >= 0 && row - r <= (int64_t)limit; --r)
    if (!IsLand(x, r)) return true;
  return false;
}
