// The pixel-format converter: the table, in-place and separate conversion,
// lossless round trips, known texel values of every encoder, the tile
// layouts read back by a decoder written here, the graphics-memory
// arrangement of P2P8, and the refusals.
#include <GL/gl.h>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <vector>

#include "ImageTestSupport.h"
#include "SceneClassTestSupport.h"
#include "SceneCoreTestSupport.h"
#include "XS/ImageFormatConverter.h"

namespace {

using imgtest::DataBytes;
using imgtest::LevelBytes;
using imgtest::MakeImage;

class ImageFormatConverterTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, because creating an XImage needs the started
  // engine. The tests share only the engine: each builds its own images, so they can run in any
  // order.
  static void SetUpTestSuite() { imgtest::StartImageEngine(); }
};

// Converts into a fresh image, so the source stays available for comparison. The check is an
// EXPECT because an ASSERT cannot be used in a function that returns a value; after a failed
// conversion the caller therefore still gets the image and goes on with it.
ZymPtr<XImage> Converted(XImage* pSource, ImageFormat target) {
  ZymPtr<XImage> out = sgtest::Create<XImage>();
  EXPECT_EQ(ZYM_OK, ImageFormatConverter::Convert(pSource, target, out));
  return out;
}

// The bytes of one pixel of a linear level.
const uint8_t* Pixel(XImage* pImage, uint32_t level, uint32_t x, uint32_t y, uint32_t bytes) {
  // The returned pointer points into the image's own data array, so it may be used only while the
  // image lives and its data is not resized.
  XImageLevel l;
  EXPECT_TRUE(pImage->GetLevel(level, &l));
  return pImage->GetData().GetData() + l.m_nOffset + (size_t)y * l.m_nStride + (size_t)x * bytes;
}

// Word reads the low byte first, as the linear 16-bit formats are stored, and HighFirst the high
// byte first, as the Ngc formats are. The bytes 0x34, 0x92 give 0x9234 and 0x3492.
uint32_t Word(const uint8_t* p) { return p[0] | (uint32_t)p[1] << 8; }
uint32_t HighFirst(const uint8_t* p) { return (uint32_t)p[0] << 8 | p[1]; }

// Being listed does not mean that a pair can be converted: the tests at the end expect DXT1 to
// NgcCMPR to return ZYM_E_NOTIMPL and P8 to NgcCI12A4 to end the process, although both entries
// carry a function here.
TEST_F(ImageFormatConverterTest, TableListsTheSupportedPairsInOrder) {
  const std::pair<ImageFormat, ImageFormat> expected[] = {{kImageFormat_A8R8G8B8, kImageFormat_R8G8B8},
                                                          {kImageFormat_R8G8B8, kImageFormat_A8R8G8B8},
                                                          {kImageFormat_A8R8G8B8, kImageFormat_A1R5G5B5},
                                                          {kImageFormat_A1R5G5B5, kImageFormat_A8R8G8B8},
                                                          {kImageFormat_R8G8B8, kImageFormat_A1R5G5B5},
                                                          {kImageFormat_A1R5G5B5, kImageFormat_R8G8B8},
                                                          {kImageFormat_R8G8B8, kImageFormat_NgcRGBA8},
                                                          {kImageFormat_A8R8G8B8, kImageFormat_NgcRGBA8},
                                                          {kImageFormat_A8R8G8B8, kImageFormat_NgcRGB5A3},
                                                          {kImageFormat_A1R5G5B5, kImageFormat_NgcRGB5A3},
                                                          {kImageFormat_R5G6B5, kImageFormat_NgcR5G6B5},
                                                          {kImageFormat_A8R8G8B8, kImageFormat_NgcR5G6B5},
                                                          {kImageFormat_R8G8B8, kImageFormat_NgcR5G6B5},
                                                          {kImageFormat_DXT1, kImageFormat_NgcCMPR},
                                                          {kImageFormat_P8, kImageFormat_NgcCI12A4},
                                                          {kImageFormat_P8, kImageFormat_NgcCI8},
                                                          {kImageFormat_P8, kImageFormat_NgcIndirect},
                                                          {kImageFormat_P4, kImageFormat_NgcCI12A4},
                                                          {kImageFormat_P4, kImageFormat_NgcCI8},
                                                          {kImageFormat_P4, kImageFormat_NgcCI4},
                                                          {kImageFormat_P8, kImageFormat_P2P8}};
  uint32_t count = 0;
  const ImageFormatConverter::Entry* pList = ImageFormatConverter::GetConverterList(&count);
  // This has to stop the test on a mismatch, since a larger count would make the loop read past
  // the end of expected.
  ASSERT_EQ(21u, count);
  for (uint32_t i = 0; i < count; ++i) {
    EXPECT_EQ(expected[i].first, pList[i].m_eSource) << i;
    EXPECT_EQ(expected[i].second, pList[i].m_eTarget) << i;
    EXPECT_NE(nullptr, pList[i].m_pFunction) << i;
  }
}

