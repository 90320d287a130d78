// The localised string tables: any bytes either load as a table whose every
// lookup stays inside it, or are refused with no table held.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "frontend/TextUtil.h"

namespace TextTableFuzz {

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > (1u << 20)) return 0;
  const int32_t loaded = TextUtil::InitFromMemory(pData, size, "fuzz input");
  if ((loaded == 1) != TextUtil::IsLoaded()) abort();
  Fuzz::CountTaken(loaded == 1);
  // Keys of the game, two that share a hash, and pieces of the input itself
  // (which finds the keys of collision rows).
  const char* keys[] = {"FEText.Back", "Text.ButtonCross", "Col.aaaB", "Col.aaba", "", "PCFEText.Back"};
  for (const char* pKey : keys) {
    const char* pText = nullptr;
    const bool found = TextUtil::Find(pKey, &pText);
    if (found != (pText != nullptr) || (found && !loaded)) abort();
    if (pText) (void)std::strlen(pText);
  }
  for (size_t at = 8; at < size; at += 1 + size / 64) {
    std::string key(reinterpret_cast<const char*>(pData + at), std::min<size_t>(size - at, 32));
    key.resize(std::strlen(key.c_str()));
    const char* pText = nullptr;
    if (TextUtil::Find(key.c_str(), &pText)) (void)std::strlen(pText);
  }
  TextUtil::Done();
  return 0;
}

}  // namespace TextTableFuzz

ZYM_FUZZ_TARGET(TextTable, TextTableFuzz::TestOneInput, nullptr);
