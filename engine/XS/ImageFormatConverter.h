// Re-encodes an image, every mip level, from its pixel format into another,
// through a fixed table of supported (source, target) pairs with one
// conversion function each: among the renderer's 24-, 32- and 16-bit RGB
// formats (byte layouts in XS/XImage.h), and into the tiled texture formats
// of other consoles.
//
// Tiled targets: tiles in row-major tile order, texels inside a tile
// row-major; a tile at the right or bottom edge holds only the pixels that
// exist; 16-bit texels are stored high byte first.
// - NgcRGBA8: 4 × 4 tiles of 64 bytes; texel (row k, column l) has alpha and
//   red at bytes 8k + 2l and 8k + 2l + 1, green and blue at 32 + 8k + 2l and
//   33 + 8k + 2l.
// - NgcRGB5A3: 4 × 4 tiles of 32 bytes, texel at 8k + 2l: opaque texels
//   (alpha of at least 224) are 1 rrrrr ggggg bbbbb, the others
//   0 aaa rrrr gggg bbbb.
// - NgcR5G6B5: 4 × 4 tiles of 32 bytes, texel rrrrr gggggg bbbbb.
// - NgcCI8: 8 × 4 tiles of 32 bytes, eight indices per tile row.
// - NgcIndirect: 4 × 4 tiles of 32 bytes, two bytes per texel: the 8-bit
//   source taken as a height map, each texel the pair of differences to
//   its right and lower neighbours.
// - P2P8: an 8-bit image written into a simulated console graphics memory
//   as 8-bit texels and read back as 32-bit texels of half the size.
#pragma once

#include <cstdint>

#include "XBase/ZymBase.h"
#include "XS/XImage.h"

class ImageFormatConverter {
 public:
  // A conversion function: one level from the source pixels (rows of the
  // source stride) into the destination pixels (rows of the destination
  // stride); the bytes written go to *pWritten.
  typedef ZRESULT (*ConvertFn)(const uint8_t* pSrc, ImageFormat srcFormat, uint32_t srcStride, uint32_t width,
                               uint32_t height, uint8_t* pDst, ImageFormat dstFormat, uint32_t dstStride,
                               uint32_t* pWritten);
  struct Entry {
    ImageFormat m_eSource;
    ImageFormat m_eTarget;
    ConvertFn m_pFunction;
  };

  // Converts the source into the target format.
  // - Without a destination, or with the source as destination, the source
  //   is converted in place (nothing to do when it has the target format
  //   already); it changes only when the whole conversion succeeds.
  // - A separate destination of the source's format becomes a copy of the
  //   source. Otherwise it gets the source's size and mip levels and the
  //   target format, is laid out, and receives the converted levels; its
  //   name, flags and palette stay its own.
  // Returns 0; 0x80004001 for a pair outside the table or a target format
  // without a layout; 0x80004005 when a level of the source does not fit
  // its data or the image would be too large. A separate destination may
  // then hold the new layout with unspecified pixels. The pairs P8 and P4
  // to NgcCI12A4 and P4 to NgcCI8 are in the table without an encoder: a
  // caller's error (assertion). The source must not be null.
  static ZRESULT Convert(XImage* pSource, ImageFormat target, XImage* pDestination = nullptr);

  // The table, in search order.
  static const Entry* GetConverterList(uint32_t* pCount);
};
