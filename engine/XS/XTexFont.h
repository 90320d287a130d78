// A bitmap font or sprite sheet: a simple shader whose texture holds one
// rectangle per character or sprite frame. Frame n is CharCoords[n] (the
// corner) with CharSizes[n] (width and height), in texture coordinates,
// covering u from x to x + w and v from y to y + h. Sprite sets draw their
// frames from it and the screen-text node uses it as its font.
#pragma once

#include <cstdint>

#include "XCtr/ZymArray.h"
#include "XMath/XVector2.h"
#include "XS/XSimpleShader.h"

ZYM_DECLARE_CLASS(XTexFont);

// The texture-coordinate rectangle of one glyph or frame.
struct XTexFontRect {
  float u0, v0, u1, v1;
};

class XTexFont : public XSimpleShader {
  ZYM_CONTAINER(XTexFont);

 public:
  explicit XTexFont(uint32_t id = c_class.GetId()) : XSimpleShader(id) {}

  void InvalidateRenderData() override;

  ZymMF<XCoord2f>& GetCharCoords() { return m_CharCoords; }
  const ZymMF<XCoord2f>& GetCharCoords() const { return m_CharCoords; }
  ZymMF<XVector2f>& GetCharSizes() { return m_CharSizes; }
  const ZymMF<XVector2f>& GetCharSizes() const { return m_CharSizes; }

  // The number of frames that have both a corner and a size.
  uint32_t GetFrameCount() const;
  // The rectangle of frame n (not flipped). False, with *pRect untouched,
  // when the font has no such frame.
  bool GetFrameRect(uint32_t frame, XTexFontRect* pRect) const;

 private:
  ZymMF<XCoord2f> m_CharCoords;
  ZymMF<XVector2f> m_CharSizes;
};

ZYM_DECLARE_SUBTYPE(XTexFont);
