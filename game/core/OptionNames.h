// OptionNames: the option texts that a front-end screen fills and hands to
// its option widgets. A growable array of text copies that the list owns:
// each PushBack stores a heap copy of the caller's text, and destruction
// frees every copy and then the array.
#pragma once

#include <cstdint>

class OptionNames {
 public:
  OptionNames() = default;
  // The capacity is ignored: the list starts empty either way.
  explicit OptionNames(unsigned capacity);
  ~OptionNames();
  // Each list owns its copies, so a list is not copied.
  OptionNames(const OptionNames&) = delete;
  OptionNames& operator=(const OptionNames&) = delete;

  // Appends a copy of the text (its bytes and the terminating NUL). A full
  // array grows to max(n + 1, n + n / 2) elements: 1, 2, 3, 4, 6, 9, 13...
  void PushBack(const char* pText);
  // The element at the index; not checked.
  const char* operator[](uint32_t index) const { return m_ppFirst[index]; }

  uint32_t GetCount() const { return (uint32_t)(m_ppLast - m_ppFirst); }
  uint32_t GetCapacity() const { return (uint32_t)(m_ppEnd - m_ppFirst); }

 private:
  char** m_ppFirst = nullptr;
  // One past the last element and one past the end of the storage.
  char** m_ppLast = nullptr;
  char** m_ppEnd = nullptr;
};
