// One page of a multi-page font: the texture stage that samples the page
// image and, per cell, its rectangle and kerning. Cell c is CharCoords[c]
// (left and top edge, measured from the top-left of the image) with
// CharSizes[c] (width and height), in texture coordinates; since the page's
// y runs down from the top, the cell covers v from 1 - (y + h) to 1 - y.
#pragma once

#include <cstdint>

#include "XCtr/ZymArray.h"
#include "XMath/XVector2.h"
#include "XS/XShader.h"
#include "XS/XTexFont.h"
#include "XS/XTextureStage.h"

ZYM_DECLARE_CLASS(XMultiTexFontPage);

// The sub-type of fields that reference a XMultiTexFontPage.
ZYM_DECLARE_SUBTYPE(XMultiTexFontPage);

class XMultiTexFontPage : public XShader {
  ZYM_CONTAINER(XMultiTexFontPage);

 public:
  explicit XMultiTexFontPage(uint32_t id = c_class.GetId()) : XShader(id) {}
  ~XMultiTexFontPage() override;

  void InvalidateRenderData() override;

  // The setter adds a reference to the new stage, then releases the old one.
  XTextureStage* GetTexture() const { return m_pTexture; }
  void SetTexture(XTextureStage* pStage) { ZymSet(m_pTexture, pStage); }
  ZymMF<uint16_t>& GetCharacterMap() { return m_CharacterMap; }
  const ZymMF<uint16_t>& GetCharacterMap() const { return m_CharacterMap; }
  ZymMF<XCoord2f>& GetCharCoords() { return m_CharCoords; }
  const ZymMF<XCoord2f>& GetCharCoords() const { return m_CharCoords; }
  ZymMF<XVector2f>& GetCharSizes() { return m_CharSizes; }
  const ZymMF<XVector2f>& GetCharSizes() const { return m_CharSizes; }
  ZymMF<uint8_t>& GetCharKernLeft() { return m_CharKernLeft; }
  const ZymMF<uint8_t>& GetCharKernLeft() const { return m_CharKernLeft; }
  ZymMF<uint8_t>& GetCharKernRight() { return m_CharKernRight; }
  const ZymMF<uint8_t>& GetCharKernRight() const { return m_CharKernRight; }

  // The number of cells that have both a corner and a size.
  uint32_t GetCellCount() const;
  // The rectangle of cell c, flipped as above. False, with *pRect
  // untouched, when the page has no such cell.
  bool GetCellRect(uint32_t cell, XTexFontRect* pRect) const;

 private:
  XTextureStage* m_pTexture = nullptr;
  ZymMF<uint16_t> m_CharacterMap;
  ZymMF<XCoord2f> m_CharCoords;
  ZymMF<XVector2f> m_CharSizes;
  ZymMF<uint8_t> m_CharKernLeft;
  ZymMF<uint8_t> m_CharKernRight;
};
