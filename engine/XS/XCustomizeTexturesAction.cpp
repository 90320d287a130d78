/*
 * Rewrites texture settings and image data in a scene graph to suit a target API. Callers first
 * fill the mappings, limits and switches. Apply then walks the graph and the dispatch table hands
 * texture stages, texture maps and images to the functions at the end, which call CustomizeStage
 * and CustomizeImage. A stage has its filters and anisotropy replaced, while an image passes
 * through colour key, scaling, format conversion and finally the API-specific layout. Flags stored
 * on the image record the layout steps, so an image reached again does not go through them twice.
 */
#include "XS/XCustomizeTexturesAction.h"

#include <cstring>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XCtr/XAction.h"
#include "XS/ImageFormatConverter.h"
#include "XS/XCalculateMipMapsAction.h"
#include "XS/XCore.h"
#include "XS/XImage.h"
#include "XS/XSUnit.h"
#include "XS/XTextureMap.h"
#include "XS/XTextureStage.h"
#include "XS/ZymActionMask.h"
#include "XS/ZymActionMethods.h"

ZYM_DEFINE_CLASS_FULL(XCustomizeTexturesAction, XActionClass, XAction, XS, kCategory_Action, 0,
                      &XActionClass::InitClass, 0xECDF65F4, 0x9143, 0x4EFD, 0xA554, 0x2849F2C66D49);
ZYM_INTERFACE_MAP(XCustomizeTexturesAction, ZYM_INTERFACE(IXCustomizeTexturesAction),
                  ZYM_INTERFACE(IXGraphFilterAction), ZYM_INTERFACE(IXAction), ZYM_INTERFACE(IXTypedObject));

// Texture maps need an entry of their own because, besides the stage settings, their method goes
// on to the texture and then builds mip maps.
ZYM_ACTION_METHODS(XCustomizeTexturesAction, ZYM_ACTION_METHOD(XCore, ZymActionCore),
                   ZYM_ACTION_METHOD(XTextureStage, ZymCustomizeTexturesTextureStage),
                   ZYM_ACTION_METHOD(XTextureMap, ZymCustomizeTexturesTextureMap),
                   ZYM_ACTION_METHOD(XImage, ZymCustomizeTexturesImage));

