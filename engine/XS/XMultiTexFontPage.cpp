/*
 * Registers a font page's texture stage and per-cell arrays, and implements the cell lookups that
 * XMultiTexFont relies on. GetCellCount sets the range of valid cells, and GetCellRect checks
 * against it before it reads the corner and size arrays. The page holds a reference to its texture
 * stage until the stage is replaced or the page is destroyed.
 */
#include "XS/XMultiTexFontPage.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

// Defines the sub-type that the font's FontPages field names for its elements.
ZYM_DEFINE_CONTAINER_SUBTYPE(XMultiTexFontPage);

ZYM_DEFINE_CONTAINER(XMultiTexFontPage, XShader, XS, 0, 0x10003B16, 0x5AA5, 0x40E1, 0x8959, 0xF9BF067DD4BC);
ZYM_CONTAINER_FIELDS(XMultiTexFontPage,
                     ZYM_FIELD(Texture, m_pTexture, XSFCtrDescriptor, 0x08, nullptr, GetTexture, SetTexture,
                               &g_SubType_XTextureStage),
                     ZYM_ARRAY_FIELD(CharacterMap, m_CharacterMap, XMFUint16Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(CharCoords, m_CharCoords, XMFCoord2fDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(CharSizes, m_CharSizes, XMFVector2fDescriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(CharKernLeft, m_CharKernLeft, XMFUint8Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(CharKernRight, m_CharKernRight, XMFUint8Descriptor, 0x09, nullptr));

XMultiTexFontPage::~XMultiTexFontPage() {
  // Gives back the reference that SetTexture took.
  if (m_pTexture) m_pTexture->Release();
}

void XMultiTexFontPage::InvalidateRenderData() {}

uint32_t XMultiTexFontPage::GetCellCount() const {
  // The arrays come from files independently: only cells that both
  // describe exist.
  const uint32_t nCoords = m_CharCoords.GetCount();
  const uint32_t nSizes = m_CharSizes.GetCount();
  // With 100 corners and 96 sizes the page has 96 cells, numbered 0 to 95.
  return nCoords < nSizes ? nCoords : nSizes;
}

bool XMultiTexFontPage::GetCellRect(uint32_t cell, XTexFontRect* pRect) const {
  ZYM_ASSERT(pRect != nullptr);
  if (cell >= GetCellCount()) return false;
  const XCoord2f corner = m_CharCoords[cell];
  const XVector2f size = m_CharSizes[cell];
  pRect->u0 = corner.x;
  pRect->u1 = corner.x + size.x;
  // The flip swaps the edges, so v0 comes from the bottom edge. With y = 0.25 and height 0.125, v0
  // is 0.625 and v1 is 0.75.
  pRect->v0 = 1.0f - (corner.y + size.y);
  pRect->v1 = 1.0f - corner.y;
  return true;
}
