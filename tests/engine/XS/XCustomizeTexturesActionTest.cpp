// Texture customisation and mip maps: target sizes, resizing and mip
// levels checked against a box filter computed here, format mappings,
// filter and anisotropy remapping, the target-specific pixel and palette
// rearrangements (expected bytes computed here from their definitions), and
// the empty texture optimiser.
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "GraphActionTestSupport.h"
#include "ImageTestSupport.h"
#include "SceneClassTestSupport.h"
#include "XBase/Vezed.h"
#include "XCtr/XAction.h"
#include "XS/XCalculateMipMapsAction.h"
#include "XS/XCustomizeTexturesAction.h"
#include "XS/XOptimizeTexturesAction.h"
#include "XS/XSUnit.h"
#include "XS/XShape.h"
#include "XS/XSimpleShader.h"
#include "XS/XTextureMap.h"
#include "engine/XBase/LogTestSupport.h"

namespace {

using CustomizePtr = ZymIfPtr<IXCustomizeTexturesAction, &IID_IXCustomizeTexturesAction>;
using MipMapsPtr = ZymIfPtr<IXCalculateMipMapsAction, &IID_IXCalculateMipMapsAction>;

// Fixture whose members are all static: the engine is started once for the suite and the helpers
// keep no state, so each test creates its own actions and images and does not depend on the order
// of the tests.
class CustomizeTexturesTest : public testing::Test {
 protected:
  // Runs once before the first test of the suite. A class that a test creates, by CLSID or through
  // sgtest::Create, belongs in this list, so a new test using another class has to extend it.
  static void SetUpTestSuite() {
    sgtest::StartEngine({&XImage::c_class, &XPalette::c_class, &XShape::c_class, &XSimpleShader::c_class,
                         &XTextureMap::c_class, &XCustomizeTexturesAction::c_class, &XCalculateMipMapsAction::c_class,
                         &XOptimizeTexturesAction::c_class});
  }
  static CustomizePtr NewCustomize() { return CustomizePtr(ZymInternalCreateInstance(CLSID_XCustomizeTexturesAction)); }
  static MipMapsPtr NewMipMaps() { return MipMapsPtr(ZymInternalCreateInstance(CLSID_XCalculateMipMapsAction)); }
  // TargetSize is called on the implementation class, hence the downcast. It is unchecked and
  // holds because the pointers passed in come from NewCustomize; another implementation of the
  // interface would make it undefined behaviour.
  static XCustomizeTexturesAction* Impl(IXCustomizeTexturesAction* p) {
    return static_cast<XCustomizeTexturesAction*>(p);
  }
};

// A shape drawing the image through one texture map.
struct TextureGraph {
  // All three nodes are kept so that a test can start a traversal at the shape or at the map and
  // read the map's filters afterwards.
  ZymPtr<XShape> m_pShape;
  ZymPtr<XSimpleShader> m_pShader;
  ZymPtr<XTextureMap> m_pMap;
};
TextureGraph MakeTextureGraph(XImage* pImage) {
  TextureGraph g{sgtest::Create<XShape>(), sgtest::Create<XSimpleShader>(), sgtest::Create<XTextureMap>()};
  // The chain is linked from the image end upwards: image into map, map into the shader's stages,
  // shader into shape. A traversal that starts at the shape then reaches the image through these
  // links.
  g.m_pMap->SetTexture(pImage);
  g.m_pShader->GetTextureStages().Append(g.m_pMap.Get());
  g.m_pShape->SetShader(g.m_pShader);
  return g;
}

// A level's pixels as rows of tightly packed bytes.
std::vector<uint8_t> LevelPixels(XImage* pImage, uint32_t level, uint32_t bytesPerPixel) {
  XImageLevel l;
  // EXPECT rather than ASSERT, because the fatal form returns without a value and so does not
  // compile in a function that returns a vector.
  EXPECT_TRUE(pImage->GetLevel(level, &l));
  const uint8_t* p = imgtest::LevelBytes(pImage, level);
  std::vector<uint8_t> out;
  // Rows start m_nStride bytes apart, but just width × bytesPerPixel bytes of each are copied.
  // Padding at the row ends therefore cannot make a comparison fail, and the result can be indexed
  // as y * width + x by BoxHalve.
  for (uint32_t y = 0; y < l.m_nHeight; ++y)
    out.insert(out.end(), p + (size_t)y * l.m_nStride, p + (size_t)y * l.m_nStride + l.m_nWidth * bytesPerPixel);
  return out;
}

// The 2 × 2 box filter: each channel the truncated mean of the four source
// pixels; with bCutOut the alpha channel (the last of four) then becomes 255
// from 128 up, else 0.
std::vector<uint8_t> BoxHalve(const std::vector<uint8_t>& src, uint32_t w, uint32_t h, uint32_t bpp,
                              bool bCutOut = false) {
  // Expects tightly packed rows, as LevelPixels returns them. w / 2 and h / 2 round down, so an
  // odd last row or column would be dropped and a side of 1 would give an empty result; the
  // callers pass even sizes.
  std::vector<uint8_t> dst;
  for (uint32_t y = 0; y < h / 2; ++y) {
    for (uint32_t x = 0; x < w / 2; ++x) {
      for (uint32_t c = 0; c < bpp; ++c) {
        auto at = [&](uint32_t sx, uint32_t sy) { return (uint32_t)src[((size_t)sy * w + sx) * bpp + c]; };
        // The sum is divided once, at the end, so the fraction is lost a single time: 1, 2, 2 and
        // 2 add up to 7 and give 1. Halving in two steps would round differently.
        uint32_t v = (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1)) / 4;
        // The threshold applies to the mean, not to the source alphas. Two opaque pixels of four
        // give 510 / 4 = 127 and become 0; three give 765 / 4 = 191 and become 255.
        if (bCutOut && c == 3) v = v >= 128 ? 255 : 0;
        dst.push_back((uint8_t)v);
      }
    }
  }
  return dst;
}

