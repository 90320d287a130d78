// The BMP writer: header fields and pixel rows byte by byte, refusals,
// and the files read back by ImageMagick.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "XS/BmpWriter.h"

namespace {

using imgtest::LevelBytes;
using imgtest::MakeImage;

// Checks WriteBmp by building small images, writing them to a memory stream and comparing the
// resulting bytes with expected headers, palettes and pixel rows. Write drives the writer and
// returns what reached the stream, and U16 and U32 pick header fields out of that string. Other
// cases damage an image's offsets or strides, or pass a stream that fails, to pin down the
// returned codes. The last test sends files through ImageMagick and compares the decoded picture
// with the source level, flipping rows because image row 0 is the picture's bottom row. The suite
// setup starts the image engine before any image is made.
class BmpWriterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { imgtest::StartImageEngine(); }
};

// Assembles a little-endian value. Each char goes through uint8_t first, since a signed char of
// 0x80 or more would otherwise smear its sign over the higher bytes. Bytes 0x12, 0x0B, 0, 0 give
// 0x0B12, which is 2834. The index is unchecked, so at + 3 must lie inside the string.
uint32_t U32(const std::string& b, size_t at) {
  return (uint8_t)b[at] | (uint32_t)(uint8_t)b[at + 1] << 8 | (uint32_t)(uint8_t)b[at + 2] << 16 |
         (uint32_t)(uint8_t)b[at + 3] << 24;
}
uint32_t U16(const std::string& b, size_t at) { return (uint8_t)b[at] | (uint32_t)(uint8_t)b[at + 1] << 8; }

// The result code is checked with EXPECT, so the bytes come back even after a mismatch. Refusal
// tests rely on this to compare the output with an empty string.
std::string Write(XImage* pImage, bool bAlphaOnly = false, unsigned level = 0, ZRESULT expected = ZYM_OK) {
  ZymPtr<IXStream> stream = imgtest::NewMemoryStream();
  EXPECT_EQ(expected, WriteBmp(pImage, stream, bAlphaOnly, level));
  return imgtest::StreamBytes(stream);
}

TEST_F(BmpWriterTest, TwoPixelExample) {
  ZymPtr<XImage> image = MakeImage(kImageFormat_R8G8B8, 2, 1);
  const uint8_t pixels[6] = {10, 20, 30, 40, 50, 60};
  std::memcpy(LevelBytes(image, 0), pixels, 6);
  const std::string file = Write(image);
  // The two pixels need 6 bytes, padded to 8 because BMP rows are multiples of four; 54 header
  // bytes plus 8 make 62. Red and blue swap places: 10, 20, 30 is stored as 30, 20, 10.
  const uint8_t expected[62] = {'B',  'M',  62, 0, 0, 0, 0, 0,  0, 0, 54, 0, 0,  0,  40, 0,  0,  0,    2,    0, 0,
                                0,    1,    0,  0, 0, 1, 0, 24, 0, 0, 0,  0, 0,  8,  0,  0,  0,  0x12, 0x0B, 0, 0,
                                0x12, 0x0B, 0,  0, 0, 0, 0, 0,  0, 0, 0,  0, 30, 20, 10, 60, 50, 40,   0,    0};
  ASSERT_EQ(62u, file.size());
  EXPECT_EQ(0, std::memcmp(expected, file.data(), 62));
}