TEST_F(ImageFormatConverterTest, SameFormatInPlaceChangesNothingAndElsewhereCopies) {
  ZymPtr<XImage> image = MakeImage(kImageFormat_R5G6B5, 5, 3, 2);
  image->SetName("same");
  image->SetPalette(imgtest::MakePalette(1, {}));
  imgtest::FillRandom(image, 1);
  const std::vector<uint8_t> before = DataBytes(image);
  // Clears the mark left by the set-up above, so that the later check sees only what the two
  // in-place calls did.
  sgtest::ClearChanged(image);
  EXPECT_EQ(ZYM_OK, ImageFormatConverter::Convert(image, kImageFormat_R5G6B5));
  EXPECT_EQ(ZYM_OK, ImageFormatConverter::Convert(image, kImageFormat_R5G6B5, image));
  EXPECT_EQ(before, DataBytes(image));
  EXPECT_FALSE(sgtest::IsChanged(image));

  // The destination starts with another format, size and name, so a field that the copy leaves out
  // shows up in SameGraph. With equal formats even the name is taken over, unlike in a real
  // conversion, where the destination keeps its own.
  ZymPtr<XImage> copy = MakeImage(kImageFormat_A8, 1, 1);
  copy->SetName("other");
  EXPECT_EQ(ZYM_OK, ImageFormatConverter::Convert(image, kImageFormat_R5G6B5, copy));
  std::string where;
  EXPECT_TRUE(sgcore::SameGraph(image, copy, &where)) << where;
  EXPECT_STREQ("same", copy->GetName().c_str());
}

TEST_F(ImageFormatConverterTest, SimpleConversionsOfKnownPixels) {
  ZymPtr<XImage> argb = MakeImage(kImageFormat_A8R8G8B8, 3, 1);
  // The values sit around the rounding steps: alpha 127 and 128 lie on either side of the one-bit
  // threshold, and 7, 8 and 9 around the first step of a 5-bit component.
  const uint8_t pixels[12] = {200, 100, 50, 255, 200, 100, 50, 127, 7, 8, 9, 128};
  std::memcpy(LevelBytes(argb, 0), pixels, 12);

  ZymPtr<XImage> a1 = Converted(argb, kImageFormat_A1R5G5B5);
  EXPECT_EQ(kImageFormat_A1R5G5B5, a1->GetFormat());
  // Each component keeps its top five bits: 200 >> 3 = 25, 100 >> 3 = 12 and 50 >> 3 = 6, with the
  // first byte in the lowest bits.
  EXPECT_EQ(25u | 12u << 5 | 6u << 10 | 1u << 15, Word(Pixel(a1, 0, 0, 0, 2)));
  EXPECT_EQ(25u | 12u << 5 | 6u << 10, Word(Pixel(a1, 0, 1, 0, 2)));  // alpha 127: bit clear
  EXPECT_EQ(0u | 1u << 5 | 1u << 10 | 1u << 15, Word(Pixel(a1, 0, 2, 0, 2)));

  ZymPtr<XImage> back = Converted(a1, kImageFormat_A8R8G8B8);
  // Widening shifts left by three and leaves the low bits zero, so 12 becomes 96 and not 100, and
  // 7 comes back as 0. The alpha bit becomes 0 or 255.
  const std::vector<uint8_t> expected = {200, 96, 48, 255, 200, 96, 48, 0, 0, 8, 8, 255};
  EXPECT_EQ(expected, DataBytes(back));

  ZymPtr<XImage> rgb = Converted(argb, kImageFormat_R8G8B8);
  EXPECT_EQ(std::vector<uint8_t>({200, 100, 50, 200, 100, 50, 7, 8, 9}), DataBytes(rgb));
  // From R8G8B8 the alpha is full.
  ZymPtr<XImage> fromRgb = Converted(rgb, kImageFormat_A1R5G5B5);
  EXPECT_EQ(0x8000u, Word(Pixel(fromRgb, 0, 1, 0, 2)) & 0x8000u);
  EXPECT_EQ(std::vector<uint8_t>({200, 96, 48, 200, 96, 48, 0, 8, 8}),
            DataBytes(Converted(fromRgb, kImageFormat_R8G8B8)));
  // Byte 7 is the alpha of the second pixel (1 × 4 + 3), which an R8G8B8 source does not have and
  // which is filled in as opaque.
  EXPECT_EQ(255, Converted(rgb, kImageFormat_A8R8G8B8)->GetData()[7]);
}

// The A1R5G5B5 word is uploaded as GL_RGBA with
// GL_UNSIGNED_SHORT_1_5_5_5_REV, which OpenGL defines with the first
// component (red) in bits 0 to 4, green in 5 to 9, blue in 10 to 14 and
// alpha in bit 15: the converter's words must read back that way.
TEST_F(ImageFormatConverterTest, A1R5G5B5WordsAreWhatOpenGLReadsWithTheUploadType) {
  EXPECT_EQ((uint32_t)GL_UNSIGNED_SHORT_1_5_5_5_REV, kImageGlType_A1R5G5B5);
  ZymPtr<XImage> argb = MakeImage(kImageFormat_A8R8G8B8, 16, 16);
  imgtest::FillRandom(argb, 1555);
  ZymPtr<XImage> words = Converted(argb, kImageFormat_A1R5G5B5);
  // Plain indexing by pixel number works because the image has one level and its rows follow each
  // other without padding: 16 × 16 pixels of 4 bytes in the source and 2 bytes in the result.
  for (uint32_t i = 0; i < 256; ++i) {
    const uint8_t* c = argb->GetData().GetData() + i * 4;
    const uint32_t d = Word(words->GetData().GetData() + i * 2);
    // Components as OpenGL unpacks them, scaled to 8 bits the same way.
    const uint32_t red = (d >> 0) & 31, green = (d >> 5) & 31, blue = (d >> 10) & 31, alpha = d >> 15;
    ASSERT_EQ(c[0] >> 3, red) << i;
    ASSERT_EQ(c[1] >> 3, green) << i;
    ASSERT_EQ(c[2] >> 3, blue) << i;
    ASSERT_EQ(c[3] >> 7, alpha) << i;
  }
}

