// The typeface drawn into font pages: every cell one line tall and as wide
// as its character's advance, or its ink where that reaches past the
// advance (measured here from the face's own tables), glyphs on a common
// baseline, the bottom row clear, cells apart
// on their pages; a border outlines each glyph in black; characters the
// face lacks are listed, and impossible requests refused.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ft2build.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include "FontCharacters.h"
#include "GlyphAtlas.h"
#include "TestDataPaths.h"

namespace {

const std::string kBold = std::string(ZYM_FACE_DIR) + "/DejaVuSans-Bold.ttf";

std::vector<uint16_t> AtlasCharacters() { return FontCharacters().Get(); }

// The span a character takes at the pixel size, from the face's own tables
// in font units: from the pen, or from the outline's left edge when the
// glyph reaches left of it, to the advance, or to the outline's right edge
// when it reaches past the advance.
float Span(const std::string& path, uint16_t code, uint32_t pixels) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  float span = -1.0f;
  if (FT_Init_FreeType(&library) == 0 && FT_New_Face(library, path.c_str(), 0, &face) == 0) {
    FT_Fixed advance = 0;
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &advance) == 0 &&
        FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) == 0) {
      FT_BBox box{};
      FT_Outline_Get_CBox(&face->glyph->outline, &box);
      const FT_Pos left = std::min<FT_Pos>(0, box.xMin), right = std::max<FT_Pos>(advance, box.xMax);
      span = (float)(right - left) * (float)pixels / (float)face->units_per_EM;
    }
    FT_Done_Face(face);
  }
  if (library) FT_Done_FreeType(library);
  return span;
}

struct Texel {
  uint8_t shade, alpha;
};

Texel At(const GlyphAtlas& atlas, const GlyphAtlas::Cell& cell, uint32_t x, uint32_t y) {
  const uint8_t* p = &atlas.GetPages()[cell.page][(((size_t)(cell.y + y) * atlas.GetPageSize()) + cell.x + x) * 4];
  return {p[0], p[3]};
}

// The rows of the cell (from its top) holding ink, first and last; -1
// without ink.
std::pair<int, int> InkRows(const GlyphAtlas& atlas, const GlyphAtlas::Cell& cell) {
  int first = -1, last = -1;
  for (uint32_t y = 0; y < atlas.GetCellHeight(); ++y)
    for (uint32_t x = 0; x < cell.width; ++x)
      if (At(atlas, cell, x, y).alpha > 128) {
        if (first < 0) first = (int)y;
        last = (int)y;
      }
  return {first, last};
}

TEST(GlyphAtlas, CellsCarryEachCharactersAdvanceOnOneBaseline) {
  for (const uint32_t border : {0u, 2u}) {
    SCOPED_TRACE(border);
    GlyphAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.Make({kBold, 24, border, 256}, AtlasCharacters(), &error)) << error;
    ASSERT_EQ(AtlasCharacters().size(), atlas.GetCells().size());
    EXPECT_TRUE(atlas.GetMissing().empty());
    for (const GlyphAtlas::Cell& cell : atlas.GetCells()) {
      SCOPED_TRACE(cell.code);
      // The advance, grown by ink reaching past it, and the border either
      // side: within rounding of both ends and the glyphs' grey edges (and
      // the outline's round corners).
      const float span = Span(kBold, cell.code, 24);
      EXPECT_NEAR(span + 2.0f * (float)border, (float)cell.width, 1.6f + 0.5f * (float)border);
      // The row a loaded font gives up stays clear.
      for (uint32_t x = 0; x < cell.width; ++x) EXPECT_EQ(0, At(atlas, cell, x, atlas.GetCellHeight() - 1).alpha);
    }
    EXPECT_EQ(std::make_pair(-1, -1), InkRows(atlas, *atlas.Find(' ')));
    // Capitals and x sit on one baseline; p reaches below it, H above x.
    const auto h = InkRows(atlas, *atlas.Find('H')), x = InkRows(atlas, *atlas.Find('x')),
               p = InkRows(atlas, *atlas.Find('p'));
    EXPECT_EQ(h.second, x.second);
    EXPECT_GT(p.second, h.second + 3);
    EXPECT_LT(h.first + 3, x.first);
    EXPECT_GT(atlas.Find('W')->width, 2 * atlas.Find('i')->width);
  }
}

