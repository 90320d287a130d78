/*
 * Decodes UTF-8 one sequence at a time into 16-bit codes, and encodes the held set back into the
 * same form. Add gathers into a local set and merges it only after the whole text has decoded, so
 * a refusal at any byte leaves the characters held before untouched.
 */
#include "FontCharacters.h"

namespace {

bool Control(uint32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool Continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

FontCharacters::FontCharacters() {
  for (uint16_t c = 0x20; c < 0x100; ++c)
    if (!Control(c)) m_Codes.insert(c);
}

bool FontCharacters::Add(const std::string& text, std::string* pError) {
  std::set<uint16_t> found;
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char b = (unsigned char)text[i];
    uint32_t c = 0;
    size_t length = 0;
    if (b < 0x80) {
      c = b;
      length = 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
      // C0 and C1 are kept out of this range because they could only spell codes below 0x80; the
      // overlong test further down therefore needs to look at three-byte forms alone.
      length = 2;
      c = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
      c = b & 0x0Fu;
    } else {
      *pError = "byte " + std::to_string(i) + ": not a character the engine's 16-bit text holds";
      return false;
    }
    if (i + length > n) {
      *pError = "byte " + std::to_string(i) + ": a character cut short";
      return false;
    }
    for (size_t k = 1; k < length; ++k) {
      const unsigned char next = (unsigned char)text[i + k];
      if (!Continuation(next)) {
        *pError = "byte " + std::to_string(i) + ": a malformed character";
        return false;
      }
      // Six more bits for each following byte: E2 82 AC goes 0x2, 0x82, 0x20AC.
      c = (c << 6) | (next & 0x3Fu);
    }
    // Three bytes for what two or one would hold, and surrogate halves, are
    // no characters.
    if ((length == 3 && c < 0x800) || (c >= 0xD800 && c <= 0xDFFF)) {
      *pError = "byte " + std::to_string(i) + ": a malformed character";
      return false;
    }
    // A control character, such as a line break, is dropped without failing the text.
    if (!Control(c)) found.insert((uint16_t)c);
    i += length;
  }
  m_Codes.insert(found.begin(), found.end());
  return true;
}

std::string FontCharacters::ToText() const {
  std::string out;
  for (const uint16_t c : m_Codes) {
    if (c < 0x80) {
      out += (char)c;
    } else if (c < 0x800) {
      out += (char)(0xC0 | (c >> 6));
      out += (char)(0x80 | (c & 0x3F));
    } else {
      out += (char)(0xE0 | (c >> 12));
      out += (char)(0x80 | ((c >> 6) & 0x3F));
      out += (char)(0x80 | (c & 0x3F));
    }
  }
  return out;
}
