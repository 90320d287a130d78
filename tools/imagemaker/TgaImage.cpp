/*
 * Holds an RGBA image in memory, draws on it and writes it as a TGA file. Parse and MakePlain both
 * start from an empty image, set the size and allocate the pixels; Blend and DrawOver then lay
 * further colour over them, and Encode writes the result. The methods share one row-by-row vector
 * of width times height pixels, so the size must stay as it is once the vector is filled.
 */
#include "TgaImage.h"

#include <cstdlib>
#include <sstream>

namespace {

// Takes exactly n numbers of at most max: a missing, negative or malformed word fails, and so does
// anything left over. pOut needs room for n and may be partly written on failure.
bool ReadNumbers(std::istringstream& in, uint32_t n, uint32_t max, uint32_t* pOut) {
  for (uint32_t i = 0; i < n; ++i) {
    std::string word;
    if (!(in >> word) || word[0] == '-') return false;
    char* pEnd = nullptr;
    const unsigned long v = std::strtoul(word.c_str(), &pEnd, 10);
    if (*pEnd != '\0' || v > max) return false;
    pOut[i] = (uint32_t)v;
  }
  std::string rest;
  return !(in >> rest);
}

uint32_t Pack(const uint32_t* c) { return c[0] << 24 | c[1] << 16 | c[2] << 8 | c[3]; }

}  // namespace

bool TgaImage::Parse(const std::string& text, std::string* pError) {
  *this = TgaImage();
  std::istringstream lines(text);
  std::string line;
  uint32_t number = 0;
  auto fail = [&](const std::string& why) {
    *pError = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '/') continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return fail("not a \"key = value\" line");
    std::string key = line.substr(first, eq - first);
    key.erase(key.find_last_not_of(" \t") + 1);
    std::istringstream in(line.substr(eq + 1));
    uint32_t v[7];
    if (key == "Width" || key == "Height") {
      // m_Pixels is sized from these two, so a later change would put the row stride out of step
      // with it.
      if (!m_Pixels.empty()) return fail(key + " must come before the drawing");
      if (!ReadNumbers(in, 1, kMaxSide, v) || v[0] == 0) return fail(key + " must be 1 to 4096");
      (key == "Width" ? m_Width : m_Height) = v[0];
    } else if (key == "Fill" || key == "Disc") {
      if (m_Width == 0 || m_Height == 0) return fail("Width and Height must come first");
      if (m_Pixels.empty()) m_Pixels.assign((size_t)m_Width * m_Height, 0);
      if (key == "Fill") {
        if (!ReadNumbers(in, 4, 255, v)) return fail("Fill takes red, green, blue and alpha (0 to 255)");
        for (uint32_t& p : m_Pixels) p = Pack(v);
      } else {
        // ReadNumbers has one limit for all seven, so the colours get their own check; the centre
        // and radius may go up to 8192, beyond the image's edge.
        if (!ReadNumbers(in, 7, kMaxSide * 2, v) || v[3] > 255 || v[4] > 255 || v[5] > 255 || v[6] > 255)
          return fail("Disc takes x, y, radius and red, green, blue and alpha (0 to 255)");
        // Pixel centres in doubled coordinates, so that only integers are used.
        const int64_t cx = 2 * (int64_t)v[0], cy = 2 * (int64_t)v[1], r = 2 * (int64_t)v[2];
        for (uint32_t y = 0; y < m_Height; ++y)
          for (uint32_t x = 0; x < m_Width; ++x) {
            // A pixel's centre lies at x + 0.5, doubled to 2x + 1. For a disc at 2, 2 with radius
            // 1, pixel (1, 1) has dx = dy = 3 - 4 = -1, and 2 <= 4 puts it inside; pixel (0, 1)
            // has dx = -3 and stays out. Pixels inside are replaced, alpha included, not blended.
            const int64_t dx = 2 * (int64_t)x + 1 - cx, dy = 2 * (int64_t)y + 1 - cy;
            if (dx * dx + dy * dy <= r * r) m_Pixels[(size_t)y * m_Width + x] = Pack(v + 3);
          }
      }
    } else {
      return fail("unknown key \"" + key + "\"");
    }
  }
  if (m_Width == 0 || m_Height == 0) {
    *pError = "Width and Height are needed";
    return false;
  }
  if (m_Pixels.empty()) m_Pixels.assign((size_t)m_Width * m_Height, 0);
  pError->clear();
  return true;
}

