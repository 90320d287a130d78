// A bitmap font spread over several texture pages. An 8-bit character c
// has glyph AsciiMap[c]; CharacterMap[g] says where glyph g is: values of
// 0xF000 and above mean the glyph has no cell (nothing drawn, no width),
// otherwise the high byte is the page (index into FontPages) and the low
// byte the cell on that page. The text descriptor and text instance build
// their glyph sprites from it; drawing sets the font's attributes and the
// texture stage of the page being drawn.
#pragma once

#include <cstdint>

#include "XCtr/ZymArray.h"
#include "XS/XAttribute.h"
#include "XS/XMultiTexFontPage.h"
#include "XS/XShader.h"

ZYM_DECLARE_CLASS(XMultiTexFont);

class XMultiTexFont : public XShader {
  ZYM_CONTAINER(XMultiTexFont);

 public:
  // CharacterMap entries from this value up name no cell.
  static constexpr uint16_t kNoCell = 0xF000;

  explicit XMultiTexFont(uint32_t id = c_class.GetId()) : XShader(id) {}

  void InvalidateRenderData() override;

  ZymMF<XAttribute*>& GetAttributes() { return m_Attributes; }
  const ZymMF<XAttribute*>& GetAttributes() const { return m_Attributes; }
  ZymMF<XMultiTexFontPage*>& GetFontPages() { return m_FontPages; }
  const ZymMF<XMultiTexFontPage*>& GetFontPages() const { return m_FontPages; }
  ZymMF<uint16_t>& GetAsciiMap() { return m_AsciiMap; }
  const ZymMF<uint16_t>& GetAsciiMap() const { return m_AsciiMap; }
  ZymMF<uint16_t>& GetCharacterMap() { return m_CharacterMap; }
  const ZymMF<uint16_t>& GetCharacterMap() const { return m_CharacterMap; }

  // Puts the attribute in place of the first attribute that is of its
  // class or of a class derived from it, and returns 1; appends it and
  // returns 0 when there is none.
  int ReplaceAttributes(XAttribute* pAttribute);

  // The glyph of an 8-bit character. False, with *pGlyph untouched, when
  // the character lies beyond the font's AsciiMap.
  bool GetGlyph(uint8_t character, uint16_t* pGlyph) const;
  // Where glyph g is drawn from. False when the glyph has no cell: its
  // number lies beyond CharacterMap, its entry is kNoCell or above, or the
  // entry names a page or cell the font does not have (such data is
  // treated as a glyph without a cell rather than read out of bounds).
  bool GetGlyphCell(uint16_t glyph, const XMultiTexFontPage** ppPage, uint32_t* pCell) const;
  // The rectangle of glyph g on its page (flipped as the page's cells are);
  // false when it has no cell.
  bool GetGlyphRect(uint16_t glyph, XTexFontRect* pRect) const;
  // The width of glyph g in texture coordinates: its cell's width, 0 when
  // it has no cell.
  float GetGlyphWidth(uint16_t glyph) const;

 private:
  ZymMF<XAttribute*> m_Attributes;
  ZymMF<XMultiTexFontPage*> m_FontPages;
  ZymMF<uint16_t> m_AsciiMap;
  ZymMF<uint16_t> m_CharacterMap;
};
