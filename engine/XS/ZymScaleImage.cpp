/*
 * Makes the next smaller image of a mipmap-style chain by turning each 2x2 block of source pixels
 * into one destination pixel. ZymScaleImage picks the filter by pixel format: byte channels share
 * HalveBytes, the 16-bit formats are unpacked, averaged per field and packed again, and palette
 * images keep one pixel of the block. Strides are in bytes, and the caller owns both buffers.
 * ZymIsHalvedSize defines which size pairs count as a halving.
 */
#include "XS/ZymScaleImage.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"

namespace {

// The source column or row of the second pixel of a block: the one after
// the first, or the first itself at the edge of a one-pixel source.
inline uint32_t Second(uint32_t first, uint32_t size) { return first + 1 < size ? first + 1 : first; }

// The block of source pixels of destination pixel (x, y): the byte offsets
// of its four pixels, top-left, top-right, bottom-left, bottom-right.
struct Block {
  // Pointers straight into the source image, valid only as long as that buffer is. At a one-pixel
  // edge some of them are equal.
  const uint8_t* m_p[4];
};
inline Block SourceBlock(const uint8_t* pSrc, uint32_t srcStride, uint32_t srcWidth, uint32_t srcHeight,
                         uint32_t pixelBytes, uint32_t x, uint32_t y) {
  // For a source 5 wide and x = 1 the columns are 2 and 3; column 4 is not read, as the
  // destination is only 2 wide. For a source 1 wide both columns are 0, so the pixel is counted
  // twice and the divisor stays four.
  const uint32_t x0 = 2 * x, x1 = Second(x0, srcWidth);
  const uint32_t y0 = 2 * y, y1 = Second(y0, srcHeight);
  const uint8_t* pRow0 = pSrc + (size_t)y0 * srcStride;
  const uint8_t* pRow1 = pSrc + (size_t)y1 * srcStride;
  return {{pRow0 + (size_t)x0 * pixelBytes, pRow0 + (size_t)x1 * pixelBytes, pRow1 + (size_t)x0 * pixelBytes,
           pRow1 + (size_t)x1 * pixelBytes}};
}

// Pixels are read and written byte by byte, low byte first, so neither alignment nor the byte
// order of the machine matters.
inline uint32_t Word(const uint8_t* p) { return (uint32_t)p[0] | ((uint32_t)p[1] << 8); }
inline void PutWord(uint8_t* p, uint32_t d) {
  p[0] = (uint8_t)d;
  p[1] = (uint8_t)(d >> 8);
}

// Averages every byte channel of pixels of pixelBytes bytes; in the cut-out
// class the channel alphaChannel (or none when it is pixelBytes) is
// thresholded.
void HalveBytes(const uint8_t* pSrc, uint32_t srcStride, uint32_t srcWidth, uint32_t srcHeight, uint8_t* pDst,
                uint32_t dstStride, uint32_t dstWidth, uint32_t dstHeight, uint32_t pixelBytes, uint32_t alphaChannel,
                TransparencyModeEnum mode) {
  const bool bThreshold = mode == kTransparencyModeCutOut && alphaChannel < pixelBytes;
  // Without a halving the source is not read at all: at most the alpha already in the destination
  // is thresholded in place.
  if (!ZymIsHalvedSize(srcWidth, srcHeight, dstWidth, dstHeight)) {
    if (!bThreshold) return;
    for (uint32_t y = 0; y < dstHeight; ++y) {
      uint8_t* pRow = pDst + (size_t)y * dstStride;
      for (uint32_t x = 0; x < dstWidth; ++x) {
        uint8_t& a = pRow[(size_t)x * pixelBytes + alphaChannel];
        a = a >= 128 ? 255 : 0;
      }
    }
    return;
  }
  for (uint32_t y = 0; y < dstHeight; ++y) {
    uint8_t* pRow = pDst + (size_t)y * dstStride;
    for (uint32_t x = 0; x < dstWidth; ++x) {
      const Block b = SourceBlock(pSrc, srcStride, srcWidth, srcHeight, pixelBytes, x, y);
      uint8_t* pOut = pRow + (size_t)x * pixelBytes;
      for (uint32_t c = 0; c < pixelBytes; ++c) {
        // The sum needs at most 10 bits (4 * 255 = 1020) and the shift rounds down: 10, 11, 11, 11
        // gives 43 >> 2 = 10.
        const uint32_t average = ((uint32_t)b.m_p[0][c] + b.m_p[1][c] + b.m_p[2][c] + b.m_p[3][c]) >> 2;
        // Cut-out alpha stays fully on or off. Two opaque and two clear pixels give 510 >> 2 =
        // 127, hence 0; three opaque ones give 191, hence 255.
        if (bThreshold && c == alphaChannel)
          pOut[c] = average >= 128 ? 255 : 0;
        else
          pOut[c] = (uint8_t)average;
      }
    }
  }
}

}  // namespace

