/*
 * Registers XTexFont with its two arrays and turns a frame number into a texture rectangle.
 * GetFrameRect relies on GetFrameCount for its bound, so neither array is indexed past its end.
 */
#include "XS/XTexFont.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(XTexFont);

ZYM_DEFINE_CONTAINER(XTexFont, XSimpleShader, XS, 0, 0x1AFF34EE, 0xAE4F, 0x45B3, 0xA669, 0xE60BFEFEB727);
ZYM_CONTAINER_FIELDS(XTexFont, ZYM_ARRAY_FIELD(CharCoords, m_CharCoords, XMFCoord2fDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(CharSizes, m_CharSizes, XMFVector2fDescriptor, 0x09, nullptr));

void XTexFont::InvalidateRenderData() {}

uint32_t XTexFont::GetFrameCount() const {
  // The two arrays are read from files independently: only frames that
  // both describe exist.
  const uint32_t nCoords = m_CharCoords.GetCount();
  const uint32_t nSizes = m_CharSizes.GetCount();
  return nCoords < nSizes ? nCoords : nSizes;
}

bool XTexFont::GetFrameRect(uint32_t frame, XTexFontRect* pRect) const {
  ZYM_ASSERT(pRect != nullptr);
  if (frame >= GetFrameCount()) return false;
  const XCoord2f corner = m_CharCoords[frame];
  const XVector2f size = m_CharSizes[frame];
  // Corner plus size gives the far edge: corner (0.25, 0.5) with size (0.125, 0.25) yields u 0.25
  // to 0.375 and v 0.5 to 0.75.
  pRect->u0 = corner.x;
  pRect->v0 = corner.y;
  pRect->u1 = corner.x + size.x;
  pRect->v1 = corner.y + size.y;
  return true;
}