// Pins the values a new action starts with. Later tests set just what they need and rely on the
// rest, above all on scaling being on with sizes held between 8 and 256.
TEST_F(CustomizeTexturesTest, DefaultsAndTheClass) {
  CustomizePtr a = NewCustomize();
  ASSERT_TRUE(a);
  EXPECT_EQ(kApiDefault, a->GetApi());
  EXPECT_EQ(8u, a->GetMinTextureWidth());
  EXPECT_EQ(256u, a->GetMaxTextureWidth());
  EXPECT_EQ(8u, a->GetMinTextureHeight());
  EXPECT_EQ(256u, a->GetMaxTextureHeight());
  EXPECT_EQ(2u, a->GetRestrictions());
  EXPECT_TRUE(a->GetScaleImage());
  EXPECT_EQ(kScaleImageNearest, a->GetScaleSize());
  EXPECT_FALSE(a->GetCreateMipMaps());
  EXPECT_EQ(kCalculateMipMapsDefault, a->GetCalculateMipMaps());
  EXPECT_FALSE(a->GetCustomizeFilters());
  EXPECT_FALSE(a->GetConvertFormats());
  EXPECT_EQ(nullptr, a->GetCalculateMipMapsAction());
  // Each format and filter starts mapped to itself, so switching on a conversion without setting a
  // mapping changes nothing.
  for (uint32_t f = 0; f < kImageFormat_Count; ++f) EXPECT_EQ((ImageFormat)f, a->GetImageFormatMapping((ImageFormat)f));
  for (uint32_t f = 0; f < kFilterMode_Count; ++f) {
    EXPECT_EQ((FilterMode)f, a->GetMinFilterMapping((FilterMode)f));
    EXPECT_EQ((FilterMode)f, a->GetMagFilterMapping((FilterMode)f));
    EXPECT_EQ((FilterMode)f, a->GetMipFilterMapping((FilterMode)f));
  }
  EXPECT_EQ(ZYM_E_NOTIMPL, a->CalculateSmallestImageFormatMapping());
  EXPECT_EQ(ZYM_E_NOTIMPL, a->CalculateBestPaletteFormatMapping());
  EXPECT_EQ(ZYM_E_NOTIMPL, a->CalculateSmallestPaletteFormatMapping());
  EXPECT_EQ(&XCustomizeTexturesAction::c_class, a->GetClass());
  EXPECT_EQ(&XAction::c_class, XCustomizeTexturesAction::c_class.GetBase());
  EXPECT_EQ(&XAction::c_class, XCalculateMipMapsAction::c_class.GetBase());

  // The _Count values are one past the last valid index, the smallest index that has to be
  // rejected. EXPECT_DEATH runs each statement in a child process, so the action here stays usable
  // for the next line.
  EXPECT_DEATH(a->SetImageFormatMapping(kImageFormat_Count, kImageFormat_A8), "");
  EXPECT_DEATH(a->GetImageFormatMapping(kImageFormat_Count), "");
  EXPECT_DEATH(a->SetPaletteFormatMapping(kPaletteFormat_Count, kPaletteFormat_R5G5B5), "");
  EXPECT_DEATH(a->GetPaletteFormatMapping(kPaletteFormat_Count), "");
  EXPECT_DEATH(a->SetMaxAnisotropy(0.5f), "");
  EXPECT_DEATH(a->SetMagFilterMapping(kFilterMode_Count, kFilterModeLinear), "");
}

