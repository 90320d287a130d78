/*
 * Fits a line of UTF-8 words into an image and draws it there with FreeType, after filling in the
 * keys of a template from a text table. OpenFace must succeed before Paint, and ReadTable must run
 * before Expand can resolve a key; the table and the typeface do not depend on each other. Paint
 * decodes the text, searches downwards for the largest letter size that fits, then blends the
 * rendered glyphs into the TgaImage. The FreeType library is started by the first OpenFace and
 * kept until destruction, while a further call replaces the face.
 */
#include "TextPainter.h"

#include <ft2build.h>
#include <sstream>
#include <vector>
#include FT_FREETYPE_H

#include "TgaImage.h"

namespace {

// The class keeps its FreeType handles as void pointers, so users of the header need no FreeType
// headers; these two casts bring the types back.
FT_Library Library(void* p) { return static_cast<FT_Library>(p); }
FT_Face Face(void* p) { return static_cast<FT_Face>(p); }

// The letters' fill and outline.
constexpr uint32_t kFill = 0xFFFFFF;
constexpr uint32_t kOutlineColour = 0x202020;
// Texels kept clear at each end of the line.
constexpr uint32_t kMargin = 2;

// The code points of a UTF-8 text; false on a malformed sequence.
bool Decode(const std::string& text, std::vector<uint32_t>& out) {
  out.clear();
  for (size_t i = 0; i < text.size();) {
    const uint8_t c = (uint8_t)text[i];
    uint32_t cp = 0;
    size_t more = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      more = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      more = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      more = 3;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is refused here, before the loop below would read
    // past it.
    if (i + more >= text.size()) return false;
    for (size_t k = 1; k <= more; ++k) {
      const uint8_t d = (uint8_t)text[i + k];
      if ((d & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
      cp = cp << 6 | (d & 0x3F);
    }
    // Control characters, a tab or line break among them, are refused because Paint draws a single
    // line.
    if (cp < 0x20 || cp > 0x10FFFF) return false;
    out.push_back(cp);
    i += more + 1;
  }
  return true;
}

}  // namespace

TextPainter::~TextPainter() {
  // FT_Done_FreeType also frees the faces of its library, so the face has to be released first.
  if (m_pFace) FT_Done_Face(Face(m_pFace));
  if (m_pLibrary) FT_Done_FreeType(Library(m_pLibrary));
}

bool TextPainter::OpenFace(const std::string& path, std::string* pError) {
  if (!m_pLibrary) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
      *pError = "FreeType cannot be started";
      return false;
    }
    m_pLibrary = library;
  }
  // The old face goes before the new one is tried, so after a failed open there is no face and
  // Paint refuses to draw.
  if (m_pFace) FT_Done_Face(Face(m_pFace));
  m_pFace = nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(Library(m_pLibrary), path.c_str(), 0, &face) != 0) {
    *pError = "the typeface " + path + " cannot be read";
    return false;
  }
  m_pFace = face;
  return true;
}

bool TextPainter::ReadTable(const std::string& source, std::string* pError) {
  std::istringstream lines(source);
  std::string line;
  uint32_t number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    if (tab == std::string::npos || tab == 0) {
      *pError = "text table line " + std::to_string(number) + ": a key, a tab and a text expected";
      return false;
    }
    // One line of words: the tables' line-break escapes are spaces here.
    std::string text;
    for (size_t i = tab + 1; i < line.size(); ++i) {
      const bool bBreak = line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n';
      text += bBreak ? ' ' : line[i];
      if (bBreak) ++i;
    }
    // emplace keeps the first text of a repeated key. The map is not cleared, so a second table
    // adds new keys but replaces none.
    m_Texts.emplace(line.substr(0, tab), text);
  }
  return true;
}

bool TextPainter::Expand(const std::string& words, std::string* pText, std::string* pError) const {
  std::string out;
  size_t at = 0;
  while (at < words.size()) {
    const size_t open = words.find('{', at);
    if (open == std::string::npos) {
      out += words.substr(at);
      break;
    }
    const size_t close = words.find('}', open);
    if (close == std::string::npos) {
      *pError = "an unclosed \"{\" in \"" + words + "\"";
      return false;
    }
    const std::string key = words.substr(open + 1, close - open - 1);
    auto found = m_Texts.find("PC" + key);
    if (found == m_Texts.end()) found = m_Texts.find(key);
    // An empty key is refused even if the table has a text for a bare "PC", which "{}" would find.
    if (key.empty() || found == m_Texts.end()) {
      *pError = "no text for the key \"" + key + "\"";
      return false;
    }
    out += words.substr(at, open - at) + found->second;
    // The search goes on in the template after the brace, so braces inside an inserted text are
    // not expanded.
    at = close + 1;
  }
  if (out.size() > kMaxTextBytes) {
    *pError = "the words are longer than 200 bytes";
    return false;
  }
  *pText = out;
  return true;
}

