// SvgPicture: a picture drawn in SVG, rasterised with librsvg into the
// pixels of one of the bundle maker's images. The document's view box is
// fitted to the canvas as its preserveAspectRatio says (centred and whole
// by default); what it leaves uncovered stays clear. The pixels come out
// as R, G, B, A with straight (not premultiplied) alpha, top row first.
// Documents are read from memory with no base location, so that a picture
// cannot pull in any other file. A document's "currentColor" is the colour
// the caller gives (black unless given), so that one picture serves a
// family of things told apart by colour: the hats, say.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class SvgPicture {
 public:
  // The largest document read, in bytes.
  static constexpr size_t kMaxDocumentBytes = 1u << 20;
  // The largest canvas side, in pixels.
  static constexpr uint32_t kMaxSide = 4096;

  // Draws the document onto a width x height canvas; false with the
  // reason in *pError (an empty or oversized document, a bad size, or one
  // that librsvg cannot read or draw).
  // currentColour (0xRRGGBB) is what "currentColor" stands for.
  static bool Render(const std::string& document, uint32_t width, uint32_t height, std::vector<uint8_t>* pPixels,
                     std::string* pError, uint32_t currentColour = 0);
};