TEST_F(CustomizeTexturesTest, TargetSizes) {
  // The table shows restriction 1 making the image square, 2 making each side a power of two, 3
  // doing both and 0 doing neither. Nearest takes 100 to 128 (28 away, against 36 to 64); 96 lies
  // 32 from both neighbours and goes down to 64, while 97 goes up. Limits hold as well: 3 becomes
  // 8 and 1000 becomes 256.
  struct Case {
    unsigned m_nRestrictions;
    ScaleImageEnum m_eScale;
    uint32_t m_nWidth, m_nHeight;
    uint32_t m_nExpectedWidth, m_nExpectedHeight;
  } cases[] = {
      {2, kScaleImageNearest, 100, 60, 128, 64}, {2, kScaleImageDown, 100, 60, 64, 32},
      {3, kScaleImageUp, 100, 60, 128, 128},     {2, kScaleImageUp, 100, 60, 128, 64},
      {2, kScaleImageZero, 100, 60, 8, 8},       {2, kScaleImageMax, 100, 60, 256, 256},
      {0, kScaleImageNearest, 100, 60, 100, 60}, {1, kScaleImageNearest, 100, 60, 100, 100},
      {2, kScaleImageNearest, 96, 97, 64, 128},  {2, kScaleImageNearest, 3, 1000, 8, 256},
      {2, kScaleImageUp, 64, 64, 64, 64},        {2, kScaleImageDown, 64, 127, 64, 64},
  };
  CustomizePtr a = NewCustomize();
  for (const Case& c : cases) {
    // One action serves all cases, so both settings are written each time; otherwise a case would
    // inherit those of the one before it.
    a->SetRestrictions(c.m_nRestrictions);
    a->SetScaleSize(c.m_eScale);
    // Starting from 0, which is no expected size, makes an output that TargetSize failed to write
    // show up as a mismatch.
    uint32_t w = 0, h = 0;
    Impl(a)->TargetSize(c.m_nWidth, c.m_nHeight, &w, &h);
    EXPECT_EQ(c.m_nExpectedWidth, w) << c.m_nWidth << "x" << c.m_nHeight << " mode " << c.m_eScale;
    EXPECT_EQ(c.m_nExpectedHeight, h) << c.m_nWidth << "x" << c.m_nHeight << " mode " << c.m_eScale;
  }

  // Through the action: a 100 × 60 image becomes 128 × 64.
  ZymPtr<XImage> pImage = imgtest::MakeImage(kImageFormat_R8G8B8, 100, 60);
  // The loop leaves the settings of its last case behind. With kScaleImageDown still set, 100 × 60
  // would become 64 × 32 instead.
  a->SetRestrictions(2);
  a->SetScaleSize(kScaleImageNearest);
  a->Apply(pImage);
  EXPECT_EQ(128, pImage->GetWidth());
  EXPECT_EQ(64, pImage->GetHeight());
  EXPECT_EQ(1, pImage->GetMipLevels());
}

TEST_F(CustomizeTexturesTest, ShrinkingToTheMaximumHalvesWithABoxFilter) {
  ZymPtr<XImage> pImage = imgtest::MakeImage(kImageFormat_A8R8G8B8, 4, 4);
  imgtest::FillRandom(pImage, 3);
  // Alphas neither 0 nor 255 somewhere: the transparent class, no threshold.
  imgtest::LevelBytes(pImage, 0)[3] = 77;
  // Taken before Apply, which replaces the pixels in place; the expected result has to be computed
  // from the originals.
  const std::vector<uint8_t> before = LevelPixels(pImage, 0, 4);
  CustomizePtr a = NewCustomize();
  // Both limits have to move. The default maximum of 256 would leave a 4 × 4 image unshrunk, and
  // the default minimum of 8 would contradict a maximum of 2. Going from 4 to 2 is an exact
  // halving, which is why BoxHalve can predict the bytes.
  a->SetMaxTextureWidth(2);
  a->SetMaxTextureHeight(2);
  a->SetMinTextureWidth(1);
  a->SetMinTextureHeight(1);
  a->Apply(pImage);
  ASSERT_EQ(2, pImage->GetWidth());
  ASSERT_EQ(2, pImage->GetHeight());
  EXPECT_EQ(BoxHalve(before, 4, 4, 4), LevelPixels(pImage, 0, 4));
}

TEST_F(CustomizeTexturesTest, MipChainsAreHalvedLevelByLevel) {
  struct Case {
    ImageFormat m_eFormat;
    uint32_t m_nBpp;
    bool m_bCutOut;
  } cases[] = {{kImageFormat_R8G8B8, 3, false}, {kImageFormat_A8R8G8B8, 4, false}, {kImageFormat_A8R8G8B8, 4, true}};
  for (const Case& c : cases) {
    ZymPtr<XImage> pImage = imgtest::MakeImage(c.m_eFormat, 8, 8);
    imgtest::FillRandom(pImage, 11);
    uint8_t* p = imgtest::LevelBytes(pImage, 0);
    // The alphas decide how the image is classed. i % 3 yields nothing but 0 and 255, the cut-out
    // case; i * 3 + 1 runs from 1 to 190 and so never meets either end, the transparent case.
    if (c.m_eFormat == kImageFormat_A8R8G8B8)
      for (uint32_t i = 0; i < 64; ++i) p[4 * i + 3] = c.m_bCutOut ? (i % 3 ? 255 : 0) : (uint8_t)(i * 3 + 1);
    std::vector<uint8_t> expected = LevelPixels(pImage, 0, c.m_nBpp);
    MipMapsPtr m = NewMipMaps();
    ASSERT_TRUE(m);
    m->Apply(pImage);
    // Sides of 8, 4, 2 and 1 make four levels, the original included.
    ASSERT_EQ(4, pImage->GetMipLevels());
    uint32_t size = 8;
    for (uint32_t level = 1; level < 4; ++level) {
      // Each level is computed from the expected level above it, not from level 0. Truncation, and
      // for cut-out images the threshold, therefore accumulate down the chain just as they must in
      // the action. size is still the side of the source level here, so it is halved afterwards.
      expected = BoxHalve(expected, size, size, c.m_nBpp, c.m_bCutOut);
      size /= 2;
      EXPECT_EQ(expected, LevelPixels(pImage, level, c.m_nBpp)) << "format " << c.m_eFormat << " level " << level;
    }
    // The mip-map pass also leaves the image's transparency mode set: opaque for a format without
    // alpha, otherwise according to the alphas filled in above.
    EXPECT_EQ(c.m_bCutOut
                  ? kTransparencyModeCutOut
                  : (c.m_eFormat == kImageFormat_R8G8B8 ? kTransparencyModeOpaque : kTransparencyModeTransparent),
              pImage->GetTransparencyMode());
  }
}

