// The texture-font classes: their registration and field lists, graphs of
// fonts, pages and texture stages through both archives, the glyph lookups
// (character to glyph, glyph to page cell, rectangles and widths) including
// characters and glyph numbers a font cannot show, ReplaceAttributes on a
// multi-page font, what destruction releases, and the screen-text node
// holding an XTexFont.
#include <gtest/gtest.h>
#include <string>

#include "GeometryTestSupport.h"
#include "SceneCoreTestSupport.h"
#include "XBase/PrimitiveTypeInfo.h"
#include "XCtr/ContainerTypeInfo.h"
#include "XMath/MathTypes.h"
#include "XS/XAlphaTest.h"
#include "XS/XBlendModeGL.h"
#include "XS/XDepthTest.h"
#include "XS/XMultiTexFont.h"
#include "XS/XMultiTexFontPage.h"
#include "XS/XSUnit.h"
#include "XS/XScreenText.h"
#include "XS/XTexFont.h"
#include "XS/XTextureStage.h"

namespace {

class FontTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    sgcore::StartEngine({&XTexFont::c_class, &XMultiTexFont::c_class, &XMultiTexFontPage::c_class,
                         &XTextureStage::c_class, &XAlphaTest::c_class, &XBlendModeGL::c_class, &XDepthTest::c_class,
                         &XScreenText::c_class});
  }
};

template <class T>
ZymPtr<T> New() {
  return ZymPtr<T>(ZymCreate<T>());
}

void SetCoords(ZymMF<XCoord2f>& array, std::initializer_list<XCoord2f> values) {
  XCoord2f* p = array.Edit((uint32_t)values.size());
  for (const XCoord2f& v : values) *p++ = v;
}

template <class T>
void SetValues(ZymMF<T>& array, std::initializer_list<T> values) {
  T* p = array.Edit((uint32_t)values.size());
  for (const T& v : values) *p++ = v;
}

TEST_F(FontTest, RegistryMatchesTheClassTable) {
  using namespace XBase;
  geotest::CheckRegistration({&XTexFont::c_class,
                              "XTexFont",
                              "1AFF34EE-AE4F-45B3-A669-E60BFEFEB727",
                              &XSimpleShader::c_class,
                              0,
                              4,
                              {{"CharCoords", &XMath::XCoord2fTypeInfo::c_class, 0x09},
                               {"CharSizes", &XMath::XVector2fTypeInfo::c_class, 0x09}}});
  geotest::CheckRegistration({&XMultiTexFont::c_class,
                              "XMultiTexFont",
                              "933DD818-FFC9-4034-BA1C-CFAC496E0281",
                              &XShader::c_class,
                              0,
                              2,
                              {{"Attributes", &XCtr::ContainerTypeInfo::c_class, 0x09, "XAttribute"},
                               {"FontPages", &XCtr::ContainerTypeInfo::c_class, 0x09, "XMultiTexFontPage"},
                               {"AsciiMap", &Uint16TypeInfo::c_class, 0x09},
                               {"CharacterMap", &Uint16TypeInfo::c_class, 0x09}}});
  geotest::CheckRegistration({&XMultiTexFontPage::c_class,
                              "XMultiTexFontPage",
                              "10003B16-5AA5-40E1-8959-F9BF067DD4BC",
                              &XShader::c_class,
                              0,
                              2,
                              {{"Texture", &XCtr::ContainerTypeInfo::c_class, 0x08, "XTextureStage"},
                               {"CharacterMap", &Uint16TypeInfo::c_class, 0x09},
                               {"CharCoords", &XMath::XCoord2fTypeInfo::c_class, 0x09},
                               {"CharSizes", &XMath::XVector2fTypeInfo::c_class, 0x09},
                               {"CharKernLeft", &Uint8TypeInfo::c_class, 0x09},
                               {"CharKernRight", &Uint8TypeInfo::c_class, 0x09}}});
}

