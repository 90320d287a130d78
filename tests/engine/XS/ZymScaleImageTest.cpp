// The halving filters, against a box filter computed here from pixel
// values (not from the bytes' layout in the filter), for even, odd and
// one-pixel sizes.
#include <gtest/gtest.h>
#include <vector>

#include "ImageTestSupport.h"
#include "XS/ZymScaleImage.h"

namespace {

// A source size with the destination size it is scaled to. The first one is wider in both
// directions, so a filter that swapped width and height would show.
struct Size {
  uint32_t m_nSrcWidth, m_nSrcHeight, m_nDstWidth, m_nDstHeight;
};
// Full mip steps: even sizes, odd sizes (the last column or row is
// dropped), and one-pixel rows and columns (which stay one pixel).
const Size kHalvings[] = {{8, 6, 4, 3}, {5, 3, 2, 1}, {1, 4, 1, 2}, {4, 1, 2, 1}, {1, 1, 1, 1}, {3, 2, 1, 1}};

// The source coordinates of a destination pixel's block.
void Block(const Size& s, uint32_t x, uint32_t y, uint32_t xs[2], uint32_t ys[2]) {
  xs[0] = 2 * x;
  // Past the one-pixel case, destination x covers source columns 2x and 2x + 1: of 5 columns, x =
  // 1 reads 2 and 3, and column 4 is never read. With a single column both entries are 0, so that
  // column counts twice and the sum of the block still divides by 4.
  xs[1] = s.m_nSrcWidth == 1 ? 0 : 2 * x + 1;
  ys[0] = 2 * y;
  // Rows follow the same rule. For a 1 × 1 source the one pixel is counted four times and comes
  // back unchanged.
  ys[1] = s.m_nSrcHeight == 1 ? 0 : 2 * y + 1;
}

// Buffers with strides wider than the rows, so that a filter that ignores
// the strides shows.
struct Buffers {
  std::vector<uint8_t> m_src, m_dst;
  uint32_t m_nSrcStride, m_nDstStride;
};
// Fills the source with pseudo-random bytes, padding included, so that a filter reading beyond a
// row's pixels picks up noise. The same seed gives the same bytes again.
Buffers MakeBuffers(const Size& s, uint32_t pixelBytes, uint32_t seed) {
  Buffers b;
  // The two paddings differ, 5 and 3 bytes, and do not follow the pixel size: 8 source pixels of 4
  // bytes give a stride of 37, 4 destination pixels one of 19.
  b.m_nSrcStride = s.m_nSrcWidth * pixelBytes + 5;
  b.m_nDstStride = s.m_nDstWidth * pixelBytes + 3;
  b.m_src.resize((size_t)b.m_nSrcStride * s.m_nSrcHeight);
  // The fill value is the one ExpectPaddingUntouched looks for, so the two must change together.
  b.m_dst.assign((size_t)b.m_nDstStride * s.m_nDstHeight, 0xEE);
  imgtest::Lcg lcg(seed);
  for (uint8_t& v : b.m_src) v = lcg.Byte();
  return b;
}

// Checks the bytes from the end of each destination row's pixels up to the stride; with
// MakeBuffers that is three bytes a row, the last row's included.
void ExpectPaddingUntouched(const Buffers& b, const Size& s, uint32_t pixelBytes) {
  for (uint32_t y = 0; y < s.m_nDstHeight; ++y)
    for (uint32_t i = s.m_nDstWidth * pixelBytes; i < b.m_nDstStride; ++i)
      EXPECT_EQ(0xEE, b.m_dst[y * b.m_nDstStride + i]) << "padding of row " << y;
}

TEST(ZymScaleImage, ByteFormatsAverageEveryChannel) {
  struct Format {
    ImageFormat m_eFormat;
    uint32_t m_nBytes;
    int m_nAlpha;  // the alpha byte, -1 for none
  };
  // X8R8G8B8 lists byte 3 as alpha as well, so its fourth byte is expected to be averaged and
  // thresholded exactly as in A8R8G8B8.
  const Format formats[] = {{kImageFormat_R8G8B8, 3, -1},
                            {kImageFormat_A8R8G8B8, 4, 3},
                            {kImageFormat_X8R8G8B8, 4, 3},
                            {kImageFormat_A8, 1, 0}};
  for (const Format& f : formats)
    for (TransparencyModeEnum mode : {kTransparencyModeOpaque, kTransparencyModeTransparent, kTransparencyModeCutOut})
      for (const Size& s : kHalvings) {
        SCOPED_TRACE(testing::Message() << "format " << f.m_eFormat << " mode " << mode << " " << s.m_nSrcWidth << "x"
                                        << s.m_nSrcHeight);
        // The mode is not part of the seed: the three modes filter the same source bytes for a
        // given size and format.
        Buffers b = MakeBuffers(s, f.m_nBytes, s.m_nSrcWidth * 7 + f.m_eFormat);
        ZymScaleImage(b.m_src.data(), b.m_nSrcStride, s.m_nSrcWidth, s.m_nSrcHeight, b.m_dst.data(), b.m_nDstStride,
                      s.m_nDstWidth, s.m_nDstHeight, f.m_eFormat, mode);
        for (uint32_t y = 0; y < s.m_nDstHeight; ++y)
          for (uint32_t x = 0; x < s.m_nDstWidth; ++x)
            for (uint32_t c = 0; c < f.m_nBytes; ++c) {
              // The channel is averaged on its own, at byte offset c of the four pixels that Block
              // names.
              uint32_t xs[2], ys[2];
              Block(s, x, y, xs, ys);
              uint32_t sum = 0;
              for (uint32_t yy : ys)
                for (uint32_t xx : xs) sum += b.m_src[yy * b.m_nSrcStride + xx * f.m_nBytes + c];
              // Integer division drops the remainder: 255 + 255 + 0 + 0 = 510 gives 127, not 128.
              uint32_t expected = sum / 4;
              // The threshold is applied to the truncated average, not to the four alphas one by
              // one. With m_nAlpha at -1 no channel matches, so R8G8B8 is plain averaging in
              // cut-out mode too.
              if (mode == kTransparencyModeCutOut && (int)c == f.m_nAlpha) expected = expected >= 128 ? 255 : 0;
              ASSERT_EQ(expected, b.m_dst[y * b.m_nDstStride + x * f.m_nBytes + c])
                  << "pixel " << x << "," << y << " channel " << c;
            }
        ExpectPaddingUntouched(b, s, f.m_nBytes);
      }
}

TEST(ZymScaleImage, CutOutAlphaThresholdExample) {
  // 4 × 4 A8R8G8B8, two blocks per row of blocks: (255, 255, 0, 0) averages
  // 127 and becomes 0; (255, 255, 255, 0) averages 191 and becomes 255.
  std::vector<uint8_t> src(64, 0);
  // Read by rows of four: the left blocks hold 255, 255 over 0, 0 and the right ones 255, 255 over
  // 255, 0. The lower two rows repeat the upper two.
  const uint8_t alphas[16] = {255, 255, 255, 255, 0, 0, 255, 0, 255, 255, 255, 255, 0, 0, 255, 0};
  // Alpha is byte 3 of each four-byte pixel; the colour bytes stay 0.
  for (int i = 0; i < 16; ++i) src[i * 4 + 3] = alphas[i];
  std::vector<uint8_t> dst(16, 0xEE);
  // The strides have no padding here: 4 pixels of 4 bytes are 16, 2 pixels are 8. The destination
  // alphas therefore lie at 3, 7, 11 and 15.
  ZymScaleImage(src.data(), 16, 4, 4, dst.data(), 8, 2, 2, kImageFormat_A8R8G8B8, kTransparencyModeCutOut);
  EXPECT_EQ(0, dst[3]);
  EXPECT_EQ(255, dst[7]);
  EXPECT_EQ(0, dst[11]);
  EXPECT_EQ(255, dst[15]);
  // The same source without the cut-out mode shows the averages before the threshold, 510 / 4 =
  // 127 and 765 / 4 = 191.
  ZymScaleImage(src.data(), 16, 4, 4, dst.data(), 8, 2, 2, kImageFormat_A8R8G8B8, kTransparencyModeTransparent);
  EXPECT_EQ(127, dst[3]);
  EXPECT_EQ(191, dst[7]);
  // An average of exactly 128 is full.
  const uint8_t half[4] = {255, 255, 1, 1};
  // 255 + 255 + 1 + 1 = 512, and 512 / 4 is 128, the lowest average that becomes 255.
  std::vector<uint8_t> a8(half, half + 4);
  uint8_t out = 0;
  ZymScaleImage(a8.data(), 2, 2, 2, &out, 1, 1, 1, kImageFormat_A8, kTransparencyModeCutOut);
  EXPECT_EQ(255, out);
  // One less in the sum, 511 / 4, truncates to 127 and falls to 0.
  a8[3] = 0;
  ZymScaleImage(a8.data(), 2, 2, 2, &out, 1, 1, 1, kImageFormat_A8, kTransparencyModeCutOut);
  EXPECT_EQ(0, out);
}

// Reads a 16-bit pixel with its low byte first, whatever the byte order of the machine.
uint32_t Word(const std::vector<uint8_t>& v, size_t at) { return v[at] | (uint32_t)v[at + 1] << 8; }

TEST(ZymScaleImage, SixteenBitFormatsAverageEachField) {
  for (ImageFormat f : {kImageFormat_X1R5G5B5, kImageFormat_A1R5G5B5, kImageFormat_R5G6B5})
    for (const Size& s : kHalvings) {
      SCOPED_TRACE(testing::Message() << "format " << f << " " << s.m_nSrcWidth << "x" << s.m_nSrcHeight);
      // The seed depends on height and format, so 4 × 1 and 1 × 1 share one for the same format
      // but fill different amounts.
      Buffers b = MakeBuffers(s, 2, s.m_nSrcHeight * 13 + f);
      ZymScaleImage(b.m_src.data(), b.m_nSrcStride, s.m_nSrcWidth, s.m_nSrcHeight, b.m_dst.data(), b.m_nDstStride,
                    s.m_nDstWidth, s.m_nDstHeight, f, kTransparencyModeOpaque);
      for (uint32_t y = 0; y < s.m_nDstHeight; ++y)
        for (uint32_t x = 0; x < s.m_nDstWidth; ++x) {
          uint32_t xs[2], ys[2];
          Block(s, x, y, xs, ys);
          // Fields as (shift, width): 5-5-5 with the top bit as alpha, or
          // 5-6-5.
          std::vector<std::pair<uint32_t, uint32_t>> fields =
              f == kImageFormat_R5G6B5 ? std::vector<std::pair<uint32_t, uint32_t>>{{0, 5}, {5, 6}, {11, 5}}
                                       : std::vector<std::pair<uint32_t, uint32_t>>{{0, 5}, {5, 5}, {10, 5}};
          // The expected pixel is put together field by field. Averaging the whole words instead
          // would let the remainder of one field spill into the field below it.
          uint32_t expected = 0, top = 0;
          for (auto [shift, width] : fields) {
            // Four 5-bit values add up to at most 124, and 124 / 4 = 31 fits the field again, so
            // the shift below cannot reach a neighbouring field.
            uint32_t sum = 0;
            for (uint32_t yy : ys)
              for (uint32_t xx : xs)
                sum += (Word(b.m_src, yy * b.m_nSrcStride + xx * 2) >> shift) & ((1u << width) - 1);
            expected |= (sum / 4) << shift;
          }
          // Word gives 16 bits, so the shift by 15 leaves the top bit alone and top counts the set
          // ones, from 0 to 4. In a one-pixel row or column each pixel counts twice, and one set
          // pixel of two gives 2, which is too few.
          for (uint32_t yy : ys)
            for (uint32_t xx : xs) top += Word(b.m_src, yy * b.m_nSrcStride + xx * 2) >> 15;
          // X1R5G5B5 is expected to carry the top bit by the same rule. In R5G6B5 that bit belongs
          // to the highest field and is already averaged above.
          if (f != kImageFormat_R5G6B5 && top >= 3) expected |= 0x8000;
          ASSERT_EQ(expected, Word(b.m_dst, y * b.m_nDstStride + x * 2)) << "pixel " << x << "," << y;
        }
      ExpectPaddingUntouched(b, s, 2);
    }
}

TEST(ZymScaleImage, AlphaBitNeedsThreeOfFour) {
  // Runs through the 16 ways to set the top bits of a 2 × 2 block: 7 sets three pixels and gives a
  // set bit, 5 sets two and gives none.
  for (uint32_t set = 0; set < 16; ++set) {
    std::vector<uint8_t> src(8);
    uint32_t count = 0;
    for (int i = 0; i < 4; ++i) {
      // Bit i of the pattern becomes the top bit of pixel i. Stored low byte first, it lands in
      // the odd byte as 0x80.
      const uint32_t d = (set >> i) & 1 ? 0x8000u : 0u;
      count += (set >> i) & 1;
      src[i * 2] = (uint8_t)d;
      src[i * 2 + 1] = (uint8_t)(d >> 8);
    }
    std::vector<uint8_t> dst(2);
    ZymScaleImage(src.data(), 4, 2, 2, dst.data(), 2, 1, 1, kImageFormat_A1R5G5B5, kTransparencyModeCutOut);
    // The result's top bit is in its second byte. Comparing the whole byte also shows that the
    // colour bits in it stay 0.
    EXPECT_EQ(count >= 3 ? 0x80 : 0x00, dst[1]) << set;
  }
}

// An average of two palette indices would name an unrelated colour, so one pixel is copied
// instead. Passing the cut-out mode shows that indices are not thresholded either.
TEST(ZymScaleImage, IndicesTakeTheTopLeftPixel) {
  for (const Size& s : kHalvings) {
    Buffers b = MakeBuffers(s, 1, 99);
    ZymScaleImage(b.m_src.data(), b.m_nSrcStride, s.m_nSrcWidth, s.m_nSrcHeight, b.m_dst.data(), b.m_nDstStride,
                  s.m_nDstWidth, s.m_nDstHeight, kImageFormat_P8, kTransparencyModeCutOut);
    // Destination (x, y) takes source (2x, 2y). A side of one pixel has only coordinate 0, so the
    // doubled coordinate stays inside the source.
    for (uint32_t y = 0; y < s.m_nDstHeight; ++y)
      for (uint32_t x = 0; x < s.m_nDstWidth; ++x)
        EXPECT_EQ(b.m_src[2 * y * b.m_nSrcStride + 2 * x], b.m_dst[y * b.m_nDstStride + x]);
    ExpectPaddingUntouched(b, s, 1);
  }
}

TEST(ZymScaleImage, OtherSizesLeaveByteFormatsButThresholdCutOutAlphas) {
  // 4 × 4 to 3 × 3 is no halving.
  const Size s = {4, 4, 3, 3};
  for (ImageFormat f : {kImageFormat_R8G8B8, kImageFormat_A8R8G8B8, kImageFormat_A8}) {
    // Bytes per pixel: 3, 1 or 4.
    const uint32_t n = f == kImageFormat_R8G8B8 ? 3 : f == kImageFormat_A8 ? 1 : 4;
    Buffers b = MakeBuffers(s, n, 3);
    imgtest::Lcg lcg(8);
    // Random bytes replace the fill in the padding too, so the comparisons below cover the whole
    // buffer.
    for (uint8_t& v : b.m_dst) v = lcg.Byte();
    const std::vector<uint8_t> before = b.m_dst;
    ZymScaleImage(b.m_src.data(), b.m_nSrcStride, 4, 4, b.m_dst.data(), b.m_nDstStride, 3, 3, f,
                  kTransparencyModeTransparent);
    EXPECT_EQ(before, b.m_dst) << f;
    // The destination still holds its old bytes here, so the expected values come from the
    // destination's own alphas and not from the source.
    ZymScaleImage(b.m_src.data(), b.m_nSrcStride, 4, 4, b.m_dst.data(), b.m_nDstStride, 3, 3, f,
                  kTransparencyModeCutOut);
    for (size_t i = 0; i < b.m_dst.size(); ++i) {
      const uint32_t column = (uint32_t)(i % b.m_nDstStride);
      // Alpha is the last byte of a pixel: columns 3, 7 and 11 for A8R8G8B8, columns 0 to 2 for
      // A8. The limit 3 * n keeps the padding out.
      const bool bAlpha = f != kImageFormat_R8G8B8 && column < 3 * n && column % n == n - 1;
      const uint8_t expected = bAlpha ? (before[i] >= 128 ? 255 : 0) : before[i];
      ASSERT_EQ(expected, b.m_dst[i]) << f << " byte " << i;
    }
  }
}

// Each call runs in a child process, so a death ends that child and the loop goes on.
TEST(ZymScaleImageDeathTest, SixteenBitAndIndexFiltersOnlyHalve) {
  std::vector<uint8_t> src(64), dst(64);
  for (ImageFormat f : {kImageFormat_A1R5G5B5, kImageFormat_R5G6B5, kImageFormat_P8})
    EXPECT_DEATH(ZymScaleImage(src.data(), 8, 4, 4, dst.data(), 6, 3, 3, f, kTransparencyModeOpaque), "") << f;
  // 4 × 4 to 2 × 2 is a true halving, so here it is the format that is refused, not the size.
  EXPECT_DEATH(ZymScaleImage(src.data(), 8, 4, 4, dst.data(), 4, 2, 2, kImageFormat_P4, kTransparencyModeOpaque), "");
  EXPECT_DEATH(ZymScaleImage(src.data(), 8, 4, 4, dst.data(), 4, 2, 2, kImageFormat_NgcRGBA8, kTransparencyModeOpaque),
               "");
}

}  // namespace
