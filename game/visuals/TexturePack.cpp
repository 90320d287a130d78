/*
 * Loads a pack of textures, each with an opacity plane and, depending on the header, a 16-bit
 * colour plane. LoadLandTexFile builds a path for LoadFile, which reads the whole file into memory
 * and hands it to Read. Read checks the full layout before it copies any plane, and sets the
 * members only at the end, so a pack is either complete or empty.
 */
#include "visuals/TexturePack.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "XBase/XFile.h"
#include "XBase/XLogContext.h"
#include "base/PlobsVAZUnit.h"

namespace {

constexpr size_t kHeaderSize = 8;
constexpr size_t kEntryHeaderSize = 16;

// Little-endian whatever the host's byte order or the pointer's alignment: bytes 01 02 00 00 give
// 1 + 512 = 513.
uint32_t ReadU32(const uint8_t* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

}  // namespace

// Returns this same object on success, not a new one, so the caller gains nothing to free.
TexturePack* TexturePack::LoadLandTexFile(const char* pName, const char* pFolder) {
  const std::string path = std::string(pFolder ? pFolder : "") + (pName ? pName : "");
  return LoadFile(path.c_str(), eOpacity::kLand) ? this : nullptr;
}

bool TexturePack::LoadFile(const char* pPath, eOpacity opacity) {
  // Freed before the file is opened, so a failed load leaves an empty pack and not the former
  // contents.
  Free();
  XFile file;
  XStreamStats stats = {};
  if (ZYM_FAILED(file.Open(pPath, kXStreamRead)) || ZYM_FAILED(file.Stat(&stats))) {
    g_PlobsVAZ_LogContext.Error().PrintF("TexturePack: cannot open %s\n", pPath);
    return false;
  }
  if (stats.m_nSize > kMaxFileSize) {
    g_PlobsVAZ_LogContext.Error().PrintF("TexturePack: %s is larger than %u bytes\n", pPath, kMaxFileSize);
    return false;
  }
  std::vector<uint8_t> bytes(stats.m_nSize);
  uint32_t done = 0;
  const ZRESULT r = stats.m_nSize ? file.Read(bytes.data(), stats.m_nSize, &done) : ZYM_OK;
  // An end-of-stream result is accepted as long as every byte arrived. An empty file gets through
  // here and is refused by Read for lacking a header.
  if ((ZYM_FAILED(r) && r != ZYM_E_ENDOFSTREAM) || done != stats.m_nSize) {
    g_PlobsVAZ_LogContext.Error().PrintF("TexturePack: cannot read %s\n", pPath);
    return false;
  }
  return Read(bytes.data(), bytes.size(), opacity, pPath);
}

bool TexturePack::Read(const uint8_t* pData, size_t size, eOpacity opacity, const char* pWhat) {
  Free();
  if (!pWhat) pWhat = "texture pack";
  auto refuse = [&](const char* pWhy) {
    g_PlobsVAZ_LogContext.Error().PrintF("TexturePack: %s refused: %s\n", pWhat, pWhy);
    Free();
    return false;
  };
  if (!pData || size < kHeaderSize) return refuse("shorter than its header");
  const uint32_t count = ReadU32(pData);
  const uint32_t noColour = ReadU32(pData + 4);
  // Every entry takes at least its header, so the count is checked before
  // the entry array is made.
  if (count > (size - kHeaderSize) / kEntryHeaderSize) return refuse("more entries than the file holds");
  // Two bytes of colour and one of opacity per pixel, or opacity alone when the header's second
  // word is not 0.
  const size_t bytesPerPixel = noColour == 0 ? 3 : 1;

  // The whole layout first, with nothing allocated: each plane's size is
  // checked against what is left of the file, in 64-bit arithmetic (a side
  // is at most 2^32 - 1, so the pixel count cannot wrap).
  size_t offset = kHeaderSize;
  for (uint32_t i = 0; i < count; ++i) {
    // The offset never passes size, so the subtraction cannot wrap. Take 48 bytes with a count of
    // 2 and a first entry of 4 x 2 with colour: it ends at 8 + 16 + 24 = 48, leaving 0 bytes, and
    // the second entry is refused.
    if (size - offset < kEntryHeaderSize) return refuse("an entry runs past the end");
    const uint64_t w = ReadU32(pData + offset);
    const uint64_t h = ReadU32(pData + offset + 4);
    offset += kEntryHeaderSize;
    if (w == 0 || h == 0) return refuse("an entry has no pixels");
    const uint64_t pixels = w * h;
    // Dividing the space left, instead of multiplying the pixel count, keeps a huge count from
    // overflowing.
    if (pixels > (size - offset) / bytesPerPixel) return refuse("an entry's planes run past the end");
    offset += (size_t)pixels * bytesPerPixel;
  }

  // Held locally until all entries are filled, so a refusal part way frees the planes made so far.
  std::unique_ptr<Entry[]> entries(new (std::nothrow) Entry[count]);
  if (count && !entries) return refuse("out of memory");
  offset = kHeaderSize;
  for (uint32_t i = 0; i < count; ++i) {
    Entry& e = entries[i];
    e.m_uWidth = ReadU32(pData + offset);
    e.m_uHeight = ReadU32(pData + offset + 4);
    e.m_uAnchorX = ReadU32(pData + offset + 8);
    e.m_uAnchorY = ReadU32(pData + offset + 12);
    offset += kEntryHeaderSize;
    // The first pass showed that this many pixels fit in the file, so the product fits size_t.
    const size_t pixels = (size_t)e.m_uWidth * e.m_uHeight;
    if (noColour == 0) {
      e.m_pColour.reset(new (std::nothrow) uint16_t[pixels]);
      if (!e.m_pColour) return refuse("out of memory");
      for (size_t p = 0; p < pixels; ++p)
        e.m_pColour[p] = (uint16_t)(pData[offset + 2 * p] | pData[offset + 2 * p + 1] << 8);
      offset += pixels * 2;
    }
    e.m_pOpacity.reset(new (std::nothrow) uint8_t[pixels]);
    if (!e.m_pOpacity) return refuse("out of memory");
    std::memcpy(e.m_pOpacity.get(), pData + offset, pixels);
    // Land packs have opacity 0xFE lowered to 0xFD in the copy; other values, and packs of other
    // kinds, are kept as read.
    if (opacity == eOpacity::kLand)
      for (size_t p = 0; p < pixels; ++p)
        if (e.m_pOpacity[p] == 0xFE) e.m_pOpacity[p] = 0xFD;
    offset += pixels;
  }
  m_uEntryCount = count;
  m_uNoColourPlane = noColour;
  m_pEntries = std::move(entries);
  return true;
}

void TexturePack::Free() {
  m_pEntries.reset();
  m_uEntryCount = 0;
  m_uNoColourPlane = 0;
}