namespace {

// The preferred conversions of the first eleven formats, first choice
// first; kImageFormat_Count ends each row.
constexpr uint32_t kMappedSources = 11;
// Every row must end with this value. The unused places of a row are zero, and 0 is itself a
// format, so a search in a row without the end mark would run on into false candidates.
constexpr uint8_t kEnd = kImageFormat_Count;
// The row is the source format and the values are target formats. The longest row has twelve
// choices and the end mark, which sets the width of 13; a longer row needs a wider array.
const uint8_t kValidMappings[kMappedSources][13] = {
    {11, 2, 1, 5, 13, 4, 18, 19, 20, 7, 8, kEnd},      // R8G8B8
    {11, 12, 4, 18, 19, 20, 7, 8, kEnd},               // A8R8G8B8
    {0, 1, 11, 13, 5, 12, 4, 18, 19, 20, 7, 8, kEnd},  // X8R8G8B8
    {13, 5, 12, 4, 11, 2, 18, 19, 20, 7, 8, kEnd},     // X1R5G5B5
    {12, 11, 1, 18, 19, 20, 7, 8, kEnd},               // A1R5G5B5
    {13, 11, 12, 4, 2, 18, 19, 20, 7, 8, kEnd},        // R5G6B5
    {23, kEnd},                                        // A8
    {23, 22, 19, 18, 20, 8, 11, 1, 13, 12, 4, kEnd},   // P8
    {19, 18, 20, 7, 11, 1, 13, 12, 4, kEnd},           // P4
    {21, kEnd},                                        // DXT1
    {kEnd},                                            // DXT3
};

// With a count of 0 the list is not read and the answer is false.
bool IsSupported(const ImageFormat* pSupported, unsigned count, uint32_t format) {
  for (unsigned i = 0; i < count; ++i)
    if (pSupported[i] == format) return true;
  return false;
}

// ⌊128·a/255⌋: the alpha range of a texture unit whose opaque is 128.
uint8_t HalveAlpha(uint8_t a) { return (uint8_t)(128u * a / 255u); }

// i with bits 3 and 4 exchanged.
uint32_t ExchangeBits3And4(uint32_t i) { return (i & ~0x18u) | ((i & 0x08u) << 1) | ((i & 0x10u) >> 1); }

// Halves every alpha of level 0 of an A8R8G8B8 image; false when the level
// does not fit the data.
bool HalveImageAlphas(XImage* pImage) {
  XImageLevel level;
  if (!pImage->GetLevel(0, &level)) return false;
  ZymMF<uint8_t>& data = pImage->GetData();
  // Rows are found through the level's offset and stride, so bytes between the end of a row's
  // pixels and the next row are left alone. Alpha is the fourth byte of each pixel.
  uint8_t* p = data.Edit(data.GetCount()) + level.m_nOffset;
  for (uint32_t y = 0; y < level.m_nHeight; ++y) {
    uint8_t* pRow = p + (size_t)y * level.m_nStride;
    for (uint32_t x = 0; x < level.m_nWidth; ++x) pRow[4 * x + 3] = HalveAlpha(pRow[4 * x + 3]);
  }
  return true;
}

// Reorders the palette's entries (bits 3 and 4 of the index exchanged),
// exchanges each entry's first and third bytes and halves its alpha. False,
// with nothing changed, for a missing palette or more than 256 entries.
bool ReorderPalette(XPalette* pPalette) {
  if (!pPalette) return false;
  ZymMF<uint8_t>& data = pPalette->GetData();
  const uint32_t entries = data.GetCount() / 4;
  if (entries > 256) return false;
  // The entries are gathered in a separate buffer because writing in place would overwrite a
  // partner entry before it had been read. Its size is the reason for the limit of 256 entries.
  uint8_t work[256 * 4];
  uint8_t* p = data.Edit(data.GetCount());
  for (uint32_t i = 0; i < entries; ++i) {
    uint32_t j = ExchangeBits3And4(i);
    // The exchange pairs entries; a partner beyond the palette leaves the
    // entry in its place.
    if (j >= entries) j = i;
    const uint8_t* pFrom = p + 4 * i;
    uint8_t* pTo = work + 4 * j;
    pTo[0] = pFrom[2];
    pTo[1] = pFrom[1];
    pTo[2] = pFrom[0];
    pTo[3] = HalveAlpha(pFrom[3]);
  }
  std::memcpy(p, work, (size_t)entries * 4);
  pPalette->SetContainerFlags(pPalette->GetContainerFlags() | kContainerFlag_Changed);
  return true;
}

// Each 4-byte entry (b0, b1, b2, b3) becomes the little-endian word
// b3·2^24 + b0·2^16 + b1·2^8 + b2.
void PackPaletteWords(XPalette* pPalette) {
  ZymMF<uint8_t>& data = pPalette->GetData();
  const uint32_t entries = data.GetCount() / 4;
  uint8_t* p = data.Edit(data.GetCount());
  for (uint32_t i = 0; i < entries; ++i, p += 4) {
    const uint8_t b0 = p[0], b1 = p[1], b2 = p[2], b3 = p[3];
    p[0] = b2;
    p[1] = b1;
    p[2] = b0;
    p[3] = b3;
  }
  pPalette->SetContainerFlags(pPalette->GetContainerFlags() | kContainerFlag_Changed);
}

// Holds one band of eight rows while it is rearranged, which limits a row to an eighth of this
// size. All calls share it, so two of them must not run at the same time.
uint8_t s_swizzleBuffer[XCustomizeTexturesAction::kSwizzleBufferSize];

}  // namespace

// Rearranges each band of eight rows so that every 16-byte wide column of the band lies in one
// piece. Rows shorter than 16 bytes are left as they are and count as success. Rows after the last
// full band are not touched: with a height of 20, rows 16 to 19 keep their order.
ZRESULT SwizzleVAZTexture(uint8_t* pData, uint32_t rowBytes, uint32_t height) {
  if (rowBytes < 16) return ZYM_OK;
  if (rowBytes % 16 != 0 || 8u * rowBytes > XCustomizeTexturesAction::kSwizzleBufferSize) return ZYM_E_INVALIDARG;
  const uint32_t blocks = rowBytes / 16;
  const size_t bandBytes = (size_t)8 * rowBytes;
  for (uint32_t b = 0; b < height / 8; ++b) {
    uint8_t* s = pData + bandBytes * b;
    // The output covers the same bytes as the input, so the band is copied out before any of it is
    // written.
    std::memcpy(s_swizzleBuffer, s, bandBytes);
    uint8_t* pOut = s;
    // With rows of 32 bytes there are two blocks. The first 16 bytes of rows 0 to 7 fill output
    // bytes 0 to 127 and the second halves fill 128 to 255, so the start of row 1 moves from
    // offset 32 to 16.
    for (uint32_t k = 0; k < blocks; ++k) {
      for (uint32_t j = 0; j < 8; ++j) {
        std::memcpy(pOut, s_swizzleBuffer + 16 * k + (size_t)j * rowBytes, 16);
        pOut += 16;
      }
    }
  }
  return ZYM_OK;
}

