// The interface of the texture customiser: fits the images, texture stages
// and texture maps of a graph to what a target can use (sizes, pixel
// formats, filters, anisotropy, mip maps, target-specific pixel orders).
#pragma once

#include "XMath/XColor4f.h"
#include "XS/IXGraphFilterAction.h"
#include "XS/XImage.h"
#include "XS/XPalette.h"
#include "XS/XTextureStage.h"

class IXCalculateMipMapsAction;

ZYM_DECLARE_GUID(IID_IXCustomizeTexturesAction);

// The target. Two values have an effect of their own: 3 reorders A8R8G8B8
// alphas and P8/P4 palettes for a console's texture unit, 8 (with the final
// conversion on) reorders P8 palettes and pixel blocks for another.
enum ApiEnum : uint32_t {
  kApi3 = 3,
  kApi8 = 8,
  kApiDefault = 10,
};

// How a size is fitted to a power of two.
enum ScaleImageEnum : uint32_t {
  // 0.
  kScaleImageZero = 0,
  // The largest power of two not above the size.
  kScaleImageDown = 1,
  // The nearest power of two.
  kScaleImageNearest = 2,
  // The smallest power of two not below the size.
  kScaleImageUp = 3,
  // 0xFFFFFFFF (then clamped to the maximum).
  kScaleImageMax = 4,
};

// Whether a mip-map action is created when none is given: 0 creates none.
enum CalculateMipMapsEnum : uint32_t {
  kCalculateMipMapsNever = 0,
  kCalculateMipMapsDefault = 2,
};

// The restrictions bits.
enum : uint32_t {
  kTextureRestrictSquare = 0x01,
  kTextureRestrictPowerOfTwo = 0x02,
};

class IXCustomizeTexturesAction : public IXGraphFilterAction {
 public:
  virtual ZRESULT SetApi(ApiEnum api) = 0;
  virtual ApiEnum GetApi() = 0;
  virtual ZRESULT SetConvertFormats(bool bOn) = 0;
  virtual bool GetConvertFormats() = 0;
  // from up to 25 (assertion); to up to 26, kImageFormat_Count meaning no
  // conversion.
  virtual ZRESULT SetImageFormatMapping(ImageFormat from, ImageFormat to) = 0;
  virtual ImageFormat GetImageFormatMapping(ImageFormat from) = 0;
  // Maps each of the first eleven formats to itself when supported, else to
  // its first supported preferred conversion, else to kImageFormat_Count.
  virtual ZRESULT CalculateBestImageFormatMapping(const ImageFormat* pSupported, unsigned count) = 0;
  // Not supported: 0x80004001.
  virtual ZRESULT CalculateSmallestImageFormatMapping() = 0;
  // from up to 4 (assertion).
  virtual ZRESULT SetPaletteFormatMapping(PaletteFormat from, PaletteFormat to) = 0;
  virtual PaletteFormat GetPaletteFormatMapping(PaletteFormat from) = 0;
  // Not supported: 0x80004001.
  virtual ZRESULT CalculateBestPaletteFormatMapping() = 0;
  virtual ZRESULT CalculateSmallestPaletteFormatMapping() = 0;
  virtual ZRESULT SetMinTextureWidth(unsigned width) = 0;
  virtual unsigned GetMinTextureWidth() = 0;
  virtual ZRESULT SetMaxTextureWidth(unsigned width) = 0;
  virtual unsigned GetMaxTextureWidth() = 0;
  virtual ZRESULT SetMinTextureHeight(unsigned height) = 0;
  virtual unsigned GetMinTextureHeight() = 0;
  virtual ZRESULT SetMaxTextureHeight(unsigned height) = 0;
  virtual unsigned GetMaxTextureHeight() = 0;
  // kTextureRestrictSquare and kTextureRestrictPowerOfTwo bits.
  virtual ZRESULT SetRestrictions(unsigned restrictions) = 0;
  virtual unsigned GetRestrictions() = 0;
  virtual ZRESULT SetScaleImage(bool bOn) = 0;
  virtual bool GetScaleImage() = 0;
  virtual ZRESULT SetScaleSize(ScaleImageEnum mode) = 0;
  virtual ScaleImageEnum GetScaleSize() = 0;
  virtual ZRESULT SetCreateMipMaps(bool bOn) = 0;
  virtual bool GetCreateMipMaps() = 0;
  virtual ZRESULT SetCalculateMipMaps(CalculateMipMapsEnum mode) = 0;
  virtual CalculateMipMapsEnum GetCalculateMipMaps() = 0;
  // The mip-map action applied to texture maps (a counted reference).
  virtual ZRESULT SetCalculateMipMapsAction(IXCalculateMipMapsAction* pAction) = 0;
  virtual IXCalculateMipMapsAction* GetCalculateMipMapsAction() = 0;
  virtual ZRESULT SetConvertColorKey(bool bOn) = 0;
  virtual bool GetConvertColorKey() = 0;
  // The key colour of the colour-key conversion (not null).
  virtual ZRESULT SetTransparencyColor(const XColor4f* pColor) = 0;
  virtual const XColor4f* GetTransparencyColor() = 0;
  virtual ZRESULT SetCustomizeFilters(bool bOn) = 0;
  virtual bool GetCustomizeFilters() = 0;
  // Filter mappings: both modes below kFilterMode_Count (assertion).
  virtual ZRESULT SetMinFilterMapping(FilterMode from, FilterMode to) = 0;
  virtual FilterMode GetMinFilterMapping(FilterMode from) = 0;
  virtual ZRESULT SetMagFilterMapping(FilterMode from, FilterMode to) = 0;
  virtual FilterMode GetMagFilterMapping(FilterMode from) = 0;
  virtual ZRESULT SetMipFilterMapping(FilterMode from, FilterMode to) = 0;
  virtual FilterMode GetMipFilterMapping(FilterMode from) = 0;
  virtual ZRESULT SetCustomizeAnisotropy(bool bOn) = 0;
  virtual bool GetCustomizeAnisotropy() = 0;
  // At least 1.0 (assertion).
  virtual ZRESULT SetMaxAnisotropy(float value) = 0;
  virtual ZRESULT SetFinalConversion(bool bOn) = 0;
  virtual bool GetFinalConversion() = 0;

 protected:
  ~IXCustomizeTexturesAction() = default;
};