TEST_F(ImageFormatConverterTest, LosslessRoundTripsOfEveryLevel) {
  struct Trip {
    ImageFormat m_eFrom, m_eVia;
    // Bytes fixed before the trip so that it is lossless: per pixel byte,
    // an AND mask and an OR mask.
    std::vector<uint8_t> m_and, m_or;
  };
  // Only what the middle format cannot hold is fixed beforehand. R8G8B8 has no alpha and returns
  // it as opaque, so the alpha byte is forced to 0xFF, or bit 15 is set through 0x80 in the high
  // byte. A1R5G5B5 through A8R8G8B8 needs no mask, since five bits shifted up by three and down
  // again are unchanged.
  const Trip trips[] = {
      {kImageFormat_R8G8B8, kImageFormat_A8R8G8B8, {0xFF, 0xFF, 0xFF}, {0, 0, 0}},
      {kImageFormat_A8R8G8B8, kImageFormat_R8G8B8, {0xFF, 0xFF, 0xFF, 0xFF}, {0, 0, 0, 0xFF}},
      {kImageFormat_A1R5G5B5, kImageFormat_A8R8G8B8, {0xFF, 0xFF}, {0, 0}},
      {kImageFormat_A1R5G5B5, kImageFormat_R8G8B8, {0xFF, 0xFF}, {0, 0x80}},
  };
  for (const Trip& t : trips) {
    SCOPED_TRACE(testing::Message() << t.m_eFrom << " via " << t.m_eVia);
    // The odd width and the unequal sides make the levels shrink unevenly, down to a single row
    // and column, so a level size or offset worked out wrongly would show.
    ZymPtr<XImage> image = MakeImage(t.m_eFrom, 13, 6, 4);
    imgtest::FillRandom(image, t.m_eFrom * 10 + t.m_eVia);
    uint8_t* p = image->GetData().Edit(image->GetData().GetCount());
    // The masks are applied across the whole data array at once. They stay in step with the pixels
    // only as long as each row and level holds a whole number of pixels.
    for (uint32_t i = 0; i < image->GetData().GetCount(); ++i)
      p[i] = (uint8_t)((p[i] & t.m_and[i % t.m_and.size()]) | t.m_or[i % t.m_or.size()]);
    const std::vector<uint8_t> original = DataBytes(image);

    // In place there and back.
    ZymPtr<XImage> copy = static_cast<XImage*>(image->CreateClone());
    ASSERT_EQ(ZYM_OK, ImageFormatConverter::Convert(copy, t.m_eVia));
    EXPECT_EQ(t.m_eVia, copy->GetFormat());
    EXPECT_EQ(4, copy->GetMipLevels());
    // Naming the image as its own destination must act like the call without a destination, so the
    // two in-place forms are used one for each direction.
    ASSERT_EQ(ZYM_OK, ImageFormatConverter::Convert(copy, t.m_eFrom, copy));
    EXPECT_EQ(original, DataBytes(copy));
    // Through a separate image: each level converted from its own pixels.
    ZymPtr<XImage> via = Converted(image, t.m_eVia);
    // Every level was filled with its own random bytes, so smaller levels rebuilt from level 0
    // would fail here. The last row of each level is compared, where a wrong stride has its
    // largest effect.
    for (uint32_t level = 0; level < 4; ++level) {
      XImageLevel l;
      ASSERT_TRUE(via->GetLevel(level, &l));
      for (uint32_t x = 0; x < l.m_nWidth; ++x) {
        const uint8_t* pIn = Pixel(image, level, x, l.m_nHeight - 1,
                                   t.m_eFrom == kImageFormat_R8G8B8     ? 3
                                   : t.m_eFrom == kImageFormat_A8R8G8B8 ? 4
                                                                        : 2);
        const uint8_t* pOut = Pixel(via, level, x, l.m_nHeight - 1, t.m_eVia == kImageFormat_R8G8B8 ? 3 : 4);
        // Only red and blue are compared for 16-bit sources, because these are the two that a
        // swapped order would exchange; green is covered by the round trip above.
        if (t.m_eFrom == kImageFormat_A1R5G5B5) {
          EXPECT_EQ((Word(pIn) & 31) << 3, pOut[0]);
          EXPECT_EQ(((Word(pIn) >> 10) & 31) << 3, pOut[2]);
        } else {
          // Three bytes are compared because alpha exists on only one side of these two
          // conversions.
          EXPECT_EQ(0, std::memcmp(pIn, pOut, 3));
        }
      }
    }
  }
}

TEST_F(ImageFormatConverterTest, SeparateDestinationKeepsItsOwnFields) {
  ZymPtr<XImage> source = MakeImage(kImageFormat_R8G8B8, 4, 2, 2);
  imgtest::FillRandom(source, 2);
  const std::vector<uint8_t> before = DataBytes(source);
  // Size, format, name, flags and palette all differ from the source's, so the checks below can
  // tell which ones are replaced (size, levels, format, data) and which are left alone (name,
  // flags, palette).
  ZymPtr<XImage> destination = MakeImage(kImageFormat_A8, 9, 9);
  destination->SetName("target");
  destination->SetFlags(0x40);
  ZymPtr<XPalette> palette = imgtest::MakePalette(1, {});
  destination->SetPalette(palette);
  sgtest::ClearChanged(destination);
  ASSERT_EQ(ZYM_OK, ImageFormatConverter::Convert(source, kImageFormat_A8R8G8B8, destination));
  EXPECT_EQ(4, destination->GetWidth());
  EXPECT_EQ(2, destination->GetHeight());
  EXPECT_EQ(2, destination->GetMipLevels());
  EXPECT_EQ(kImageFormat_A8R8G8B8, destination->GetFormat());
  EXPECT_STREQ("target", destination->GetName().c_str());
  EXPECT_EQ(0x40, destination->GetFlags());
  EXPECT_EQ(palette.Get(), destination->GetPalette());
  EXPECT_TRUE(sgtest::IsChanged(destination));
  // Level 0 takes 4 × 2 × 4 = 32 bytes and level 1 takes 2 × 1 × 4 = 8.
  EXPECT_EQ(40u, destination->GetData().GetCount());
  EXPECT_EQ(before, DataBytes(source));
  EXPECT_EQ(kImageFormat_R8G8B8, source->GetFormat());
}

