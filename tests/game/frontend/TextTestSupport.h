// Shared by the front-end text tests: the window world with a text pool
// large enough for the 400 lines of a multi-line text, and a "Font" whose
// every character is exactly one unit wide at scale 1 (so that a text of n
// characters at size s is n * s wide) and shows as a glyph of its own, so
// that the text an instance shows can be read back from its glyph codes.
//
// Glyphs: the characters 1 to 255 are cells 1 to 255 of page 0; U+4E2D is
// cell 0; every other character falls back to cell '?'.
#pragma once

#include <string>

#include "WindowTestSupport.h"
#include "XS/XGroup.h"
#include "XS/XMultiPageSpriteSet.h"
#include "XS/XMultiTexFont.h"
#include "XS/XMultiTexFontPage.h"
#include "XS/XShape.h"
#include "Xrm/XTextDescriptor.h"
#include "Xrm/XTextInstance.h"

namespace texttest {

// The one character of the font outside Latin-1, and its cell.
constexpr uint16_t kMiddle = 0x4E2D;
constexpr const char* kMiddleUTF8 = "\xE4\xB8\xAD";

inline ZymPtr<XTextDescriptor> MonospacedFont() {
  // Loading trims 1/256 off every cell's height: given back here.
  const float extra = 1.0f / 256.0f;
  ZymPtr<XMultiTexFontPage> pPage(ZymCreate<XMultiTexFontPage>());
  XCoord2f* pCoords = pPage->GetCharCoords().Edit(256);
  XVector2f* pSizes = pPage->GetCharSizes().Edit(256);
  for (int i = 0; i < 256; ++i) {
    pCoords[i] = {(float)(i % 16) / 16.0f, (float)(i / 16) / 16.0f};
    pSizes[i] = {0.125f, 0.125f + extra};
  }
  ZymPtr<XMultiTexFont> pFont(ZymCreate<XMultiTexFont>());
  pFont->GetFontPages().Append(pPage.Get());
  uint16_t* pAscii = pFont->GetAsciiMap().Edit(256);
  for (int c = 0; c < 256; ++c) pAscii[c] = (uint16_t)c;
  uint16_t* pMap = pFont->GetCharacterMap().Edit(2);
  pMap[0] = (uint16_t)'?';
  pMap[1] = 0;
  ZymPtr<XMultiPageSpriteSet> pSet(ZymCreate<XMultiPageSpriteSet>());
  ZymPtr<XShape> pShape(ZymCreate<XShape>());
  pShape->SetShader(pFont.Get());
  pShape->SetGeometry(pSet.Get());
  ZymPtr<XGroup> pGroup(ZymCreate<XGroup>());
  pGroup->GetChildren().Append(pShape.Get());
  ZymPtr<XTextDescriptor> p(ZymCreate<XTextDescriptor>());
  p->SetResourceId("Font");
  p->SetSectionId(3);
  p->SetStoredSceneIndex(22);
  p->SetTextGroup(pGroup.Get());
  p->SetTextShape(pShape.Get());
  p->SetTextFont(pFont.Get());
  p->SetUnicodeMap({{kMiddle, 0, 1}});
  return p;
}

// The text an instance shows, read back from its glyph codes (UTF-8).
inline std::string Shown(XTextInstance* pText) {
  if (!pText) return "<none>";
  std::string out;
  for (uint16_t glyph : pText->GetGlyphCodes()) {
    if (glyph == 0) {
      out += kMiddleUTF8;
    } else if (glyph < 0x80) {
      out += (char)glyph;
    } else {
      out += (char)(0xC0 | (glyph >> 6));
      out += (char)(0x80 | (glyph & 0x3F));
    }
  }
  return out;
}

class TextFixture : public wintest::WindowFixture {
 protected:
  void SetUp() override {
    m_pPoolSettings = kTextPools;
    wintest::WindowFixture::SetUp();
    if (HasFatalFailure()) return;
    ZymPtr<XTextDescriptor> pFont = MonospacedFont();
    LoadBundle("bundles:/Font.bdl", {{"Font", pFont.Get()}});
  }

  static constexpr ZymConfigVar kTextPools[] = {{"GRM.MaxMeshes", "8"},
                                                {"GRM.MaxSpriteSets", "8"},
                                                {"GRM.MaxText", "420"},
                                                {"GRM.MaxNulls", "700"},
                                                {nullptr, nullptr}};
};

}  // namespace texttest
