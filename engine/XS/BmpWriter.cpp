/*
 * Writes the bitmap front to back: a header computed in full beforehand, a grey palette for 8-bit
 * output, then the pixel rows through one reused buffer. The format chooses the output depth, and
 * the depth fixes the row, palette and file sizes that the header announces. Every rejection comes
 * before the first write, so a refused image leaves the stream untouched.
 */
#include "XS/BmpWriter.h"

#include <vector>

namespace {

// Stores the low byte first, whatever the host's byte order, and moves the caller's pointer on, so
// successive calls lay fields out without gaps.
void Put16(uint8_t*& p, uint32_t value) {
  *p++ = (uint8_t)value;
  *p++ = (uint8_t)(value >> 8);
}
void Put32(uint8_t*& p, uint32_t value) {
  Put16(p, value & 0xFFFF);
  Put16(p, value >> 16);
}

constexpr uint32_t kHeaderBytes = 54;
constexpr uint32_t kPaletteBytes = 1024;
constexpr uint32_t kPixelsPerMetre = 2834;

}  // namespace

ZRESULT WriteBmp(XImage* pImage, IXStream* pStream, bool bAlphaOnly, unsigned level) {
  if (!pImage || !pStream) return ZYM_E_POINTER;
  const ImageFormat format = pImage->GetFormat();
  uint32_t bits;
  switch (format) {
    case kImageFormat_R8G8B8:
      bits = 24;
      break;
    case kImageFormat_A8R8G8B8:
      bits = bAlphaOnly ? 8 : 24;
      break;
    case kImageFormat_A8:
      bits = 8;
      break;
    case kImageFormat_X1R5G5B5:
    case kImageFormat_A1R5G5B5:
    case kImageFormat_R5G6B5:
      bits = 16;
      break;
    default:
      return ZYM_E_FAIL;
  }
  XImageLevel lvl;
  if (!pImage->GetLevel(level, &lvl)) return ZYM_E_FAIL;
  const uint32_t width = lvl.m_nWidth, height = lvl.m_nHeight;
  const uint32_t pixelBytes = width * bits / 8;
  // Rounds up to a multiple of 4: 5 pixels at 24 bits take 15 bytes and give a 16-byte row.
  const uint32_t rowBytes = (pixelBytes + 3) & ~3u;
  const uint32_t palette = bits == 8 ? kPaletteBytes : 0;
  // Widened before multiplying, so that a size beyond 32 bits is caught below instead of wrapping
  // into the header's 32-bit fields.
  const uint64_t imageBytes = (uint64_t)rowBytes * height;
  const uint64_t fileBytes = kHeaderBytes + palette + imageBytes;
  if (fileBytes > 0xFFFFFFFFu) return ZYM_E_FAIL;

  uint8_t header[kHeaderBytes];
  uint8_t* p = header;
  *p++ = 'B';
  *p++ = 'M';
  Put32(p, (uint32_t)fileBytes);
  Put16(p, 0);
  Put16(p, 0);
  // Offset of the pixels from the file's start: 54, or 1078 with the palette.
  Put32(p, kHeaderBytes + palette);
  Put32(p, 40);
  Put32(p, width);
  // A positive height tells readers that the first row stored is the bottom one.
  Put32(p, height);
  Put16(p, 1);
  Put16(p, bits);
  Put32(p, 0);
  Put32(p, (uint32_t)imageBytes);
  Put32(p, kPixelsPerMetre);
  Put32(p, kPixelsPerMetre);
  Put32(p, bits == 8 ? 256 : 0);
  Put32(p, bits == 8 ? 256 : 0);
  pStream->Write(header, kHeaderBytes, nullptr);
  if (bits == 8) {
    uint8_t grey[kPaletteBytes];
    for (uint32_t j = 0; j < 256; ++j) {
      grey[j * 4] = grey[j * 4 + 1] = grey[j * 4 + 2] = (uint8_t)j;
      grey[j * 4 + 3] = 0;
    }
    pStream->Write(grey, kPaletteBytes, nullptr);
  }

  // The loops below fill only the pixel bytes, so the padding keeps these initial zeros in every
  // row.
  std::vector<uint8_t> row(rowBytes, 0);
  const uint8_t* pLevel = pImage->GetData().GetData() + lvl.m_nOffset;
  for (uint32_t y = 0; y < height; ++y) {
    // Source rows are found by the level's own stride, which need not equal the padded output row.
    const uint8_t* pIn = pLevel + (size_t)y * lvl.m_nStride;
    uint8_t* pOut = row.data();
    switch (format) {
      case kImageFormat_R8G8B8:
      case kImageFormat_A8R8G8B8: {
        const uint32_t inBytes = format == kImageFormat_R8G8B8 ? 3 : 4;
        for (uint32_t x = 0; x < width; ++x, pIn += inBytes) {
          // Only A8R8G8B8 gets here with 8 bits, where the fourth byte is the alpha.
          if (bits == 8) {
            *pOut++ = pIn[3];
          } else {
            *pOut++ = pIn[2];
            *pOut++ = pIn[1];
            *pOut++ = pIn[0];
          }
        }
        break;
      }
      case kImageFormat_A8:
        for (uint32_t x = 0; x < width; ++x) *pOut++ = pIn[x];
        break;
      // Only the three 16-bit formats get here, as the first switch has refused the rest.
      default:
        // Red moves from the low to the high field; R5G6B5 keeps the top
        // five of its six green bits.
        for (uint32_t x = 0; x < width; ++x, pIn += 2) {
          const uint32_t d = (uint32_t)pIn[0] | ((uint32_t)pIn[1] << 8);
          uint32_t red, green, blue;
          if (format == kImageFormat_R5G6B5) {
            red = d & 0x1F;
            green = ((d >> 5) & 0x3F) >> 1;
            blue = d >> 11;
          } else {
            red = d & 0x1F;
            green = (d >> 5) & 0x1F;
            blue = (d >> 10) & 0x1F;
          }
          // For example, R5G6B5 0x07FF has red 31, green 63 halved to 31 and blue 0, which gives
          // 0x7FE0.
          const uint32_t out = blue | green << 5 | red << 10;
          *pOut++ = (uint8_t)out;
          *pOut++ = (uint8_t)(out >> 8);
        }
        break;
    }
    pStream->Write(row.data(), rowBytes, nullptr);
  }
  return ZYM_OK;
}
