// Shared by the text resource tests: a two-page font with known cell sizes
// (all binary fractions, so that layout results are exact), a character map
// with mapped, unmapped and broken entries, and a descriptor holding them.
//
// Page 0 cells (width, height): 0 (1/16, 1/8) space and the reference cell;
// 1 (1/8, 1/8) 'A'; 2 (1/16, 1/8) 'B'; 3 (1/32, 1/8) newline; 4 (3/32, 1/8)
// the fallback glyph (CharacterMap entry 0).
// Page 1 cells: 0 (1/4, 1/4) 'W'; 1 (3/16, 1/16) the euro sign; 2 (1/16, 0)
// 'H', a cell of no height.
// AsciiMap has 128 entries: 'X' names no cell (0xF000), 'Y' a missing page
// (0x0209), 'Z' a missing cell (0x0050); everything else not listed shows
// cell 0 of page 0.
// CharacterMap: 0x0004, 0x0101, 0xF000, 0x0001, 0x0777 (a missing page).
// Character map: 'A' -> 3, U+20AC -> 1, U+2192 -> 2, U+4E2D -> 4, U+4E8C ->
// 9 (beyond the CharacterMap).
#pragma once

#include <vector>

#include "XBase/ZymPtr.h"
#include "XS/XGroup.h"
#include "XS/XMultiPageSpriteSet.h"
#include "XS/XMultiTexFont.h"
#include "XS/XMultiTexFontPage.h"
#include "XS/XShape.h"
#include "Xrm/XTextDescriptor.h"

namespace TextTest {

struct CellSize {
  float w, h;
};

inline const std::vector<CellSize> kPage0 = {
    {0.0625f, 0.125f}, {0.125f, 0.125f}, {0.0625f, 0.125f}, {0.03125f, 0.125f}, {0.09375f, 0.125f}};
inline const std::vector<CellSize> kPage1 = {{0.25f, 0.25f}, {0.1875f, 0.0625f}, {0.0625f, 0.0f}};

constexpr uint16_t kEuro = 0x20AC;
constexpr uint16_t kArrow = 0x2192;
constexpr uint16_t kMiddle = 0x4E2D;
constexpr uint16_t kTwo = 0x4E8C;
constexpr uint16_t kHiragana = 0x3042;  // not in the map

// The cells' heights are raised by `extra` (PostLoad trims 1/256 off).
inline ZymPtr<XMultiTexFontPage> Page(const std::vector<CellSize>& cells, float extra) {
  ZymPtr<XMultiTexFontPage> p(ZymCreate<XMultiTexFontPage>());
  XCoord2f* pCoords = p->GetCharCoords().Edit((uint32_t)cells.size());
  XVector2f* pSizes = p->GetCharSizes().Edit((uint32_t)cells.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    pCoords[i] = {0.125f * (float)i, 0.0f};
    pSizes[i] = {cells[i].w, cells[i].h + extra};
  }
  return p;
}

inline ZymPtr<XMultiTexFont> Font(float extra = 0.0f) {
  ZymPtr<XMultiTexFont> p(ZymCreate<XMultiTexFont>());
  ZymPtr<XMultiTexFontPage> p0 = Page(kPage0, extra);
  ZymPtr<XMultiTexFontPage> p1 = Page(kPage1, extra);
  p->GetFontPages().Append(p0.Get());
  p->GetFontPages().Append(p1.Get());
  uint16_t* pAscii = p->GetAsciiMap().Edit(128);
  for (int c = 0; c < 128; ++c) pAscii[c] = 0x0000;
  pAscii[(uint8_t)'A'] = 0x0001;
  pAscii[(uint8_t)'B'] = 0x0002;
  pAscii[(uint8_t)'\n'] = 0x0003;
  pAscii[(uint8_t)'W'] = 0x0100;
  pAscii[(uint8_t)'H'] = 0x0102;
  pAscii[(uint8_t)'X'] = 0xF000;
  pAscii[(uint8_t)'Y'] = 0x0209;
  pAscii[(uint8_t)'Z'] = 0x0050;
  const uint16_t characters[] = {0x0004, 0x0101, 0xF000, 0x0001, 0x0777};
  uint16_t* pMap = p->GetCharacterMap().Edit(5);
  for (int i = 0; i < 5; ++i) pMap[i] = characters[i];
  return p;
}

inline std::vector<XTextDescriptor::UnicodeMapEntry> UnicodeMap() {
  return {{'A', 0x1001, 3}, {kEuro, 0x1002, 1}, {kArrow, 0x1003, 2}, {kMiddle, 0x1004, 4}, {kTwo, 0x1005, 9}};
}

// A descriptor with a group holding one shape whose shader is the font and
// whose geometry is a multi-page sprite set.
inline ZymPtr<XTextDescriptor> Descriptor(const char* pName, uint16_t flags, float extra = 0.0f) {
  ZymPtr<XMultiTexFont> pFont = Font(extra);
  ZymPtr<XMultiPageSpriteSet> pSet(ZymCreate<XMultiPageSpriteSet>());
  ZymPtr<XShape> pShape(ZymCreate<XShape>());
  pShape->SetShader(pFont.Get());
  pShape->SetGeometry(pSet.Get());
  ZymPtr<XGroup> pGroup(ZymCreate<XGroup>());
  pGroup->GetChildren().Append(pShape.Get());
  ZymPtr<XTextDescriptor> p(ZymCreate<XTextDescriptor>());
  p->SetResourceId(pName);
  p->SetSectionId(3);
  p->SetStoredSceneIndex(1);
  p->SetFlags(flags);
  p->SetTextGroup(pGroup.Get());
  p->SetTextShape(pShape.Get());
  p->SetTextFont(pFont.Get());
  p->SetUnicodeMap(UnicodeMap());
  return p;
}

}  // namespace TextTest