TEST_F(BmpWriterTest, AlphaOnlyWritesEightBitsThroughAGreyPalette) {
  ZymPtr<XImage> image = MakeImage(kImageFormat_A8R8G8B8, 3, 2);
  imgtest::FillRandom(image, 3);
  const std::string file = Write(image, true);
  // R is the padded row size: three one-byte pixels round up to 4. Pixel data starts at 1078,
  // which is 54 header bytes plus 256 palette entries of 4 bytes.
  const uint32_t R = 4, H = 2;
  ASSERT_EQ(1078u + R * H, file.size());
  EXPECT_EQ(1078u + R * H, U32(file, 2));
  EXPECT_EQ(1078u, U32(file, 10));
  EXPECT_EQ(40u, U32(file, 14));
  EXPECT_EQ(3u, U32(file, 18));
  EXPECT_EQ(2u, U32(file, 22));
  EXPECT_EQ(1u, U16(file, 26));
  EXPECT_EQ(8u, U16(file, 28));
  EXPECT_EQ(0u, U32(file, 30));
  EXPECT_EQ(R * H, U32(file, 34));
  EXPECT_EQ(2834u, U32(file, 38));
  EXPECT_EQ(2834u, U32(file, 42));
  EXPECT_EQ(256u, U32(file, 46));
  EXPECT_EQ(256u, U32(file, 50));
  // Multiplying by 0x10101 repeats j in the three colour bytes and leaves the fourth zero, so
  // entry 255 reads 0x00FFFFFF.
  for (uint32_t j = 0; j < 256; ++j) EXPECT_EQ(j * 0x10101u, U32(file, 54 + 4 * j)) << j;
  for (uint32_t y = 0; y < H; ++y) {
    for (uint32_t x = 0; x < 3; ++x)
      EXPECT_EQ(image->GetData()[y * 12 + x * 4 + 3], (uint8_t)file[1078 + y * R + x]) << x << "," << y;
    EXPECT_EQ(0, file[1078 + y * R + 3]);
  }
  // Without the flag the same image is written in 24 bits.
  const std::string colour = Write(image, false);
  EXPECT_EQ(24u, U16(colour, 28));
  // Three pixels of 3 bytes take 9 bytes, padded to 12 per row.
  EXPECT_EQ(54u + 12u * 2u, colour.size());
}

TEST_F(BmpWriterTest, ALevelIsWrittenFromItsOwnOffsetAndStride) {
  ZymPtr<XImage> image = MakeImage(kImageFormat_A8R8G8B8, 640, 480, 3);
  imgtest::FillRandom(image, 640);
  const std::string file = Write(image, false, 1);
  EXPECT_EQ(320u, U32(file, 18));
  EXPECT_EQ(240u, U32(file, 22));
  ASSERT_EQ(54u + 960u * 240u, file.size());
  const uint8_t* pLevel = LevelBytes(image, 1);
  for (uint32_t y = 0; y < 240; y += 61)
    for (uint32_t x = 0; x < 320; x += 37) {
      // Level 1 is 320 pixels wide: 1280 bytes per row in the image at 4 bytes a pixel, but 960 in
      // the file at 3, which needs no padding.
      const uint8_t* p = pLevel + y * 1280 + x * 4;
      const size_t at = 54 + y * 960 + x * 3;
      ASSERT_EQ(p[2], (uint8_t)file[at]);
      ASSERT_EQ(p[1], (uint8_t)file[at + 1]);
      ASSERT_EQ(p[0], (uint8_t)file[at + 2]);
    }
  // The last level of a long chain is one pixel.
  ZymPtr<XImage> chain = MakeImage(kImageFormat_R8G8B8, 4, 1, 3);
  // Widths halve from 4 to 2 to 1, while the height stays at 1 instead of reaching 0.
  const std::string last = Write(chain, false, 2);
  EXPECT_EQ(1u, U32(last, 18));
  EXPECT_EQ(1u, U32(last, 22));
}

