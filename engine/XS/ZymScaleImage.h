// The halving filters behind mip maps and image resizing: each destination
// pixel (x, y) comes from the 2 × 2 block of source pixels at (2x, 2y).
// - R8G8B8, A8R8G8B8, X8R8G8B8, A8: every byte channel is the block's sum
//   shifted right by 2; in the cut-out class the alpha (byte 3, or the A8
//   byte) becomes 255 when that average is at least 128, else 0.
// - A1R5G5B5, X1R5G5B5: each 5-bit field the sum of the four divided by 4;
//   bit 15 set when at least three of the four pixels have it.
// - R5G6B5: each of the three fields the sum divided by 4.
// - P8: the block's top-left index.
//
// The destination must be the source halved: in each direction the
// destination size is the source size halved, or 1 for a source size of 1
// (so that a full mip chain, which ends in levels of one row or column,
// halves all the way down; an odd size drops its last column or row). For
// other sizes the byte formats leave the destination as it is, except that
// in the cut-out class every destination alpha becomes 255 or 0 by the same
// threshold; for the 16-bit formats and P8 such sizes are a caller's error
// (an assertion; P8 writes a warning first), as is any other format.
//
// The buffers are the caller's: the source holds source height rows of its
// stride, the destination destination height rows of its stride, and each
// stride holds a row of its width.
#pragma once

#include <cstdint>

#include "XS/XGeometry.h"
#include "XS/XImage.h"

// Whether the destination size is the source size halved in the sense
// above.
bool ZymIsHalvedSize(uint32_t srcWidth, uint32_t srcHeight, uint32_t dstWidth, uint32_t dstHeight);

void ZymScaleImage(const uint8_t* pSrc, uint32_t srcStride, uint32_t srcWidth, uint32_t srcHeight, uint8_t* pDst,
                   uint32_t dstStride, uint32_t dstWidth, uint32_t dstHeight, ImageFormat format,
                   TransparencyModeEnum mode);

// The per-format members; the byte formats take their pixel size.
void ZymScaleImageRGB8(const uint8_t* pSrc, uint32_t srcStride, uint32_t srcWidth, uint32_t srcHeight, uint8_t* pDst,
                       uint32_t dstStride, uint32_t dstWidth, uint32_t dstHeight);
void ZymScaleImageRGBA8(const uint8_t* pSrc, uint32_t srcStride, uint32_t srcWidth, uint32_t srcHeight, uint8_t* pDst,
                        uint32_t dstStride, uint32_t dstWidth, uint32_t dstHeight, TransparencyModeEnum mode);
void ZymScaleImageA8(const uint8_t* pSrc, uint32_t srcStride, uint32_t srcWidth, uint32_t srcHeight, uint8_t* pDst,
                     uint32_t dstStride, uint32_t dstWidth, uint32_t dstHeight, TransparencyModeEnum mode);
void ZymScaleImageA1R5G5B5(const uint8_t* pSrc, uint32_t srcStride, uint32_t srcWidth, uint32_t srcHeight,
                           uint8_t* pDst, uint32_t dstStride, uint32_t dstWidth, uint32_t dstHeight);
void ZymScaleImageR5G6B5(const uint8_t* pSrc, uint32_t srcStride, uint32_t srcWidth, uint32_t srcHeight, uint8_t* pDst,
                         uint32_t dstStride, uint32_t dstWidth, uint32_t dstHeight);
void ZymScaleImageP8(const uint8_t* pSrc, uint32_t srcStride, uint32_t srcWidth, uint32_t srcHeight, uint8_t* pDst,
                     uint32_t dstStride, uint32_t dstWidth, uint32_t dstHeight);
