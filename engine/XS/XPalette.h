// The colour table of the indexed image formats: 2^IndexSize entries in one
// byte array, in index order. The 32-bit entry formats hold four bytes per
// entry, red, green, blue, then alpha (R8G8B8X8: the fourth byte means
// nothing). ApiHandle is a run-time slot for the renderer and never reaches
// an archive; Flags is stored and returned.
#pragma once

#include <cstdint>

#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"
#include "XCtr/ZymArray.h"

// The format of a palette's entries.
enum PaletteFormat : uint32_t {
  kPaletteFormat_R8G8B8X8 = 0,
  kPaletteFormat_R8G8B8A8 = 1,
  kPaletteFormat_R5G5B5 = 2,
  kPaletteFormat_R5G6B5 = 3,
  kPaletteFormat_NgcRGB5A3 = 4,
  kPaletteFormat_Count = 5,
};
ZYM_DECLARE_SUBTYPE(PaletteFormat);

ZYM_DECLARE_CLASS(XPalette);

class XPalette : public XContainer {
  ZYM_CONTAINER(XPalette);

 public:
  explicit XPalette(uint32_t id = c_class.GetId()) : XContainer(id) {}

  uint32_t GetApiHandle() const { return m_nApiHandle; }
  void SetApiHandle(uint32_t handle) { m_nApiHandle = handle; }
  // log2 of the number of entries.
  uint8_t GetIndexSize() const { return m_nIndexSize; }
  void SetIndexSize(uint8_t size) { m_nIndexSize = size; }
  uint8_t GetFlags() const { return m_nFlags; }
  void SetFlags(uint8_t flags) { m_nFlags = flags; }
  PaletteFormat GetFormat() const { return m_eFormat; }
  void SetFormat(PaletteFormat format) { m_eFormat = format; }
  ZymMF<uint8_t>& GetData() { return m_Data; }
  const ZymMF<uint8_t>& GetData() const { return m_Data; }

 private:
  uint32_t m_nApiHandle = 0;
  uint8_t m_nIndexSize = 0;
  uint8_t m_nFlags = 0;
  PaletteFormat m_eFormat = kPaletteFormat_R8G8B8A8;
  ZymMF<uint8_t> m_Data{kZymMem_Mem2};
};
