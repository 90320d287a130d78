// AIHeap: the priority queue of the jet-pack path search, a binary
// min-heap of at most 512 {priority, item} entries. Priorities compare as
// unsigned integers; a push with a priority equal to its parent's moves
// above it, so of equal priorities the one pushed later comes out first.
// A push onto a full heap is dropped.
#pragma once

#include <cstdint>

class AIHeap {
 public:
  static constexpr uint32_t kMaxEntries = 512;
  static constexpr uint32_t kNoItem = 0xFFFFFFFFu;

  AIHeap() { clear(); }

  void push(uint32_t item, uint32_t priority);
  // The item of the smallest priority, kNoItem when empty.
  uint32_t pop();
  // Lowers the item's priority and moves it up; an absent item is ignored.
  void adjust(uint32_t item, uint32_t priority);
  bool empty() const { return m_uCount == 0; }
  uint32_t size() const { return m_uCount; }
  void clear();

 private:
  struct Entry {
    uint32_t m_uPriority;
    uint32_t m_uItem;
  };
  void SiftUp(uint32_t index);
  void SiftDown(uint32_t index);

  Entry m_Entries[kMaxEntries];
  uint32_t m_uCount = 0;
};