bool TextPainter::Paint(TgaImage& image, const std::string& text, std::string* pError, uint32_t fitWidth) const {
  if (!m_pFace) {
    *pError = "no typeface to draw words with";
    return false;
  }
  std::vector<uint32_t> codes;
  if (text.size() > kMaxTextBytes || !Decode(text, codes) || codes.empty()) {
    *pError = "\"" + text + "\" is not a line of words of up to 200 bytes";
    return false;
  }
  FT_Face face = Face(m_pFace);
  for (const uint32_t cp : codes)
    if (cp != ' ' && FT_Get_Char_Index(face, cp) == 0) {
      *pError = "the typeface has no letter " + std::to_string(cp) + " of \"" + text + "\"";
      return false;
    }
  const uint32_t width = image.GetWidth(), height = image.GetHeight();
  const uint32_t fit = fitWidth != 0 && fitWidth < width ? fitWidth : width;
  const uint32_t largest = height * 2 / 3;
  uint32_t pixels = largest, lineWidth = 0;
  int32_t ascender = 0, descender = 0;
  // The first size that fits leaves lineWidth, ascender and descender, and the size set on the
  // face, ready for the drawing below. A height of 64 starts at 42; a height of 8 starts at 5,
  // under the minimum of 6, so the loop does not run and the words are refused.
  for (; pixels >= kSmallestPixels; --pixels) {
    if (FT_Set_Pixel_Sizes(face, 0, pixels) != 0) continue;
    lineWidth = 0;
    for (const uint32_t cp : codes)
      if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT) == 0) lineWidth += (uint32_t)(face->glyph->advance.x >> 6);
    // FreeType gives these in 1/64 pixel, hence the shifts by 6. The descender is negative below
    // the baseline, so ascender - descender is the line's height.
    ascender = (int32_t)(face->size->metrics.ascender >> 6);
    descender = (int32_t)(face->size->metrics.descender >> 6);
    if (lineWidth + 2 * (kOutline + kMargin) <= fit && (uint32_t)(ascender - descender) <= height) break;
  }
  if (pixels < kSmallestPixels) {
    *pError = "\"" + text + "\" does not fit a width of " + std::to_string(fit) + " in an image of " +
              std::to_string(width) + " x " + std::to_string(height);
    return false;
  }
  // The line is centred in the whole image even when fitWidth is narrower: a lineWidth of 100 in a
  // width of 128 starts at 14.
  const int32_t left = (int32_t)(width - lineWidth) / 2;
  // Height 64, ascender 30 and descender -8 give (64 - 38) / 2 + 30 = 43, with 13 rows free above
  // and below.
  const int32_t baseline = ((int32_t)height - (ascender - descender)) / 2 + ascender;
  // The outline under every letter first, then the letters over it.
  for (int pass = 0; pass < 2; ++pass) {
    int32_t x = left;
    for (const uint32_t cp : codes) {
      // A letter that fails to load is skipped without an advance, just as the measuring above
      // gave it no width.
      if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) continue;
      const FT_GlyphSlot glyph = face->glyph;
      const FT_Bitmap& bitmap = glyph->bitmap;
      for (uint32_t row = 0; row < bitmap.rows; ++row)
        for (uint32_t column = 0; column < bitmap.width; ++column) {
          // pitch is the byte step between rows and can be negative, so the product is taken in
          // signed 64 bits.
          const uint8_t cover = bitmap.buffer[(int64_t)row * bitmap.pitch + column];
          if (cover == 0) continue;
          const int32_t px = x + glyph->bitmap_left + (int32_t)column;
          const int32_t py = baseline - glyph->bitmap_top + (int32_t)row;
          if (pass == 0) {
            // With kOutline 1, each covered texel is blended onto a 3 x 3 block; Blend drops the
            // points outside the image.
            const int32_t o = (int32_t)kOutline;
            for (int32_t dy = -o; dy <= o; ++dy)
              for (int32_t dx = -o; dx <= o; ++dx) image.Blend(px + dx, py + dy, kOutlineColour, cover);
          } else {
            image.Blend(px, py, kFill, cover);
          }
        }
      x += (int32_t)(glyph->advance.x >> 6);
    }
  }
  return true;
}
