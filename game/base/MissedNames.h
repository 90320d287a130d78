// MissedNames: the names a lookup has already reported missing, kept by a
// 32-bit key, so that a name asked for every step (a bounce's sound, a
// trail's effect) gives one log line rather than one a step. The keys are
// a fixed number; once they are all taken, further names are not reported
// (one warning says so), because a data set with that many wrong names
// fails its checks on the lines already written.
#pragma once

#include <cstdint>

class MissedNames {
 public:
  static constexpr uint32_t kMaxNames = 64;

  // The key of a name: h = 5381, then h = (h * 33) ^ byte for each byte, in
  // 32 bits; a null name keys as the empty one.
  static uint32_t KeyOf(const char* pName);

  // True the first time a key is given, while there is room for it: the
  // caller then logs the miss. False for a key given before, and for every
  // new key once the table is full.
  bool FirstMiss(uint32_t key);
  uint32_t GetCount() const { return m_nCount; }
  void Clear();

 private:
  uint32_t m_Keys[kMaxNames] = {};
  uint32_t m_nCount = 0;
  bool m_bFullReported = false;
};
