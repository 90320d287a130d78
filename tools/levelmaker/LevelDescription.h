// A level drawn from its text description: the image size, the ground
// outline (the surface row at points across the level, joined by straight
// lines; land from the outline down to the bottom edge), the colour bands
// below the surface and surface patches (greens, bunkers) over stretches,
// and blocks of land standing free in the air above it (ledges, and cave
// roofs drawn as rock), and marker flags standing on the ground.
// Land is alpha 255, air alpha 0. A marker flag is scenery: drawn with alpha
// 250, which the landscape shows but does not count as land (land is alpha
// 254 and up), so creatures walk through it and shots fly past it. The description also answers where the
// ground lies, so that a hole's positions can be checked before the level
// is written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class LevelDescription {
 public:
  struct Colour {
    uint8_t r = 0, g = 0, b = 0, a = 0;
  };
  // The largest level the landscape takes: 481 tiles of 128 x 128.
  static constexpr uint32_t kTileSize = 128;
  static constexpr uint32_t kMaxTiles = 481;
  static constexpr uint32_t kMaxPoints = 256;
  static constexpr uint32_t kMaxBands = 16;
  static constexpr uint32_t kMaxPatches = 32;
  static constexpr uint32_t kMaxBlocks = 32;
  static constexpr uint32_t kMaxFlags = 8;
  // A marker flag: a pole this many rows tall standing on the surface row
  // of its column, its cloth hanging right of the pole's top.
  static constexpr uint32_t kFlagPoleRows = 52;
  static constexpr uint32_t kFlagClothWidth = 26;
  static constexpr uint32_t kFlagClothRows = 18;
  static constexpr uint8_t kSceneryAlpha = 250;

  // Reads the description; false with the reason in *pError on any
  // malformed line, missing key or value out of range.
  bool Parse(const std::string& text, std::string* pError);

  uint32_t GetWidth() const { return m_Width; }
  uint32_t GetHeight() const { return m_Height; }
  // The hole file (in the text data) whose positions must lie on the ground.
  const std::string& GetHoleFile() const { return m_HoleFile; }

  // The first row of the ground outline in a column (the surface); the
  // height when the column has no ground. Blocks are not counted.
  uint32_t SurfaceRow(uint32_t x) const { return x < m_Surface.size() ? m_Surface[x] : m_Height; }
  // The first land row of a column at or below the row, blocks counted (a
  // ledge's top); the height when there is none.
  uint32_t LandRowBelow(uint32_t x, uint32_t row) const;
  bool IsLand(int64_t x, int64_t row) const;
  // The pixel's colour: air is (0, 0, 0, 0); a marker flag's pixel has
  // alpha kSceneryAlpha.
  Colour PixelColour(uint32_t x, uint32_t row) const;

  // Whether a point finds ground within the limit the game searches: from
  // air the first land row at most limit rows down, from land the first
  // free row at most limit rows up. Points outside the image never do.
  bool FindsGround(int64_t x, int64_t row, uint32_t limit) const;

 private:
  struct Point {
    uint32_t x, row;
  };
  struct Band {
    uint32_t depth;
    Colour colour;
  };
  struct Patch {
    uint32_t x0, x1, depth;
    Colour colour;
  };
  // Columns x0 to x1 and rows row0 to row1, the ends excluded.
  struct Block {
    uint32_t x0, row0, x1, row1;
    Colour colour;
    // A cave's roof: the same land, drawn as rock, its colour shaded in
    // blotches and darkened into points along its lower edge, so that it
    // reads as rock hanging from above rather than a flat bar.
    bool bRock = false;
  };
  // A marker flag standing on the surface of column x, its cloth colour.
  struct Flag {
    uint32_t x;
    Colour colour;
  };
  const Block* BlockAt(int64_t x, int64_t row) const;
  // The scenery colour of a marker flag's pixel; alpha 0 where no flag is.
  Colour FlagColour(uint32_t x, uint32_t row) const;
  static Colour RockColour(const Block& block, uint32_t x, uint32_t row);
  uint32_t m_Width = 0;
  uint32_t m_Height = 0;
  std::string m_HoleFile;
  std::vector<Point> m_Points;
  std::vector<Band> m_Bands;
  std::vector<Patch> m_Patches;
  std::vector<Block> m_Blocks;
  std::vector<Flag> m_Flags;
  std::vector<uint32_t> m_Surface;
};
