// TexturePack: one texture set in memory, read from a ".Oru" texture pack.
// A pack is a little-endian file: the entry count (u32), the no-colour-plane
// flag (u32, 0 when every entry carries a colour plane), then per entry its
// width, height and anchor x and y (u32 each), the colour plane (u16 per
// pixel, 5 bits each of red, green and blue, only when the flag is 0) and
// the opacity plane (u8 per pixel), both row by row from the top.
//
// The landscape generator dresses the land with the tiles of its packs and
// the cosmetics store cuts craters with the masks of "Explosions.Oru". A
// pack comes from outside: it is checked whole against the file's length
// before anything is allocated, and a bad pack is refused with a log line,
// leaving the set empty as for a missing file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class TexturePack {
 public:
  // The largest pack file read (bytes).
  static constexpr uint32_t kMaxFileSize = 64u << 20;

  // How the opacity plane is read: as the landscape generator wants it
  // (0xFE becomes 0xFD, so that a textured pixel is never taken for the
  // generator's own land value) or unchanged.
  enum class eOpacity { kLand, kUnchanged };

  struct Entry {
    uint32_t m_uWidth = 0;
    uint32_t m_uHeight = 0;
    uint32_t m_uAnchorX = 0;                // from the left edge to the point resting on the ground
    uint32_t m_uAnchorY = 0;                // from the top edge to that point
    std::unique_ptr<uint16_t[]> m_pColour;  // none when the pack has no colour planes
    std::unique_ptr<uint8_t[]> m_pOpacity;
  };

  TexturePack() = default;
  TexturePack(const TexturePack&) = delete;
  TexturePack& operator=(const TexturePack&) = delete;

  // Reads the pack folder + name ("%s%s") into this set, the opacity as the
  // generator wants it. Returns this set, or null (the set empty, a log
  // line) when the file is missing, too large or not a sound pack.
  TexturePack* LoadLandTexFile(const char* pName, const char* pFolder);
  // Reads the file at the path into this set; false (the set empty, a log
  // line) on failure.
  bool LoadFile(const char* pPath, eOpacity opacity);
  // Reads the pack's bytes into this set; false (the set empty, a log line
  // naming pWhat) when they are not a sound pack.
  bool Read(const uint8_t* pData, size_t size, eOpacity opacity, const char* pWhat);

  // Frees every entry and its planes; the counts become 0.
  void Free();

  uint32_t GetEntryCount() const { return m_uEntryCount; }
  uint32_t GetNoColourPlane() const { return m_uNoColourPlane; }
  // Entry i, or null past the last one.
  const Entry* GetEntry(uint32_t i) const { return i < m_uEntryCount ? &m_pEntries[i] : nullptr; }

 private:
  uint32_t m_uEntryCount = 0;
  uint32_t m_uNoColourPlane = 0;
  std::unique_ptr<Entry[]> m_pEntries;
};
