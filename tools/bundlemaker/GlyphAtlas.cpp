/*
 * Draws characters of a font face through FreeType and packs them into square four-channel pages.
 * Make checks its options, opens the face, then takes the characters in order: the outline, an
 * optional stroked border, a coverage bitmap of each, and a blend of both into the current page.
 * Cells of one run share a height and a baseline and differ in width and place. Characters the
 * face lacks go to m_Missing and get no cell. Find searches the cells Make left, relying on their
 * ascending codes.
 */
#include "GlyphAtlas.h"

#include <algorithm>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

namespace {

// FreeType's objects, released in reverse order whatever path leaves.
struct FreeTypeScope {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FT_Stroker stroker = nullptr;
  ~FreeTypeScope() {
    if (stroker) FT_Stroker_Done(stroker);
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

// Owns one glyph handle. The stroker and Render swap the glyph behind the handle, so the
// destructor frees whichever one is current.
struct GlyphScope {
  FT_Glyph glyph = nullptr;
  ~GlyphScope() {
    if (glyph) FT_Done_Glyph(glyph);
  }
};

// 26.6 fixed point to whole pixels, rounded up.
int32_t Ceil(FT_Pos v) { return (int32_t)((v + 63) >> 6); }

// A coverage bitmap with its place relative to the pen: left column and top
// row above the baseline.
struct Coverage {
  int32_t left = 0, top = 0;
  uint32_t width = 0, rows = 0;
  std::vector<uint8_t> values;  // rows x width, top row first
};

bool Render(FT_Glyph& glyph, Coverage& out) {
  // The final 1 has FreeType destroy the outline glyph once the bitmap glyph has replaced it in
  // the caller's handle.
  if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) return false;
  const FT_BitmapGlyph bitmap = reinterpret_cast<FT_BitmapGlyph>(glyph);
  const FT_Bitmap& b = bitmap->bitmap;
  // A glyph without ink, such as a space, has zero width and passes with empty values.
  if (b.pixel_mode != FT_PIXEL_MODE_GRAY && b.width != 0) return false;
  out.left = bitmap->left;
  out.top = bitmap->top;
  out.width = b.width;
  out.rows = b.rows;
  out.values.assign((size_t)b.width * b.rows, 0);
  for (uint32_t r = 0; r < b.rows; ++r) {
    // A negative pitch means the bottom row comes first in memory, so rows are then read from the
    // far end: of 3 rows, row 0 starts two strides in.
    const uint8_t* pRow = b.pitch >= 0 ? b.buffer + (size_t)r * (size_t)b.pitch
                                       : b.buffer + (size_t)(b.rows - 1 - r) * (size_t)(-b.pitch);
    std::copy(pRow, pRow + b.width, out.values.begin() + (long)(r * b.width));
  }
  return true;
}

// Adds the coverage into a cell-sized buffer whose pen origin is at
// (originX, baseline), keeping the larger value; rows from limitRows down
// are left alone.
void Place(const Coverage& c, int32_t originX, int32_t baseline, uint32_t cellWidth, uint32_t limitRows,
           std::vector<uint8_t>& into) {
  for (uint32_t r = 0; r < c.rows; ++r) {
    // Rows count downwards while top counts upwards from the baseline: baseline 12 and top 9 put
    // the first row at y 3.
    const int32_t y = baseline - c.top + (int32_t)r;
    if (y < 0 || y >= (int32_t)limitRows) continue;
    for (uint32_t col = 0; col < c.width; ++col) {
      const int32_t x = originX + c.left + (int32_t)col;
      if (x < 0 || x >= (int32_t)cellWidth) continue;
      uint8_t& v = into[(size_t)y * cellWidth + (size_t)x];
      v = std::max(v, c.values[(size_t)r * c.width + col]);
    }
  }
}

}  // namespace

// Null for a code without a cell. The pointer leads into m_Cells, so the next Make invalidates it.
const GlyphAtlas::Cell* GlyphAtlas::Find(uint16_t code) const {
  const auto it = std::lower_bound(m_Cells.begin(), m_Cells.end(), code,
                                   [](const Cell& cell, uint16_t c) { return cell.code < c; });
  return it != m_Cells.end() && it->code == code ? &*it : nullptr;
}

// Earlier results are cleared first, and a failure midway leaves the cells and pages made so far,
// so they count only after true is returned.
bool GlyphAtlas::Make(const Options& options, const std::vector<uint16_t>& characters, std::string* pError) {
  m_Cells.clear();
  m_Missing.clear();
  m_Pages.clear();
  m_uCellHeight = 0;
  m_uPage = options.page;
  auto fail = [pError](const std::string& why) {
    *pError = why;
    return false;
  };
  if (options.pixels < kMinPixels || options.pixels > kMaxPixels) return fail("the face's pixels are out of range");
  if (options.border > kMaxBorder) return fail("the border is too wide");
  if (options.page < 16 || options.page > 4096) return fail("the page size is out of range");
  // Strictly rising order also refuses duplicates; cells are appended in this order, which Find's
  // binary search needs.
  for (size_t i = 1; i < characters.size(); ++i)
    if (characters[i] <= characters[i - 1]) return fail("the characters are not ascending");
  if (!std::binary_search(characters.begin(), characters.end(), uint16_t('?')))
    return fail("the characters lack '?', which stands in for the missing ones");

  FreeTypeScope ft;
  if (FT_Init_FreeType(&ft.library) != 0) return fail("FreeType did not start");
  if (FT_New_Face(ft.library, options.facePath.c_str(), 0, &ft.face) != 0)
    return fail("the face " + options.facePath + " cannot be read");
  if (!FT_IS_SCALABLE(ft.face)) return fail("the face " + options.facePath + " has no outlines");
  if (FT_Select_Charmap(ft.face, FT_ENCODING_UNICODE) != 0)
    return fail("the face " + options.facePath + " has no Unicode character map");
  if (FT_Set_Pixel_Sizes(ft.face, 0, options.pixels) != 0) return fail("the face cannot be set to its pixels");
  // Rounding up keeps a partly used row: 13.25 pixels is 848 in 26.6 units and gives 14. The
  // descender is negative below the baseline, hence the sign change on the next line.
  const int32_t ascent = Ceil(ft.face->size->metrics.ascender);
  const int32_t descent = Ceil(-ft.face->size->metrics.descender);
  const int32_t border = (int32_t)options.border;
  if (ascent <= 0 || descent < 0) return fail("the face has no line height");
  // The line, the border above and below, and the clear row a loaded font
  // gives up.
  const uint32_t cellHeight = (uint32_t)(ascent + descent + 2 * border + 1);
  if (cellHeight > options.page) return fail("a line of the face does not fit a page");
  m_uCellHeight = cellHeight;
  const int32_t baseline = border + ascent;
  if (border > 0) {
    if (FT_Stroker_New(ft.library, &ft.stroker) != 0) return fail("FreeType's stroker did not start");
    // The radius is in 26.6 units too, so a border of 2 is passed as 128.
    FT_Stroker_Set(ft.stroker, (FT_Fixed)border * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
  }
  // Texels the ink does not cover: white for a plain font, so that a
  // filtered edge keeps its colour; black for a bordered one, whose edge is
  // the outline.
  const uint8_t ground = border > 0 ? 0 : 255;

  uint32_t x = 0, y = 0, onPage = 0;
  for (const uint16_t code : characters) {
    const FT_UInt index = FT_Get_Char_Index(ft.face, code);
    if (index == 0) {
      if (code == '?') return fail("the face has no '?'");
      m_Missing.push_back(code);
      continue;
    }
    if (FT_Load_Glyph(ft.face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0 ||
        ft.face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
      return fail("glyph " + std::to_string(code) + " cannot be loaded");
    // The advance is rounded to the nearest pixel: 7.5 is 480, and (480 + 32) >> 6 gives 8.
    const int32_t advance = (int32_t)((ft.face->glyph->advance.x + 32) >> 6);
    GlyphScope fill, stroke;
    if (FT_Get_Glyph(ft.face->glyph, &fill.glyph) != 0) return fail("glyph " + std::to_string(code) + " is refused");
    Coverage inner, outer;
    if (border > 0) {
      // The stroker works on a copy because it consumes the glyph it is given, and the fill still
      // needs the plain outline. The 0 asks for the outer border.
      if (FT_Glyph_Copy(fill.glyph, &stroke.glyph) != 0 ||
          FT_Glyph_StrokeBorder(&stroke.glyph, ft.stroker, 0, 1) != 0 || !Render(stroke.glyph, outer))
        return fail("glyph " + std::to_string(code) + " cannot be outlined");
    }
    if (!Render(fill.glyph, inner)) return fail("glyph " + std::to_string(code) + " cannot be drawn");

    // The cell spans the advance and the border either side, grown to take
    // any ink reaching past them.
    int32_t left = -border, right = advance + border;
    for (const Coverage* c : {&inner, &outer})
      if (c->width != 0) {
        left = std::min(left, c->left);
        right = std::max(right, c->left + (int32_t)c->width);
      }
    // At least one column, even for a character with neither ink nor advance.
    const uint32_t width = (uint32_t)std::max(1, right - left);
    if (width > options.page) return fail("glyph " + std::to_string(code) + " is wider than a page");
    // Turns pen-relative columns into cell columns. With border 1, advance 8 and ink starting at
    // -3, left is -3 and right 9: a cell 12 wide with the pen at column 3.
    const int32_t origin = -left;
    std::vector<uint8_t> fillCover((size_t)width * cellHeight, 0), borderCover((size_t)width * cellHeight, 0);
    Place(inner, origin, baseline, width, cellHeight - 1, fillCover);
    Place(outer, origin, baseline, width, cellHeight - 1, borderCover);

    // Row by row, then page by page.
    if (x + width > options.page) {
      x = 0;
      y += cellHeight + 1;
    }
    // Tested after the row wrap, since the wrap may have moved y past the last row that fits. A
    // full cell count also opens a new page, even with room left.
    if (m_Pages.empty() || y + cellHeight > options.page || onPage == kMaxCellsPerPage) {
      if (m_Pages.size() == kMaxPages) return fail("the characters take more pages than a font holds");
      m_Pages.emplace_back((size_t)options.page * options.page * 4, 0);
      std::vector<uint8_t>& fresh = m_Pages.back();
      // Only the colour is set; alpha stays 0, so gaps between cells are transparent but still
      // carry the ground colour.
      for (size_t i = 0; i < fresh.size(); i += 4) fresh[i] = fresh[i + 1] = fresh[i + 2] = ground;
      x = y = onPage = 0;
    }
    std::vector<uint8_t>& page = m_Pages.back();
    for (uint32_t r = 0; r < cellHeight; ++r)
      for (uint32_t c = 0; c < width; ++c) {
        const uint32_t f = fillCover[(size_t)r * width + c], b = borderCover[(size_t)r * width + c];
        // White fill over the black outline.
        const uint32_t a = f + (b * (255 - f) + 127) / 255;
        // The fill's share of the total coverage, not multiplied by alpha. With f 128 and b 255, a
        // is 255 and the shade 128; without a border a equals f, so the shade is 255 wherever
        // there is ink.
        const uint8_t shade = a == 0 ? ground : (uint8_t)std::min<uint32_t>(255, (f * 255 + a / 2) / a);
        uint8_t* p = &page[(((size_t)(y + r) * options.page) + x + c) * 4];
        p[0] = p[1] = p[2] = shade;
        p[3] = (uint8_t)a;
      }
    Cell cell;
    cell.code = code;
    cell.page = (uint8_t)(m_Pages.size() - 1);
    cell.index = (uint8_t)onPage;
    cell.x = (uint16_t)x;
    cell.y = (uint16_t)y;
    cell.width = (uint16_t)width;
    m_Cells.push_back(cell);
    ++onPage;
    // One column stays clear between neighbours, as one row does between lines of cells, so
    // filtering at a cell's edge does not pick up the next glyph.
    x += width + 1;
  }
  return true;
}
