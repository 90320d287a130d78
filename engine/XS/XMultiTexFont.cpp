/*
 * Registers the multi-page font's four arrays and implements attribute replacement and glyph
 * lookup. A lookup runs in two steps: GetGlyph turns a character into a glyph number, then
 * GetGlyphCell turns that number into a page and cell. GetGlyphRect and GetGlyphWidth both go
 * through GetGlyphCell, so its range checks cover them too.
 */
#include "XS/XMultiTexFont.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XMultiTexFont, XShader, XS, 0, 0x933DD818, 0xFFC9, 0x4034, 0xBA1C, 0xCFAC496E0281);
ZYM_CONTAINER_FIELDS(XMultiTexFont,
                     ZYM_ARRAY_FIELD(Attributes, m_Attributes, XMFCtrDescriptor, 0x09, nullptr, &g_SubType_XAttribute),
                     ZYM_ARRAY_FIELD(FontPages, m_FontPages, XMFCtrDescriptor, 0x09, nullptr,
                                     &g_SubType_XMultiTexFontPage),
                     ZYM_ARRAY_FIELD(AsciiMap, m_AsciiMap, XMFUint16Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(CharacterMap, m_CharacterMap, XMFUint16Descriptor, 0x09, nullptr));

void XMultiTexFont::InvalidateRenderData() {}

int XMultiTexFont::ReplaceAttributes(XAttribute* pAttribute) {
  ZYM_ASSERT(pAttribute != nullptr);
  ZymClass* pClass = pAttribute->GetClass();
  // Every array edit counts, this one too.
  ZymEditMF(m_Attributes.GetField(), sizeof(XContainer*), 0, kZymEditMF_Relative, nullptr);
  for (uint32_t i = 0; i < m_Attributes.GetCount(); ++i) {
    // The element's class chain, up to the root (whose base is itself).
    for (ZymClass* p = m_Attributes[i]->GetClass(); p; p = p->GetBase()) {
      // The walk starts at the element's own class, so an exact match is found first and a derived
      // element matches when the walk reaches its base.
      if (p == pClass) {
        m_Attributes.Set(i, pAttribute);
        return 1;
      }
      // Without this stop the walk would circle at the root for ever, because p never becomes null
      // there.
      if (p->GetBase() == p) break;
    }
  }
  m_Attributes.Append(pAttribute);
  return 0;
}

bool XMultiTexFont::GetGlyph(uint8_t character, uint16_t* pGlyph) const {
  ZYM_ASSERT(pGlyph != nullptr);
  // A map of 128 entries, for example, has no glyph for character 200.
  if (character >= m_AsciiMap.GetCount()) return false;
  *pGlyph = m_AsciiMap[character];
  return true;
}

bool XMultiTexFont::GetGlyphCell(uint16_t glyph, const XMultiTexFontPage** ppPage, uint32_t* pCell) const {
  ZYM_ASSERT(ppPage != nullptr && pCell != nullptr);
  if (glyph >= m_CharacterMap.GetCount()) return false;
  const uint16_t entry = m_CharacterMap[glyph];
  // This test must come before the split: 0xF000 would otherwise read as page 240, cell 0. It also
  // limits usable page numbers to 0 through 239.
  if (entry >= kNoCell) return false;
  // An entry of 0x0203 gives page 2, cell 3.
  const uint32_t page = entry >> 8;
  const uint32_t cell = entry & 0xFF;
  if (page >= m_FontPages.GetCount()) return false;
  const XMultiTexFontPage* pPage = m_FontPages[page];
  if (!pPage || cell >= pPage->GetCellCount()) return false;
  *ppPage = pPage;
  *pCell = cell;
  return true;
}

bool XMultiTexFont::GetGlyphRect(uint16_t glyph, XTexFontRect* pRect) const {
  const XMultiTexFontPage* pPage = nullptr;
  uint32_t cell = 0;
  if (!GetGlyphCell(glyph, &pPage, &cell)) return false;
  return pPage->GetCellRect(cell, pRect);
}

float XMultiTexFont::GetGlyphWidth(uint16_t glyph) const {
  const XMultiTexFontPage* pPage = nullptr;
  uint32_t cell = 0;
  if (!GetGlyphCell(glyph, &pPage, &cell)) return 0.0f;
  // The index needs no further check, because GetGlyphCell accepts only cells below GetCellCount,
  // which never exceeds the number of sizes.
  return pPage->GetCharSizes()[cell].x;
}
