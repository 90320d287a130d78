// The bundle maker's gathering of the characters a text font holds: any
// bytes are either read as 16-bit printable characters, which written out
// and read again give the same set, or refused with a message and nothing
// taken.
#include "FontCharacters.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"

namespace FontCharactersFuzz {

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 65536) return 0;
  const std::string text(reinterpret_cast<const char*>(pData), size);
  FontCharacters characters;
  const std::vector<uint16_t> before = characters.Get();
  std::string error;
  const bool bRead = characters.Add(text, &error);
  Fuzz::CountTaken(bRead);
  if (!bRead) {
    if (error.empty() || characters.Get() != before) abort();
    return 0;
  }
  const std::vector<uint16_t> codes = characters.Get();
  for (size_t i = 0; i < codes.size(); ++i) {
    const uint16_t c = codes[i];
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0xD800 && c <= 0xDFFF)) abort();
    if (i > 0 && c <= codes[i - 1]) abort();
  }
  for (uint16_t c = 0x20; c < 0x100; ++c)
    if ((c < 0x7F || c >= 0xA0) && !std::binary_search(codes.begin(), codes.end(), c)) abort();
  FontCharacters again;
  if (!again.Add(characters.ToText(), &error) || again.Get() != codes) abort();
  return 0;
}

}  // namespace FontCharactersFuzz

ZYM_FUZZ_TARGET(FontCharacters, FontCharactersFuzz::TestOneInput, nullptr);
