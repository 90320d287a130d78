// GlyphAtlas: a typeface drawn with FreeType into the square pages of one
// of the engine's multi-page text fonts. Every character becomes a cell of
// the font's line height and of its own advance, the glyph drawn in it at
// its bearing on a common baseline; with a border, a black outline of that
// many pixels is stroked around the white glyph and the cell grows by it on
// every side. Cells are packed row by row in character order, one texel
// apart, page after page.
//
// The engine lays a text out from the cells alone: a character is one line
// tall and as wide as its cell's aspect, so that the cells carry advance and
// placement, and a loaded font gives up the bottom texel row of each cell;
// that row is left clear.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GlyphAtlas {
 public:
  struct Options {
    std::string facePath;
    uint32_t pixels = 0;  // the face's em in pixels
    uint32_t border = 0;  // outline width in pixels
    uint32_t page = 256;  // page width and height in texels
  };
  // One drawn character: its page, and its cell's left and top texel
  // (counted from the page's top row) and width; every cell is
  // GetCellHeight() tall.
  struct Cell {
    uint16_t code = 0;
    uint8_t page = 0;
    uint8_t index = 0;  // the cell's position on its page
    uint16_t x = 0, y = 0, width = 0;
  };
  static constexpr uint32_t kMinPixels = 6, kMaxPixels = 128, kMaxBorder = 8;
  // Page numbers stay below the engine's "no cell" codes (0xF000 up) and
  // cell numbers within a byte.
  static constexpr uint32_t kMaxPages = 0xF0, kMaxCellsPerPage = 256;

  // Draws the characters (ascending, unique) that the face has; characters
  // it lacks are left out and listed in GetMissing(). False with the reason
  // in *pError when the face cannot be read, lacks '?', which stands in for
  // missing characters, or a cell or the pages do not fit the limits.
  bool Make(const Options& options, const std::vector<uint16_t>& characters, std::string* pError);

  uint32_t GetCellHeight() const { return m_uCellHeight; }
  uint32_t GetPageSize() const { return m_uPage; }
  // In character order.
  const std::vector<Cell>& GetCells() const { return m_Cells; }
  const std::vector<uint16_t>& GetMissing() const { return m_Missing; }
  // Each page as page x page pixels of R, G, B, A, top row first.
  const std::vector<std::vector<uint8_t>>& GetPages() const { return m_Pages; }
  // The cell of the character, or null.
  const Cell* Find(uint16_t code) const;

 private:
  uint32_t m_uCellHeight = 0;
  uint32_t m_uPage = 0;
  std::vector<Cell> m_Cells;
  std::vector<uint16_t> m_Missing;
  std::vector<std::vector<uint8_t>> m_Pages;
};
