// SteamIdText: Steam ids in the texts of lobby-chat lines, voice messages
// and lobby data. Lines and voice messages write an id as lowercase
// hexadecimal without leading zeros and without prefix; the lobby's
// "Starter" value writes it as "0x" and sixteen upper-case digits. Each form
// is read back only as it is written: a text in any other form (another
// case, a leading zero, a sign, more digits) is no id of the game's.
#pragma once

#include <cstddef>
#include <cstdint>

class SteamIdText {
 public:
  // Room for 16 digits and the terminator.
  static constexpr size_t kMaxText = 17;
  // "0x" and sixteen digits.
  static constexpr size_t kStarterText = 18;

  // Writes the id into pOut (kMaxText bytes); returns the digit count.
  static size_t Format(uint64_t id, char* pOut);
  // Reads the id written by Format at the start of the size bytes at pText,
  // up to the first byte that is not a lowercase hexadecimal digit; false
  // without a digit, with more than 16, or with a leading zero. *pUsed gets
  // the digits read.
  static bool Parse(const char* pText, size_t size, uint64_t* pId, size_t* pUsed);
  // Parse of the whole of a zero-terminated text: false unless the digits
  // end it.
  static bool ParseAll(const char* pText, uint64_t* pId);
  // The "Starter" form, "0x%.8X%.8X", as the whole of a zero-terminated
  // text.
  static void FormatStarter(uint64_t id, char* pOut);
  static bool ParseStarter(const char* pText, uint64_t* pId);
};
