// XCustomizeTexturesAction: fits the textures of a graph to a target.
//
// Texture stages get their filters remapped (customize filters) and their
// anisotropy set (customize anisotropy); a texture map then has its image
// customised and, with create mip maps on, the mip-map action applied.
// An image, in order:
// 1. with convert colour key on, has the key colour made transparent;
// 2. with scale image on, is resized to the target size: each size fitted
//    to a power of two by the scale size (restriction 0x02), both made the
//    larger (restriction 0x01), then clamped to the maximum and minimum;
// 3. with convert formats on, is converted to the mapped format of its own;
// 4. for api 3, once (Flags 0x08): A8R8G8B8 alphas become ⌊128·a/255⌋, P8
//    and P4 palettes have entries i and i with bits 3 and 4 exchanged
//    swapped, red and blue exchanged and alphas scaled the same way;
// 5. for api 8 with the final conversion on: P8 palettes (R8G8B8A8) become
//    words b3·2^24 + b0·2^16 + b1·2^8 + b2 once (Flags 0x40), then the
//    pixels are rearranged into 16 × 8 byte blocks once (Flags 0x10). A P8
//    image without an R8G8B8A8 palette keeps its palette (with a warning).
//
// Data read from archives is not trusted: filter values outside the
// mappings and formats outside the format mapping are left alone, a level
// that does not fit the image's data is not touched, a palette entry whose
// exchanged index lies beyond the palette keeps its place, and pixel data
// whose rows or bands do not fit the rearrangement is left unchanged (and
// unmarked).
#pragma once

#include "XBase/ZymPtr.h"
#include "XCtr/XActionBase.h"
#include "XCtr/XActionClass.h"
#include "XS/IXCalculateMipMapsAction.h"
#include "XS/IXCustomizeTexturesAction.h"

ZYM_DECLARE_CLASS(XCustomizeTexturesAction);

class XCustomizeTexturesAction : public IXCustomizeTexturesAction, public XActionBase {
  ZYM_CLASS_EX(XCustomizeTexturesAction, XActionClass);

 public:
  // The Flags bits that mark an image as already rearranged.
  static constexpr uint16_t kFlagAlphaHalved = 0x08;
  static constexpr uint16_t kFlagSwizzled = 0x10;
  static constexpr uint16_t kFlagPaletteWords = 0x40;
  // The band buffer of the block rearrangement.
  static constexpr uint32_t kSwizzleBufferSize = 16384;

  XCustomizeTexturesAction();

  int32_t Apply(XContainer* pContainer) override;
  // Creates a mip-map action when none is set and calculate mip maps is
  // not 0.
  int32_t Start(XContainer* pContainer) override;
  int32_t Finish(XContainer*) override { return 0; }
  ZRESULT SetMaskBit(uint32_t bit, bool bOn) override;
  bool GetMaskBit(uint32_t bit) override;
  IXActionDispatchTable* GetDispatchTable() override { return m_pDispatchTable.Get(); }

  ZRESULT SetContext(IXGraphFilterContext* pContext) override;
  IXGraphFilterContext* GetContext() override { return m_pContext.Get(); }

