/*
 * Converts images from one pixel format to another, one mip level at a time. Convert lays out the
 * destination, finds the row for the format pair in a fixed table and runs that row's function on
 * each level. The simple functions pass each pixel through a four-channel value, the tiled ones
 * walk the destination tile by tile and compute the place of each texel, and the P2P8 one writes
 * the pixels into a simulated memory in one arrangement and reads them back in another. That
 * memory is a single object shared by the calls, so P2P8 conversions must not overlap.
 */
#include "XS/ImageFormatConverter.h"

#include <vector>

#include "XBase/ZymPtr.h"

namespace {

// ---- Pixels of the simple conversions

// Four channels; in the renderer's byte order red, green, blue, alpha.
struct ConverterPixel {
  uint8_t c0, c1, c2, c3;
};

// The default stands for A1R5G5B5, the one other format the table sends here. A new format of a
// different size needs its own case, or the callers step through the rows at the wrong pitch.
uint32_t PixelBytes(ImageFormat format) {
  switch (format) {
    case kImageFormat_A8R8G8B8:
      return 4;
    case kImageFormat_R8G8B8:
      return 3;
    default:
      return 2;
  }
}

// Five-bit channels are widened by a plain shift, so full intensity 31 becomes 248, not 255. The
// word 0x801F gives c0 = 248, c1 = 0, c2 = 0, c3 = 255. A format without alpha reads as opaque.
ConverterPixel GetPixel(ImageFormat format, const uint8_t* p) {
  switch (format) {
    case kImageFormat_A8R8G8B8:
      return {p[0], p[1], p[2], p[3]};
    case kImageFormat_R8G8B8:
      return {p[0], p[1], p[2], 255};
    default: {  // A1R5G5B5
      const uint32_t d = (uint32_t)p[0] | ((uint32_t)p[1] << 8);
      return {(uint8_t)((d & 31) << 3), (uint8_t)(((d >> 5) & 31) << 3), (uint8_t)(((d >> 10) & 31) << 3),
              (uint8_t)((d & 0x8000) ? 255 : 0)};
    }
  }
}

// Narrowing drops the low bits without rounding. The alpha bit is set from 128 upwards: 127 >> 7
// is 0, 128 >> 7 is 1. Five-bit values widened by GetPixel come back unchanged, as 248 >> 3 is 31
// again.
void PutPixel(ImageFormat format, uint8_t* p, const ConverterPixel& c) {
  switch (format) {
    case kImageFormat_A8R8G8B8:
      p[0] = c.c0;
      p[1] = c.c1;
      p[2] = c.c2;
      p[3] = c.c3;
      return;
    case kImageFormat_R8G8B8:
      p[0] = c.c0;
      p[1] = c.c1;
      p[2] = c.c2;
      return;
    default: {  // A1R5G5B5
      const uint32_t d = (uint32_t)(c.c0 >> 3) | (uint32_t)(c.c1 >> 3) << 5 | (uint32_t)(c.c2 >> 3) << 10 |
                         (uint32_t)(c.c3 >> 7) << 15;
      p[0] = (uint8_t)d;
      p[1] = (uint8_t)(d >> 8);
      return;
    }
  }
}

// Every pixel from the source to the destination through ConverterPixel.
ZRESULT ConvertSimple(const uint8_t* pSrc, ImageFormat srcFormat, uint32_t srcStride, uint32_t width, uint32_t height,
                      uint8_t* pDst, ImageFormat dstFormat, uint32_t dstStride, uint32_t* pWritten) {
  const uint32_t srcBytes = PixelBytes(srcFormat), dstBytes = PixelBytes(dstFormat);
  // Each row starts from its own stride, so padding at the end of a row is skipped in the source
  // and left untouched in the destination. The byte count reported afterwards includes that
  // padding.
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* pIn = pSrc + (size_t)y * srcStride;
    uint8_t* pOut = pDst + (size_t)y * dstStride;
    for (uint32_t x = 0; x < width; ++x, pIn += srcBytes, pOut += dstBytes)
      PutPixel(dstFormat, pOut, GetPixel(srcFormat, pIn));
  }
  *pWritten = dstStride * height;
  return ZYM_OK;
}

// The generated functions differ in name alone, as the formats arrive as arguments. Their
// parameter list has to match the function pointer of the table's rows.
#define ZYM_SIMPLE_CONVERTER(Name)                                                                              \
  ZRESULT Name(const uint8_t* pSrc, ImageFormat srcFormat, uint32_t srcStride, uint32_t width, uint32_t height, \
               uint8_t* pDst, ImageFormat dstFormat, uint32_t dstStride, uint32_t* pWritten) {                  \
    return ConvertSimple(pSrc, srcFormat, srcStride, width, height, pDst, dstFormat, dstStride, pWritten);      \
  }
