/*
 * Registers the image container and does the work on its pixels: laying out mip levels,
 * classifying transparency, applying a colour key and resizing. The layout comes from the static
 * shape functions; Initialize writes it into Strides, Offsets and Data, and GetLevel checks it
 * again before pixels are read. The operations that replace pixels hold a reference to the old
 * array, set the new format or size, call Initialize and then fill the new level 0. Format and
 * size must therefore be set before Initialize runs, and the old level must be fetched before they
 * change.
 */
#include "XS/XImage.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XCtr/XContainerFields.h"
#include "XCtr/XSFDescriptor.h"
#include "XS/XSUnit.h"
#include "XS/ZymScaleImage.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(XImage);

// The names stand in the order of the ImageFormat values, starting at 0. A new format has to take
// the same position here, in the enum and in the bit table of GetBitsPerPixel.
ZYM_DEFINE_ENUM_SUBTYPE(ImageFormat, "kImageFormat_R8G8B8", "kImageFormat_A8R8G8B8", "kImageFormat_X8R8G8B8",
                        "kImageFormat_X1R5G5B5", "kImageFormat_A1R5G5B5", "kImageFormat_R5G6B5", "kImageFormat_A8",
                        "kImageFormat_P8", "kImageFormat_P4", "kImageFormat_DXT1", "kImageFormat_DXT3",
                        "kImageFormat_NgcRGBA8", "kImageFormat_NgcRGB5A3", "kImageFormat_NgcR5G6B5",
                        "kImageFormat_NgcIA8", "kImageFormat_NgcIA4", "kImageFormat_NgcI8", "kImageFormat_NgcI4",
                        "kImageFormat_NgcCI12A4", "kImageFormat_NgcCI8", "kImageFormat_NgcCI4", "kImageFormat_NgcCMPR",
                        "kImageFormat_NgcIndirect", "kImageFormat_P2P8", "kImageFormat_P2P4", "kImageFormat_Linear",
                        "kImageFormat_Count");
ZYM_DEFINE_CONTAINER_SUBTYPE(XPalette);