// ---- Tiled encoders

// Where a texel of a tiled level lies: tiles tileBytes apart in a tile row,
// tile rows stride × tileHeight apart, and the texel's offset in its tile.
size_t TileAt(const XImageLevel& l, uint32_t x, uint32_t y, uint32_t tileWidth, uint32_t tileHeight,
              uint32_t tileBytes) {
  // Gives the start of the tile; callers add the offset within it. The integer divisions must come
  // before the multiplications. In a 10 × 5 level of 8 × 4 tiles with 32 bytes each, a tile row is
  // 64 bytes long, so texel (9, 4) lies in the tile at 64 + 32 = 96.
  return l.m_nOffset + (size_t)(y / tileHeight) * l.m_nStride * tileHeight + (size_t)(x / tileWidth) * tileBytes;
}

TEST_F(ImageFormatConverterTest, NgcRGBA8TilesHoldAlphaRedThenGreenBlue) {
  for (ImageFormat from : {kImageFormat_A8R8G8B8, kImageFormat_R8G8B8}) {
    const uint32_t n = from == kImageFormat_R8G8B8 ? 3 : 4;
    ZymPtr<XImage> image = MakeImage(from, 6, 6);
    imgtest::FillRandom(image, 4);
    ZymPtr<XImage> tiled = Converted(image, kImageFormat_NgcRGBA8);
    // The size of 6 × 6 is rounded up to whole 4 × 4 tiles, which makes 8 × 8 texels.
    ASSERT_EQ(256u, tiled->GetData().GetCount());  // four tiles of 64 bytes
    XImageLevel l;
    ASSERT_TRUE(tiled->GetLevel(0, &l));
    // Marks each byte that a texel accounts for: 36 texels of 4 bytes give 144, and the other 112
    // must still be zero at the end.
    std::vector<bool> written(256, false);
    for (uint32_t y = 0; y < 6; ++y)
      for (uint32_t x = 0; x < 6; ++x) {
        const uint8_t* pIn = Pixel(image, 0, x, y, n);
        const size_t tile = TileAt(l, x, y, 4, 4, 64);
        // A tile is two halves of 32 bytes, alpha and red pairs first, then green and blue pairs
        // at the same place 32 bytes on. Texel (5, 2) has its tile at 64 and its pair at 64 + 16 +
        // 2 = 82, so green and blue are at 114 and 115.
        const size_t at = tile + 8 * (y % 4) + 2 * (x % 4);
        const uint8_t* d = tiled->GetData().GetData();
        EXPECT_EQ(n == 4 ? pIn[3] : 255, d[at]);
        EXPECT_EQ(pIn[0], d[at + 1]);
        EXPECT_EQ(pIn[1], d[at + 32]);
        EXPECT_EQ(pIn[2], d[at + 33]);
        written[at] = written[at + 1] = written[at + 32] = written[at + 33] = true;
      }
    // The edge tiles hold only 2 columns or rows of texels; the rest of
    // them is not written.
    for (size_t i = 0; i < 256; ++i) {
      if (!written[i]) {
        EXPECT_EQ(0, tiled->GetData()[(uint32_t)i]) << i;
      }
    }
  }
}

