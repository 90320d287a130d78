// The pixel container behind every texture: a named image of one pixel
// format with all its mip levels in one byte array. Level 0 is Width ×
// Height pixels and each further level halves both sizes, never below 1;
// Strides and Offsets hold, per level, the bytes from one pixel row to the
// next and the level's byte offset in Data. Bits 1 and 2 of Flags hold the
// image's transparency class (TransparencyModeEnum); the other bits are
// stored and returned. Indexed formats take their colours from Palette.
//
// Besides its fields every image carries a 16-bit serial number, taken at
// construction from a process-wide counter (the first image gets 1, the
// counter wraps), and a 32-bit word for the OpenGL back end, 0 at first.
// The container's changed bit (set in a new image) asks the back end to
// upload the image again; the operations here that change pixels set it.
//
// Byte layout of the formats that the renderer uploads and converts:
// - R8G8B8: three bytes per pixel, red, green, blue.
// - A8R8G8B8, X8R8G8B8: four bytes, red, green, blue, alpha (X: unused).
// - A1R5G5B5, X1R5G5B5: one little-endian 16-bit word per pixel, red in bits
//   0 to 4, green in bits 5 to 9, blue in bits 10 to 14 and the alpha bit
//   (A1; unused for X1) in bit 15. This is the word that OpenGL reads as
//   GL_RGBA with GL_UNSIGNED_SHORT_1_5_5_5_REV (the first component in the
//   low bits), so the texture upload passes kImageGlType_A1R5G5B5 for it;
//   the format converter, the halving filter, the transparency analysis and
//   the BMP writer all use this layout.
// - R5G6B5: one little-endian 16-bit word, red in bits 0 to 4, green in
//   bits 5 to 10, blue in bits 11 to 15.
// - A8: one alpha byte. P8: one palette index byte; P4: two indices per byte.
// - The Ngc formats are laid out in tiles (see ImageFormatConverter).
//
// An image read from an archive whose pixel data does not fit its sizes,
// strides and offsets is refused when read. Everything that reads pixels
// checks the layout all the same (GetLevel): an image built or changed in
// memory may not fit either, and is then refused with a status instead of
// being read or written out of bounds.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"
#include "XCtr/ZymArray.h"
#include "XMath/XColor4f.h"
#include "XS/XGeometry.h"
#include "XS/XPalette.h"

// The pixel formats of images.
enum ImageFormat : uint32_t {
  kImageFormat_R8G8B8 = 0,
  kImageFormat_A8R8G8B8 = 1,
  kImageFormat_X8R8G8B8 = 2,
  kImageFormat_X1R5G5B5 = 3,
  kImageFormat_A1R5G5B5 = 4,
  kImageFormat_R5G6B5 = 5,
  kImageFormat_A8 = 6,
  kImageFormat_P8 = 7,
  kImageFormat_P4 = 8,
  kImageFormat_DXT1 = 9,
  kImageFormat_DXT3 = 10,
  kImageFormat_NgcRGBA8 = 11,
  kImageFormat_NgcRGB5A3 = 12,
  kImageFormat_NgcR5G6B5 = 13,
  kImageFormat_NgcIA8 = 14,
  kImageFormat_NgcIA4 = 15,
  kImageFormat_NgcI8 = 16,
  kImageFormat_NgcI4 = 17,
  kImageFormat_NgcCI12A4 = 18,
  kImageFormat_NgcCI8 = 19,
  kImageFormat_NgcCI4 = 20,
  kImageFormat_NgcCMPR = 21,
  kImageFormat_NgcIndirect = 22,
  kImageFormat_P2P8 = 23,
  kImageFormat_P2P4 = 24,
  kImageFormat_Linear = 25,
  // The number of formats, not a format.
  kImageFormat_Count = 26,
};
ZYM_DECLARE_SUBTYPE(ImageFormat);

// The OpenGL pixel type under which the A1R5G5B5 word above is uploaded
// (GL_UNSIGNED_SHORT_1_5_5_5_REV, with the format GL_RGBA).
constexpr uint32_t kImageGlType_A1R5G5B5 = 0x8366;

// The most bytes an image's data may hold, as much as an archive may give
// an array field.
constexpr uint64_t kImageMaxDataBytes = 0x7FFFFFFFu;