ZYM_DEFINE_CONTAINER(XImage, XContainer, XS, 0, 0x963FBF22, 0x3230, 0x4C89, 0xA440, 0x9566FEC7DAA4);
// The defaults given here repeat the member initialisers in the class (sizes 0, one level,
// R8G8B8), so the two have to be changed together.
ZYM_CONTAINER_FIELDS(XImage, ZYM_FIELD(Name, m_Name, XSFStringDescriptor, 0x08, nullptr, GetName, SetName),
                     ZYM_FIELD(Width, m_nWidth, XSFUint16Descriptor, 0x08, nullptr, GetWidth, SetWidth, 0),
                     ZYM_FIELD(Height, m_nHeight, XSFUint16Descriptor, 0x08, nullptr, GetHeight, SetHeight, 0),
                     ZYM_FIELD(MipLevels, m_nMipLevels, XSFUint16Descriptor, 0x08, nullptr, GetMipLevels, SetMipLevels,
                               1),
                     ZYM_FIELD(Flags, m_nFlags, XSFUint16Descriptor, 0x08, nullptr, GetFlags, SetFlags, 0),
                     ZYM_ARRAY_FIELD(Strides, m_Strides, XMFUint32Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(Offsets, m_Offsets, XMFUint32Descriptor, 0x09, nullptr),
                     ZYM_FIELD(Format, m_eFormat, XSFEnumDescriptor, 0x08, nullptr, GetFormat, SetFormat,
                               kImageFormat_R8G8B8, &g_SubType_ImageFormat),
                     ZYM_ARRAY_FIELD(Data, m_Data, XMFUint8Descriptor, 0x49, nullptr),
                     ZYM_FIELD(Palette, m_pPalette, XSFCtrDescriptor, 0x08, nullptr, GetPalette, SetPalette,
                               &g_SubType_XPalette));

uint16_t XImage::c_nSerialCounter = 0;

XImage::XImage(uint32_t id) : XContainer(id) { CustomInit(); }

XImage::~XImage() {
  // The image owns the reference that SetPalette took; the pointer stays null for an image without
  // a palette.
  if (m_pPalette) m_pPalette->Release();
}

ZRESULT XImage::Read(IXObjectInputStream* pStream) {
  const ZRESULT r = XContainer::Read(pStream);
  if (r < 0) return r;
  const char* pProblem = nullptr;
  // The range is tested before the levels, so an unknown format is reported as such and not as a
  // misplaced level. An image that is refused keeps the field values just read; only the status
  // tells the caller.
  if ((uint32_t)m_eFormat >= kImageFormat_Count) {
    pProblem = "has no known format";
  } else if (m_Data.GetCount() != 0) {
    XImageLevel level;
    if (m_nMipLevels == 0) pProblem = "has pixel data but no levels";
    // The loop stops at the first problem, which also keeps the message for zero levels from being
    // replaced.
    for (uint32_t i = 0; i < m_nMipLevels && !pProblem; ++i)
      if (!GetLevel(i, &level)) pProblem = "has a level that does not lie in its data";
  }
  if (!pProblem) return ZYM_OK;
  g_Global_LogContext.Error() << "Image '" << m_Name << "' " << pProblem << " (format " << (uint32_t)m_eFormat << ", "
                              << m_nWidth << "x" << m_nHeight << ", " << m_nMipLevels << " levels, "
                              << m_Data.GetCount() << " bytes): refused\n";
  return ZYM_E_FAIL;
}

void XImage::CustomInit() {
  // Counting up before the assignment gives the first image 1. After 65535 the 16-bit counter goes
  // on with 0, so serial numbers repeat in a long run.
  m_nSerialNumber = ++c_nSerialCounter;
  m_nBackEndWord = 0;
}

// ---- Layout

namespace {

// Tile sizes of the tiled formats; 1 × 1 for the linear ones.
void TileSize(ImageFormat format, uint32_t* pTileWidth, uint32_t* pTileHeight) {
  switch (format) {
    case kImageFormat_NgcRGBA8:
    case kImageFormat_NgcRGB5A3:
    case kImageFormat_NgcR5G6B5:
    case kImageFormat_NgcIA8:
    case kImageFormat_NgcCI12A4:
    case kImageFormat_NgcIndirect:
      *pTileWidth = 4;
      *pTileHeight = 4;
      return;
    case kImageFormat_NgcIA4:
    case kImageFormat_NgcI8:
    case kImageFormat_NgcCI8:
      *pTileWidth = 8;
      *pTileHeight = 4;
      return;
    case kImageFormat_NgcI4:
    case kImageFormat_NgcCI4:
      *pTileWidth = 8;
      *pTileHeight = 8;
      return;
    default:
      *pTileWidth = 1;
      *pTileHeight = 1;
      return;
  }
}

// Integer division drops the remainder after the value was raised by multiple - 1: 10 rounded to 8
// is 17 / 8 * 8 = 16, while 16 stays 16.
inline uint32_t RoundUp(uint32_t value, uint32_t multiple) { return (value + multiple - 1) / multiple * multiple; }
// Halves downwards with a floor of 1: 5 gives 2, and both 1 and 0 give 1.
inline uint32_t HalfSize(uint32_t size) { return size / 2 > 1 ? size / 2 : 1; }

}  // namespace

uint32_t XImage::GetBitsPerPixel(ImageFormat format) {
  // Indexed by the ImageFormat value. A 0 means that the format has no layout here, which
  // ComputeLevelShape turns into false and its callers into a failure.
  static const uint8_t kBits[kImageFormat_Count] = {
      24, 32, 32, 16, 16, 16, 8, 8,  4, 4, 8,  // R8G8B8 to DXT3
      32, 16, 16, 16, 8,  8,  0, 16, 8, 0, 0,  // NgcRGBA8 to NgcCMPR
      16, 8,  4,  0,                           // NgcIndirect, P2P8, P2P4, Linear
  };
  return (uint32_t)format < kImageFormat_Count ? kBits[format] : 0;
}

// Rounds both sizes up to whole tiles before counting bytes. A 10 × 5 NgcCI8 level has 8 × 4 tiles
// and 8 bits per pixel, so its stride is 16 and its rows are 8, 128 bytes in all. The outputs are
// written only on success.
bool XImage::ComputeLevelShape(ImageFormat format, uint32_t width, uint32_t height, uint32_t* pStride,
                               uint32_t* pRows) {
  const uint32_t bits = GetBitsPerPixel(format);
  if (bits == 0) return false;
  uint32_t tileWidth, tileHeight;
  TileSize(format, &tileWidth, &tileHeight);
  // Sizes are at most 65535, so a row of 32-bit pixels fits easily.
  *pStride = RoundUp(width, tileWidth) * bits / 8;
  *pRows = RoundUp(height, tileHeight);
  return true;
}

bool XImage::ComputeDataSize(ImageFormat format, uint32_t width, uint32_t height, uint32_t levels, uint64_t* pTotal) {
  // The sum is kept in 64 bits so that callers can compare it with kImageMaxDataBytes: a single
  // 65535 × 65535 level of 32-bit pixels already takes more than 32 bits can hold.
  uint64_t total = 0;
  for (uint32_t i = 0; i < levels; ++i) {
    uint32_t stride, rows;
    if (!ComputeLevelShape(format, width, height, &stride, &rows)) return false;
    total += (uint64_t)stride * rows;
    width = HalfSize(width);
    height = HalfSize(height);
  }
  *pTotal = total;
  return true;
}

ZRESULT XImage::Initialize() {
  uint64_t total = 0;
  // Both checks run before any array is edited, which is what leaves the image unchanged on
  // failure. ConvertColorKey relies on this when it only puts the format back.
  if (!ComputeDataSize(m_eFormat, m_nWidth, m_nHeight, m_nMipLevels, &total)) return ZYM_E_NOTIMPL;
  if (total > kImageMaxDataBytes) return ZYM_E_FAIL;
  uint32_t* pStrides = m_Strides.Edit(m_nMipLevels, kZymEditMF_Discard);
  uint32_t* pOffsets = m_Offsets.Edit(m_nMipLevels, kZymEditMF_Discard);
  uint32_t width = m_nWidth, height = m_nHeight, offset = 0;
  // Levels lie one behind the other without gaps. For A8R8G8B8 at 4 × 2 with three levels, the
  // strides are 16, 8 and 4, the offsets 0, 32 and 40, and the data size 44. The 32-bit offset
  // cannot overflow because the total was limited above.
  for (uint32_t i = 0; i < m_nMipLevels; ++i) {
    uint32_t stride, rows;
    // Cannot fail at this point, as ComputeDataSize has already been through the same levels with
    // the same format.
    if (!ComputeLevelShape(m_eFormat, width, height, &stride, &rows)) return ZYM_E_NOTIMPL;
    pStrides[i] = stride;
    pOffsets[i] = offset;
    offset += stride * rows;
    width = HalfSize(width);
    height = HalfSize(height);
  }
  m_Data.Edit(offset);
  MarkChanged();
  return ZYM_OK;
}

bool XImage::GetLevel(uint32_t level, XImageLevel* pLevel) const {
  // Strides and Offsets can be edited separately from MipLevels, so the level is checked against
  // all three counts.
  if (level >= m_nMipLevels || level >= m_Strides.GetCount() || level >= m_Offsets.GetCount()) return false;
  uint32_t width = m_nWidth, height = m_nHeight;
  for (uint32_t i = 0; i < level; ++i) {
    width = HalfSize(width);
    height = HalfSize(height);
  }
  uint32_t minStride, rows;
  if (!ComputeLevelShape(m_eFormat, width, height, &minStride, &rows)) return false;
  const uint32_t stride = m_Strides[level];
  const uint32_t offset = m_Offsets[level];
  // A larger stride is accepted, so rows may carry padding. Code that walks pixels must step by
  // the stride and not by width times pixel size.
  if (stride < minStride) return false;
  const uint64_t size = (uint64_t)stride * rows;
  // Added in 64 bits, since an offset near the 32-bit limit could otherwise wrap around and pass
  // the test. The output is filled only after this check.
  if ((uint64_t)offset + size > m_Data.GetCount()) return false;
  *pLevel = {width, height, stride, rows, offset, (uint32_t)size};
  return true;
}

// ---- Transparency

namespace {

// Tracks the alphas met so far: transparent ends the scan.
struct AlphaScan {
  bool m_bZero = false;
  bool m_bPartial = false;
  // False once the class is known to be transparent.
  bool Add(uint8_t alpha) {
    if (alpha == 0)
      m_bZero = true;
    else if (alpha != 255)
      m_bPartial = true;
    return !m_bPartial;
  }
  // A partial alpha outweighs a zero one: alphas 0 and 255 give cut-out, 0 and 128 give
  // transparent. A scan that met no pixel gives opaque.
  TransparencyModeEnum Result() const {
    return m_bPartial ? kTransparencyModeTransparent : m_bZero ? kTransparencyModeCutOut : kTransparencyModeOpaque;
  }
};

// The palette entries of an indexed image, checked: 4 × 2^IndexSize bytes.
struct PaletteEntries {
  const uint8_t* m_pData = nullptr;
  uint32_t m_nCount = 0;
};

}  // namespace

TransparencyModeEnum CheckImageTransparency(const uint8_t* pPixels, uint32_t width, uint32_t height) {
  AlphaScan scan;
  // The product is formed in 64 bits so that large sizes do not wrap. There is no stride
  // parameter, so rows with padding cannot be passed in.
  const uint64_t count = (uint64_t)width * height;
  for (uint64_t i = 0; i < count; ++i)
    if (!scan.Add(pPixels[i * 4 + 3])) break;
  return scan.Result();
}

ZRESULT XImage::AnalyzeTransparency() {
  // The class is collected in a local and stored only at the end, so each early return leaves
  // Flags as it was.
  TransparencyModeEnum mode = kTransparencyModeOpaque;
  switch (m_eFormat) {
    case kImageFormat_R8G8B8:
    case kImageFormat_X8R8G8B8:
    case kImageFormat_X1R5G5B5:
    case kImageFormat_R5G6B5:
      break;
    case kImageFormat_A8:
      mode = kTransparencyModeTransparent;
      break;
    case kImageFormat_A8R8G8B8: {
      XImageLevel level;
      if (!GetLevel(0, &level)) return ZYM_E_FAIL;
      AlphaScan scan;
      const uint8_t* pData = m_Data.GetData() + level.m_nOffset;
      // The break below leaves only the current row; the test of m_bPartial here ends the scan
      // over the rows.
      for (uint32_t y = 0; y < level.m_nHeight && !scan.m_bPartial; ++y) {
        const uint8_t* pRow = pData + (size_t)y * level.m_nStride;
        for (uint32_t x = 0; x < level.m_nWidth; ++x)
          if (!scan.Add(pRow[(size_t)x * 4 + 3])) break;
      }
      mode = scan.Result();
      break;
    }
    case kImageFormat_A1R5G5B5: {
      XImageLevel level;
      if (!GetLevel(0, &level)) return ZYM_E_FAIL;
      const uint8_t* pData = m_Data.GetData() + level.m_nOffset;
      for (uint32_t y = 0; y < level.m_nHeight && mode == kTransparencyModeOpaque; ++y) {
        const uint8_t* pRow = pData + (size_t)y * level.m_nStride;
        for (uint32_t x = 0; x < level.m_nWidth; ++x) {
          // The alpha bit is bit 15: bit 7 of the word's high byte.
          if ((pRow[(size_t)x * 2 + 1] & 0x80) == 0) {
            mode = kTransparencyModeCutOut;
            break;
          }
        }
      }
      break;
    }
    case kImageFormat_P8:
    case kImageFormat_NgcCI8:
    case kImageFormat_P2P8:
    case kImageFormat_P4:
    case kImageFormat_P2P4: {
      if (!m_pPalette) return ZYM_E_FAIL;
      // An R8G8B8X8 palette settles the class as opaque at once, without looking at the palette
      // size, the level or the indices.
      if (m_pPalette->GetFormat() == kPaletteFormat_R8G8B8X8) break;
      if (m_pPalette->GetFormat() != kPaletteFormat_R8G8B8A8) return ZYM_E_NOTIMPL;
      const uint32_t indexSize = m_pPalette->GetIndexSize();
      // The limit on the index size comes first because it keeps the shifts in range. An index
      // size of 8 needs 1024 bytes of palette data, which is 256 entries.
      if (indexSize > 16 || m_pPalette->GetData().GetCount() != (4u << indexSize)) return ZYM_E_FAIL;
      const uint32_t entries = 1u << indexSize;
      const uint8_t* pEntries = m_pPalette->GetData().GetData();
      XImageLevel level;
      if (!GetLevel(0, &level)) return ZYM_E_FAIL;
      const uint8_t* pData = m_Data.GetData() + level.m_nOffset;
      AlphaScan scan;
      // Looks up one index; false when it names no entry.
      auto add = [&](uint32_t index) {
        // Indices are checked only as far as the scan gets. Once a partial alpha has been found,
        // the remaining pixels are not looked up and a bad index among them goes unnoticed.
        if (index >= entries) return false;
        scan.Add(pEntries[index * 4 + 3]);
        return true;
      };
      if (m_eFormat == kImageFormat_P8) {
        for (uint32_t y = 0; y < level.m_nHeight && !scan.m_bPartial; ++y)
          for (uint32_t x = 0; x < level.m_nWidth && !scan.m_bPartial; ++x)
            if (!add(pData[(size_t)y * level.m_nStride + x])) return ZYM_E_FAIL;
      } else if (m_eFormat == kImageFormat_NgcCI8) {
        // 8 × 4 tiles of 32 bytes, eight indices per tile row; only the
        // pixels of the image, not the padding of the edge tiles.
        for (uint32_t y = 0; y < level.m_nHeight && !scan.m_bPartial; ++y)
          for (uint32_t x = 0; x < level.m_nWidth && !scan.m_bPartial; ++x) {
            // A row of tiles takes 4 × stride bytes. With a width of 10 the stride is 16, so pixel
            // (9, 5) lies at 64 for the second tile row, plus 32 for the second tile, plus 8 for
            // its second row, plus 1, which is 105.
            const size_t at = (size_t)(y / 4) * level.m_nStride * 4 + (size_t)(x / 8) * 32 + (y % 4) * 8 + x % 8;
            if (!add(pData[at])) return ZYM_E_FAIL;
          }
      } else if (m_eFormat == kImageFormat_P2P8) {
        // The swizzled bytes are the pixels in another order.
        for (uint32_t i = 0; i < level.m_nSize && !scan.m_bPartial; ++i)
          if (!add(pData[i])) return ZYM_E_FAIL;
      } else {
        // Two indices per byte: every nibble of the level.
        for (uint32_t i = 0; i < level.m_nSize && !scan.m_bPartial; ++i)
          if (!add(pData[i] & 0x0F) || !add(pData[i] >> 4)) return ZYM_E_FAIL;
      }
      mode = scan.Result();
      break;
    }
    default:
      return ZYM_E_NOTIMPL;
  }
  SetTransparencyMode(mode);
  return ZYM_OK;
}

// ---- Colour key

ZRESULT XImage::ConvertColorKey(const XColor4f* pKey) {
  if (!pKey) return ZYM_E_POINTER;
  // Tested before the format, so an image with several levels returns success whatever its format
  // is.
  if (m_nMipLevels != 1) return ZYM_OK;
  uint32_t pixelBytes;
  switch (m_eFormat) {
    case kImageFormat_A8R8G8B8:
    case kImageFormat_A1R5G5B5:
    case kImageFormat_A8:
    case kImageFormat_P8:
    case kImageFormat_P4:
      return ZYM_OK;
    case kImageFormat_R8G8B8:
      pixelBytes = 3;
      break;
    case kImageFormat_X8R8G8B8:
      pixelBytes = 4;
      break;
    default:
      return ZYM_E_NOTIMPL;
  }
  XImageLevel level;
  if (!GetLevel(0, &level)) return ZYM_E_FAIL;
  // Each channel's byte: the negated, truncated value modulo 256.
  auto keyByte = [](float c) { return (uint8_t)(0u - (uint32_t)ZymTruncateToInt32(c)); };
  // Subtracting in unsigned arithmetic wraps round: 1.0 truncates to 1 and gives 255, 2.0 gives
  // 254, and 0.5 truncates to 0 and gives 0.
  const uint8_t key[3] = {keyByte(pKey->r), keyByte(pKey->g), keyByte(pKey->b)};
  auto isKey = [&](const uint8_t* p) { return p[0] == key[0] && p[1] == key[1] && p[2] == key[2]; };

  const uint8_t* pOld = m_Data.GetData() + level.m_nOffset;
  bool bFound = false;
  // Searches before converting, so an image without the key colour keeps its format, data and
  // transparency class.
  for (uint32_t y = 0; y < level.m_nHeight && !bFound; ++y)
    for (uint32_t x = 0; x < level.m_nWidth && !bFound; ++x)
      bFound = isKey(pOld + (size_t)y * level.m_nStride + (size_t)x * pixelBytes);
  if (!bFound) return ZYM_OK;

  // The old pixels stay in the old array while the image is laid out anew.
  ZymArray* pOldArray = m_Data.GetArray();
  // This reference keeps pOld readable after Initialize has edited m_Data. Both ways out from here
  // have to release it.
  pOldArray->AddRef();
  const ImageFormat oldFormat = m_eFormat;
  // Initialize takes the format from the member, so it is changed first and put back if the layout
  // fails. Going from three to four bytes per pixel can exceed the size limit.
  m_eFormat = kImageFormat_A8R8G8B8;
  const ZRESULT result = Initialize();
  if (result < 0) {
    m_eFormat = oldFormat;
    pOldArray->Release();
    return result;
  }
  XImageLevel out;
  const bool bLaidOut = GetLevel(0, &out);
  ZYM_ASSERT(bLaidOut);
  uint8_t* pNew = m_Data.Edit(m_Data.GetCount()) + out.m_nOffset;
  for (uint32_t y = 0; y < level.m_nHeight; ++y) {
    const uint8_t* pIn = pOld + (size_t)y * level.m_nStride;
    uint8_t* pOut = pNew + (size_t)y * out.m_nStride;
    // Input and output advance by their own pixel sizes, and each row starts from its own stride.
    // The fourth byte of an X8R8G8B8 pixel is skipped and replaced by 255.
    for (uint32_t x = 0; x < level.m_nWidth; ++x, pIn += pixelBytes, pOut += 4) {
      if (isKey(pIn)) {
        pOut[0] = pOut[1] = pOut[2] = pOut[3] = 0;
      } else {
        pOut[0] = pIn[0];
        pOut[1] = pIn[1];
        pOut[2] = pIn[2];
        pOut[3] = 255;
      }
    }
  }
  pOldArray->Release();
  SetTransparencyMode(kTransparencyModeCutOut);
  MarkChanged();
  return ZYM_OK;
}

// ---- Resizing

ZRESULT XImage::Resize(unsigned width, unsigned height) {
  if (width > 0xFFFF || height > 0xFFFF) return ZYM_E_INVALIDARG;
  // This comparison depends on the enum order: the formats up to P8 pass, and those after it are
  // refused.
  if (m_eFormat > kImageFormat_P8) return ZYM_E_NOTIMPL;
  // Copies the old size, stride and offset, which are still needed for scaling after the members
  // have been overwritten.
  XImageLevel old;
  if (!GetLevel(0, &old)) return ZYM_E_FAIL;
  switch (m_eFormat) {
    case kImageFormat_X1R5G5B5:
    case kImageFormat_A1R5G5B5:
    case kImageFormat_R5G6B5:
    case kImageFormat_P8:
      // These filters only halve.
      if (!ZymIsHalvedSize(old.m_nWidth, old.m_nHeight, width, height)) return ZYM_E_NOTIMPL;
      break;
    default:
      break;
  }
  // The size is tested before the image is touched. The formats let through above all have a
  // layout, so with this limit met Initialize cannot fail later, which the assertion relies on.
  uint64_t total = 0;
  ComputeDataSize(m_eFormat, width, height, 1, &total);
  if (total > kImageMaxDataBytes) return ZYM_E_FAIL;

  // The class of the pixels being halved decides the alpha filter.
  AnalyzeTransparency();
  // If the analysis fails, for example for P8 without a palette, Flags is unchanged and the class
  // stored earlier is used for scaling.
  const TransparencyModeEnum mode = GetTransparencyMode();

  ZymArray* pOldArray = m_Data.GetArray();
  pOldArray->AddRef();
  m_nWidth = (uint16_t)width;
  m_nHeight = (uint16_t)height;
  // Further mip levels are dropped, because Initialize now lays out a single level.
  m_nMipLevels = 1;
  const ZRESULT result = Initialize();
  ZYM_ASSERT(result >= 0);
  XImageLevel out;
  const bool bLaidOut = GetLevel(0, &out);
  ZYM_ASSERT(bLaidOut);
  uint8_t* pNew = m_Data.Edit(m_Data.GetCount());
  const uint8_t* pOld = static_cast<const uint8_t*>(pOldArray->GetData()) + old.m_nOffset;
  ZymScaleImage(pOld, old.m_nStride, old.m_nWidth, old.m_nHeight, pNew + out.m_nOffset, out.m_nStride, width, height,
                m_eFormat, mode);
  pOldArray->Release();
  // The stored class still describes the old pixels, so it is worked out again from the new level
  // 0, after the scaled pixels have been written.
  AnalyzeTransparency();
  MarkChanged();
  return ZYM_OK;
}