ZYM_SIMPLE_CONVERTER(A8R8G8B8toR8G8B8)
ZYM_SIMPLE_CONVERTER(R8G8B8toA8R8G8B8)
ZYM_SIMPLE_CONVERTER(A8R8G8B8toA1R5G5B5)
ZYM_SIMPLE_CONVERTER(A1R5G5B5toA8R8G8B8)
ZYM_SIMPLE_CONVERTER(R8G8B8toA1R5G5B5)
ZYM_SIMPLE_CONVERTER(A1R5G5B5toR8G8B8)
#undef ZYM_SIMPLE_CONVERTER

// ---- Tiled targets

// Calls put(tile, k, l, x, y) for every pixel (x, y) of a width × height
// level laid out in tiles of tileWidth × tileHeight texels and tileBytes
// bytes: tile rows are dstStride × tileHeight bytes apart, tiles of one row
// tileBytes apart. Returns the bytes of the tiles.
template <class Put>
uint32_t ForEachTexel(uint8_t* pDst, uint32_t dstStride, uint32_t width, uint32_t height, uint32_t tileWidth,
                      uint32_t tileHeight, uint32_t tileBytes, Put put) {
  // Rounded up, so a level that is not a multiple of the tile size still gets whole tiles: width 5
  // with tiles 4 wide gives 2 across.
  const uint32_t tilesAcross = (width + tileWidth - 1) / tileWidth;
  const uint32_t tilesDown = (height + tileHeight - 1) / tileHeight;
  for (uint32_t ty = 0; ty < tilesDown; ++ty)
    for (uint32_t tx = 0; tx < tilesAcross; ++tx) {
      // The stride counts bytes per texel row, so one row of tiles takes tileHeight strides. The
      // cast to size_t comes first to keep the product from wrapping at 32 bits.
      uint8_t* pTile = pDst + (size_t)ty * dstStride * tileHeight + (size_t)tx * tileBytes;
      // These bounds cut off the part of an edge tile outside the level. For width 5 the second
      // tile gets column l = 0 alone, and its other texels keep whatever the destination held.
      for (uint32_t k = 0; k < tileHeight && ty * tileHeight + k < height; ++k)
        for (uint32_t l = 0; l < tileWidth && tx * tileWidth + l < width; ++l)
          put(pTile, k, l, tx * tileWidth + l, ty * tileHeight + k);
    }
  // Counts whole tiles, cut-off ones included, but no gap that a larger stride leaves between tile
  // rows.
  return tilesAcross * tilesDown * tileBytes;
}

// Stores the texel with its high byte first whatever the byte order of the host.
inline void PutHighFirst(uint8_t* p, uint32_t texel) {
  p[0] = (uint8_t)(texel >> 8);
  p[1] = (uint8_t)texel;
}

// A 4 × 4 tile takes 64 bytes in two halves: the first 32 hold alpha and red pairs, the last 32
// green and blue pairs.
ZRESULT ToNgcRGBA8(const uint8_t* pSrc, ImageFormat srcFormat, uint32_t srcStride, uint32_t width, uint32_t height,
                   uint8_t* pDst, uint32_t dstStride, uint32_t* pWritten) {
  const uint32_t srcBytes = PixelBytes(srcFormat);
  *pWritten = ForEachTexel(pDst, dstStride, width, height, 4, 4, 64,
                           [&](uint8_t* pTile, uint32_t k, uint32_t l, uint32_t x, uint32_t y) {
                             const ConverterPixel c = GetPixel(srcFormat, pSrc + (size_t)y * srcStride + x * srcBytes);
                             // Offset of the texel's pair within either half. For k = 1, l = 2 it
                             // is 12, so alpha and red go to bytes 12 and 13, green and blue to 44
                             // and 45.
                             const uint32_t at = 8 * k + 2 * l;
                             pTile[at] = c.c3;
                             pTile[at + 1] = c.c0;
                             pTile[32 + at] = c.c1;
                             pTile[33 + at] = c.c2;
                           });
  return ZYM_OK;
}