// One mip level as it lies in an image's data: its size in pixels, the
// bytes per pixel row (for tiled formats: per pixel row inside a row of
// tiles), the number of stored rows (tiled formats round up to the tile
// height), its offset in Data and its size (stride × rows).
struct XImageLevel {
  uint32_t m_nWidth;
  uint32_t m_nHeight;
  uint32_t m_nStride;
  uint32_t m_nRows;
  uint32_t m_nOffset;
  uint32_t m_nSize;
};

ZYM_DECLARE_CLASS(XImage);

// The sub-type of fields that reference a XImage.
ZYM_DECLARE_SUBTYPE(XImage);

class XImage : public XContainer {
  ZYM_CONTAINER(XImage);

 public:
  // The bits of Flags that hold the transparency class.
  static constexpr uint16_t kTransparencyMask = 0x6;

  explicit XImage(uint32_t id = c_class.GetId());
  ~XImage() override;

  // Reads the fields, then refuses (0x80004005, logged) an image whose
  // format is not one of ImageFormat, or that holds pixel data its levels
  // do not lie in: a format without a layout, no levels, or a level that
  // GetLevel refuses. An image without data is kept as it is.
  ZRESULT Read(IXObjectInputStream* pStream) override;

  const XString& GetName() const { return m_Name; }
  void SetName(const XString& name) { m_Name = name; }
  uint16_t GetWidth() const { return m_nWidth; }
  void SetWidth(uint16_t width) { m_nWidth = width; }
  uint16_t GetHeight() const { return m_nHeight; }
  void SetHeight(uint16_t height) { m_nHeight = height; }
  uint16_t GetMipLevels() const { return m_nMipLevels; }
  void SetMipLevels(uint16_t levels) { m_nMipLevels = levels; }
  uint16_t GetFlags() const { return m_nFlags; }
  void SetFlags(uint16_t flags) { m_nFlags = flags; }
  ZymMF<uint32_t>& GetStrides() { return m_Strides; }
  const ZymMF<uint32_t>& GetStrides() const { return m_Strides; }
  ZymMF<uint32_t>& GetOffsets() { return m_Offsets; }
  const ZymMF<uint32_t>& GetOffsets() const { return m_Offsets; }
  ImageFormat GetFormat() const { return m_eFormat; }
  void SetFormat(ImageFormat format) { m_eFormat = format; }
  ZymMF<uint8_t>& GetData() { return m_Data; }
  const ZymMF<uint8_t>& GetData() const { return m_Data; }
  XPalette* GetPalette() const { return m_pPalette; }
  // Adds a reference to the new palette, then releases the old one.
  void SetPalette(XPalette* pPalette) { ZymSet(m_pPalette, pPalette); }

  // The transparency class in bits 1 and 2 of Flags.
  TransparencyModeEnum GetTransparencyMode() const {
    return (TransparencyModeEnum)((m_nFlags & kTransparencyMask) >> 1);
  }
  void SetTransparencyMode(TransparencyModeEnum mode) {
    m_nFlags = (uint16_t)((m_nFlags & ~kTransparencyMask) | (((uint32_t)mode << 1) & kTransparencyMask));
  }

  uint16_t GetSerialNumber() const { return m_nSerialNumber; }
  uint32_t GetBackEndWord() const { return m_nBackEndWord; }
  void SetBackEndWord(uint32_t word) { m_nBackEndWord = word; }
  // Sets the container's changed bit, so that the back end uploads the
  // image again at its next use.
  void MarkChanged() { SetContainerFlags(GetContainerFlags() | kContainerFlag_Changed); }

  // Called by the constructor: the next serial number and a zero back-end
  // word.
  void CustomInit();

  // Lays the levels out from Format, Width, Height and MipLevels: Strides
  // and Offsets get one entry per level, Data the total size (its existing
  // bytes are kept as far as they fit). 0x80004001 for a format without a
  // layout (NgcI4, NgcCI4, NgcCMPR, Linear and beyond) and 0x80004005 when
  // the data would exceed kImageMaxDataBytes; the image is then unchanged.
  ZRESULT Initialize();