TEST_F(CustomizeTexturesTest, MipLevelCountsAndRecalculation) {
  // The longer side decides: it is halved, rounding down, until it reaches 1. 100 passes through
  // 50, 25, 12, 6, 3 and 1, which makes 7 levels, and 256 makes 9 whatever the other side is. An
  // empty image has none.
  EXPECT_EQ(1u, XCalculateMipMapsAction::LevelCount(1, 1));
  EXPECT_EQ(9u, XCalculateMipMapsAction::LevelCount(256, 64));
  EXPECT_EQ(7u, XCalculateMipMapsAction::LevelCount(100, 60));
  EXPECT_EQ(0u, XCalculateMipMapsAction::LevelCount(0, 0));

  ZymPtr<XImage> pWide = imgtest::MakeImage(kImageFormat_R8G8B8, 256, 64);
  MipMapsPtr m = NewMipMaps();
  m->Apply(pWide);
  EXPECT_EQ(9, pWide->GetMipLevels());
  XImageLevel last;
  // Level 8 is 256 halved eight times. The side of 64 reached 1 two levels earlier and has to stay
  // there instead of falling to 0.
  ASSERT_TRUE(pWide->GetLevel(8, &last));
  EXPECT_EQ(1u, last.m_nWidth);
  EXPECT_EQ(1u, last.m_nHeight);

  // A complete chain is left alone unless recalculation is forced.
  ZymPtr<XImage> pImage = imgtest::MakeImage(kImageFormat_A8, 4, 4, 3);
  imgtest::FillRandom(pImage, 5);
  // Three levels are all that a 4 × 4 image can have, so the chain counts as complete although its
  // contents are random and not halvings of each other. An unwanted recalculation would show as
  // changed bytes.
  const std::vector<uint8_t> data = imgtest::DataBytes(pImage);
  m->Apply(pImage);
  EXPECT_EQ(data, imgtest::DataBytes(pImage));
  EXPECT_FALSE(m->GetForceRecalculation());
  m->SetForceRecalculation(true);
  m->Apply(pImage);
  // Level 0 is the source and is not rewritten, so level 1 can be checked against it after the
  // call. Forced recalculation stays on for the rest of the test.
  EXPECT_EQ(BoxHalve(LevelPixels(pImage, 0, 1), 4, 4, 1), LevelPixels(pImage, 1, 1));

  // Formats the filters do not know, and broken layouts, stay as they are.
  ZymPtr<XImage> pDxt = imgtest::MakeImage(kImageFormat_DXT1, 8, 8);
  const std::vector<uint8_t> dxt = imgtest::DataBytes(pDxt);
  m->Apply(pDxt);
  EXPECT_EQ(1, pDxt->GetMipLevels());
  EXPECT_EQ(dxt, imgtest::DataBytes(pDxt));
  ZymPtr<XImage> pBroken = imgtest::MakeImage(kImageFormat_R8G8B8, 8, 8);
  // The data was laid out for a width of 8. Trusting the new width would read past the end of each
  // level, so the image has to be left with its single level.
  pBroken->SetWidth(64);
  m->Apply(pBroken);
  EXPECT_EQ(1, pBroken->GetMipLevels());
  for (ImageFormat format : {kImageFormat_R5G6B5, kImageFormat_A8}) {
    // A width of 0 leaves no pixels to filter even though the height is 8; the level count must
    // not grow from the height alone.
    ZymPtr<XImage> pEmpty = imgtest::MakeImage(format, 0, 8);
    m->Apply(pEmpty);
    EXPECT_EQ(1, pEmpty->GetMipLevels());
  }

  // Through a shape: shader, texture map, image.
  ZymPtr<XImage> pTexture = imgtest::MakeImage(kImageFormat_R8G8B8, 16, 4);
  TextureGraph g = MakeTextureGraph(pTexture);
  EXPECT_EQ(0, m->Apply(g.m_pShape));
  EXPECT_EQ(5, pTexture->GetMipLevels());
  // A shape without a shader (as a file may hold) has nothing to build.
  ZymPtr<XShape> pBare = sgtest::Create<XShape>();
  EXPECT_EQ(0, m->Apply(pBare));
}