// GetPixel supplies 255 for the missing alpha, so the texels come out opaque.
ZRESULT R8G8B8toNgcRGBA8(const uint8_t* pSrc, ImageFormat srcFormat, uint32_t srcStride, uint32_t width,
                         uint32_t height, uint8_t* pDst, ImageFormat, uint32_t dstStride, uint32_t* pWritten) {
  return ToNgcRGBA8(pSrc, srcFormat, srcStride, width, height, pDst, dstStride, pWritten);
}

ZRESULT A8R8G8B8toNgcRGBA8(const uint8_t* pSrc, ImageFormat srcFormat, uint32_t srcStride, uint32_t width,
                           uint32_t height, uint8_t* pDst, ImageFormat, uint32_t dstStride, uint32_t* pWritten) {
  return ToNgcRGBA8(pSrc, srcFormat, srcStride, width, height, pDst, dstStride, pWritten);
}

// Each texel picks one of two 16-bit forms, told apart by the top bit: set means 5 bits per colour
// and no alpha, clear means 3 bits of alpha and 4 per colour.
ZRESULT A8R8G8B8toNgcRGB5A3(const uint8_t* pSrc, ImageFormat, uint32_t srcStride, uint32_t width, uint32_t height,
                            uint8_t* pDst, ImageFormat, uint32_t dstStride, uint32_t* pWritten) {
  *pWritten = ForEachTexel(
      pDst, dstStride, width, height, 4, 4, 32, [&](uint8_t* pTile, uint32_t k, uint32_t l, uint32_t x, uint32_t y) {
        const uint8_t* p = pSrc + (size_t)y * srcStride + x * 4;
        uint32_t texel;
        // From 224 on, alpha would be the full 7 in three bits, so the opaque form loses nothing
        // there and keeps finer colour. Channels 255, 128, 0 with alpha 255 give 0xFE00; with
        // alpha 128 they give 0x4F80.
        if (p[3] >= 224)
          texel = 0x8000u | (uint32_t)(p[0] >> 3) << 10 | (uint32_t)(p[1] >> 3) << 5 | (uint32_t)(p[2] >> 3);
        else
          texel = (uint32_t)(p[3] >> 5) << 12 | (uint32_t)(p[0] >> 4) << 8 | (uint32_t)(p[1] >> 4) << 4 |
                  (uint32_t)(p[2] >> 4);
        PutHighFirst(pTile + 8 * k + 2 * l, texel);
      });
  return ZYM_OK;
}

ZRESULT A1R5G5B5toNgcRGB5A3(const uint8_t* pSrc, ImageFormat, uint32_t srcStride, uint32_t width, uint32_t height,
                            uint8_t* pDst, ImageFormat, uint32_t dstStride, uint32_t* pWritten) {
  *pWritten = ForEachTexel(
      pDst, dstStride, width, height, 4, 4, 32, [&](uint8_t* pTile, uint32_t k, uint32_t l, uint32_t x, uint32_t y) {
        const uint8_t* p = pSrc + (size_t)y * srcStride + x * 2;
        const uint32_t d = (uint32_t)p[0] | ((uint32_t)p[1] << 8);
        // Red sits in the low bits of the source word and has to move to the high end of the
        // texel: 0x801F becomes 0xFC00.
        const uint32_t r = d & 31, g = (d >> 5) & 31, b = (d >> 10) & 31;
        // With the alpha bit clear, the texel takes the form with alpha, its alpha bits stay 0 and
        // each colour loses its lowest bit: 0x001F becomes 0x0F00.
        const uint32_t texel = (d & 0x8000) ? 0x8000u | r << 10 | g << 5 | b : (r >> 1) << 8 | (g >> 1) << 4 | (b >> 1);
        PutHighFirst(pTile + 8 * k + 2 * l, texel);
      });
  return ZYM_OK;
}

ZRESULT R5G6B5toNgcR5G6B5(const uint8_t* pSrc, ImageFormat, uint32_t srcStride, uint32_t width, uint32_t height,
                          uint8_t* pDst, ImageFormat, uint32_t dstStride, uint32_t* pWritten) {
  *pWritten = ForEachTexel(pDst, dstStride, width, height, 4, 4, 32,
                           [&](uint8_t* pTile, uint32_t k, uint32_t l, uint32_t x, uint32_t y) {
                             const uint8_t* p = pSrc + (size_t)y * srcStride + x * 2;
                             const uint32_t d = (uint32_t)p[0] | ((uint32_t)p[1] << 8);
                             // Swaps the two outer five-bit fields and keeps the six-bit middle
                             // one in place: 0x001F becomes 0xF800. The last shift needs no mask,
                             // since d has 16 bits.
                             PutHighFirst(pTile + 8 * k + 2 * l, (d & 0x1F) << 11 | ((d >> 5) & 0x3F) << 5 | (d >> 11));
                           });
  return ZYM_OK;
}