TEST_F(FontTest, NewFontsAndPagesAreEmpty) {
  ZymPtr<XTexFont> font = New<XTexFont>();
  EXPECT_EQ(0u, font->GetCharCoords().GetCount());
  EXPECT_EQ(0u, font->GetCharSizes().GetCount());
  EXPECT_EQ(0u, font->GetTextureStages().GetCount());
  EXPECT_EQ(0u, font->GetFrameCount());
  ZymPtr<XMultiTexFont> multi = New<XMultiTexFont>();
  EXPECT_EQ(0u, multi->GetAttributes().GetCount());
  EXPECT_EQ(0u, multi->GetFontPages().GetCount());
  EXPECT_EQ(0u, multi->GetAsciiMap().GetCount());
  EXPECT_EQ(0u, multi->GetCharacterMap().GetCount());
  ZymPtr<XMultiTexFontPage> page = New<XMultiTexFontPage>();
  EXPECT_EQ(nullptr, page->GetTexture());
  EXPECT_EQ(0u, page->GetCharacterMap().GetCount());
  EXPECT_EQ(0u, page->GetCharKernLeft().GetCount());
  EXPECT_EQ(0u, page->GetCharKernRight().GetCount());
  EXPECT_EQ(0u, page->GetCellCount());
  // An empty font shows nothing, and says so.
  uint16_t glyph = 77;
  EXPECT_FALSE(multi->GetGlyph('A', &glyph));
  EXPECT_EQ(77, glyph);
  XTexFontRect rect{};
  EXPECT_FALSE(font->GetFrameRect(0, &rect));
  EXPECT_FALSE(multi->GetGlyphRect(0, &rect));
  EXPECT_EQ(0.0f, multi->GetGlyphWidth(0));
}

// The same four numbers as a page cell and as a frame: the page's y runs
// down from the top of the image, the frame's does not.
TEST_F(FontTest, PageCellsAreFlippedAndFontFramesAreNot) {
  struct Case {
    XCoord2f corner;
    XVector2f size;
    XTexFontRect page;   // u0, v0, u1, v1
    XTexFontRect frame;  // u0, v0, u1, v1
  };
  const Case cases[] = {
      {{0.5f, 0.0f}, {0.25f, 0.25f}, {0.5f, 0.75f, 0.75f, 1.0f}, {0.5f, 0.0f, 0.75f, 0.25f}},
      {{0.0f, 0.5f}, {0.125f, 0.5f}, {0.0f, 0.0f, 0.125f, 0.5f}, {0.0f, 0.5f, 0.125f, 1.0f}},
      {{0.25f, 0.125f}, {0.5f, 0.25f}, {0.25f, 0.625f, 0.75f, 0.875f}, {0.25f, 0.125f, 0.75f, 0.375f}},
  };
  ZymPtr<XMultiTexFontPage> page = New<XMultiTexFontPage>();
  ZymPtr<XTexFont> font = New<XTexFont>();
  XCoord2f* pPageCoords = page->GetCharCoords().Edit(3);
  XVector2f* pPageSizes = page->GetCharSizes().Edit(3);
  XCoord2f* pFontCoords = font->GetCharCoords().Edit(3);
  XVector2f* pFontSizes = font->GetCharSizes().Edit(3);
  for (int i = 0; i < 3; ++i) {
    pPageCoords[i] = pFontCoords[i] = cases[i].corner;
    pPageSizes[i] = pFontSizes[i] = cases[i].size;
  }
  for (uint32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    XTexFontRect r{};
    ASSERT_TRUE(page->GetCellRect(i, &r));
    EXPECT_EQ(cases[i].page.u0, r.u0);
    EXPECT_EQ(cases[i].page.v0, r.v0);
    EXPECT_EQ(cases[i].page.u1, r.u1);
    EXPECT_EQ(cases[i].page.v1, r.v1);
    ASSERT_TRUE(font->GetFrameRect(i, &r));
    EXPECT_EQ(cases[i].frame.u0, r.u0);
    EXPECT_EQ(cases[i].frame.v0, r.v0);
    EXPECT_EQ(cases[i].frame.u1, r.u1);
    EXPECT_EQ(cases[i].frame.v1, r.v1);
  }
}

