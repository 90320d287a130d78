// AIStack: a fixed stack of 256 32-bit entries with a signed top index (-1
// when empty). The computer player's processor keeps its command ids (and
// the operand words some commands carry directly below them) on one; the
// path planners keep their own command or chunk stacks on others.
//
// A push onto a full stack is not stored: push returns false and the stack
// remembers the overflow until it is cleared, so that its owner can abandon
// the plan rather than run a truncated one.
#pragma once

#include <cstdint>

class AIStack {
 public:
  static constexpr uint32_t kMaxEntries = 256;

  AIStack() { clear(); }

  // Pushes an entry; the label names it in logs only and is not kept. False
  // (nothing stored, overflow remembered) when the stack is full.
  bool push(uint32_t id, const char* pName);
  // Drops the n topmost entries (no more than the stack holds).
  void pop(uint32_t n = 1);
  // The entry depth positions from the top: 0 the top, -1 the entry below
  // it, -2 the next. 0xFFFFFFFF when there is no such entry.
  uint32_t top(int32_t depth = 0) const;
  bool empty() const { return m_iTop < 0; }
  uint32_t size() const { return (uint32_t)(m_iTop + 1); }
  // Empties the stack, zeroes every entry and forgets an overflow.
  void clear();
  // Kept for the debug interface: does nothing.
  void dump() const {}

  // A push was refused since the last clear.
  bool HasOverflowed() const { return m_bOverflow; }

  // Snapshot access: the raw entries, bottom first, and the top index.
  const uint32_t* GetEntries() const { return m_Entries; }
  int32_t GetTopIndex() const { return m_iTop; }
  // Replaces the whole stack; false (nothing changed) when the top index
  // lies outside -1 to 255.
  bool Set(const uint32_t* pEntries, int32_t top);

 private:
  uint32_t m_Entries[kMaxEntries];
  int32_t m_iTop = -1;
  bool m_bOverflow = false;
};