bool ZymIsHalvedSize(uint32_t srcWidth, uint32_t srcHeight, uint32_t dstWidth, uint32_t dstHeight) {
  // Sizes round down, so 5 goes to 2, but 1 stays 1 instead of reaching 0. Each axis is checked
  // alone: 8x1 to 4x1 is a halving.
  auto halved = [](uint32_t src, uint32_t dst) { return src == 1 ? dst == 1 : src / 2 == dst; };
  return halved(srcWidth, dstWidth) && halved(srcHeight, dstHeight);
}

void ZymScaleImageRGB8(const uint8_t* pSrc, uint32_t srcStride, uint32_t srcWidth, uint32_t srcHeight, uint8_t* pDst,
                       uint32_t dstStride, uint32_t dstWidth, uint32_t dstHeight) {
  // Alpha channel 3 equals the pixel size, which means there is no alpha to threshold.
  HalveBytes(pSrc, srcStride, srcWidth, srcHeight, pDst, dstStride, dstWidth, dstHeight, 3, 3, kTransparencyModeOpaque);
}

void ZymScaleImageRGBA8(const uint8_t* pSrc, uint32_t srcStride, uint32_t srcWidth, uint32_t srcHeight, uint8_t* pDst,
                        uint32_t dstStride, uint32_t dstWidth, uint32_t dstHeight, TransparencyModeEnum mode) {
  // Alpha is the fourth byte of the pixel; the other three are plain averages in every mode.
  HalveBytes(pSrc, srcStride, srcWidth, srcHeight, pDst, dstStride, dstWidth, dstHeight, 4, 3, mode);
}

void ZymScaleImageA8(const uint8_t* pSrc, uint32_t srcStride, uint32_t srcWidth, uint32_t srcHeight, uint8_t* pDst,
                     uint32_t dstStride, uint32_t dstWidth, uint32_t dstHeight, TransparencyModeEnum mode) {
  // The single byte is itself the alpha channel, so cut-out mode thresholds the whole image.
  HalveBytes(pSrc, srcStride, srcWidth, srcHeight, pDst, dstStride, dstWidth, dstHeight, 1, 0, mode);
}

void ZymScaleImageA1R5G5B5(const uint8_t* pSrc, uint32_t srcStride, uint32_t srcWidth, uint32_t srcHeight,
                           uint8_t* pDst, uint32_t dstStride, uint32_t dstWidth, uint32_t dstHeight) {
  ZYM_ASSERT(ZymIsHalvedSize(srcWidth, srcHeight, dstWidth, dstHeight));
  for (uint32_t y = 0; y < dstHeight; ++y) {
    uint8_t* pRow = pDst + (size_t)y * dstStride;
    for (uint32_t x = 0; x < dstWidth; ++x) {
      const Block b = SourceBlock(pSrc, srcStride, srcWidth, srcHeight, 2, x, y);
      // Each field is summed apart so that no carry runs into its neighbour. Fields return to the
      // bits they came from, so the colour order does not affect the result.
      uint32_t r = 0, g = 0, bl = 0, alphas = 0;
      for (const uint8_t* p : b.m_p) {
        const uint32_t d = Word(p);
        r += d & 0x1F;
        g += (d >> 5) & 0x1F;
        bl += (d >> 10) & 0x1F;
        alphas += d >> 15;
      }
      // Four 5-bit values sum to at most 124, and 124 / 4 = 31 still fits the field. The alpha bit
      // needs three of the four pixels, which agrees with the byte threshold for alphas of 0 and
      // 255.
      const uint32_t out = (r / 4) | (g / 4) << 5 | (bl / 4) << 10 | (alphas >= 3 ? 0x8000u : 0u);
      PutWord(pRow + (size_t)x * 2, out);
    }
  }
}