// From 4- or 3-byte pixels.
ZRESULT ToNgcR5G6B5(const uint8_t* pSrc, uint32_t srcBytes, uint32_t srcStride, uint32_t width, uint32_t height,
                    uint8_t* pDst, uint32_t dstStride, uint32_t* pWritten) {
  *pWritten = ForEachTexel(pDst, dstStride, width, height, 4, 4, 32,
                           [&](uint8_t* pTile, uint32_t k, uint32_t l, uint32_t x, uint32_t y) {
                             const uint8_t* p = pSrc + (size_t)y * srcStride + x * srcBytes;
                             uint8_t* pTexel = pTile + 8 * k + 2 * l;
                             // The six green bits straddle the two bytes: the top three end the
                             // first byte, the next three start the second. Pixel 255, 128, 64
                             // gives 0xFC and 0x08.
                             pTexel[0] = (uint8_t)((p[0] & 0xF8) | (p[1] >> 5));
                             pTexel[1] = (uint8_t)((((p[1] >> 2) << 5) & 0xFF) | (p[2] >> 3));
                           });
  return ZYM_OK;
}

ZRESULT A8R8G8B8toNgcR5G6B5(const uint8_t* pSrc, ImageFormat, uint32_t srcStride, uint32_t width, uint32_t height,
                            uint8_t* pDst, ImageFormat, uint32_t dstStride, uint32_t* pWritten) {
  return ToNgcR5G6B5(pSrc, 4, srcStride, width, height, pDst, dstStride, pWritten);
}

ZRESULT R8G8B8toNgcR5G6B5(const uint8_t* pSrc, ImageFormat, uint32_t srcStride, uint32_t width, uint32_t height,
                          uint8_t* pDst, ImageFormat, uint32_t dstStride, uint32_t* pWritten) {
  return ToNgcR5G6B5(pSrc, 3, srcStride, width, height, pDst, dstStride, pWritten);
}

// A destination in NgcCMPR or NgcCI4 has no layout, so Convert stops
// before these run.
ZRESULT DXT1toNgcCMPR(const uint8_t*, ImageFormat, uint32_t, uint32_t, uint32_t, uint8_t*, ImageFormat, uint32_t,
                      uint32_t*) {
  // A string literal is never null, so its negation makes the condition false each time this is
  // reached, and the text says why.
  ZYM_ASSERT(!"DXT1toNgcCMPR: NgcCMPR images have no layout");
  return ZYM_E_NOTIMPL;
}
ZRESULT P4toNgcCI4(const uint8_t*, ImageFormat, uint32_t, uint32_t, uint32_t, uint8_t*, ImageFormat, uint32_t,
                   uint32_t*) {
  ZYM_ASSERT(!"P4toNgcCI4: NgcCI4 images have no layout");
  return ZYM_E_NOTIMPL;
}

// Listed pairs without an encoder.
ZRESULT P8toNgcCI12A4(const uint8_t*, ImageFormat, uint32_t, uint32_t, uint32_t, uint8_t*, ImageFormat, uint32_t,
                      uint32_t*) {
  // The table does list this pair, so the lookup succeeds and the error code comes from here;
  // Convert passes it on at the first level.
  ZYM_ASSERT(!"P8toNgcCI12A4 is not implemented");
  return ZYM_E_NOTIMPL;
}
ZRESULT P4toNgcCI12A4(const uint8_t*, ImageFormat, uint32_t, uint32_t, uint32_t, uint8_t*, ImageFormat, uint32_t,
                      uint32_t*) {
  ZYM_ASSERT(!"P4toNgcCI12A4 is not implemented");
  return ZYM_E_NOTIMPL;
}
ZRESULT P4toNgcCI8(const uint8_t*, ImageFormat, uint32_t, uint32_t, uint32_t, uint8_t*, ImageFormat, uint32_t,
                   uint32_t*) {
  ZYM_ASSERT(!"P4toNgcCI8 is not implemented");
  return ZYM_E_NOTIMPL;
}

// Tiles are 8 × 4 with one byte per texel. The values pass through unchanged and just their order
// differs: pixel (9, 5) lands in the second tile of the second tile row, at byte 9.
ZRESULT P8toNgcCI8(const uint8_t* pSrc, ImageFormat, uint32_t srcStride, uint32_t width, uint32_t height, uint8_t* pDst,
                   ImageFormat, uint32_t dstStride, uint32_t* pWritten) {
  *pWritten = ForEachTexel(pDst, dstStride, width, height, 8, 4, 32,
                           [&](uint8_t* pTile, uint32_t k, uint32_t l, uint32_t x, uint32_t y) {
                             pTile[8 * k + l] = pSrc[(size_t)y * srcStride + x];
                           });
  return ZYM_OK;
}