  // Classifies level 0 (0 opaque, 1 transparent, 2 cut-out) and stores the
  // class in bits 1 and 2 of Flags:
  // - R8G8B8, X8R8G8B8, X1R5G5B5, R5G6B5: opaque; A8: transparent;
  // - A8R8G8B8: transparent at the first alpha that is neither 0 nor 255,
  //   else cut-out if some alpha is 0, else opaque;
  // - A1R5G5B5: cut-out if some pixel's alpha bit is clear, else opaque;
  // - P8, NgcCI8, P2P8 (one index per byte) and P4, P2P4 (one index per
  //   nibble): through the palette, R8G8B8X8 opaque, R8G8B8A8 by the alphas
  //   of the entries that the pixels name, as for A8R8G8B8.
  // 0x80004001 for other image or palette formats, 0x80004005 when level 0
  // does not fit the data, the palette is missing, its data is not
  // 4 × 2^IndexSize bytes or a pixel names an entry beyond it; Flags is
  // then unchanged.
  ZRESULT AnalyzeTransparency();

  // Turns the pixels of the key colour into transparent pixels. Only a
  // single-level R8G8B8 or X8R8G8B8 image that contains the key colour (its
  // first three bytes equal to the key's channels, each channel c taken as
  // the byte (-trunc(c)) mod 256, so 1.0 is 255 and 0.0 is 0) changes: it
  // becomes A8R8G8B8 with (0, 0, 0, 0) for key pixels and alpha 255
  // elsewhere, and its class becomes cut-out. Images with several levels
  // and A8R8G8B8, A1R5G5B5, A8, P8 and P4 images are left as they are (0);
  // other formats give 0x80004001, a level 0 that does not fit the data
  // 0x80004005, a null key 0x80004003.
  ZRESULT ConvertColorKey(const XColor4f* pKey);

  // Replaces the image by one level of the given size, halved from the old
  // level 0 by ZymScaleImage with the transparency class of the old pixels,
  // and classifies the result. Formats R8G8B8 to P8 only (0x80004001
  // otherwise, and for the 16-bit formats and P8 also when the new size is
  // not the old one halved); 0x80004005 when the old level 0 does not fit
  // the data or the new image would be too large; 0x80070057 for a size
  // beyond 16 bits. On failure the image is unchanged.
  ZRESULT Resize(unsigned width, unsigned height);

  // The layout of a level, checked against the image: the level exists in
  // MipLevels, Strides and Offsets, the format has a layout, the stride
  // holds a row of the level's width and stride × rows bytes lie inside
  // Data. False when any of this fails.
  bool GetLevel(uint32_t level, XImageLevel* pLevel) const;

  // Bits per pixel of a format's layout, 0 for formats without one.
  static uint32_t GetBitsPerPixel(ImageFormat format);
  // The stride and the number of stored rows of a level of the given size
  // in the format's layout; false for formats without one.
  static bool ComputeLevelShape(ImageFormat format, uint32_t width, uint32_t height, uint32_t* pStride,
                                uint32_t* pRows);
  // The total data size of an image of the given format, size and levels;
  // false for formats without a layout.
  static bool ComputeDataSize(ImageFormat format, uint32_t width, uint32_t height, uint32_t levels, uint64_t* pTotal);

  // The process-wide serial counter: the last serial number given.
  static uint16_t GetSerialCounter() { return c_nSerialCounter; }

 private:
  XString m_Name;
  uint16_t m_nWidth = 0;
  uint16_t m_nHeight = 0;
  uint16_t m_nMipLevels = 1;
  uint16_t m_nFlags = 0;
  ZymMF<uint32_t> m_Strides;
  ZymMF<uint32_t> m_Offsets;
  ImageFormat m_eFormat = kImageFormat_R8G8B8;
  ZymMF<uint8_t> m_Data{kZymMem_Mem2};
  XPalette* m_pPalette = nullptr;
  uint16_t m_nSerialNumber = 0;
  uint32_t m_nBackEndWord = 0;

  static uint16_t c_nSerialCounter;
};

// The transparency class of tightly packed 4-byte pixels whose fourth byte
// is alpha: transparent as soon as an alpha is neither 0 nor 255, else
// cut-out when some alpha is 0, else opaque.
TransparencyModeEnum CheckImageTransparency(const uint8_t* pPixels, uint32_t width, uint32_t height);
