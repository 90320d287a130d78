// AIStack: a stack of up to 256 unsigned values with a signed top index (-1
// when empty). The checkpoint manager keeps the checkpoints a ball crosses
// in one; the computer player keeps its command ids in one, and its path
// planners their commands and paths. A refused push is remembered until
// the stack is cleared, so that an owner can abandon a plan that did not
// fit rather than run what was kept of it.
#pragma once

#include <cstdint>

class AIStack {
 public:
  static constexpr uint32_t kCapacity = 256;

  // Pushes a value; the name is only a label and is not kept. A full stack
  // refuses the value (false, logged) instead of writing past its end.
  bool push(uint32_t value, const char* pName = nullptr);
  // Drops the count topmost entries (all of them when there are fewer).
  void pop(int32_t count = 1);
  // The entry at a depth from the top (0 the top, -1 the entry below it);
  // 0 for a depth outside the stack.
  uint32_t top(int32_t depth = 0) const;
  bool empty() const { return m_iTop < 0; }
  uint32_t size() const { return (uint32_t)(m_iTop + 1); }
  void clear() {
    m_iTop = -1;
    m_bOverflow = false;
  }
  // Kept for the computer player's debugging; does nothing.
  void dump() const {}

  // A push was refused since the last clear.
  bool HasOverflowed() const { return m_bOverflow; }
  // Snapshots: every entry, bottom first, and the top index; Set replaces
  // the whole stack, false (nothing changed) for a top index outside -1 to
  // 255.
  const uint32_t* GetEntries() const { return m_Entries; }
  int32_t GetTopIndex() const { return m_iTop; }
  bool Set(const uint32_t* pEntries, int32_t top);

 private:
  uint32_t m_Entries[kCapacity] = {};
  int32_t m_iTop = -1;
  bool m_bOverflow = false;
};