TEST_F(BmpWriterTest, RefusesWhatItCannotWriteAndWritesNothing) {
  for (ImageFormat f : {kImageFormat_X8R8G8B8, kImageFormat_P8, kImageFormat_P4, kImageFormat_DXT1,
                        kImageFormat_NgcRGBA8, kImageFormat_P2P8}) {
    ZymPtr<XImage> image = MakeImage(f, 4, 4);
    EXPECT_EQ("", Write(image, false, 0, ZYM_E_FAIL)) << f;
    EXPECT_EQ("", Write(image, true, 0, ZYM_E_FAIL)) << f;
  }
  ZymPtr<XImage> image = MakeImage(kImageFormat_R8G8B8, 4, 4, 2);
  EXPECT_EQ("", Write(image, false, 2, ZYM_E_FAIL));  // no such level
  // Four rows of 12 bytes make level 0 48 bytes long, so 49 starts level 1 one byte later than
  // directly behind it.
  image->GetOffsets().Edit(2)[1] = 49;                // level 1 ends past the data
  EXPECT_EQ("", Write(image, false, 1, ZYM_E_FAIL));
  // Level 0's own offset is still intact, so this refusal comes from the stride. In 32 bits, 3 *
  // 0xFFFFFFFF plus a 12-byte row would wrap round to 9 and look as if it fitted.
  image->GetStrides().Edit(2)[0] = 0xFFFFFFFFu;
  EXPECT_EQ("", Write(image, false, 0, ZYM_E_FAIL));
  ZymPtr<IXStream> stream = imgtest::NewMemoryStream();
  EXPECT_EQ(ZYM_E_POINTER, WriteBmp(nullptr, stream, false, 0));
  EXPECT_EQ(ZYM_E_POINTER, WriteBmp(image, nullptr, false, 0));
}

// A stream that refuses every write.
class RefusingStream : public IXStream {
 public:
  ZRESULT QueryInterface(const _GUID&, void** ppv) override {
    *ppv = nullptr;
    return ZYM_E_NOINTERFACE;
  }
  uint32_t AddRef() override { return m_nRefs++; }
  // Reaching zero deletes nothing, because the test keeps the stream on the stack.
  uint32_t Release() override { return --m_nRefs; }
  ZRESULT Read(void*, uint32_t, uint32_t*) override { return ZYM_E_FAIL; }
  ZRESULT Write(const void*, uint32_t, uint32_t*) override {
    ++m_nWrites;
    return ZYM_E_FAIL;
  }
  ZRESULT Seek(int32_t, int32_t, uint32_t*) override { return ZYM_E_FAIL; }
  ZRESULT SetSize(uint32_t) override { return ZYM_E_FAIL; }
  ZRESULT Stat(XStreamStats*) override { return ZYM_E_FAIL; }
  uint32_t m_nRefs = 1;
  uint32_t m_nWrites = 0;
};

TEST_F(BmpWriterTest, StreamFailuresAreNotReported) {
  ZymPtr<XImage> image = MakeImage(kImageFormat_A8, 3, 3);
  RefusingStream stream;
  // WriteBmp returns ZYM_OK and goes on after failed writes, which the count below proves: had it
  // stopped at the first failure, m_nWrites would be 1.
  EXPECT_EQ(ZYM_OK, WriteBmp(image, &stream, false, 0));
  EXPECT_EQ(1u + 1u + 3u, stream.m_nWrites);  // headers, palette, rows
}

// ---- Read back by the standard tool

// The picture ImageMagick reads from the file: RGBA bytes, top row first.
std::vector<uint8_t> ReadBack(const std::string& file, const std::string& name) {
  const std::string path = imgtest::ScratchDir() + "/" + name + ".bmp";
  EXPECT_TRUE(imgtest::WriteFile(path, file));
  std::string out;
  // EXPECT is used because ASSERT cannot return from a function with a result. After a failed run
  // the caller's size check stops the test.
  EXPECT_TRUE(imgtest::Run(imgtest::ImageMagick() + " " + path + " -depth 8 rgba:-", &out)) << path;
  return std::vector<uint8_t>(out.begin(), out.end());
}