TEST_F(CustomizeTexturesTest, FiltersAnisotropyAndMipMapsThroughAGraph) {
  ZymPtr<XImage> pImage = imgtest::MakeImage(kImageFormat_R8G8B8, 16, 16);
  TextureGraph g = MakeTextureGraph(pImage);
  // A texture map without a texture, with values from a file.
  ZymPtr<XTextureMap> pOther = sgtest::Create<XTextureMap>();
  g.m_pMap->SetMagFilter(kFilterModeNearest);
  g.m_pMap->SetMinFilter(kFilterModeNearest);
  g.m_pMap->SetMipFilter(kFilterModeNone);
  pOther->SetMagFilter(kFilterModeNone);
  // The value has no entry in the mapping tables. It must neither be used as an index nor be
  // replaced, which is checked after the second Apply.
  pOther->SetMinFilter((FilterMode)7);  // from a file: no mapping

  CustomizePtr a = NewCustomize();
  // Filters and anisotropy each have a switch of their own; the filter mappings below take effect
  // because this one is on.
  a->SetCustomizeFilters(true);
  a->SetMagFilterMapping(kFilterModeNearest, kFilterModeLinear);
  a->SetMipFilterMapping(kFilterModeNone, kFilterModeNearest);
  a->SetCustomizeAnisotropy(true);
  a->SetMaxAnisotropy(4.0f);
  a->SetCreateMipMaps(true);
  EXPECT_EQ(0, a->Apply(g.m_pShape));
  EXPECT_EQ(kFilterModeLinear, g.m_pMap->GetMagFilter());
  // Mag and min both start as nearest, but just the mag table was changed. The min filter staying
  // nearest shows that the tables are separate.
  EXPECT_EQ(kFilterModeNearest, g.m_pMap->GetMinFilter());
  EXPECT_EQ(kFilterModeNearest, g.m_pMap->GetMipFilter());
  EXPECT_EQ(4.0f, g.m_pMap->GetMaxAnisotropy());
  // A missing texture must not stop the map's own settings from being handled: anisotropy is still
  // set, and the unmapped filters stay.
  EXPECT_EQ(0, a->Apply(pOther));
  EXPECT_EQ(kFilterModeNone, pOther->GetMagFilter());
  EXPECT_EQ((FilterMode)7, pOther->GetMinFilter());
  EXPECT_EQ(4.0f, pOther->GetMaxAnisotropy());
  // Start created the mip-map action, which built the chain.
  EXPECT_NE(nullptr, a->GetCalculateMipMapsAction());
  // 16 × 16 already satisfies the default scaling rules, so the size is kept and the chain has 16,
  // 8, 4, 2 and 1.
  EXPECT_EQ(5, pImage->GetMipLevels());

  // Without a mip-map action a pass that builds mip maps cannot run.
  CustomizePtr b = NewCustomize();
  b->SetCalculateMipMaps(kCalculateMipMapsNever);
  b->SetCreateMipMaps(true);
  // Applying to the bare image goes through without a mip-map action, and the getter still returns
  // null. The requirement bites at the texture map, which the next check enters directly.
  b->Apply(pImage);
  EXPECT_EQ(nullptr, b->GetCalculateMipMapsAction());
  EXPECT_DEATH(b->Apply(g.m_pMap), "");
}

TEST_F(CustomizeTexturesTest, FormatsConvertThroughTheMapping) {
  ZymPtr<XImage> pImage = imgtest::MakeImage(kImageFormat_R8G8B8, 8, 8);
  imgtest::FillRandom(pImage, 9);
  const std::vector<uint8_t> rgb = LevelPixels(pImage, 0, 3);
  CustomizePtr a = NewCustomize();
  a->SetConvertFormats(true);
  // kImageFormat_Count is refused as a source but accepted as a target, where it means that there
  // is no conversion: the image keeps its format even with conversion switched on.
  a->SetImageFormatMapping(kImageFormat_R8G8B8, kImageFormat_Count);
  a->Apply(pImage);
  EXPECT_EQ(kImageFormat_R8G8B8, pImage->GetFormat());
  a->SetImageFormatMapping(kImageFormat_R8G8B8, kImageFormat_A8R8G8B8);
  a->Apply(pImage);
  ASSERT_EQ(kImageFormat_A8R8G8B8, pImage->GetFormat());
  std::vector<uint8_t> expected;
  // The three colour bytes keep their order, and a fourth is added with full alpha because the
  // source has none.
  for (size_t i = 0; i < rgb.size(); i += 3) expected.insert(expected.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
  EXPECT_EQ(expected, LevelPixels(pImage, 0, 4));
}

TEST_F(CustomizeTexturesTest, BestFormatMapping) {
  CustomizePtr a = NewCustomize();
  // Set before the calculation to a value that differs from the default, so that the check further
  // down can tell an untouched entry from one reset to itself.
  a->SetImageFormatMapping(kImageFormat_NgcI8, kImageFormat_A8);
  const ImageFormat supported[] = {kImageFormat_A8R8G8B8, kImageFormat_P8};
  EXPECT_EQ(ZYM_OK, a->CalculateBestImageFormatMapping(supported, 2));
  // Indexed by source format. kImageFormat_Count marks a source for which neither supported format
  // will do.
  const ImageFormat expected[11] = {kImageFormat_A8R8G8B8, kImageFormat_A8R8G8B8, kImageFormat_A8R8G8B8,
                                    kImageFormat_P8,       kImageFormat_A8R8G8B8, kImageFormat_P8,
                                    kImageFormat_Count,    kImageFormat_P8,       kImageFormat_P8,
                                    kImageFormat_Count,    kImageFormat_Count};
  for (uint32_t f = 0; f < 11; ++f) EXPECT_EQ(expected[f], a->GetImageFormatMapping((ImageFormat)f)) << f;
  // Formats from 11 up keep their mapping.
  EXPECT_EQ(kImageFormat_A8, a->GetImageFormatMapping(kImageFormat_NgcI8));
  EXPECT_EQ(kImageFormat_NgcRGBA8, a->GetImageFormatMapping(kImageFormat_NgcRGBA8));

  // First choices win over later ones; supported sources map to themselves.
  const ImageFormat consoles[] = {kImageFormat_NgcRGB5A3, kImageFormat_NgcR5G6B5, kImageFormat_NgcRGBA8,
                                  kImageFormat_R5G6B5};
  a->CalculateBestImageFormatMapping(consoles, 4);
  // The order of the supported list does not decide. kImageFormat_NgcRGBA8 stands third in it and
  // is still chosen here, so the preference belongs to the source format.
  EXPECT_EQ(kImageFormat_NgcRGBA8, a->GetImageFormatMapping(kImageFormat_R8G8B8));
  EXPECT_EQ(kImageFormat_NgcRGB5A3, a->GetImageFormatMapping(kImageFormat_A1R5G5B5));
  EXPECT_EQ(kImageFormat_R5G6B5, a->GetImageFormatMapping(kImageFormat_R5G6B5));
  EXPECT_EQ(kImageFormat_NgcR5G6B5, a->GetImageFormatMapping(kImageFormat_X1R5G5B5));

  // Nothing reachable: a warning that lists the supported formats.
  StdoutCapture capture;
  const ImageFormat none[] = {kImageFormat_Linear, kImageFormat_NgcI4};
  // Finding no target is not an error for the caller: the call returns ZYM_OK, reports through the
  // log and leaves kImageFormat_Count in the first eleven entries.
  EXPECT_EQ(ZYM_OK, a->CalculateBestImageFormatMapping(none, 2));
  const std::string log = capture.Take();
  const std::vector<std::string> lines = SplitLines(log);
  // Fatal, because the lines are indexed next. After the message each supported format has a line
  // with a tab and its number, in the order of the array.
  ASSERT_GE(lines.size(), 3u) << log;
  EXPECT_NE(std::string::npos, lines[0].find("No valid conversion found to formats:")) << log;
  EXPECT_NE(std::string::npos, lines[1].find("\t25")) << log;
  EXPECT_NE(std::string::npos, lines[2].find("\t17")) << log;
  for (uint32_t f = 0; f < 11; ++f) EXPECT_EQ(kImageFormat_Count, a->GetImageFormatMapping((ImageFormat)f));
}

TEST_F(CustomizeTexturesTest, ColourKeyBecomesTransparent) {
  ZymPtr<XImage> pImage = imgtest::MakeImage(kImageFormat_R8G8B8, 2, 1);
  uint8_t* p = imgtest::LevelBytes(pImage, 0);
  const uint8_t pixels[] = {255, 0, 255, 10, 20, 30};
  std::copy(pixels, pixels + 6, p);
  CustomizePtr a = NewCustomize();
  // A 2 × 1 image lies below the default minimum of 8 and would be enlarged, which would spoil the
  // byte comparison.
  a->SetScaleImage(false);
  a->SetConvertColorKey(true);
  // Components of 1.0 correspond to bytes of 255, so the key equals the first pixel and not the
  // second.
  const XColor4f key = {1.0f, 0.0f, 1.0f, 1.0f};
  a->SetTransparencyColor(&key);
  a->Apply(pImage);
  // The format changes although SetConvertFormats was not called, since the result needs an alpha
  // channel. The matching pixel loses its colour as well as its alpha; the other becomes opaque.
  ASSERT_EQ(kImageFormat_A8R8G8B8, pImage->GetFormat());
  EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0, 10, 20, 30, 255}), LevelPixels(pImage, 0, 4));
}