TEST_F(ImageFormatConverterTest, NgcRGB5A3ChoosesTheOpaqueFormFromAlpha224) {
  ZymPtr<XImage> image = MakeImage(kImageFormat_A8R8G8B8, 3, 1);
  const uint8_t pixels[12] = {200, 100, 50, 223, 200, 100, 50, 224, 255, 255, 255, 0};
  std::memcpy(LevelBytes(image, 0), pixels, 12);
  ZymPtr<XImage> tiled = Converted(image, kImageFormat_NgcRGB5A3);
  ASSERT_EQ(32u, tiled->GetData().GetCount());
  const uint8_t* d = tiled->GetData().GetData();
  // Alpha 223 has the top three bits 6, so the form with alpha is used: bit 15 clear, three bits
  // of alpha, then four bits per colour (200 >> 4 = 12, 100 >> 4 = 6, 50 >> 4 = 3).
  EXPECT_EQ(6u << 12 | 12u << 8 | 6u << 4 | 3u, HighFirst(d + 0));
  // Alpha 224 is the first value whose top three bits are all set. Nothing is lost by treating it
  // as opaque, and the colours get five bits each.
  EXPECT_EQ(0x8000u | 25u << 10 | 12u << 5 | 6u, HighFirst(d + 2));
  EXPECT_EQ(0x0FFFu, HighFirst(d + 4));

  // From A1R5G5B5: the alpha bit chooses the form.
  ZymPtr<XImage> words = MakeImage(kImageFormat_A1R5G5B5, 2, 5);
  // Both words hold red 3, green 17 and blue 30 and differ only in the alpha bit, so any
  // difference between the results comes from the choice of form.
  const uint32_t w0 = 0x8000u | 3u | 17u << 5 | 30u << 10, w1 = 3u | 17u << 5 | 30u << 10;
  uint8_t* p = LevelBytes(words, 0);
  p[0] = (uint8_t)w0;
  p[1] = (uint8_t)(w0 >> 8);
  p[2] = (uint8_t)w1;
  p[3] = (uint8_t)(w1 >> 8);
  // A row of two 16-bit pixels takes 4 bytes, so row 4 starts at byte 16.
  p[4 * 4] = 0x34;  // pixel (0, 4): in the second row of tiles
  p[4 * 4 + 1] = 0x92;
  ZymPtr<XImage> tiled2 = Converted(words, kImageFormat_NgcRGB5A3);
  XImageLevel l;
  ASSERT_TRUE(tiled2->GetLevel(0, &l));
  // Five rows are rounded up to two rows of tiles.
  EXPECT_EQ(8u, l.m_nRows);
  const uint8_t* e = tiled2->GetData().GetData();
  EXPECT_EQ(0x8000u | 3u << 10 | 17u << 5 | 30u, HighFirst(e + 0));
  // With the alpha bit clear the three alpha bits are 0 and each colour loses its lowest bit: 3
  // becomes 1, 17 becomes 8 and 30 becomes 15.
  EXPECT_EQ(1u << 8 | 8u << 4 | 15u, HighFirst(e + 2));
  // Bit 15 of 0x9234 is set, so the opaque form applies. The fields are red 20, green 17 and blue
  // 4, which gives 0xD224 in the first texel of the second tile row.
  const uint32_t d4 = 0x9234;
  EXPECT_EQ(0x8000u | (d4 & 31) << 10 | ((d4 >> 5) & 31) << 5 | ((d4 >> 10) & 31),
            HighFirst(e + TileAt(l, 0, 4, 4, 4, 32)));
}

TEST_F(ImageFormatConverterTest, NgcR5G6B5TexelsFromEverySource) {
  // R5G6B5: the red and blue fields change places.
  ZymPtr<XImage> words = MakeImage(kImageFormat_R5G6B5, 5, 1);
  // Five pixels reach one texel into a second tile, so the step from tile to tile is tested as
  // well.
  imgtest::FillRandom(words, 6);
  ZymPtr<XImage> tiled = Converted(words, kImageFormat_NgcR5G6B5);
  XImageLevel l;
  ASSERT_TRUE(tiled->GetLevel(0, &l));
  for (uint32_t x = 0; x < 5; ++x) {
    const uint32_t d = Word(Pixel(words, 0, x, 0, 2));
    const uint32_t red = d & 31, green = (d >> 5) & 63, blue = d >> 11;
    EXPECT_EQ(red << 11 | green << 5 | blue,
              HighFirst(tiled->GetData().GetData() + TileAt(l, x, 0, 4, 4, 32) + 2 * (x % 4)));
  }
  // From bytes: top 5, 6 and 5 bits of red, green and blue.
  for (ImageFormat from : {kImageFormat_A8R8G8B8, kImageFormat_R8G8B8}) {
    const uint32_t n = from == kImageFormat_R8G8B8 ? 3 : 4;
    ZymPtr<XImage> image = MakeImage(from, 4, 4);
    imgtest::FillRandom(image, 9);
    ZymPtr<XImage> out = Converted(image, kImageFormat_NgcR5G6B5);
    for (uint32_t y = 0; y < 4; ++y)
      for (uint32_t x = 0; x < 4; ++x) {
        const uint8_t* c = Pixel(image, 0, x, y, n);
        // A 4 × 4 image is a single tile, so the offset is simply 8 bytes per row and 2 per texel.
        // The bytes 200, 100, 50 would give the fields 25, 25 and 6.
        EXPECT_EQ((uint32_t)(c[0] >> 3) << 11 | (uint32_t)(c[1] >> 2) << 5 | (c[2] >> 3),
                  HighFirst(out->GetData().GetData() + 8 * y + 2 * x));
      }
  }
}

TEST_F(ImageFormatConverterTest, NgcCI8TilesAreEightByFour) {
  ZymPtr<XImage> image = MakeImage(kImageFormat_P8, 10, 5);
  imgtest::FillRandom(image, 12);
  ZymPtr<XImage> tiled = Converted(image, kImageFormat_NgcCI8);
  XImageLevel l;
  ASSERT_TRUE(tiled->GetLevel(0, &l));
  ASSERT_EQ(128u, l.m_nSize);  // 2 × 2 tiles of 32 bytes
  // Palette indices are only moved to their place in the tile; their values must arrive unchanged.
  for (uint32_t y = 0; y < 5; ++y)
    for (uint32_t x = 0; x < 10; ++x)
      EXPECT_EQ(*Pixel(image, 0, x, y, 1),
                tiled->GetData()[(uint32_t)(TileAt(l, x, y, 8, 4, 32) + 8 * (y % 4) + x % 8)]);
}

