// SteamIdText: Steam ids in the texts of lobby-chat lines and voice
// messages: lowercase hexadecimal without leading zeros and without prefix,
// written through portable 64-bit formatting and read back with every
// bound checked.
#pragma once

#include <cstddef>
#include <cstdint>

class SteamIdText {
 public:
  // Room for 16 digits and the terminator.
  static constexpr size_t kMaxText = 17;

  // Writes the id into pOut (kMaxText bytes); returns the digit count.
  static size_t Format(uint64_t id, char* pOut);
  // Reads the hexadecimal digits at the start of the size bytes at pText
  // (stopping at the first other byte); false without a digit or with more
  // than 16. *pUsed gets the digits read.
  static bool Parse(const char* pText, size_t size, uint64_t* pId, size_t* pUsed);
  // Parse of the whole of a zero-terminated text: false unless the digits
  // end it.
  static bool ParseAll(const char* pText, uint64_t* pId);
};