// Each mapping starts as the identity, so switching a conversion on changes nothing until a
// mapping is set.
XCustomizeTexturesAction::XCustomizeTexturesAction() {
  for (uint32_t i = 0; i < kImageFormat_Count; ++i) m_imageFormatMapping[i] = (ImageFormat)i;
  for (uint32_t i = 0; i < kPaletteFormat_Count; ++i) m_paletteFormatMapping[i] = (PaletteFormat)i;
  for (uint32_t i = 0; i < kFilterMode_Count; ++i) {
    m_minFilterMapping[i] = (FilterMode)i;
    m_magFilterMapping[i] = (FilterMode)i;
    m_mipFilterMapping[i] = (FilterMode)i;
  }
}

int32_t XCustomizeTexturesAction::Apply(XContainer* pContainer) { return ZymActionApply(this, pContainer); }

int32_t XCustomizeTexturesAction::Start(XContainer*) {
  // An action given by SetCalculateMipMapsAction, or left from an earlier pass, is kept. A new one
  // is made only when there is none and the mode allows it.
  if (!m_pMipMapAction && m_eCalculateMipMaps != kCalculateMipMapsNever) {
    ZymIfPtr<IXCalculateMipMapsAction, &IID_IXCalculateMipMapsAction> pAction(
        ZymInternalCreateInstance(CLSID_XCalculateMipMapsAction));
    m_pMipMapAction = pAction.Get();
  }
  return 0;
}

ZRESULT XCustomizeTexturesAction::SetMaskBit(uint32_t bit, bool bOn) { return ZymSetActionMaskBit(*this, bit, bOn); }

bool XCustomizeTexturesAction::GetMaskBit(uint32_t bit) { return ZymGetActionMaskBit(*this, bit); }

ZRESULT XCustomizeTexturesAction::SetContext(IXGraphFilterContext* pContext) {
  m_pContext = pContext;
  return ZYM_OK;
}

ZRESULT XCustomizeTexturesAction::SetApi(ApiEnum api) {
  m_eApi = api;
  return ZYM_OK;
}

ZRESULT XCustomizeTexturesAction::SetConvertFormats(bool bOn) {
  m_bConvertFormats = bOn;
  return ZYM_OK;
}

ZRESULT XCustomizeTexturesAction::SetImageFormatMapping(ImageFormat from, ImageFormat to) {
  ZYM_ASSERT(from < kImageFormat_Count);
  // The target may equal kImageFormat_Count, unlike the source: that value means no conversion,
  // and CustomizeImage then leaves the format alone.
  ZYM_ASSERT(to <= kImageFormat_Count);
  m_imageFormatMapping[from] = to;
  return ZYM_OK;
}

ImageFormat XCustomizeTexturesAction::GetImageFormatMapping(ImageFormat from) {
  ZYM_ASSERT(from < kImageFormat_Count);
  return m_imageFormatMapping[from];
}

// Maps each of the first eleven formats to itself if supported, otherwise to the first supported
// choice in its row. With 1 and 5 supported, format 0 tries 11 and 2 in vain and takes 1. A format
// without a match gets kImageFormat_Count. Mappings of later formats keep their values.
ZRESULT XCustomizeTexturesAction::CalculateBestImageFormatMapping(const ImageFormat* pSupported, unsigned count) {
  bool bAnyMapped = false;
  for (uint32_t source = 0; source < kMappedSources; ++source) {
    ImageFormat mapped = kImageFormat_Count;
    if (IsSupported(pSupported, count, source)) {
      mapped = (ImageFormat)source;
    } else {
      for (const uint8_t* p = kValidMappings[source]; *p != kEnd; ++p) {
        if (IsSupported(pSupported, count, *p)) {
          mapped = (ImageFormat)*p;
          break;
        }
      }
    }
    m_imageFormatMapping[source] = mapped;
    if (mapped != kImageFormat_Count) bAnyMapped = true;
  }
  // The warning appears only when none of the eleven formats found a target; a single unmatched
  // format passes silently.
  if (!bAnyMapped) {
    XTextStream& s = g_Global_LogContext.Warning();
    s << "No valid conversion found to formats:"
      << "\r\n";
    for (unsigned i = 0; i < count; ++i) s << "\t" << (unsigned)pSupported[i] << "\r\n";
  }
  return ZYM_OK;
}