// The texel pair of the height-map encoding, written from its description.
std::pair<uint8_t, uint8_t> IndirectTexel(const std::vector<std::vector<int>>& H, int x, int y) {
  const int w = (int)H[0].size(), h = (int)H.size();
  auto at = [&](int xx, int yy) { return H[yy][xx]; };
  // Differences run from -255 to 255, so after the shift they lie between -64 and 63 and the
  // result between 64 and 191, which fits a byte. The shift rounds downwards: -10 >> 2 is -3,
  // where a division by 4 would give -2.
  auto b = [](int v) { return (uint8_t)(128 + (v >> 2)); };
  // The first byte is the difference to the right neighbour and the second the difference to the
  // one below. The three lines that follow handle the edges, where one or both neighbours do not
  // exist.
  if (x < w - 1 && y < h - 1) return {b(at(x, y) - at(x + 1, y)), b(at(x, y) - at(x, y + 1))};
  // The last column wraps round to the first one of the same row. In a level one texel wide that
  // is the texel itself, so the first byte is 128.
  if (y < h - 1) return {b(at(w - 1, y) - at(0, y)), b(at(w - 1, y) - at(w - 1, y + 1))};
  // The last row has a fixed first byte and wraps to the top row for the second. In a one-row
  // level the difference is zero, which gives 128.
  if (x < w - 1) return {127, b(at(x, h - 1) - at(x, 0))};
  // The corner compares with the row above instead of wrapping; a one-row level has no such row
  // and gets the neutral 128.
  return {128, h > 1 ? b(at(w - 1, h - 1) - at(w - 1, h - 2)) : 128};
}

TEST_F(ImageFormatConverterTest, NgcIndirectEncodesHeightDifferences) {
  // Known values: H = ((10, 50, 0), (200, 7, 255)).
  {
    ZymPtr<XImage> image = MakeImage(kImageFormat_P8, 3, 2);
    const uint8_t h[6] = {10, 50, 0, 200, 7, 255};
    std::memcpy(LevelBytes(image, 0), h, 6);
    ZymPtr<XImage> out = Converted(image, kImageFormat_NgcIndirect);
    // The 3 × 2 level fits into one 4 × 4 tile, so texel (x, y) starts at byte 8y + 2x; (1, 1) is
    // at 10 and (2, 1) at 12.
    ASSERT_EQ(32u, out->GetData().GetCount());
    const uint8_t* d = out->GetData().GetData();
    // (0,0): 10-50 = -40 >> 2 = -10 -> 118; 10-200 = -190 >> 2 = -48 -> 80.
    EXPECT_EQ(118, d[0]);
    EXPECT_EQ(80, d[1]);
    // (2,0), last column: 0-10 -> -3 (arithmetic) -> 125; 0-255 -> -64 -> 64.
    EXPECT_EQ(125, d[4]);
    EXPECT_EQ(64, d[5]);
    // (1,1), last row: 127 and 7-50 = -43 >> 2 = -11 -> 117.
    EXPECT_EQ(127, d[10]);
    EXPECT_EQ(117, d[11]);
    // (2,1), the corner: 128 and 255-0 = 255 >> 2 = 63 -> 191.
    EXPECT_EQ(128, d[12]);
    EXPECT_EQ(191, d[13]);
  }
  // Larger levels against the description, including one-row levels.
  const uint16_t sizes[][2] = {{9, 6}, {5, 1}, {1, 5}, {1, 1}};
  // 9 × 6 spans three by two tiles, while the other sizes reach the edge cases in which a row or
  // column is its own neighbour.
  for (const auto& s : sizes) {
    SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1]);
    ZymPtr<XImage> image = MakeImage(kImageFormat_P8, s[0], s[1]);
    imgtest::FillRandom(image, s[0] * 31 + s[1]);
    std::vector<std::vector<int>> H(s[1], std::vector<int>(s[0]));
    for (int y = 0; y < s[1]; ++y)
      for (int x = 0; x < s[0]; ++x) H[y][x] = *Pixel(image, 0, x, y, 1);
    ZymPtr<XImage> out = Converted(image, kImageFormat_NgcIndirect);
    XImageLevel l;
    ASSERT_TRUE(out->GetLevel(0, &l));
    for (int y = 0; y < s[1]; ++y)
      for (int x = 0; x < s[0]; ++x) {
        const size_t at = TileAt(l, x, y, 4, 4, 32) + 8 * (y % 4) + 2 * (x % 4);
        const auto expected = IndirectTexel(H, x, y);
        EXPECT_EQ(expected.first, out->GetData()[(uint32_t)at]) << x << "," << y;
        EXPECT_EQ(expected.second, out->GetData()[(uint32_t)at + 1]) << x << "," << y;
      }
  }
}