// The 8-bit source as a height map: per pixel the differences to the right
// and the lower neighbour (wrapping at the edges), each shifted right by 2
// and biased by 128.
ZRESULT P8toNgcIndirect(const uint8_t* pSrc, ImageFormat, uint32_t srcStride, uint32_t width, uint32_t height,
                        uint8_t* pDst, ImageFormat, uint32_t dstStride, uint32_t* pWritten) {
  // Must come before the loops and the lambdas' use of w - 1 and h - 1, which would wrap around
  // for a size of 0.
  if (width == 0 || height == 0) {
    *pWritten = 0;
    return ZYM_OK;
  }
  auto H = [&](uint32_t x, uint32_t y) { return (int32_t)pSrc[(size_t)y * srcStride + x]; };
  // Differences run from -255 to 255, so the result stays within 64 to 191 and fits a byte. A drop
  // from 100 to 80 gives 128 + 5 = 133. Negative values are shifted downwards, so -1 gives 127,
  // not 128.
  auto biased = [](int32_t difference) { return (uint8_t)(128 + (difference >> 2)); };
  // The texels first, two bytes per pixel, in rows of twice the source
  // stride.
  std::vector<uint8_t> scratch((size_t)2 * srcStride * height);
  const uint32_t w = width, h = height;
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      uint8_t first, second;
      if (x + 1 < w && y + 1 < h) {
        first = biased(H(x, y) - H(x + 1, y));
        second = biased(H(x, y) - H(x, y + 1));
      } else if (y + 1 < h) {
        // Last column: the right neighbour wraps to column 0 of the same row, while the lower one
        // still exists.
        first = biased(H(w - 1, y) - H(0, y));
        second = biased(H(w - 1, y) - H(w - 1, y + 1));
      } else if (x + 1 < w) {
        first = 127;
        // Last row: the lower neighbour wraps to row 0.
        second = biased(H(x, h - 1) - H(x, 0));
      } else {
        // The corner compares with the pixel above it; a level of one row
        // has none, and its corner texel shows no slope.
        first = 128;
        second = h > 1 ? biased(H(w - 1, h - 1) - H(w - 1, h - 2)) : 128;
      }
      uint8_t* p = scratch.data() + (size_t)y * 2 * srcStride + (size_t)x * 2;
      p[0] = first;
      p[1] = second;
    }
  *pWritten = ForEachTexel(pDst, dstStride, width, height, 4, 4, 32,
                           [&](uint8_t* pTile, uint32_t k, uint32_t l, uint32_t x, uint32_t y) {
                             // Has to use the same pitch as the filling loop, two bytes per pixel
                             // and twice the source stride per row.
                             const uint8_t* p = scratch.data() + (size_t)y * 2 * srcStride + (size_t)x * 2;
                             pTile[8 * k + 2 * l] = p[0];
                             pTile[8 * k + 2 * l + 1] = p[1];
                           });
  return ZYM_OK;
}

// ---- The simulated graphics memory of the P2P8 arrangement

// 8192-byte pages, 256-byte blocks, 64-byte columns; words little-endian.
struct gsmem_t {
  std::vector<uint32_t> m_Words;

  // Swapping with an empty vector releases the old storage, which clearing alone need not do. The
  // count is in 32-bit words, and they start as zero.
  void init(uint32_t count) {
    std::vector<uint32_t>().swap(m_Words);
    m_Words.assign(count, 0);
  }
  void free() { std::vector<uint32_t>().swap(m_Words); }
  // Takes a byte address, whereas ReadWord takes a word address. Byte 5 is bits 8 to 15 of word 1;
  // the other three bytes of the word are kept.
  void WriteByte(uint64_t address, uint8_t value) {
    ZYM_ASSERT(address / 4 < m_Words.size());
    uint32_t& word = m_Words[address / 4];
    const uint32_t shift = (uint32_t)(address % 4) * 8;
    word = (word & ~(0xFFu << shift)) | ((uint32_t)value << shift);
  }
  uint32_t ReadWord(uint64_t address) const {
    ZYM_ASSERT(address < m_Words.size());
    return m_Words[address];
  }
};
// Filled and emptied within one P8toP2P8 call. Two calls at the same time would replace each
// other's words, so they have to run one after another.
gsmem_t gsmem;