// Frame and cell numbers beyond the arrays, or arrays of unequal length
// from a file, are refused rather than read out of bounds.
TEST_F(FontTest, FramesAndCellsBeyondTheArraysAreRefused) {
  ZymPtr<XTexFont> font = New<XTexFont>();
  SetCoords(font->GetCharCoords(), {{0.0f, 0.0f}, {0.5f, 0.5f}, {0.25f, 0.25f}});
  SetCoords(font->GetCharSizes(), {{0.25f, 0.25f}, {0.5f, 0.5f}});
  EXPECT_EQ(2u, font->GetFrameCount());
  const XTexFontRect untouched = {-1.0f, -2.0f, -3.0f, -4.0f};
  for (uint32_t frame : {2u, 3u, 0xFFFFFFFFu}) {
    XTexFontRect r = untouched;
    EXPECT_FALSE(font->GetFrameRect(frame, &r)) << frame;
    EXPECT_EQ(untouched.u0, r.u0);
    EXPECT_EQ(untouched.v1, r.v1);
  }
  XTexFontRect r{};
  EXPECT_TRUE(font->GetFrameRect(1, &r));
  EXPECT_EQ(1.0f, r.u1);

  ZymPtr<XMultiTexFontPage> page = New<XMultiTexFontPage>();
  SetCoords(page->GetCharCoords(), {{0.0f, 0.0f}});
  SetCoords(page->GetCharSizes(), {{0.25f, 0.25f}, {0.5f, 0.5f}});
  EXPECT_EQ(1u, page->GetCellCount());
  EXPECT_TRUE(page->GetCellRect(0, &r));
  EXPECT_FALSE(page->GetCellRect(1, &r));
  EXPECT_FALSE(page->GetCellRect(255, &r));
}

// A font of two pages: 'A' on page 0 cell 1, 'B' on page 1 cell 0, 'C' on
// page 2 cell 3, ' ' without a cell, and glyphs that name a missing page,
// a missing cell or an empty page slot.
class MultiFont : public FontTest {
 protected:
  void SetUp() override {
    m_font = New<XMultiTexFont>();
    m_pages[0] = New<XMultiTexFontPage>();
    SetCoords(m_pages[0]->GetCharCoords(), {{0.0f, 0.0f}, {0.25f, 0.0f}});
    SetCoords(m_pages[0]->GetCharSizes(), {{0.25f, 0.5f}, {0.125f, 0.5f}});
    m_pages[1] = New<XMultiTexFontPage>();
    SetCoords(m_pages[1]->GetCharCoords(), {{0.5f, 0.5f}});
    SetCoords(m_pages[1]->GetCharSizes(), {{0.375f, 0.25f}});
    m_pages[2] = New<XMultiTexFontPage>();
    SetCoords(m_pages[2]->GetCharCoords(), {{0, 0}, {0, 0}, {0, 0}, {0.5f, 0.0f}});
    SetCoords(m_pages[2]->GetCharSizes(), {{0, 0}, {0, 0}, {0, 0}, {0.25f, 0.25f}});
    m_font->GetFontPages().Append(m_pages[0]);
    m_font->GetFontPages().Append(m_pages[1]);
    m_font->GetFontPages().Append(m_pages[2]);
    m_font->GetFontPages().Edit(4);  // slot 3 stays empty
    // Glyphs: 0 no cell, 1 'A', 2 'B', 3 'C', 4 page 5 (missing),
    // 5 cell 2 of page 1 (missing), 6 empty page slot 3, 7 just below the
    // no-cell marker (page 0xEF).
    SetValues<uint16_t>(m_font->GetCharacterMap(), {0xF000, 0x0001, 0x0100, 0x0203, 0x0500, 0x0102, 0x0300, 0xEFFF});
    uint16_t* pAscii = m_font->GetAsciiMap().Edit(128);
    for (int c = 0; c < 128; ++c) pAscii[c] = 0xFFFF;  // glyph beyond CharacterMap
    pAscii[(uint8_t)' '] = 0;
    pAscii[(uint8_t)'A'] = 1;
    pAscii[(uint8_t)'B'] = 2;
    pAscii[(uint8_t)'C'] = 3;
  }
  ZymPtr<XMultiTexFont> m_font;
  ZymPtr<XMultiTexFontPage> m_pages[3];
};

TEST_F(MultiFont, CharactersFindTheirGlyphsPagesAndCells) {
  struct Case {
    char c;
    uint16_t glyph;
    int page;  // -1: no cell
    uint32_t cell;
    float width;
  };
  const Case cases[] = {{'A', 1, 0, 1, 0.125f}, {'B', 2, 1, 0, 0.375f}, {'C', 3, 2, 3, 0.25f}, {' ', 0, -1, 0, 0.0f}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.c);
    uint16_t glyph = 0;
    ASSERT_TRUE(m_font->GetGlyph((uint8_t)k.c, &glyph));
    EXPECT_EQ(k.glyph, glyph);
    const XMultiTexFontPage* pPage = nullptr;
    uint32_t cell = 99;
    EXPECT_EQ(k.page >= 0, m_font->GetGlyphCell(glyph, &pPage, &cell));
    if (k.page >= 0) {
      EXPECT_EQ(m_pages[k.page].Get(), pPage);
      EXPECT_EQ(k.cell, cell);
    }
    EXPECT_EQ(k.width, m_font->GetGlyphWidth(glyph));
  }
  // 'B': cell (0.5, 0.5, 0.375, 0.25) on page 1, flipped.
  XTexFontRect r{};
  ASSERT_TRUE(m_font->GetGlyphRect(2, &r));
  EXPECT_EQ(0.5f, r.u0);
  EXPECT_EQ(0.875f, r.u1);
  EXPECT_EQ(0.25f, r.v0);
  EXPECT_EQ(0.5f, r.v1);
}