// The P2P8 arrangement worked out independently: each 8-bit pixel's byte
// address in the console memory (pages of 128 × 64, blocks of 16 × 16,
// columns of 16 × 4) and each 32-bit texel's word address (pages of 64 × 32,
// blocks of 8 × 8, columns of 8 × 2), with the block and column orders
// computed from their bit patterns instead of tables.
std::vector<int> ReferenceP2P8Sources(uint32_t w, uint32_t h) {
  auto blockOrder = [](uint32_t bx, uint32_t by) {
    // Interleaves the bits of the block's column (0 to 7) and row (0 to 3), starting with the
    // column. Column 5, row 2 gives 1 + 8 + 16 = 25.
    return (bx & 1) | (by & 1) << 1 | ((bx >> 1) & 1) << 2 | ((by >> 1) & 1) << 3 | (bx >> 2) << 4;
  };
  auto word8 = [](uint32_t column, uint32_t k) {
    uint32_t r = k / 16, j = k % 16;
    // Odd columns swap the upper and lower pair of rows: rows 0, 1, 2, 3 count as 2, 3, 0, 1.
    if (column % 2) r = (r + 2) % 4;
    // Gives the 32-bit word, 0 to 15, within the column. Pixels eight apart in a row share a word,
    // and the lower pair of rows flips bit 3. In an even column, row 0, pixel 3 is word 5.
    return (((j & 1) | ((j % 8) >> 1) << 2) ^ ((r >> 1) * 8)) | (r & 1) * 2;
  };
  // Picks the byte within the word: the lower pair of rows adds 1 and the right half of the row
  // adds 2, so the four pixels that share a word get different bytes.
  auto byte8 = [](uint32_t k) { return (k / 16) / 2 + 2 * ((k % 16) / 8); };
  // Byte address -> source pixel index.
  std::map<uint64_t, int> pixelAt;
  const uint32_t bw8 = (w + 63) / 64;
  // Rows are visited from top to bottom because a later pixel replaces an earlier one at the same
  // address. This happens at 40 × 70: bw8 is 1, so bw8 / 2 is 0 and rows 64 to 69 land on page 0
  // again, over rows 0 to 5.
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      const uint32_t page = x / 128 + (y / 64) * (bw8 / 2);
      const uint32_t block = blockOrder((x % 128) / 16, (y % 64) / 16);
      const uint32_t column = (y % 16) / 4, k = (y % 4) * 16 + x % 16;
      // Page, block, column and word sizes in bytes are 8192, 256, 64 and 4. Pixel (1, 0) is in
      // word 1 and byte 0 of the first column, hence at address 4.
      pixelAt[8192ull * page + 256 * block + 64 * column + 4 * word8(column, k) + byte8(k)] = (int)(y * w + x);
    }
  // Output byte -> source pixel index (-1: a byte no pixel was written to).
  std::vector<int> sources((size_t)w * h, -1);
  const uint32_t bw32 = (w / 2 + 63) / 64;
  // The same memory is read back as 32-bit texels at half the width and height, which is the same
  // number of bytes when both sides are even.
  for (uint32_t y = 0; y < h / 2; ++y)
    for (uint32_t x = 0; x < w / 2; ++x) {
      const uint32_t page = x / 64 + (y / 32) * bw32;
      const uint32_t block = blockOrder((x % 64) / 8, (y % 32) / 8);
      const uint32_t column = (y % 8) / 2;
      const uint32_t word = (x & 1) | (y & 1) << 1 | ((x % 8) >> 1) << 2;
      // The sizes are in words here, 2048 to a page, 64 to a block and 16 to a column, and the
      // factor 4 turns the sum into a byte address.
      const uint64_t address = 4 * (2048ull * page + 64 * block + 16 * column + word);
      for (uint32_t b = 0; b < 4; ++b) {
        auto it = pixelAt.find(address + b);
        sources[4 * ((size_t)y * (w / 2) + x) + b] = it == pixelAt.end() ? -1 : it->second;
      }
    }
  return sources;
}

TEST_F(ImageFormatConverterTest, P2P8RearrangesThePixelsThroughGraphicsMemory) {
  for (const auto& s :
       std::vector<std::pair<uint16_t, uint16_t>>{{128, 64}, {16, 16}, {256, 128}, {64, 32}, {40, 70}}) {
    SCOPED_TRACE(testing::Message() << s.first << "x" << s.second);
    ZymPtr<XImage> image = MakeImage(kImageFormat_P8, s.first, s.second);
    imgtest::FillRandom(image, 77);
    ZymPtr<XImage> out = Converted(image, kImageFormat_P2P8);
    const std::vector<uint8_t> in = DataBytes(image), swizzled = DataBytes(out);
    // Guards the indexing in the loop below, which uses positions from one array in the other.
    ASSERT_EQ(in.size(), swizzled.size());
    const std::vector<int> sources = ReferenceP2P8Sources(s.first, s.second);
    for (size_t i = 0; i < sources.size(); ++i) {
      // Bytes that no pixel reached are expected as zero, so the result must not depend on what
      // the memory held before.
      if (sources[i] < 0) {
        ASSERT_EQ(0, swizzled[i]) << "byte " << i;
      } else {
        ASSERT_EQ(in[sources[i]], swizzled[i]) << "byte " << i << " from pixel " << sources[i];
      }
    }
    // Whole pages: the output holds every pixel once.
    if (s.first % 128 == 0 && s.second % 64 == 0) {
      // Sorting the source indices must give 0, 1, 2 and so on without gaps or repeats, which
      // proves that the reference mapping itself is a permutation.
      std::vector<int> sorted = sources;
      std::sort(sorted.begin(), sorted.end());
      for (size_t i = 0; i < sorted.size(); ++i) ASSERT_EQ((int)i, sorted[i]);
    }
  }
  // A few places worked out by hand from the tables: pixels (0, 0), (8, 0)
  // and (1, 0) go to bytes 0, 2 and 4 of the output, and (0, 1) to the
  // first byte of the second row of 32-bit texels (64 texels of 4 bytes on).
  ZymPtr<XImage> image = MakeImage(kImageFormat_P8, 128, 64);
  imgtest::FillRandom(image, 78);
  ZymPtr<XImage> out = Converted(image, kImageFormat_P2P8);
  const uint8_t* d = out->GetData().GetData();
  EXPECT_EQ(*Pixel(image, 0, 0, 0, 1), d[0]);
  // Pixels 0 and 8 share word 0, in bytes 0 and 2, whereas pixel 1 moves on to word 1.
  EXPECT_EQ(*Pixel(image, 0, 8, 0, 1), d[2]);
  EXPECT_EQ(*Pixel(image, 0, 1, 0, 1), d[4]);
  EXPECT_EQ(*Pixel(image, 0, 0, 1, 1), d[256]);
  // Odd sizes keep their data size; the 32-bit read covers half of each.
  ZymPtr<XImage> odd = MakeImage(kImageFormat_P8, 5, 3);
  // 5 × 3 is read as 2 × 1 texels, which is 8 of the 15 bytes, so only the size is checked.
  EXPECT_EQ(15u, Converted(odd, kImageFormat_P2P8)->GetData().GetCount());
}