bool TgaImage::MakePlain(uint32_t width, uint32_t height, uint32_t rgba) {
  *this = TgaImage();
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return false;
  m_Width = width;
  m_Height = height;
  m_Pixels.assign((size_t)width * height, rgba);
  return true;
}

void TgaImage::Blend(int32_t x, int32_t y, uint32_t rgb, uint8_t cover) {
  if (x < 0 || y < 0 || (uint32_t)x >= m_Width || (uint32_t)y >= m_Height || cover == 0) return;
  uint32_t& p = m_Pixels[(size_t)y * m_Width + (uint32_t)x];
  // Over: the colour's share is its cover, what lay there keeps the rest.
  const uint32_t a = cover, keep = 255 - a;
  uint32_t out = 0;
  for (int shift = 24; shift >= 8; shift -= 8) {
    // rgb has no alpha byte, so its channels sit 8 bits lower than the pixel's. Adding 127 rounds
    // the division: white at cover 128 over black gives (32640 + 127) / 255 = 128.
    const uint32_t src = (rgb >> (shift - 8)) & 0xFF, dst = (p >> shift) & 0xFF;
    out |= ((src * a + dst * keep + 127) / 255) << shift;
  }
  const uint32_t alpha = a + ((p & 0xFF) * keep + 127) / 255;
  p = out | (alpha > 255 ? 255 : alpha);
}

bool TgaImage::DrawOver(const std::vector<uint8_t>& rgba) { return DrawOver(rgba, 0, 0, m_Width, m_Height); }

bool TgaImage::DrawOver(const std::vector<uint8_t>& rgba, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
  // Subtracting instead of adding keeps the test right where x + width would overflow 32 bits; x >
  // m_Width is tested first so that the difference cannot wrap.
  if (x > m_Width || width > m_Width - x || y > m_Height || height > m_Height - y ||
      rgba.size() != (size_t)width * height * 4)
    return false;
  for (size_t i = 0; i < (size_t)width * height; ++i) {
    const uint8_t* q = rgba.data() + i * 4;
    const uint32_t a = q[3];
    // This also keeps cover at 1 or more, so the division below is never by zero.
    if (a == 0) continue;
    uint32_t& p = m_Pixels[(size_t)(y + i / width) * m_Width + x + i % width];
    // Straight alpha over straight alpha: the colours are weighed by their
    // shares of the result's cover.
    const uint32_t below = ((p & 0xFF) * (255 - a) + 127) / 255;
    const uint32_t cover = a + below;
    uint32_t out = cover;
    for (int c = 0; c < 3; ++c) {
      const uint32_t dst = (p >> (24 - 8 * c)) & 0xFF;
      // Alpha 128 over an opaque pixel has below 127 and cover 255, so 200 over 100 gives (25600 +
      // 12700 + 127) / 255 = 150. Over a clear pixel below is 0 and the 200 stays.
      out |= ((q[c] * a + dst * below + cover / 2) / cover) << (24 - 8 * c);
    }
    p = out;
  }
  return true;
}

std::string TgaImage::Encode() const {
  // The result is an 18-byte header and four bytes a pixel: a 2 x 2 image takes 34 bytes.
  std::string out;
  auto put16 = [&](uint32_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char((v >> 8) & 0xFF));
  };
  out.push_back(0);                              // no image id
  out.push_back(0);                              // no colour map
  out.push_back(2);                              // uncompressed true colour
  for (int i = 0; i < 5; ++i) out.push_back(0);  // colour map fields: none
  put16(0);                                      // x origin
  put16(0);                                      // y origin
  // The sides fit 16 bits, since Parse and MakePlain allow at most 4096.
  put16(m_Width);
  put16(m_Height);
  out.push_back(32);             // bits per pixel
  out.push_back(0x20 | 8);       // rows from the top, eight alpha bits
  for (uint32_t p : m_Pixels) {  // blue, green, red, alpha
    out.push_back(char((p >> 8) & 0xFF));
    out.push_back(char((p >> 16) & 0xFF));
    out.push_back(char((p >> 24) & 0xFF));
    out.push_back(char(p & 0xFF));
  }
  return out;
}