ZRESULT XCustomizeTexturesAction::SetPaletteFormatMapping(PaletteFormat from, PaletteFormat to) {
  ZYM_ASSERT(from < kPaletteFormat_Count);
  m_paletteFormatMapping[from] = to;
  return ZYM_OK;
}

PaletteFormat XCustomizeTexturesAction::GetPaletteFormatMapping(PaletteFormat from) {
  ZYM_ASSERT(from < kPaletteFormat_Count);
  return m_paletteFormatMapping[from];
}

ZRESULT XCustomizeTexturesAction::SetMinTextureWidth(unsigned width) {
  m_nMinWidth = width;
  return ZYM_OK;
}

ZRESULT XCustomizeTexturesAction::SetMaxTextureWidth(unsigned width) {
  m_nMaxWidth = width;
  return ZYM_OK;
}

ZRESULT XCustomizeTexturesAction::SetMinTextureHeight(unsigned height) {
  m_nMinHeight = height;
  return ZYM_OK;
}

ZRESULT XCustomizeTexturesAction::SetMaxTextureHeight(unsigned height) {
  m_nMaxHeight = height;
  return ZYM_OK;
}

ZRESULT XCustomizeTexturesAction::SetRestrictions(unsigned restrictions) {
  m_nRestrictions = restrictions;
  return ZYM_OK;
}

ZRESULT XCustomizeTexturesAction::SetScaleImage(bool bOn) {
  m_bScaleImage = bOn;
  return ZYM_OK;
}

ZRESULT XCustomizeTexturesAction::SetScaleSize(ScaleImageEnum mode) {
  m_eScaleSize = mode;
  return ZYM_OK;
}

ZRESULT XCustomizeTexturesAction::SetCreateMipMaps(bool bOn) {
  m_bCreateMipMaps = bOn;
  return ZYM_OK;
}

ZRESULT XCustomizeTexturesAction::SetCalculateMipMaps(CalculateMipMapsEnum mode) {
  m_eCalculateMipMaps = mode;
  return ZYM_OK;
}

ZRESULT XCustomizeTexturesAction::SetCalculateMipMapsAction(IXCalculateMipMapsAction* pAction) {
  m_pMipMapAction = pAction;
  return ZYM_OK;
}

ZRESULT XCustomizeTexturesAction::SetConvertColorKey(bool bOn) {
  m_bConvertColorKey = bOn;
  return ZYM_OK;
}

ZRESULT XCustomizeTexturesAction::SetTransparencyColor(const XColor4f* pColor) {
  ZYM_ASSERT(pColor != nullptr);
  m_transparencyColor = *pColor;
  return ZYM_OK;
}

ZRESULT XCustomizeTexturesAction::SetCustomizeFilters(bool bOn) {
  m_bCustomizeFilters = bOn;
  return ZYM_OK;
}

ZRESULT XCustomizeTexturesAction::SetMinFilterMapping(FilterMode from, FilterMode to) {
  ZYM_ASSERT(from < kFilterMode_Count && to < kFilterMode_Count);
  m_minFilterMapping[from] = to;
  return ZYM_OK;
}

FilterMode XCustomizeTexturesAction::GetMinFilterMapping(FilterMode from) {
  ZYM_ASSERT(from < kFilterMode_Count);
  return m_minFilterMapping[from];
}

ZRESULT XCustomizeTexturesAction::SetMagFilterMapping(FilterMode from, FilterMode to) {
  ZYM_ASSERT(from < kFilterMode_Count && to < kFilterMode_Count);
  m_magFilterMapping[from] = to;
  return ZYM_OK;
}

FilterMode XCustomizeTexturesAction::GetMagFilterMapping(FilterMode from) {
  ZYM_ASSERT(from < kFilterMode_Count);
  return m_magFilterMapping[from];
}

ZRESULT XCustomizeTexturesAction::SetMipFilterMapping(FilterMode from, FilterMode to) {
  ZYM_ASSERT(from < kFilterMode_Count && to < kFilterMode_Count);
  m_mipFilterMapping[from] = to;
  return ZYM_OK;
}