// ---- Refusals

TEST_F(ImageFormatConverterTest, UnsupportedPairsAndFormatsWithoutLayoutAreRefused) {
  ZymPtr<XImage> image = MakeImage(kImageFormat_R5G6B5, 4, 4);
  imgtest::FillRandom(image, 21);
  const std::vector<uint8_t> before = DataBytes(image);
  // This pair is not in the table. An in-place refusal must leave the format and data as they
  // were, as the next two checks confirm.
  EXPECT_EQ(ZYM_E_NOTIMPL, ImageFormatConverter::Convert(image, kImageFormat_A8R8G8B8));
  EXPECT_EQ(kImageFormat_R5G6B5, image->GetFormat());
  EXPECT_EQ(before, DataBytes(image));
  // A separate destination is left laid out in the target format.
  ZymPtr<XImage> destination = sgtest::Create<XImage>();
  EXPECT_EQ(ZYM_E_NOTIMPL, ImageFormatConverter::Convert(image, kImageFormat_A8R8G8B8, destination));
  EXPECT_EQ(kImageFormat_A8R8G8B8, destination->GetFormat());
  // 4 × 4 pixels of 4 bytes: the layout is made before the missing converter is noticed, so
  // callers cannot count on an untouched destination after this error.
  EXPECT_EQ(64u, destination->GetData().GetCount());

  ZymPtr<XImage> dxt = MakeImage(kImageFormat_DXT1, 4, 4);
  // This pair and P4 to NgcCI4 below are in the table, yet they return the same error as an
  // unlisted one.
  EXPECT_EQ(ZYM_E_NOTIMPL, ImageFormatConverter::Convert(dxt, kImageFormat_NgcCMPR));
  EXPECT_EQ(kImageFormat_DXT1, dxt->GetFormat());
  ZymPtr<XImage> p4 = MakeImage(kImageFormat_P4, 8, 8);
  EXPECT_EQ(ZYM_E_NOTIMPL, ImageFormatConverter::Convert(p4, kImageFormat_NgcCI4));
  EXPECT_EQ(ZYM_E_NOTIMPL, ImageFormatConverter::Convert(p4, kImageFormat_Count));
  EXPECT_EQ(kImageFormat_P4, p4->GetFormat());
}

TEST_F(ImageFormatConverterTest, SourcesWhoseLevelsDoNotFitTheirDataAreRefused) {
  struct Lie {
    const char* m_pWhat;
    void (*m_pApply)(XImage*);
  };
  // The correct data is 192 + 48 + 12 = 252 bytes. In turn, the last level starts beyond it, a row
  // of 24 bytes gets a stride of 10, the final byte is missing, a fourth level is claimed without
  // an offset or stride, and 64 rows would need 1536 bytes.
  const Lie lies[] = {
      {"offset", [](XImage* p) { p->GetOffsets().Edit(3)[2] = 1000; }},
      {"stride", [](XImage* p) { p->GetStrides().Edit(3)[0] = 10; }},
      {"data", [](XImage* p) { p->GetData().Edit(p->GetData().GetCount() - 1); }},
      {"levels", [](XImage* p) { p->SetMipLevels(4); }},
      {"size", [](XImage* p) { p->SetHeight(64); }},
  };
  // The table lists all three targets for R8G8B8, so a refusal here comes from the source's layout
  // and not from the pair. Each combination gets a new image, which keeps the lies from adding up.
  for (const Lie& lie : lies)
    for (ImageFormat target : {kImageFormat_A8R8G8B8, kImageFormat_NgcRGBA8, kImageFormat_NgcR5G6B5}) {
      SCOPED_TRACE(testing::Message() << lie.m_pWhat << " into " << target);
      ZymPtr<XImage> image = MakeImage(kImageFormat_R8G8B8, 8, 8, 3);
      imgtest::FillRandom(image, 5);
      lie.m_pApply(image);
      // Taken after the lie, which may itself shorten the data, so that the comparison measures
      // only what Convert does.
      const std::vector<uint8_t> before = DataBytes(image);
      EXPECT_EQ(ZYM_E_FAIL, ImageFormatConverter::Convert(image, target));
      EXPECT_EQ(kImageFormat_R8G8B8, image->GetFormat());
      EXPECT_EQ(before, DataBytes(image));
      ZymPtr<XImage> destination = sgtest::Create<XImage>();
      EXPECT_EQ(ZYM_E_FAIL, ImageFormatConverter::Convert(image, target, destination));
    }
}

TEST_F(ImageFormatConverterTest, ListedPairsWithoutAnEncoderStop) {
  ZymPtr<XImage> p8 = MakeImage(kImageFormat_P8, 4, 4);
  ZymPtr<XImage> p4 = MakeImage(kImageFormat_P4, 4, 4);
  // The call runs in a child process, so its end does not stop the test program, and the empty
  // pattern accepts whatever message is printed. These pairs are in the table, which is why they
  // get as far as their function instead of returning an error.
  EXPECT_DEATH(ImageFormatConverter::Convert(p8, kImageFormat_NgcCI12A4), "");
  EXPECT_DEATH(ImageFormatConverter::Convert(p4, kImageFormat_NgcCI12A4), "");
  EXPECT_DEATH(ImageFormatConverter::Convert(p4, kImageFormat_NgcCI8), "");
  // A null source also ends the process and is not reported through a result code.
  EXPECT_DEATH(ImageFormatConverter::Convert(nullptr, kImageFormat_R8G8B8), "");
}

}  // namespace
