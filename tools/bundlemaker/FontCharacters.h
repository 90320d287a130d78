// FontCharacters: the characters a text font is to hold, gathered from the
// game's texts. Texts are UTF-8; the engine's text is 16-bit, so only
// characters up to U+FFFF (no surrogate halves) are taken, and a text with
// a malformed sequence or a character beyond them is refused. Control
// characters (below U+0020, U+007F to U+009F) have no glyph and are not
// kept. The printable characters of Latin-1 (ASCII and U+00A0 to U+00FF)
// are always held: numbers are printed in them, and names are typed in
// them on the player's keyboard layout.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class FontCharacters {
 public:
  FontCharacters();

  // Adds the text's characters; false with the reason (the byte offset of
  // the fault) in *pError, nothing added then.
  bool Add(const std::string& text, std::string* pError);
  // Ascending, each once.
  std::vector<uint16_t> Get() const { return std::vector<uint16_t>(m_Codes.begin(), m_Codes.end()); }
  // The characters as UTF-8, in ascending order: a text that Add reads back
  // to the same set.
  std::string ToText() const;

 private:
  std::set<uint16_t> m_Codes;
};