// Indexed by the block's position in its page, 8 across and 4 down: column + 8 × row. The result
// is the block's number in memory. The 8-bit writer uses this table, the 32-bit reader the next
// one.
const uint8_t block8[32] = {0, 1, 4,  5,  16, 17, 20, 21, 2,  3,  6,  7,  18, 19, 22, 23,
                            8, 9, 12, 13, 24, 25, 28, 29, 10, 11, 14, 15, 26, 27, 30, 31};
const uint8_t block32[32] = {0, 1, 4,  5,  16, 17, 20, 21, 2,  3,  6,  7,  18, 19, 22, 23,
                             8, 9, 12, 13, 24, 25, 28, 29, 10, 11, 14, 15, 26, 27, 30, 31};
// Word number within a column, indexed by x % 8 + 8 × (y % 2).
const uint8_t columnWord32[16] = {0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15};
// The first index is the parity of the column within its block, the second the pixel's place in
// the 16 × 4 column. The table gives the word, and columnByte8 at the same place gives the byte
// inside it.
const uint8_t columnWord8[2][64] = {{0,  1,  4, 5, 8,  9,  12, 13, 0,  1,  4, 5, 8,  9,  12, 13, 2, 3, 6, 7, 10, 11,
                                     14, 15, 2, 3, 6,  7,  10, 11, 14, 15, 8, 9, 12, 13, 0,  1,  4, 5, 8, 9, 12, 13,
                                     0,  1,  4, 5, 10, 11, 14, 15, 2,  3,  6, 7, 10, 11, 14, 15, 2, 3, 6, 7},
                                    {8, 9, 12, 13, 0,  1,  4, 5, 8,  9,  12, 13, 0, 1, 4, 5, 10, 11, 14, 15, 2, 3,
                                     6, 7, 10, 11, 14, 15, 2, 3, 6,  7,  0,  1,  4, 5, 8, 9, 12, 13, 0,  1,  4, 5,
                                     8, 9, 12, 13, 2,  3,  6, 7, 10, 11, 14, 15, 2, 3, 6, 7, 10, 11, 14, 15}};
const uint8_t columnByte8[64] = {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0,
                                 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 3, 3, 3, 3,
                                 3, 3, 3, 3, 1, 1, 1, 1, 1, 1, 1, 1, 3, 3, 3, 3, 3, 3, 3, 3};

// 8-bit pixels into the memory: pages of 128 × 64, blocks of 16 × 16,
// columns of 16 × 4. The buffer width is in units of 64 pixels.
void writeTexPSMCT8(uint32_t base, uint32_t bufferWidth, uint32_t x0, uint32_t y0, uint32_t width, uint32_t height,
                    const uint8_t* pSrc, uint32_t srcStride) {
  for (uint32_t j = 0; j < height; ++j)
    for (uint32_t i = 0; i < width; ++i) {
      const uint32_t x = x0 + i, y = y0 + j;
      // The width is halved because a page is 128 pixels wide, two units of 64. With a buffer
      // width of 4, pixel (130, 70) lies in page 1 + 1 × 2 = 3.
      const uint32_t page = x / 128 + (y / 64) * (bufferWidth / 2);
      const uint32_t block = block8[(x % 128) / 16 + ((y % 64) / 16) * 8];
      const uint32_t column = (y % 16) / 4;
      const uint32_t k = (y % 4) * 16 + x % 16;
      // A byte address built from the largest unit down. Pixel (130, 70) in that buffer has page
      // 3, entry 0 of block8, column 1 and k = 2 × 16 + 2 = 34.
      const uint64_t address = 256ull * base + 8192ull * page + 256ull * block + 64ull * column +
                               4ull * columnWord8[column % 2][k] + columnByte8[k];
      gsmem.WriteByte(address, pSrc[(size_t)j * srcStride + i]);
    }
}