FilterMode XCustomizeTexturesAction::GetMipFilterMapping(FilterMode from) {
  ZYM_ASSERT(from < kFilterMode_Count);
  return m_mipFilterMapping[from];
}

ZRESULT XCustomizeTexturesAction::SetCustomizeAnisotropy(bool bOn) {
  m_bCustomizeAnisotropy = bOn;
  return ZYM_OK;
}

ZRESULT XCustomizeTexturesAction::SetMaxAnisotropy(float value) {
  ZYM_ASSERT(value >= 1.0f);
  m_fMaxAnisotropy = value;
  return ZYM_OK;
}

ZRESULT XCustomizeTexturesAction::SetFinalConversion(bool bOn) {
  m_bFinalConversion = bOn;
  return ZYM_OK;
}

// Zero and max ignore n and return the extremes, which TargetSize then brings to the minimum and
// maximum limits. For n = 100 the lower power is 64: down gives 64, up gives 128, and nearest
// gives 128 because 36 is more than 32.
uint32_t XCustomizeTexturesAction::ScaleDimension(uint32_t n, ScaleImageEnum mode) {
  if (mode == kScaleImageZero) return 0;
  if (mode == kScaleImageMax) return 0xFFFFFFFFu;
  if (n == 0) return 0;
  uint32_t p = 1;
  while (p <= n / 2) p <<= 1;  // the largest power of two not above n
  switch (mode) {
    case kScaleImageDown:
      return p;
    case kScaleImageNearest:
      // A tie goes down: 96 is 32 above 64, which is not more than 32, so the result is 64.
      return n - p > p / 2 ? 2 * p : p;
    case kScaleImageUp:
      return p == n ? p : 2 * p;
    default:
      return n;
  }
}

// The order matters: powers of two first, then the larger side for both, then the limits. With
// nearest, both restrictions and a maximum of 64, 100 by 30 becomes 128 by 32, then 128 by 128,
// then 64 by 64. As the limits come last, they must themselves be powers of two, and alike for
// both sides, for the result to keep those restrictions.
void XCustomizeTexturesAction::TargetSize(uint32_t width, uint32_t height, uint32_t* pWidth, uint32_t* pHeight) const {
  uint32_t w = width, h = height;
  if (m_nRestrictions & kTextureRestrictPowerOfTwo) {
    w = ScaleDimension(w, m_eScaleSize);
    h = ScaleDimension(h, m_eScaleSize);
  }
  if (m_nRestrictions & kTextureRestrictSquare) w = h = (w > h ? w : h);
  if (w > m_nMaxWidth) w = m_nMaxWidth;
  // The minimum is applied after the maximum, so it wins if the two contradict each other.
  if (w < m_nMinWidth) w = m_nMinWidth;
  if (h > m_nMaxHeight) h = m_nMaxHeight;
  if (h < m_nMinHeight) h = m_nMinHeight;
  *pWidth = w;
  *pHeight = h;
}

void XCustomizeTexturesAction::CustomizeStage(XTextureStage* pStage) {
  if (m_bCustomizeFilters) {
    // Values from a file beyond the mappings are left as they are.
    if (pStage->GetMagFilter() < kFilterMode_Count) pStage->SetMagFilter(m_magFilterMapping[pStage->GetMagFilter()]);
    if (pStage->GetMinFilter() < kFilterMode_Count) pStage->SetMinFilter(m_minFilterMapping[pStage->GetMinFilter()]);
    if (pStage->GetMipFilter() < kFilterMode_Count) pStage->SetMipFilter(m_mipFilterMapping[pStage->GetMipFilter()]);
  }
  if (m_bCustomizeAnisotropy) pStage->SetMaxAnisotropy(m_fMaxAnisotropy);
}

