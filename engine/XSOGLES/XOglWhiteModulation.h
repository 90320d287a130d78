// One draw call whose texture is modulated by colours that are all opaque
// white, drawn replacing instead. Modulating a texel by a colour of 1 in
// every channel gives the texel itself, whatever the texture's format, so
// the pixels are the same; the software renderer then neither interpolates
// the colour over each pixel nor multiplies by it (the water's strips and
// the backdrop's pictures carry white colours over much of the window every
// frame).
//
// A draw is taken as white when lighting and the colour sum are off, only
// texture unit 0 textures, in two dimensions, modulating, and the colour is
// opaque white: every vertex's, or the current colour when no colour array
// is on. Made before the draw call, the guard sets unit 0 to replace; gone
// after it, it sets it back to modulate. Anything else is left alone.
#pragma once

class XColorSet;

class XOglWhiteModulation {
 public:
  // pColours: the colour set whose array the draw reads, or null when the
  // colour array is off.
  explicit XOglWhiteModulation(XColorSet* pColours);
  ~XOglWhiteModulation();
  XOglWhiteModulation(const XOglWhiteModulation&) = delete;
  XOglWhiteModulation& operator=(const XOglWhiteModulation&) = delete;

  // Whether the draw is made replacing.
  bool IsReplacing() const { return m_bReplacing; }

  // Whether every colour of the set is white of full alpha (an empty set
  // has none); a float channel above 1 is clamped to 1 on its way.
  static bool ColoursWhite(XColorSet* pColours);

 private:
  bool m_bReplacing = false;
};
