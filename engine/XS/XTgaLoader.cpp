/*
 * Decodes a TGA stream into a temporary gli picture, checks it, then lays out the target image and
 * copies the pixels in the engine's byte order. Every check that can return an error comes before
 * the first setter on the image, which is how a failed load leaves it untouched. Once decoding has
 * succeeded, each way out frees the temporary picture.
 */
#include "XS/XTgaLoader.h"

#include "XBase/IXStream.h"
#include "XS/XImage.h"
#include "XS/XSUnit.h"
#include "gli/gli_tga.h"

ZYM_DEFINE_CLASS(XTgaLoader, XTgaLoader, XS, kCategory_Object, 0x1E0582C0, 0x0E91, 0x48B5, 0xBAB3, 0xBD047A9310FC);
ZYM_INTERFACE_MAP(XTgaLoader, ZYM_INTERFACE(IXImageReader));

ZRESULT XTgaLoader::Load(IXStream* pStream, XImage* pImage) {
  if (!pStream || !pImage) return ZYM_E_POINTER;
  gliGenericImage* pDecoded = gliReadTGA(pStream, "TGA image", 0);
  if (!pDecoded) return ZYM_E_FAIL;

  // The record's size and pixel kind must agree before its pixels are read.
  uint32_t sourceBytes;
  switch (pDecoded->format) {
    case kGliFormat_Luminance:
      sourceBytes = 1;
      break;
    case kGliFormat_BGR:
      sourceBytes = 3;
      break;
    case kGliFormat_BGRA:
      sourceBytes = 4;
      break;
    default:
      sourceBytes = 0;
      break;
  }
  // The 0xFFFF limit matters because the image takes 16-bit sizes: a width of 65536 would be cut
  // to 0 by the cast further down.
  if (sourceBytes == 0 || pDecoded->components != (int32_t)sourceBytes || pDecoded->width <= 0 ||
      pDecoded->height <= 0 || pDecoded->width > 0xFFFF || pDecoded->height > 0xFFFF || !pDecoded->pixels) {
    gliFree(pDecoded);
    return ZYM_E_FAIL;
  }
  const uint32_t width = (uint32_t)pDecoded->width, height = (uint32_t)pDecoded->height;

  ImageFormat format = sourceBytes == 1 ? kImageFormat_A8 : kImageFormat_R8G8B8;
  TransparencyModeEnum mode = kTransparencyModeOpaque;
  if (sourceBytes == 4) {
    // Only four-byte pixels have an alpha to inspect; the other kinds stay opaque.
    mode = CheckImageTransparency(pDecoded->pixels, width, height);
    if (mode != kTransparencyModeOpaque) format = kImageFormat_A8R8G8B8;
  }
  uint64_t total = 0;
  if (!XImage::ComputeDataSize(format, width, height, 1, &total) || total > kImageMaxDataBytes) {
    gliFree(pDecoded);
    return ZYM_E_FAIL;
  }

  pImage->SetWidth((uint16_t)width);
  pImage->SetHeight((uint16_t)height);
  pImage->SetMipLevels(1);
  pImage->SetFormat(format);
  // The mode is stored from bit 1 up, so mode 1 gives Flags 2 and mode 2 gives Flags 4.
  pImage->SetFlags((uint16_t)(mode << 1));
  const ZRESULT result = pImage->Initialize();
  ZYM_ASSERT(result >= 0);
  XImageLevel level;
  const bool bLaidOut = pImage->GetLevel(0, &level);
  ZYM_ASSERT(bLaidOut);

  uint8_t* pDest = pImage->GetData().Edit(pImage->GetData().GetCount()) + level.m_nOffset;
  const uint8_t* pSrc = pDecoded->pixels;
  // The destination moves by the level's stride, while the source is read as rows packed without
  // gaps.
  for (uint32_t y = 0; y < height; ++y, pDest += level.m_nStride) {
    uint8_t* pOut = pDest;
    if (format == kImageFormat_A8) {
      for (uint32_t x = 0; x < width; ++x) *pOut++ = *pSrc++;
    } else if (format == kImageFormat_R8G8B8) {
      // Stepping by sourceBytes lets this branch serve opaque BGRA too: 10, 20, 30, 255 becomes
      // 30, 20, 10 and the alpha is skipped.
      for (uint32_t x = 0; x < width; ++x, pSrc += sourceBytes) {
        *pOut++ = pSrc[2];
        *pOut++ = pSrc[1];
        *pOut++ = pSrc[0];
      }
    } else {
      for (uint32_t x = 0; x < width; ++x, pSrc += 4) {
        *pOut++ = pSrc[2];
        *pOut++ = pSrc[1];
        *pOut++ = pSrc[0];
        *pOut++ = pSrc[3];
      }
    }
  }
  gliFree(pDecoded);
  return ZYM_OK;
}