// 32-bit pixels out of the memory: pages of 64 × 32, blocks of 8 × 8,
// columns of 8 × 2; the words go row by row, contiguously, to pDst.
void readTexPSMCT32(uint32_t base, uint32_t bufferWidth, uint32_t x0, uint32_t y0, uint32_t width, uint32_t height,
                    uint8_t* pDst) {
  for (uint32_t j = 0; j < height; ++j)
    for (uint32_t i = 0; i < width; ++i) {
      const uint32_t x = x0 + i, y = y0 + j;
      const uint32_t page = x / 64 + (y / 32) * bufferWidth;
      const uint32_t block = block32[(x % 64) / 8 + ((y % 32) / 8) * 8];
      const uint32_t column = (y % 8) / 2;
      // The same sizes as in writeTexPSMCT8 but counted in words: 2048 words are a page of 8192
      // bytes, 64 a block, 16 a column. Both functions must agree on them, or the reader picks up
      // other pixels' bytes.
      const uint64_t address =
          64ull * base + 2048ull * page + 64ull * block + 16ull * column + columnWord32[x % 8 + (y % 2) * 8];
      const uint32_t word = gsmem.ReadWord(address);
      // Split by shifts, so the lowest byte comes first on any host, matching the way WriteByte
      // packs the words.
      pDst[0] = (uint8_t)word;
      pDst[1] = (uint8_t)(word >> 8);
      pDst[2] = (uint8_t)(word >> 16);
      pDst[3] = (uint8_t)(word >> 24);
      pDst += 4;
    }
}

// Rearranges the bytes by writing them as 8-bit pixels and reading the same memory as 32-bit
// pixels at half the width and height. A 128 × 64 level fills one page and comes back as 64 × 32
// words, again 8192 bytes.
ZRESULT P8toP2P8(const uint8_t* pSrc, ImageFormat, uint32_t srcStride, uint32_t width, uint32_t height, uint8_t* pDst,
                 ImageFormat, uint32_t, uint32_t*) {
  const uint64_t pixels = (uint64_t)width * height;
  // One word per pixel, with a floor of 8192 words, or four pages: even a small level is scattered
  // over a page rather than packed at its start, so its pixel count says little about the highest
  // address.
  gsmem.init((uint32_t)(pixels > 8192 ? pixels : 8192));
  writeTexPSMCT8(0, (width + 63) / 64, 0, 0, width, height, pSrc, srcStride);
  // The buffer width is that of the halved image, again in units of 64 pixels and rounded up: 128
  // source pixels give (64 + 63) / 64 = 1.
  readTexPSMCT32(0, (width / 2 + 63) / 64, 0, 0, width / 2, height / 2, pDst);
  // Gives the storage back now, as the object itself lives as long as the program.
  gsmem.free();
  return ZYM_OK;
}

// Each row reads source format, target format, function. Conversions are one-way, so the reverse
// of a pair needs a row of its own, and a function may rely on being called with just the formats
// of its rows.
const ImageFormatConverter::Entry l_ConverterList[] = {
    {kImageFormat_A8R8G8B8, kImageFormat_R8G8B8, A8R8G8B8toR8G8B8},
    {kImageFormat_R8G8B8, kImageFormat_A8R8G8B8, R8G8B8toA8R8G8B8},
    {kImageFormat_A8R8G8B8, kImageFormat_A1R5G5B5, A8R8G8B8toA1R5G5B5},
    {kImageFormat_A1R5G5B5, kImageFormat_A8R8G8B8, A1R5G5B5toA8R8G8B8},
    {kImageFormat_R8G8B8, kImageFormat_A1R5G5B5, R8G8B8toA1R5G5B5},
    {kImageFormat_A1R5G5B5, kImageFormat_R8G8B8, A1R5G5B5toR8G8B8},
    {kImageFormat_R8G8B8, kImageFormat_NgcRGBA8, R8G8B8toNgcRGBA8},
    {kImageFormat_A8R8G8B8, kImageFormat_NgcRGBA8, A8R8G8B8toNgcRGBA8},
    {kImageFormat_A8R8G8B8, kImageFormat_NgcRGB5A3, A8R8G8B8toNgcRGB5A3},
    {kImageFormat_A1R5G5B5, kImageFormat_NgcRGB5A3, A1R5G5B5toNgcRGB5A3},
    {kImageFormat_R5G6B5, kImageFormat_NgcR5G6B5, R5G6B5toNgcR5G6B5},
    {kImageFormat_A8R8G8B8, kImageFormat_NgcR5G6B5, A8R8G8B8toNgcR5G6B5},
    {kImageFormat_R8G8B8, kImageFormat_NgcR5G6B5, R8G8B8toNgcR5G6B5},
    {kImageFormat_DXT1, kImageFormat_NgcCMPR, DXT1toNgcCMPR},
    {kImageFormat_P8, kImageFormat_NgcCI12A4, P8toNgcCI12A4},
    {kImageFormat_P8, kImageFormat_NgcCI8, P8toNgcCI8},
    {kImageFormat_P8, kImageFormat_NgcIndirect, P8toNgcIndirect},
    {kImageFormat_P4, kImageFormat_NgcCI12A4, P4toNgcCI12A4},
    {kImageFormat_P4, kImageFormat_NgcCI8, P4toNgcCI8},
    {kImageFormat_P4, kImageFormat_NgcCI4, P4toNgcCI4},
    {kImageFormat_P8, kImageFormat_P2P8, P8toP2P8},
};
constexpr uint32_t kConverterCount = sizeof(l_ConverterList) / sizeof(l_ConverterList[0]);
// Adding or removing a row means changing this number too.
static_assert(kConverterCount == 21, "the converter table has 21 rows");

}  // namespace

