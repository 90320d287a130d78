/*
 * Turns a text description into the bytes of a texture pack. Parse splits the text at its Entry
 * lines, gathers the lines between them and hands each batch to TgaImage::Parse, which draws that
 * entry's image. Encode then writes the entries out with little-endian numbers; it belongs after a
 * successful Parse, as a failed one leaves no entries.
 */
#include "TexturePackSource.h"

#include <cstdlib>
#include <sstream>

namespace {

void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t\r") + 1 - first);
}

bool ReadNumber(std::istringstream& in, uint32_t* pOut) {
  std::string word;
  // strtoul would accept a minus sign and wrap the value round, so it is refused beforehand.
  if (!(in >> word) || word[0] == '-') return false;
  char* pEnd = nullptr;
  const unsigned long v = std::strtoul(word.c_str(), &pEnd, 10);
  if (*pEnd != '\0' || v > 0xFFFFFFFFul) return false;
  *pOut = (uint32_t)v;
  return true;
}

}  // namespace

bool TexturePackSource::Parse(const std::string& text, std::string* pError) {
  *this = TexturePackSource();
  std::istringstream lines(text);
  std::string line;
  uint32_t number = 0;
  uint32_t entryLine = 0;
  std::string body;
  auto fail = [&](uint32_t at, const std::string& why) {
    *pError = "line " + std::to_string(at) + ": " + why;
    m_Entries.clear();
    return false;
  };
  // Draws the entry whose description has been gathered.
  auto finishEntry = [&]() {
    if (m_Entries.empty()) return true;
    std::string error;
    // TgaImage counts lines within the gathered body, which has no blank or comment lines, so its
    // number is relative to the entry, while the outer number is that of the Entry line.
    if (!m_Entries.back().m_Image.Parse(body, &error))
      return fail(entryLine, "entry " + std::to_string(m_Entries.size() - 1) + ": " + error);
    body.clear();
    return true;
  };
  while (std::getline(lines, line)) {
    ++number;
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == '/') continue;
    const size_t eq = trimmed.find('=');
    const std::string key = eq == std::string::npos ? "" : Trim(trimmed.substr(0, eq));
    std::istringstream in(eq == std::string::npos ? "" : trimmed.substr(eq + 1));
    std::string rest;
    if (key == "NoColourPlane") {
      uint32_t v = 0;
      if (!m_Entries.empty()) return fail(number, "NoColourPlane must come before the entries");
      if (!ReadNumber(in, &v) || v > 1 || (in >> rest)) return fail(number, "NoColourPlane must be 0 or 1");
      m_bNoColourPlane = v != 0;
    } else if (key == "Entry") {
      // The previous entry is drawn while it is still the last in m_Entries, so this must come
      // before the push_back below.
      if (!finishEntry()) return false;
      Entry entry;
      if (!ReadNumber(in, &entry.m_uAnchorX) || !ReadNumber(in, &entry.m_uAnchorY) || (in >> rest))
        return fail(number, "Entry takes the anchor x and y");
      m_Entries.push_back(entry);
      entryLine = number;
    } else {
      if (m_Entries.empty()) return fail(number, "an \"Entry = x y\" line must come first");
      body += line + "\n";
    }
  }
  // No Entry line follows the last entry, so its image is drawn here.
  if (!finishEntry()) return false;
  if (m_Entries.empty()) {
    *pError = "the pack has no entry";
    return false;
  }
  pError->clear();
  return true;
}

std::string TexturePackSource::Encode() const {
  std::string out;
  Put32(out, (uint32_t)m_Entries.size());
  Put32(out, m_bNoColourPlane ? 1 : 0);
  for (const Entry& e : m_Entries) {
    const TgaImage& image = e.m_Image;
    Put32(out, image.GetWidth());
    Put32(out, image.GetHeight());
    Put32(out, e.m_uAnchorX);
    Put32(out, e.m_uAnchorY);
    if (!m_bNoColourPlane)
      for (uint32_t y = 0; y < image.GetHeight(); ++y)
        for (uint32_t x = 0; x < image.GetWidth(); ++x) {
          const uint32_t p = image.GetPixel(x, y);  // 0xRRGGBBAA
          // The top five bits of each channel, red highest: 0xFF8000FF gives 31 << 10 | 16 << 5 =
          // 0x7E00, written as 00 7E.
          const uint32_t c = (p >> 27 & 31) << 10 | (p >> 19 & 31) << 5 | (p >> 11 & 31);
          out.push_back(char(c & 0xFF));
          out.push_back(char(c >> 8));
        }
    // The opacity plane follows the complete colour plane at one byte a pixel: a 4 x 2 entry takes
    // 16 + 16 + 8 bytes, or 16 + 8 without colours.
    for (uint32_t y = 0; y < image.GetHeight(); ++y)
      for (uint32_t x = 0; x < image.GetWidth(); ++x) out.push_back(char(image.GetPixel(x, y) & 0xFF));
  }
  return out;
}