TEST(GlyphAtlas, ABorderOutlinesEachGlyphInBlack) {
  GlyphAtlas plain, outlined;
  std::string error;
  ASSERT_TRUE(plain.Make({kBold, 24, 0, 256}, AtlasCharacters(), &error)) << error;
  ASSERT_TRUE(outlined.Make({kBold, 24, 2, 256}, AtlasCharacters(), &error)) << error;
  EXPECT_EQ(plain.GetCellHeight() + 4, outlined.GetCellHeight());
  for (const uint16_t code : {'H', 'o', 'A', '?'}) {
    SCOPED_TRACE(code);
    // Across every row through the glyph, the first and last solid texels
    // are black outline with the border, white ink without; inside lie
    // white texels either way.
    for (const GlyphAtlas* pAtlas : {&plain, &outlined}) {
      const GlyphAtlas::Cell& cell = *pAtlas->Find(code);
      const bool bOutlined = pAtlas == &outlined;
      int rows = 0;
      for (uint32_t y = 0; y < pAtlas->GetCellHeight(); ++y) {
        int first = -1, last = -1;
        bool bWhite = false;
        for (uint32_t x = 0; x < cell.width; ++x) {
          const Texel t = At(*pAtlas, cell, x, y);
          if (t.alpha < 250) continue;
          if (first < 0) first = (int)x;
          last = (int)x;
          bWhite = bWhite || t.shade > 240;
        }
        if (first < 0 || !bWhite) continue;
        ++rows;
        EXPECT_EQ(bOutlined, At(*pAtlas, cell, (uint32_t)first, y).shade < 16) << "row " << y;
        EXPECT_EQ(bOutlined, At(*pAtlas, cell, (uint32_t)last, y).shade < 16) << "row " << y;
      }
      EXPECT_GT(rows, 10);
    }
  }
}

TEST(GlyphAtlas, CellsLieApartOnTheirPagesPageAfterPage) {
  GlyphAtlas atlas;
  std::string error;
  std::vector<uint16_t> characters = AtlasCharacters();
  // U+20AC is in the face, U+4E00 is not.
  characters.push_back(0x20AC);
  characters.push_back(0x4E00);
  ASSERT_TRUE(atlas.Make({kBold, 20, 1, 64}, characters, &error)) << error;
  EXPECT_EQ((std::vector<uint16_t>{0x4E00}), atlas.GetMissing());
  ASSERT_NE(nullptr, atlas.Find(0x20AC));
  EXPECT_EQ(nullptr, atlas.Find(0x4E00));
  ASSERT_GT(atlas.GetPages().size(), 3u);
  std::vector<std::vector<uint8_t>> taken(atlas.GetPages().size(), std::vector<uint8_t>(64 * 64, 0));
  uint32_t expectedIndex = 0, page = 0;
  for (const GlyphAtlas::Cell& cell : atlas.GetCells()) {
    SCOPED_TRACE(cell.code);
    ASSERT_GE(cell.page, page);
    if (cell.page != page) expectedIndex = 0;
    page = cell.page;
    EXPECT_EQ(expectedIndex++, cell.index);
    ASSERT_LE(cell.x + cell.width, 64u);
    ASSERT_LE(cell.y + atlas.GetCellHeight(), 64u);
    // Not even a texel's gap is shared.
    for (uint32_t y = cell.y; y < cell.y + atlas.GetCellHeight() + 1 && y < 64; ++y)
      for (uint32_t x = cell.x; x < uint32_t(cell.x + cell.width) + 1u && x < 64; ++x) {
        EXPECT_EQ(0, taken[page][y * 64 + x]) << x << ", " << y;
        taken[page][y * 64 + x] = 1;
      }
  }
}

TEST(GlyphAtlas, RefusesWhatCannotBeDrawn) {
  struct Case {
    GlyphAtlas::Options options;
    std::vector<uint16_t> characters;
    const char* reason;
  };
  const std::vector<uint16_t> printable = AtlasCharacters();
  const Case cases[] = {
      {{kBold, 5, 0, 256}, printable, "pixels"},
      {{kBold, 129, 0, 256}, printable, "pixels"},
      {{kBold, 24, 9, 256}, printable, "border"},
      {{kBold, 24, 0, 256}, {'A', 'B'}, "'?'"},
      {{kBold, 24, 0, 256}, {'?', 'A', 'A'}, "ascending"},
      {{std::string(ZYM_FACE_DIR) + "/NoSuchFace.ttf", 24, 0, 256}, printable, "cannot be read"},
      {{std::string(ZYM_TEST_SOURCE_DIR) + "/CMakeLists.txt", 24, 0, 256}, printable, "cannot be read"},
      {{kBold, 100, 0, 64}, printable, "does not fit a page"},
      {{kBold, 128, 8, 128}, printable, "does not fit a page"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    GlyphAtlas atlas;
    std::string error;
    EXPECT_FALSE(atlas.Make(c.options, c.characters, &error));
    EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
  }
}

}  // namespace