  ZRESULT SetApi(ApiEnum api) override;
  ApiEnum GetApi() override { return m_eApi; }
  ZRESULT SetConvertFormats(bool bOn) override;
  bool GetConvertFormats() override { return m_bConvertFormats; }
  ZRESULT SetImageFormatMapping(ImageFormat from, ImageFormat to) override;
  ImageFormat GetImageFormatMapping(ImageFormat from) override;
  ZRESULT CalculateBestImageFormatMapping(const ImageFormat* pSupported, unsigned count) override;
  ZRESULT CalculateSmallestImageFormatMapping() override { return ZYM_E_NOTIMPL; }
  ZRESULT SetPaletteFormatMapping(PaletteFormat from, PaletteFormat to) override;
  PaletteFormat GetPaletteFormatMapping(PaletteFormat from) override;
  ZRESULT CalculateBestPaletteFormatMapping() override { return ZYM_E_NOTIMPL; }
  ZRESULT CalculateSmallestPaletteFormatMapping() override { return ZYM_E_NOTIMPL; }
  ZRESULT SetMinTextureWidth(unsigned width) override;
  unsigned GetMinTextureWidth() override { return m_nMinWidth; }
  ZRESULT SetMaxTextureWidth(unsigned width) override;
  unsigned GetMaxTextureWidth() override { return m_nMaxWidth; }
  ZRESULT SetMinTextureHeight(unsigned height) override;
  unsigned GetMinTextureHeight() override { return m_nMinHeight; }
  ZRESULT SetMaxTextureHeight(unsigned height) override;
  unsigned GetMaxTextureHeight() override { return m_nMaxHeight; }
  ZRESULT SetRestrictions(unsigned restrictions) override;
  unsigned GetRestrictions() override { return m_nRestrictions; }
  ZRESULT SetScaleImage(bool bOn) override;
  bool GetScaleImage() override { return m_bScaleImage; }
  ZRESULT SetScaleSize(ScaleImageEnum mode) override;
  ScaleImageEnum GetScaleSize() override { return m_eScaleSize; }
  ZRESULT SetCreateMipMaps(bool bOn) override;
  bool GetCreateMipMaps() override { return m_bCreateMipMaps; }
  ZRESULT SetCalculateMipMaps(CalculateMipMapsEnum mode) override;
  CalculateMipMapsEnum GetCalculateMipMaps() override { return m_eCalculateMipMaps; }
  ZRESULT SetCalculateMipMapsAction(IXCalculateMipMapsAction* pAction) override;
  IXCalculateMipMapsAction* GetCalculateMipMapsAction() override { return m_pMipMapAction.Get(); }
  ZRESULT SetConvertColorKey(bool bOn) override;
  bool GetConvertColorKey() override { return m_bConvertColorKey; }
  ZRESULT SetTransparencyColor(const XColor4f* pColor) override;
  const XColor4f* GetTransparencyColor() override { return &m_transparencyColor; }
  ZRESULT SetCustomizeFilters(bool bOn) override;
  bool GetCustomizeFilters() override { return m_bCustomizeFilters; }
  ZRESULT SetMinFilterMapping(FilterMode from, FilterMode to) override;
  FilterMode GetMinFilterMapping(FilterMode from) override;
  ZRESULT SetMagFilterMapping(FilterMode from, FilterMode to) override;
  FilterMode GetMagFilterMapping(FilterMode from) override;
  ZRESULT SetMipFilterMapping(FilterMode from, FilterMode to) override;
  FilterMode GetMipFilterMapping(FilterMode from) override;
  ZRESULT SetCustomizeAnisotropy(bool bOn) override;
  bool GetCustomizeAnisotropy() override { return m_bCustomizeAnisotropy; }
  ZRESULT SetMaxAnisotropy(float value) override;
  float GetMaxAnisotropy() const { return m_fMaxAnisotropy; }
  ZRESULT SetFinalConversion(bool bOn) override;
  bool GetFinalConversion() override { return m_bFinalConversion; }

  // One size fitted by a scale-size mode (0 to 4; others leave it).
  static uint32_t ScaleDimension(uint32_t n, ScaleImageEnum mode);
  // The size an image of width × height is resized to.
  void TargetSize(uint32_t width, uint32_t height, uint32_t* pWidth, uint32_t* pHeight) const;

  // The per-class work, called by the methods.
  void CustomizeStage(XTextureStage* pStage);
  void CustomizeImage(XImage* pImage);

 private:
  ZymPtr<IXGraphFilterContext> m_pContext;
  ZymPtr<IXCalculateMipMapsAction> m_pMipMapAction;
  ApiEnum m_eApi = kApiDefault;
  uint32_t m_nMinWidth = 8;
  uint32_t m_nMaxWidth = 256;
  uint32_t m_nMinHeight = 8;
  uint32_t m_nMaxHeight = 256;
  uint32_t m_nRestrictions = kTextureRestrictPowerOfTwo;
  bool m_bScaleImage = true;
  ScaleImageEnum m_eScaleSize = kScaleImageNearest;
  bool m_bCreateMipMaps = false;
  CalculateMipMapsEnum m_eCalculateMipMaps = kCalculateMipMapsDefault;
  bool m_bCustomizeFilters = false;
  bool m_bFinalConversion = false;
  bool m_bConvertColorKey = false;
  XColor4f m_transparencyColor = {};
  bool m_bCustomizeAnisotropy = false;
  float m_fMaxAnisotropy = 1.0f;
  bool m_bConvertFormats = false;
  ImageFormat m_imageFormatMapping[kImageFormat_Count];
  PaletteFormat m_paletteFormatMapping[kPaletteFormat_Count];
  FilterMode m_minFilterMapping[kFilterMode_Count];
  FilterMode m_magFilterMapping[kFilterMode_Count];
  FilterMode m_mipFilterMapping[kFilterMode_Count];
};

// Rearranges bytes in bands of 8 rows: each block of 16 bytes by 8 rows
// becomes 128 contiguous bytes, blocks left to right. Rows beyond the last
// full band stay. Row lengths below 16 bytes leave the data as it is (0);
// a row length that is not a multiple of 16, or above 2048 bytes (a band
// must fit the buffer), is refused with 0x80070057 and the data unchanged.
// The data must hold rowBytes × height bytes.
ZRESULT SwizzleVAZTexture(uint8_t* pData, uint32_t rowBytes, uint32_t height);

// The per-class methods.
int32_t ZymCustomizeTexturesTextureStage(XActionBase* pAction, XContainer* pContainer);
int32_t ZymCustomizeTexturesTextureMap(XActionBase* pAction, XContainer* pContainer);
int32_t ZymCustomizeTexturesImage(XActionBase* pAction, XContainer* pContainer);
