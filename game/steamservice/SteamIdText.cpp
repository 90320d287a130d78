#include "steamservice/SteamIdText.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

size_t SteamIdText::Format(uint64_t id, char* pOut) {
  const int n = std::snprintf(pOut, kMaxText, "%" PRIx64, id);
  return n > 0 ? (size_t)n : 0;
}

bool SteamIdText::Parse(const char* pText, size_t size, uint64_t* pId, size_t* pUsed) {
  uint64_t value = 0;
  size_t i = 0;
  for (; i < size; ++i) {
    const char c = pText[i];
    uint32_t digit;
    if (c >= '0' && c <= '9')
      digit = (uint32_t)(c - '0');
    else if (c >= 'a' && c <= 'f')
      digit = (uint32_t)(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      digit = (uint32_t)(c - 'A' + 10);
    else
      break;
    if (i == 16) return false;
    value = (value << 4) | digit;
  }
  if (i == 0) return false;
  *pId = value;
  if (pUsed) *pUsed = i;
  return true;
}

bool SteamIdText::ParseAll(const char* pText, uint64_t* pId) {
  const size_t size = std::strlen(pText);
  size_t used = 0;
  return Parse(pText, size, pId, &used) && used == size;
}