// The rows are static and stay owned by this code. The count may be left out by passing null.
const ImageFormatConverter::Entry* ImageFormatConverter::GetConverterList(uint32_t* pCount) {
  if (pCount) *pCount = kConverterCount;
  return l_ConverterList;
}

// Converts into the destination, or in place when it is null or the source itself. In place, the
// source takes the result over once every level has succeeded, so an early return leaves it in its
// old format.
ZRESULT ImageFormatConverter::Convert(XImage* pSource, ImageFormat target, XImage* pDestination) {
  ZYM_ASSERT(pSource != nullptr);
  const bool bInPlace = !pDestination || pDestination == pSource;
  if (bInPlace && pSource->GetFormat() == target) return ZYM_OK;
  // Equal formats need no converter, which also lets formats absent from the table be copied.
  if (!bInPlace && pSource->GetFormat() == target) {
    pDestination->Clone(pSource);
    pDestination->MarkChanged();
    return ZYM_OK;
  }
  // In place, the levels are converted into a clone that shares the source's
  // pixels until it is laid out anew; the source takes it over at the end.
  ZymPtr<XImage> clone;
  // From here on both cases write to pDestination, and the source can still be read in its old
  // format while the levels are converted.
  if (bInPlace) {
    clone = static_cast<XImage*>(pSource->CreateClone());
    pDestination = clone;
  }
  pDestination->SetWidth(pSource->GetWidth());
  pDestination->SetHeight(pSource->GetHeight());
  pDestination->SetMipLevels(pSource->GetMipLevels());
  pDestination->SetFormat(target);
  // Size, level count and format must be set before this call, which lays the levels out from
  // them. A target format without a layout ends here.
  ZRESULT result = pDestination->Initialize();
  if (result < 0) return result;

  const Entry* pEntry = nullptr;
  for (const Entry& e : l_ConverterList)
    if (e.m_eSource == pSource->GetFormat() && e.m_eTarget == target) {
      pEntry = &e;
      break;
    }
  // The lookup follows the layout step, so a separate destination already has its new size and
  // format when an unlisted pair is refused.
  if (!pEntry) return ZYM_E_NOTIMPL;

  // Every source level must lie in the source's data before any is read.
  const uint32_t levels = pSource->GetMipLevels();
  // Checking all levels first means a bad one is found before a single pixel is written, and lets
  // the conversion loop ignore GetLevel's result for the source.
  for (uint32_t i = 0; i < levels; ++i) {
    XImageLevel level;
    if (!pSource->GetLevel(i, &level)) return ZYM_E_FAIL;
  }
  // Level offsets are added to these two base pointers throughout the loop, so nothing inside it
  // may resize the data of either image.
  uint8_t* pDstData = pDestination->GetData().Edit(pDestination->GetData().GetCount());
  const uint8_t* pSrcData = pSource->GetData().GetData();
  for (uint32_t i = 0; i < levels; ++i) {
    XImageLevel src, dst;
    pSource->GetLevel(i, &src);
    const bool bLaidOut = pDestination->GetLevel(i, &dst);
    // The converters get a single width and height, taken from the source, and would write past a
    // destination level that was smaller.
    ZYM_ASSERT(bLaidOut && src.m_nWidth == dst.m_nWidth && src.m_nHeight == dst.m_nHeight);
    uint32_t written = 0;
    result = pEntry->m_pFunction(pSrcData + src.m_nOffset, pSource->GetFormat(), src.m_nStride, src.m_nWidth,
                                 src.m_nHeight, pDstData + dst.m_nOffset, target, dst.m_nStride, &written);
    // Levels converted before the failure stay in a separate destination; the remaining ones are
    // not attempted.
    if (result < 0) return result;
  }
  if (bInPlace) {
    // The source takes over format, layout and pixels together, and is marked after that so the
    // mark refers to the new content.
    pSource->Clone(clone);
    pSource->MarkChanged();
  }
  return ZYM_OK;
}