TEST_F(BmpWriterTest, ImageMagickReadsThePicturesBack) {
  if (imgtest::ImageMagick().empty()) GTEST_SKIP() << "ImageMagick is not installed";
  struct Case {
    ImageFormat m_eFormat;
    bool m_bAlphaOnly;
    uint16_t m_nWidth, m_nHeight, m_nLevels;
    unsigned m_nLevel;
    const char* m_pName;
  };
  const Case cases[] = {
      {kImageFormat_R8G8B8, false, 5, 3, 1, 0, "rgb"},        {kImageFormat_A8R8G8B8, false, 7, 4, 2, 1, "argb-level1"},
      {kImageFormat_A8R8G8B8, true, 6, 5, 1, 0, "alpha"},     {kImageFormat_A8, false, 9, 2, 1, 0, "a8"},
      {kImageFormat_A1R5G5B5, false, 3, 3, 1, 0, "a1r5g5b5"}, {kImageFormat_X1R5G5B5, false, 4, 2, 1, 0, "x1r5g5b5"},
      {kImageFormat_R5G6B5, false, 5, 2, 1, 0, "r5g6b5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    ZymPtr<XImage> image = MakeImage(c.m_eFormat, c.m_nWidth, c.m_nHeight, c.m_nLevels);
    imgtest::FillRandom(image, c.m_nWidth * 100 + c.m_nHeight);
    XImageLevel l;
    ASSERT_TRUE(image->GetLevel(c.m_nLevel, &l));
    const std::vector<uint8_t> picture = ReadBack(Write(image, c.m_bAlphaOnly, c.m_nLevel), c.m_pName);
    // This must hold before the loops below index into picture; ASSERT leaves the test if the tool
    // returned too little.
    ASSERT_EQ((size_t)l.m_nWidth * l.m_nHeight * 4, picture.size());
    const uint8_t* pLevel = LevelBytes(image, c.m_nLevel);
    for (uint32_t y = 0; y < l.m_nHeight; ++y)
      for (uint32_t x = 0; x < l.m_nWidth; ++x) {
        // Image row 0 is the bottom row of the picture.
        const uint8_t* got = &picture[((l.m_nHeight - 1 - y) * l.m_nWidth + x) * 4];
        const uint8_t* p = pLevel + y * l.m_nStride;
        uint32_t r, g, b;
        // Five-bit channels come back widened to 8 bits, so shifting the result right by 3
        // recovers the original value for comparison.
        uint32_t shift = 0;  // bits dropped by the file format
        switch (c.m_eFormat) {
          case kImageFormat_R8G8B8:
            r = p[x * 3], g = p[x * 3 + 1], b = p[x * 3 + 2];
            break;
          case kImageFormat_A8R8G8B8:
            if (c.m_bAlphaOnly)
              r = g = b = p[x * 4 + 3];
            else
              r = p[x * 4], g = p[x * 4 + 1], b = p[x * 4 + 2];
            break;
          case kImageFormat_A8:
            r = g = b = p[x];
            break;
          case kImageFormat_R5G6B5: {
            const uint32_t d = p[x * 2] | (uint32_t)p[x * 2 + 1] << 8;
            // Red sits in the low five bits and blue in the top five. The six-bit green loses its
            // lowest bit to fit five, so 63 becomes 31 and 62 does too.
            r = d & 31, g = ((d >> 5) & 63) >> 1, b = d >> 11;
            shift = 3;
            break;
          }
          default: {
            // Serves both 1-5-5-5 formats. The top bit is left out of the comparison, since the
            // 24-bit file has no place for it.
            const uint32_t d = p[x * 2] | (uint32_t)p[x * 2 + 1] << 8;
            r = d & 31, g = (d >> 5) & 31, b = (d >> 10) & 31;
            shift = 3;
            break;
          }
        }
        ASSERT_EQ(r, (uint32_t)got[0] >> shift) << "pixel " << x << "," << y;
        ASSERT_EQ(g, (uint32_t)got[1] >> shift) << "pixel " << x << "," << y;
        ASSERT_EQ(b, (uint32_t)got[2] >> shift) << "pixel " << x << "," << y;
      }
  }
}

}  // namespace
