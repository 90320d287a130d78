// One draw call that blends by source alpha though every fragment it makes
// is fully opaque, drawn unblended instead. Blending a fragment of alpha 1
// by its source alpha writes the fragment's own colour, and an alpha test
// that passes every alpha of 1 passes them all, so the pixels are the
// same; the software renderer then neither reads the colour buffer back
// nor blends, for every pixel the draw covers (the backdrop's sky and
// layers cover most of the window every frame).
//
// A draw is taken as opaque when blending is on with the source-alpha over
// blend (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, added), the alpha test is
// off or passes alpha 1, lighting is off, at most texture unit 0 textures,
// its texture (when it has one) is opaque (XOglTexturePixels), not clamped
// to a border colour and combined by modulation or replacement, and the colour is of full alpha: every
// vertex's, or the current colour when no colour array is on. Made before
// the draw call, the guard switches blending and the alpha test off; gone
// after it, it switches them back on as they were. Anything else is left
// alone.
#pragma once

class XColorSet;

class XOglOpaqueDraw {
 public:
  // pColours: the colour set whose array the draw reads, or null when the
  // colour array is off.
  explicit XOglOpaqueDraw(XColorSet* pColours);
  ~XOglOpaqueDraw();
  XOglOpaqueDraw(const XOglOpaqueDraw&) = delete;
  XOglOpaqueDraw& operator=(const XOglOpaqueDraw&) = delete;

  // Whether the draw is made unblended.
  bool IsUnblended() const { return m_bBlendOff; }

  // Whether every colour of the set has full alpha (an empty set has none).
  static bool ColoursOpaque(XColorSet* pColours);

 private:
  bool m_bBlendOff = false;
  bool m_bAlphaTestOff = false;
};