// Each step reads the image as the previous one left it. The API steps therefore go by the
// converted format and the scaled size, and must stay after those conversions.
void XCustomizeTexturesAction::CustomizeImage(XImage* pImage) {
  if (m_bConvertColorKey) pImage->ConvertColorKey(&m_transparencyColor);

  if (m_bScaleImage) {
    uint32_t w = 0, h = 0;
    TargetSize(pImage->GetWidth(), pImage->GetHeight(), &w, &h);
    if (w != pImage->GetWidth() || h != pImage->GetHeight()) pImage->Resize(w, h);
  }

  if (m_bConvertFormats && pImage->GetFormat() < kImageFormat_Count) {
    const ImageFormat target = m_imageFormatMapping[pImage->GetFormat()];
    // No conversion is run for an unmapped format or one mapped to itself.
    if (target != kImageFormat_Count && target != pImage->GetFormat()) ImageFormatConverter::Convert(pImage, target);
  }

  // Only an image whose alphas or palette were really changed gets the flag. One in another
  // format, or whose step failed, stays unmarked and is looked at again on the next visit.
  if (m_eApi == kApi3 && !(pImage->GetFlags() & kFlagAlphaHalved)) {
    bool bDone = false;
    if (pImage->GetFormat() == kImageFormat_A8R8G8B8)
      bDone = HalveImageAlphas(pImage);
    else if (pImage->GetFormat() == kImageFormat_P8 || pImage->GetFormat() == kImageFormat_P4)
      bDone = ReorderPalette(pImage->GetPalette());
    if (bDone) {
      pImage->SetFlags((uint16_t)(pImage->GetFlags() | kFlagAlphaHalved));
      pImage->MarkChanged();
    }
  }

  if (m_eApi == kApi8 && m_bFinalConversion) {
    if (pImage->GetFormat() == kImageFormat_P8 && !(pImage->GetFlags() & kFlagPaletteWords)) {
      // The words need 4-byte entries with alpha. An image from a file may
      // have another palette, or none: it is left unpacked and unmarked.
      XPalette* pPalette = pImage->GetPalette();
      if (pPalette && pPalette->GetFormat() == kPaletteFormat_R8G8B8A8) {
        PackPaletteWords(pPalette);
        pImage->SetFlags((uint16_t)(pImage->GetFlags() | kFlagPaletteWords));
        pImage->MarkChanged();
      } else {
        g_Global_LogContext.Warning() << "Palette of image \"" << pImage->GetName()
                                      << "\" is not R8G8B8A8: not converted\r\n";
      }
    }
    if (!(pImage->GetFlags() & kFlagSwizzled)) {
      // Rows are taken as Width bytes; the bands rearranged must lie in the
      // data.
      const uint32_t rowBytes = pImage->GetWidth();
      // Only full bands of eight rows count: 64 by 20 needs 64 times 16, or 1024 bytes. The
      // product is formed in 64 bits so that large sizes from a file cannot wrap and pass the
      // check below.
      const uint64_t needed = (uint64_t)rowBytes * (pImage->GetHeight() / 8u * 8u);
      ZymMF<uint8_t>& data = pImage->GetData();
      if (needed <= data.GetCount()) {
        uint8_t* p = needed ? data.Edit(data.GetCount()) : nullptr;
        // An image with no full band needs no bytes moved and is marked at once. If the swizzle
        // refuses the row size, the flag stays clear.
        if (!p || SwizzleVAZTexture(p, rowBytes, pImage->GetHeight()) >= 0) {
          pImage->SetFlags((uint16_t)(pImage->GetFlags() | kFlagSwizzled));
          pImage->MarkChanged();
        }
      }
    }
  }
}

int32_t ZymCustomizeTexturesTextureStage(XActionBase* pAction, XContainer* pContainer) {
  static_cast<XCustomizeTexturesAction*>(pAction)->CustomizeStage(static_cast<XTextureStage*>(pContainer));
  return 0;
}

int32_t ZymCustomizeTexturesTextureMap(XActionBase* pBase, XContainer* pContainer) {
  XCustomizeTexturesAction* pAction = static_cast<XCustomizeTexturesAction*>(pBase);
  XTextureMap* pMap = static_cast<XTextureMap*>(pContainer);
  pAction->CustomizeStage(pMap);
  // The texture comes before the mip maps, so that these are built after the dispatch has made its
  // changes. A negative result ends the method here, with no mip maps built.
  const int32_t r = ZymActionDispatchIfSet(pAction, pMap->GetTexture());
  if (r < 0) return r;
  if (pAction->GetCreateMipMaps()) {
    // A pass that builds mip maps needs the action, which Start creates
    // unless calculate mip maps is 0.
    IXCalculateMipMapsAction* pMipMaps = pAction->GetCalculateMipMapsAction();
    ZYM_ASSERT(pMipMaps != nullptr);
    pMipMaps->Apply(pMap);
  }
  return 0;
}

int32_t ZymCustomizeTexturesImage(XActionBase* pAction, XContainer* pContainer) {
  static_cast<XCustomizeTexturesAction*>(pAction)->CustomizeImage(static_cast<XImage*>(pContainer));
  return 0;
}