// Characters beyond AsciiMap, glyph numbers beyond CharacterMap, and
// entries naming pages or cells the font lacks all come out as glyphs
// without a cell: no width, nothing drawn.
TEST_F(MultiFont, WhatTheFontCannotShowHasNoCellAndNoWidth) {
  uint16_t glyph = 1234;
  for (int c : {128, 200, 255}) {
    EXPECT_FALSE(m_font->GetGlyph((uint8_t)c, &glyph)) << c;
    EXPECT_EQ(1234, glyph);
  }
  // 'z' maps to a glyph number beyond CharacterMap.
  ASSERT_TRUE(m_font->GetGlyph('z', &glyph));
  EXPECT_EQ(0xFFFF, glyph);
  for (uint16_t g : {(uint16_t)0, (uint16_t)4, (uint16_t)5, (uint16_t)6, (uint16_t)7, (uint16_t)8, glyph}) {
    SCOPED_TRACE(g);
    const XMultiTexFontPage* pPage = nullptr;
    uint32_t cell = 42;
    EXPECT_FALSE(m_font->GetGlyphCell(g, &pPage, &cell));
    EXPECT_EQ(nullptr, pPage);
    EXPECT_EQ(42u, cell);
    XTexFontRect r = {-1, -1, -1, -1};
    EXPECT_FALSE(m_font->GetGlyphRect(g, &r));
    EXPECT_EQ(-1.0f, r.u0);
    EXPECT_EQ(0.0f, m_font->GetGlyphWidth(g));
  }
  // Every entry from the marker up has no cell, even with a page 0xF0 and
  // up present in principle: the marker is checked before the page.
  for (uint16_t entry : {(uint16_t)0xF000, (uint16_t)0xF001, (uint16_t)0xFFFF}) {
    m_font->GetCharacterMap().Edit(1)[0] = entry;
    EXPECT_EQ(0.0f, m_font->GetGlyphWidth(0)) << entry;
  }
  m_font->GetCharacterMap().Edit(1)[0] = 0x0000;
  EXPECT_EQ(0.25f, m_font->GetGlyphWidth(0));
}

TEST_F(MultiFont, ReplaceAttributesKeepsOneAttributeOfAKind) {
  ZymPtr<XDepthTest> depth = New<XDepthTest>();
  ZymPtr<XAlphaTest> alpha = New<XAlphaTest>();
  ZymPtr<XAlphaTest> alpha2 = New<XAlphaTest>();
  EXPECT_EQ(0, m_font->ReplaceAttributes(depth));
  EXPECT_EQ(0, m_font->ReplaceAttributes(alpha));
  EXPECT_EQ(1, m_font->ReplaceAttributes(alpha2));
  ASSERT_EQ(2u, m_font->GetAttributes().GetCount());
  EXPECT_EQ(depth.Get(), m_font->GetAttributes()[0]);
  EXPECT_EQ(alpha2.Get(), m_font->GetAttributes()[1]);
  EXPECT_EQ(1u, alpha->GetRefCount());
  EXPECT_EQ(2u, alpha2->GetRefCount());
  // A plain attribute is a base of every kind: it takes the first slot.
  ZymPtr<XAttribute> plain = New<XAttribute>();
  EXPECT_EQ(1, m_font->ReplaceAttributes(plain));
  EXPECT_EQ(plain.Get(), m_font->GetAttributes()[0]);
  EXPECT_EQ(1u, depth->GetRefCount());
  // A clone shares the array; replacing in it leaves the original alone.
  ZymPtr<XContainer> clone0(m_font->CreateClone());
  XMultiTexFont* clone = static_cast<XMultiTexFont*>(clone0.Get());
  ZymPtr<XBlendModeGL> blend = New<XBlendModeGL>();
  ZymPtr<XAlphaTest> alpha3 = New<XAlphaTest>();
  EXPECT_EQ(0, clone->ReplaceAttributes(blend));
  EXPECT_EQ(1, clone->ReplaceAttributes(alpha3));
  EXPECT_EQ(2u, m_font->GetAttributes().GetCount());
  EXPECT_EQ(alpha2.Get(), m_font->GetAttributes()[1]);
  ASSERT_EQ(3u, clone->GetAttributes().GetCount());
  EXPECT_EQ(alpha3.Get(), clone->GetAttributes()[1]);
}

