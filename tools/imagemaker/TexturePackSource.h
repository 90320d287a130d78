// A texture pack (".Oru") drawn from a text description: the pack's entries
// one after the other, each an image drawn as TgaImage draws one. The pack
// holds per entry the width, height and anchor, the colour plane (5 bits
// each of red, green and blue from the top bits of the drawn colour, unless
// the pack has no colour planes) and the opacity plane (the drawn alpha).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TgaImage.h"

class TexturePackSource {
 public:
  struct Entry {
    uint32_t m_uAnchorX = 0;
    uint32_t m_uAnchorY = 0;
    TgaImage m_Image;
  };

  // Reads the description: an optional "NoColourPlane = 0 or 1" first, then
  // per entry a line "Entry = anchorX anchorY" followed by the entry's image
  // description (Width, Height, Fill, Disc); '/' starts a comment line.
  // False with the reason on anything malformed (no entry at all too).
  bool Parse(const std::string& text, std::string* pError);

  bool HasColourPlanes() const { return !m_bNoColourPlane; }
  const std::vector<Entry>& GetEntries() const { return m_Entries; }

  // The pack file's bytes.
  std::string Encode() const;

 private:
  bool m_bNoColourPlane = false;
  std::vector<Entry> m_Entries;
};