// ⌊128·a/255⌋ and i with bits 3 and 4 exchanged, written out plainly.
uint8_t Scaled(uint8_t a) { return (uint8_t)((a * 128) / 255); }
// Index 8 goes to 16 and 16 to 8, while 0 to 7 and 24 to 31 stay. Doing it twice restores the
// order, so a second pass over a palette would undo the first.
uint32_t Exchanged(uint32_t i) {
  const uint32_t bit3 = (i >> 3) & 1, bit4 = (i >> 4) & 1;
  return (i & ~0x18u) | (bit3 << 4) | (bit4 << 3);
}

TEST_F(CustomizeTexturesTest, Api3HalvesAlphasAndReordersPalettesOnce) {
  CustomizePtr a = NewCustomize();
  a->SetScaleImage(false);
  a->SetApi(kApi3);

  ZymPtr<XImage> pRgba = imgtest::MakeImage(kImageFormat_A8R8G8B8, 4, 2);
  imgtest::FillRandom(pRgba, 21);
  // Pins both ends of the scaling: 255 must become exactly 128, and 1 must truncate to 0.
  imgtest::LevelBytes(pRgba, 0)[3] = 255;
  imgtest::LevelBytes(pRgba, 0)[7] = 1;
  std::vector<uint8_t> expected = LevelPixels(pRgba, 0, 4);
  for (size_t i = 3; i < expected.size(); i += 4) expected[i] = Scaled(expected[i]);
  a->Apply(pRgba);
  EXPECT_EQ(expected, LevelPixels(pRgba, 0, 4));
  EXPECT_EQ(128, LevelPixels(pRgba, 0, 4)[3]);
  // Bit 0x08 records that the image has been converted. Without it the second Apply below would
  // scale again and turn 128 into 64.
  EXPECT_TRUE(pRgba->GetFlags() & 0x08);
  a->Apply(pRgba);
  EXPECT_EQ(expected, LevelPixels(pRgba, 0, 4));

  // A 256-entry palette.
  ZymPtr<XImage> pP8 = imgtest::MakeImage(kImageFormat_P8, 4, 4);
  std::vector<uint8_t> alphas(256);
  for (uint32_t i = 0; i < 256; ++i) alphas[i] = (uint8_t)(255 - i);
  ZymPtr<XPalette> pPalette = imgtest::MakePalette(8, alphas);
  pP8->SetPalette(pPalette);
  const std::vector<uint8_t> old(pPalette->GetData().GetData(), pPalette->GetData().GetData() + 1024);
  a->Apply(pP8);
  const uint8_t* pNew = pPalette->GetData().GetData();
  for (uint32_t i = 0; i < 256; ++i) {
    // Entry i lands at j with its first and third bytes exchanged. Entry 8, for instance, is found
    // at 16, and an alpha of 247 there has become 123.
    const uint32_t j = Exchanged(i);
    const uint8_t want[4] = {old[4 * i + 2], old[4 * i + 1], old[4 * i], Scaled(old[4 * i + 3])};
    EXPECT_EQ(0, memcmp(want, pNew + 4 * j, 4)) << i;
  }
  EXPECT_TRUE(pP8->GetFlags() & 0x08);
  const std::vector<uint8_t> once(pNew, pNew + 1024);
  a->Apply(pP8);
  EXPECT_EQ(once, std::vector<uint8_t>(pPalette->GetData().GetData(), pPalette->GetData().GetData() + 1024));

  // A 16-entry palette: entries whose partner lies beyond it keep their
  // place (bytes still exchanged and alpha scaled).
  ZymPtr<XImage> pP4 = imgtest::MakeImage(kImageFormat_P4, 4, 4);
  ZymPtr<XPalette> pSmall = imgtest::MakePalette(4, {200, 100});
  pP4->SetPalette(pSmall);
  const std::vector<uint8_t> small(pSmall->GetData().GetData(), pSmall->GetData().GetData() + 64);
  a->Apply(pP4);
  // The palette must not grow to make room for the exchange. Entries 8 to 15 would go to 16 to 23,
  // past the end, so all 16 are expected at their own index.
  ASSERT_EQ(64u, pSmall->GetData().GetCount());
  for (uint32_t i = 0; i < 16; ++i) {
    const uint8_t want[4] = {small[4 * i + 2], small[4 * i + 1], small[4 * i], Scaled(small[4 * i + 3])};
    EXPECT_EQ(0, memcmp(want, pSmall->GetData().GetData() + 4 * i, 4)) << i;
  }

  // More than 256 entries, and formats without an alpha to halve: unchanged
  // and unmarked.
  ZymPtr<XImage> pHuge = imgtest::MakeImage(kImageFormat_P8, 4, 4);
  // Nine bits give 512 entries, or 2048 bytes.
  ZymPtr<XPalette> pHugePalette = imgtest::MakePalette(9, {});
  pHuge->SetPalette(pHugePalette);
  const std::vector<uint8_t> huge(pHugePalette->GetData().GetData(), pHugePalette->GetData().GetData() + 2048);
  a->Apply(pHuge);
  EXPECT_EQ(huge, std::vector<uint8_t>(pHugePalette->GetData().GetData(), pHugePalette->GetData().GetData() + 2048));
  EXPECT_FALSE(pHuge->GetFlags() & 0x08);
  ZymPtr<XImage> pRgb = imgtest::MakeImage(kImageFormat_R8G8B8, 4, 4);
  imgtest::FillRandom(pRgb, 2);
  const std::vector<uint8_t> rgb = imgtest::DataBytes(pRgb);
  a->Apply(pRgb);
  EXPECT_EQ(rgb, imgtest::DataBytes(pRgb));
  EXPECT_FALSE(pRgb->GetFlags() & 0x08);
}

