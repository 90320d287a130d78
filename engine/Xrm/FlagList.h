// A growable list of bits with hints for the lowest set and the lowest
// clear bit, so that searching for a free slot starts where the last free
// slot was found or released. The bitmap descriptor keeps one per scene to
// mark the sprites in use; the data resource manager marks deleted slots
// with one. A plain value type: copies own their words.
#pragma once

#include <cstdint>
#include <vector>

class FlagList {
 public:
  // Returned by a search that finds nothing, and the hint that lies above
  // every index.
  static constexpr uint32_t kNone = 0xFFFFFFFFu;

  // No flags; both hints 0.
  FlagList() = default;

  // Appends one flag with the value; returns its index.
  uint32_t AddFlag(bool value);
  // The index must be below the count.
  void SetFlag(uint32_t index, bool value);
  bool GetFlag(uint32_t index) const;
  // The lowest flag with the value: true and its index, or false with the
  // index set to kNone. An empty list answers false and leaves the index
  // alone.
  bool FindFirstFlag(bool value, uint32_t& index);
  // The next flag with the value after the index: true and its index, or
  // false with the index set to kNone (an index at or past the count
  // answers false and is left alone).
  bool FindNextFlag(bool value, uint32_t& index) const;
  // Sizes the list to count flags, every one of them with the value, and
  // resets both hints; 0 empties the list and frees its words.
  void SetNumFlags(uint32_t count, bool value);

  uint32_t GetNumFlags() const { return m_nCount; }
  uint32_t GetFirstClearHint() const { return m_nFirstClear; }
  uint32_t GetFirstSetHint() const { return m_nFirstSet; }
  uint32_t GetNumWords() const { return (uint32_t)m_words.size(); }

 private:
  std::vector<uint32_t> m_words;
  uint32_t m_nCount = 0;
  uint32_t m_nFirstClear = 0;
  uint32_t m_nFirstSet = 0;
};
