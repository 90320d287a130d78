/*
 * Writes 64-bit ids as text and reads them back strictly, in a compact lowercase form and a
 * fixed-width uppercase one. Both readers build the value four bits per digit through Digit, and
 * set *pId only on success.
 */
#include "steamservice/SteamIdText.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

// The value of a hexadecimal digit of the given case, or -1.
int32_t Digit(char c, bool bUpper) {
  if (c >= '0' && c <= '9') return c - '0';
  const char a = bUpper ? 'A' : 'a';
  if (c >= a && c <= a + 5) return c - a + 10;
  return -1;
}

}  // namespace

size_t SteamIdText::Format(uint64_t id, char* pOut) {
  const int n = std::snprintf(pOut, kMaxText, "%" PRIx64, id);
  return n > 0 ? (size_t)n : 0;
}

bool SteamIdText::Parse(const char* pText, size_t size, uint64_t* pId, size_t* pUsed) {
  uint64_t value = 0;
  size_t i = 0;
  for (; i < size; ++i) {
    const int32_t digit = Digit(pText[i], false);
    if (digit < 0) break;
    // A seventeenth digit would shift the top four bits out of value, so it fails the whole read;
    // sixteen digits followed by some other byte still pass.
    if (i == 16) return false;
    value = (value << 4) | (uint32_t)digit;
  }
  // Format writes no leading zero (and the id 0 is no user's).
  if (i == 0 || pText[0] == '0') return false;
  *pId = value;
  if (pUsed) *pUsed = i;
  return true;
}

bool SteamIdText::ParseAll(const char* pText, uint64_t* pId) {
  const size_t size = std::strlen(pText);
  size_t used = 0;
  uint64_t id = 0;
  // The text "1f," parses with used 2 against a size of 3, so trailing bytes make it fail.
  if (!Parse(pText, size, &id, &used) || used != size) return false;
  *pId = id;
  return true;
}

void SteamIdText::FormatStarter(uint64_t id, char* pOut) {
  std::snprintf(pOut, kStarterText + 1, "0x%.8X%.8X", (unsigned)(id >> 32), (unsigned)(id & 0xFFFFFFFFu));
}

bool SteamIdText::ParseStarter(const char* pText, uint64_t* pId) {
  if (!pText || std::strlen(pText) != kStarterText || pText[0] != '0' || pText[1] != 'x') return false;
  uint64_t value = 0;
  for (size_t i = 2; i < kStarterText; ++i) {
    const int32_t digit = Digit(pText[i], true);
    if (digit < 0) return false;
    value = (value << 4) | (uint32_t)digit;
  }
  *pId = value;
  return true;
}
