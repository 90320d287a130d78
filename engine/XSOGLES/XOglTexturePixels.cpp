/*
 * Scans an image's pixels once and keeps two bits per texture name, so later queries are a table
 * lookup. Note clears the name's entry before looking and writes the result only at its end, so
 * each early return after the clearing leaves the name neither opaque nor uniform.
 */
#include "XSOGLES/XOglTexturePixels.h"

#include <cstring>

#include "XS/XImage.h"

std::vector<uint8_t> XOglTexturePixels::c_Traits;

void XOglTexturePixels::LookAtRgba(const uint8_t* pPixels, uint32_t count, bool& bOpaque, bool& bUniform) {
  bOpaque = count != 0;
  bUniform = count != 0;
  for (uint32_t i = 0; i < count && (bOpaque || bUniform); ++i) {
    const uint8_t* p = pPixels + 4u * i;
    if (p[3] != 255) bOpaque = false;
    if (std::memcmp(p, pPixels, 4) != 0) bUniform = false;
  }
}

// OpenGL may hand a deleted name out again, so the old bits must not describe the next texture.
void XOglTexturePixels::Forget(uint32_t name) {
  if (name < c_Traits.size()) c_Traits[name] = 0;
}

void XOglTexturePixels::Note(uint32_t name, const XImage* pImage) {
  if (name == 0 || name > kMaxName) return;
  if (name >= c_Traits.size()) c_Traits.resize((size_t)name + 1, 0);
  c_Traits[name] = 0;
  if (!pImage) return;
  // Four bytes a pixel, alpha last, as the upload sends them; three-byte
  // pixels have no alpha and are drawn opaque.
  uint32_t pixelBytes = 0;
  switch (pImage->GetFormat()) {
    case kImageFormat_A8R8G8B8:
    case kImageFormat_X8R8G8B8:
      pixelBytes = 4;
      break;
    case kImageFormat_R8G8B8:
      pixelBytes = 3;
      break;
    default:
      return;
  }
  const uint8_t* pData = pImage->GetData().GetData();
  const uint64_t size = pImage->GetData().GetCount();
  const uint32_t levels = pImage->GetMipLevels();
  if (!pData || levels == 0) return;
  bool bOpaque = true, bUniform = true;
  uint8_t first[4] = {0, 0, 0, 255};
  bool bFirst = true;
  for (uint32_t i = 0; i < levels && (bOpaque || bUniform); ++i) {
    XImageLevel level;
    if (!pImage->GetLevel(i, &level) || level.m_nWidth == 0 || level.m_nHeight == 0) return;
    const uint64_t rowBytes = (uint64_t)level.m_nWidth * pixelBytes;
    // The last row needs only its pixels, not a whole stride: 2 by 2 pixels of 4 bytes at offset 0
    // with stride 16 need 16 + 8 = 24 bytes. The sum is taken in 64 bits so that it cannot wrap.
    if (level.m_nStride < rowBytes ||
        (uint64_t)level.m_nOffset + (uint64_t)(level.m_nHeight - 1) * level.m_nStride + rowBytes > size)
      return;
    for (uint32_t y = 0; y < level.m_nHeight && (bOpaque || bUniform); ++y) {
      const uint8_t* pRow = pData + level.m_nOffset + (uint64_t)y * level.m_nStride;
      if (pixelBytes == 4) {
        // The reference pixel is taken once, from the first row of level 0, so smaller levels are
        // compared with it too.
        if (bFirst) std::memcpy(first, pRow, 4);
        bool bRowOpaque = false, bRowUniform = false;
        LookAtRgba(pRow, level.m_nWidth, bRowOpaque, bRowUniform);
        bOpaque = bOpaque && bRowOpaque;
        // LookAtRgba compares a row only with its own first pixel; a red row above a blue one
        // passes twice, and the memcmp tells them apart.
        bUniform = bUniform && bRowUniform && std::memcmp(pRow, first, 4) == 0;
      } else {
        if (bFirst) std::memcpy(first, pRow, 3);
        for (uint32_t x = 0; x < level.m_nWidth && bUniform; ++x)
          if (std::memcmp(pRow + 3u * x, first, 3) != 0) bUniform = false;
      }
      bFirst = false;
    }
  }
  c_Traits[name] = (uint8_t)((bOpaque ? kOpaque : 0) | (bUniform ? kUniform : 0));
}