TEST_F(MultiFont, FontGraphsSurviveBothArchives) {
  ZymPtr<XTextureStage> stage = New<XTextureStage>();
  stage->SetMaxAnisotropy(4.0f);
  stage->SetTexCoordIndex(2);
  m_pages[0]->SetTexture(stage);
  m_pages[1]->SetTexture(stage);
  m_pages[0]->SetName("Page0");
  SetValues<uint16_t>(m_pages[0]->GetCharacterMap(), {65, 66});
  SetValues<uint8_t>(m_pages[0]->GetCharKernLeft(), {1, 250});
  SetValues<uint8_t>(m_pages[0]->GetCharKernRight(), {7, 0});
  ZymPtr<XBlendModeGL> blend = New<XBlendModeGL>();
  m_font->ReplaceAttributes(blend);
  m_font->SetName("Scores");
  m_font->SetFlags(0x25);
  m_font->GetFontPages().Edit(3);  // a null slot does not survive the archives
  for (bool bXml : {false, true}) {
    SCOPED_TRACE(bXml ? "xml" : "binary");
    ZymPtr<XContainer> read = bXml ? geotest::RoundTripXml(m_font) : geotest::RoundTripBinary(m_font);
    ASSERT_TRUE(read);
    std::string where;
    EXPECT_TRUE(sgcore::SameGraph(m_font, read, &where)) << where;
    ASSERT_EQ(&XMultiTexFont::c_class, read->GetClass());
    const XMultiTexFont* p = static_cast<const XMultiTexFont*>(read.Get());
    EXPECT_STREQ("Scores", p->GetName().c_str());
    EXPECT_EQ(0x25u, p->GetFlags());
    ASSERT_EQ(3u, p->GetFontPages().GetCount());
    ASSERT_EQ(1u, p->GetAttributes().GetCount());
    EXPECT_EQ(&XBlendModeGL::c_class, p->GetAttributes()[0]->GetClass());
    const XMultiTexFontPage* p0 = p->GetFontPages()[0];
    ASSERT_NE(nullptr, p0->GetTexture());
    // The shared stage stays shared.
    EXPECT_EQ(p0->GetTexture(), p->GetFontPages()[1]->GetTexture());
    EXPECT_EQ(4.0f, p0->GetTexture()->GetMaxAnisotropy());
    ASSERT_EQ(2u, p0->GetCharKernLeft().GetCount());
    EXPECT_EQ(250, p0->GetCharKernLeft()[1]);
    EXPECT_EQ(7, p0->GetCharKernRight()[0]);
    EXPECT_EQ(66, p0->GetCharacterMap()[1]);
    // The lookups give the same answers on the read font.
    uint16_t glyph = 0;
    ASSERT_TRUE(p->GetGlyph('C', &glyph));
    EXPECT_EQ(3, glyph);
    EXPECT_EQ(0.25f, p->GetGlyphWidth(glyph));
    EXPECT_EQ(0.375f, p->GetGlyphWidth(2));
    EXPECT_EQ(0.0f, p->GetGlyphWidth(0));
  }
}

TEST_F(FontTest, TexFontSurvivesBothArchivesWithItsShaderFields) {
  ZymPtr<XTexFont> font = New<XTexFont>();
  font->SetName("Sprites");
  font->SetFlags(3);
  SetCoords(font->GetCharCoords(), {{0.5f, 0.0f}, {0.125f, 0.75f}});
  SetCoords(font->GetCharSizes(), {{0.25f, 0.25f}, {0.0625f, 0.125f}});
  ZymPtr<XTextureStage> stage = New<XTextureStage>();
  stage->SetEnable(true);
  font->GetTextureStages().Append(stage);
  ZymPtr<XDepthTest> depth = New<XDepthTest>();
  font->ReplaceAttributes(depth);
  for (bool bXml : {false, true}) {
    SCOPED_TRACE(bXml ? "xml" : "binary");
    ZymPtr<XContainer> read = bXml ? geotest::RoundTripXml(font) : geotest::RoundTripBinary(font);
    ASSERT_TRUE(read);
    std::string where;
    EXPECT_TRUE(sgcore::SameGraph(font, read, &where)) << where;
    ASSERT_EQ(&XTexFont::c_class, read->GetClass());
    const XTexFont* p = static_cast<const XTexFont*>(read.Get());
    EXPECT_STREQ("Sprites", p->GetName().c_str());
    ASSERT_EQ(1u, p->GetTextureStages().GetCount());
    EXPECT_TRUE(p->GetTextureStages()[0]->GetEnable());
    ASSERT_EQ(1u, p->GetAttributes().GetCount());
    XTexFontRect r{};
    ASSERT_TRUE(p->GetFrameRect(1, &r));
    EXPECT_EQ(0.125f, r.u0);
    EXPECT_EQ(0.1875f, r.u1);
    EXPECT_EQ(0.75f, r.v0);
    EXPECT_EQ(0.875f, r.v1);
    EXPECT_FALSE(p->GetFrameRect(2, &r));
  }
}