TEST_F(CustomizeTexturesTest, Api8PacksPalettesAndRearrangesBlocksOnce) {
  CustomizePtr a = NewCustomize();
  a->SetScaleImage(false);
  a->SetApi(kApi8);
  a->SetFinalConversion(true);

  // 32 × 20: two blocks per row, two full bands; rows 16 to 19 stay.
  const uint32_t w = 32, h = 20;
  ZymPtr<XImage> pImage = imgtest::MakeImage(kImageFormat_P8, w, h);
  imgtest::FillRandom(pImage, 4);
  ZymPtr<XPalette> pPalette = imgtest::MakePalette(8, {10, 20, 30});
  pImage->SetPalette(pPalette);
  const std::vector<uint8_t> in = LevelPixels(pImage, 0, 1);
  const std::vector<uint8_t> palette(pPalette->GetData().GetData(), pPalette->GetData().GetData() + 1024);
  a->Apply(pImage);

  // Beginning with a copy leaves rows 16 to 19 as they were, because the loops cover just the h /
  // 8 = 2 full bands.
  std::vector<uint8_t> expected = in;
  // Each block of 16 bytes by 8 rows becomes 128 consecutive bytes. With rows of 32, the byte at
  // row 1, column 0 moves from offset 32 to 16, and the one at row 0, column 16 moves from 16 to
  // 128.
  for (uint32_t b = 0; b < h / 8; ++b)
    for (uint32_t k = 0; k < w / 16; ++k)
      for (uint32_t j = 0; j < 8; ++j)
        for (uint32_t t = 0; t < 16; ++t) expected[b * 8 * w + k * 128 + j * 16 + t] = in[(8 * b + j) * w + 16 * k + t];
  EXPECT_EQ(expected, LevelPixels(pImage, 0, 1));
  const uint8_t* pWords = pPalette->GetData().GetData();
  for (uint32_t i = 0; i < 256; ++i) {
    // The word is put together byte by byte, lowest first, so the check does not depend on the
    // byte order of the host. Palette bytes 1, 2, 3, 4 are expected as 0x04010203.
    const uint32_t word = (uint32_t)pWords[4 * i] | (uint32_t)pWords[4 * i + 1] << 8 |
                          (uint32_t)pWords[4 * i + 2] << 16 | (uint32_t)pWords[4 * i + 3] << 24;
    const uint32_t want = (uint32_t)palette[4 * i + 3] << 24 | (uint32_t)palette[4 * i] << 16 |
                          (uint32_t)palette[4 * i + 1] << 8 | palette[4 * i + 2];
    ASSERT_EQ(want, word) << i;
  }
  // Two marks are set: 0x10 for the rearranged pixels and 0x40 for the packed palette. They are
  // separate because either step can be done without the other, as the cases below show.
  EXPECT_EQ(0x50, pImage->GetFlags() & 0x50);
  const std::vector<uint8_t> data = imgtest::DataBytes(pImage);
  const std::vector<uint8_t> words(pWords, pWords + 1024);
  a->Apply(pImage);
  EXPECT_EQ(data, imgtest::DataBytes(pImage));
  EXPECT_EQ(words, std::vector<uint8_t>(pPalette->GetData().GetData(), pPalette->GetData().GetData() + 1024));

  // Rows of 20 bytes do not split into blocks: unchanged, unmarked. Rows
  // under 16 bytes have nothing to rearrange.
  ZymPtr<XImage> pOdd = imgtest::MakeImage(kImageFormat_A8, 20, 8);
  imgtest::FillRandom(pOdd, 8);
  const std::vector<uint8_t> odd = imgtest::DataBytes(pOdd);
  a->Apply(pOdd);
  EXPECT_EQ(odd, imgtest::DataBytes(pOdd));
  // Contrast with the narrow image that follows: there nothing needs moving and the mark is set,
  // whereas here the rearrangement is impossible and the mark must stay clear.
  EXPECT_FALSE(pOdd->GetFlags() & 0x10);
  ZymPtr<XImage> pNarrow = imgtest::MakeImage(kImageFormat_A8, 8, 8);
  imgtest::FillRandom(pNarrow, 8);
  const std::vector<uint8_t> narrow = imgtest::DataBytes(pNarrow);
  a->Apply(pNarrow);
  EXPECT_EQ(narrow, imgtest::DataBytes(pNarrow));
  EXPECT_TRUE(pNarrow->GetFlags() & 0x10);
  // Rows too long for the band buffer are refused.
  std::vector<uint8_t> wide(4096 * 8, 1);
  // The buffer really holds 4096 × 8 bytes, so the refusal concerns the row length and not missing
  // data. Rows of 2048 are still accepted.
  EXPECT_EQ(ZYM_E_INVALIDARG, SwizzleVAZTexture(wide.data(), 4096, 8));
  EXPECT_EQ(ZYM_OK, SwizzleVAZTexture(wide.data(), 2048, 8));

  // A palette without alpha, or none, is not packed (the pixels are still
  // rearranged).
  for (bool bPalette : {true, false}) {
    // 16 × 8 is a single block, which the rearrangement maps onto itself, yet the image is still
    // marked 0x10.
    ZymPtr<XImage> pBad = imgtest::MakeImage(kImageFormat_P8, 16, 8);
    ZymPtr<XPalette> pBadPalette = imgtest::MakePalette(8, {}, kPaletteFormat_R8G8B8X8);
    // In the second pass the image has no palette at all, and the same message is expected.
    if (bPalette) pBad->SetPalette(pBadPalette);
    const std::vector<uint8_t> bytes(pBadPalette->GetData().GetData(), pBadPalette->GetData().GetData() + 1024);
    StdoutCapture capture;
    a->Apply(pBad);
    EXPECT_NE(std::string::npos, capture.Take().find("is not R8G8B8A8: not converted"));
    EXPECT_EQ(bytes, std::vector<uint8_t>(pBadPalette->GetData().GetData(), pBadPalette->GetData().GetData() + 1024));
    EXPECT_EQ(0x10, pBad->GetFlags() & 0x50);
  }
}