void ZymScaleImageR5G6B5(const uint8_t* pSrc, uint32_t srcStride, uint32_t srcWidth, uint32_t srcHeight, uint8_t* pDst,
                         uint32_t dstStride, uint32_t dstWidth, uint32_t dstHeight) {
  ZYM_ASSERT(ZymIsHalvedSize(srcWidth, srcHeight, dstWidth, dstHeight));
  for (uint32_t y = 0; y < dstHeight; ++y) {
    uint8_t* pRow = pDst + (size_t)y * dstStride;
    for (uint32_t x = 0; x < dstWidth; ++x) {
      const Block b = SourceBlock(pSrc, srcStride, srcWidth, srcHeight, 2, x, y);
      uint32_t high = 0, middle = 0, low = 0;
      for (const uint8_t* p : b.m_p) {
        const uint32_t d = Word(p);
        high += d >> 11;
        middle += (d >> 5) & 0x3F;
        low += d & 0x1F;
      }
      // The middle field has 6 bits: at most 4 * 63 / 4 = 63, so it cannot spill into the high
      // one.
      PutWord(pRow + (size_t)x * 2, (high / 4) << 11 | (middle / 4) << 5 | (low / 4));
    }
  }
}

void ZymScaleImageP8(const uint8_t* pSrc, uint32_t srcStride, uint32_t srcWidth, uint32_t srcHeight, uint8_t* pDst,
                     uint32_t dstStride, uint32_t dstWidth, uint32_t dstHeight) {
  if (!ZymIsHalvedSize(srcWidth, srcHeight, dstWidth, dstHeight)) {
    g_Global_LogContext.Warning() << "ZymScaleImageP8 for source size " << srcStride << "x" << srcHeight
                                  << " to destination size " << dstStride << "x" << dstHeight << "\n";
    ZYM_ASSERT(!"ZymScaleImageP8: the destination is not the source halved");
  }
  for (uint32_t y = 0; y < dstHeight; ++y) {
    const uint8_t* pIn = pSrc + (size_t)(2 * y) * srcStride;
    uint8_t* pOut = pDst + (size_t)y * dstStride;
    // Palette indices cannot be averaged, as neighbouring numbers need not be similar colours, so
    // the top-left pixel of the block is taken.
    for (uint32_t x = 0; x < dstWidth; ++x) pOut[x] = pIn[2 * x];
  }
}

void ZymScaleImage(const uint8_t* pSrc, uint32_t srcStride, uint32_t srcWidth, uint32_t srcHeight, uint8_t* pDst,
                   uint32_t dstStride, uint32_t dstWidth, uint32_t dstHeight, ImageFormat format,
                   TransparencyModeEnum mode) {
  switch (format) {
    case kImageFormat_R8G8B8:
      ZymScaleImageRGB8(pSrc, srcStride, srcWidth, srcHeight, pDst, dstStride, dstWidth, dstHeight);
      return;
    case kImageFormat_A8R8G8B8:
    // Handled like the format with alpha: the fourth byte is averaged too, and thresholded in
    // cut-out mode.
    case kImageFormat_X8R8G8B8:
      ZymScaleImageRGBA8(pSrc, srcStride, srcWidth, srcHeight, pDst, dstStride, dstWidth, dstHeight, mode);
      return;
    case kImageFormat_X1R5G5B5:
    // Both 1-5-5-5 formats ignore mode; the top bit always follows the three-of-four rule.
    case kImageFormat_A1R5G5B5:
      ZymScaleImageA1R5G5B5(pSrc, srcStride, srcWidth, srcHeight, pDst, dstStride, dstWidth, dstHeight);
      return;
    case kImageFormat_R5G6B5:
      ZymScaleImageR5G6B5(pSrc, srcStride, srcWidth, srcHeight, pDst, dstStride, dstWidth, dstHeight);
      return;
    case kImageFormat_A8:
      ZymScaleImageA8(pSrc, srcStride, srcWidth, srcHeight, pDst, dstStride, dstWidth, dstHeight, mode);
      return;
    case kImageFormat_P8:
      ZymScaleImageP8(pSrc, srcStride, srcWidth, srcHeight, pDst, dstStride, dstWidth, dstHeight);
      return;
    default:
      ZYM_ASSERT(!"ZymScaleImage: no halving filter for the format");
  }
}