TEST_F(FontTest, DestructionReleasesEveryReference) {
  const uint16_t stages = XTextureStage::c_class.GetLiveCount();
  const uint16_t pages = XMultiTexFontPage::c_class.GetLiveCount();
  const uint16_t blends = XBlendModeGL::c_class.GetLiveCount();
  ZymPtr<XTextureStage> kept = New<XTextureStage>();
  {
    ZymPtr<XMultiTexFont> font = New<XMultiTexFont>();
    ZymPtr<XMultiTexFontPage> page = New<XMultiTexFontPage>();
    page->SetTexture(kept);
    ZymPtr<XTextureStage> own = New<XTextureStage>();
    ZymPtr<XMultiTexFontPage> page2 = New<XMultiTexFontPage>();
    page2->SetTexture(own);
    page2->SetTexture(own);  // setting the same stage again keeps one reference
    EXPECT_EQ(2u, own->GetRefCount());
    font->GetFontPages().Append(page);
    font->GetFontPages().Append(page2);
    ZymPtr<XBlendModeGL> blend = New<XBlendModeGL>();
    font->ReplaceAttributes(blend);
    ZymPtr<XTexFont> texFont = New<XTexFont>();
    texFont->GetTextureStages().Append(kept);
    ZymPtr<XScreenText> text = New<XScreenText>();
    text->SetFont(texFont);
    EXPECT_EQ(2u, texFont->GetRefCount());
    EXPECT_EQ(3u, kept->GetRefCount());
  }
  EXPECT_EQ(1u, kept->GetRefCount());
  EXPECT_EQ(stages + 1, XTextureStage::c_class.GetLiveCount());
  EXPECT_EQ(pages, XMultiTexFontPage::c_class.GetLiveCount());
  EXPECT_EQ(blends, XBlendModeGL::c_class.GetLiveCount());
}

// The screen-text node holds an XTexFont, in memory and through archives,
// and its Font field names XTexFont as the class it takes.
TEST_F(FontTest, ScreenTextKeepsItsTexFontThroughArchives) {
  ZymPtr<XScreenText> text = New<XScreenText>();
  // A box the XML archive's six significant digits carry exactly.
  text->SetBoundBox(XBoundBox{-1.5f, -2.0f, -3.0f, 4.0f, 5.0f, 6.5f});
  ZymPtr<XTexFont> font = New<XTexFont>();
  SetCoords(font->GetCharCoords(), {{0.25f, 0.5f}});
  SetCoords(font->GetCharSizes(), {{0.125f, 0.125f}});
  text->SetFont(font);
  text->Print(XString("Par 3"), XCoord2f{10.0f, 20.0f}, 12, XColor4f{1, 1, 1, 1});
  for (bool bXml : {false, true}) {
    SCOPED_TRACE(bXml ? "xml" : "binary");
    ZymPtr<XContainer> read = bXml ? geotest::RoundTripXml(text) : geotest::RoundTripBinary(text);
    ASSERT_TRUE(read);
    XTexFont* pFont = static_cast<XScreenText*>(read.Get())->GetFont();
    ASSERT_NE(nullptr, pFont);
    EXPECT_EQ(&XTexFont::c_class, pFont->GetClass());
    EXPECT_EQ(1u, pFont->GetFrameCount());
    EXPECT_EQ(0.25f, pFont->GetCharCoords()[0].x);
  }
  EXPECT_STREQ("XTexFont",
               XScreenText::c_class.GetEnumField(XScreenText::c_class.GetEnumFieldCount() - 5)->GetSubType()->m_pName);
}

}  // namespace