TEST_F(CustomizeTexturesTest, TheTextureOptimiserChangesNothing) {
  ZymIfPtr<IXOptimizeTexturesAction, &IID_IXOptimizeTexturesAction> a(
      ZymInternalCreateInstance(CLSID_XOptimizeTexturesAction));
  ASSERT_TRUE(a);
  EXPECT_EQ(ZYM_E_NOTIMPL, a->SetMatchMode(kTextureMatchModeNone));
  // 100 × 60 is a size that the customising action would change by default, and the nearest filter
  // set below is equally open to remapping, so an optimiser that did any such work would be
  // noticed.
  ZymPtr<XImage> pImage = imgtest::MakeImage(kImageFormat_R8G8B8, 100, 60);
  imgtest::FillRandom(pImage, 1);
  const std::vector<uint8_t> data = imgtest::DataBytes(pImage);
  TextureGraph g = MakeTextureGraph(pImage);
  g.m_pMap->SetMagFilter(kFilterModeNearest);
  EXPECT_EQ(0, a->Apply(g.m_pShape));
  EXPECT_EQ(100, pImage->GetWidth());
  EXPECT_EQ(data, imgtest::DataBytes(pImage));
  EXPECT_EQ(kFilterModeNearest, g.m_pMap->GetMagFilter());
}

}  // namespace
