// The key-bindings file "keyboard.dat" as it is read back: 1080 bytes taken
// apart into a key map, which is used only when every keyboard binding names
// a key of the key-name table; the display strings of an accepted map then
// look every binding's name up. Inputs shorter than a key map are padded with
// zeros, longer ones cut, as the reader refuses any other size outright.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "XBase/XString.h"
#include "profile/ControlMappingItem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
  Fuzz::StartGameUnitsOnce();
  using CMI = ControlMappingItem;
  uint8_t bytes[CMI::kKeyMapSize] = {};
  std::memcpy(bytes, pData, size < sizeof(bytes) ? size : sizeof(bytes));
  CMI::KeyMap map;
  CMI::KeyMapFromBytes(bytes, map);
  if (!CMI::IsKeyMapValid(map)) return 0;
  for (uint32_t s = 0; s < CMI::kNumSets; ++s) {
    for (uint32_t a = 0; a < CMI::kNumActions; ++a) {
      XString text;
      CMI::GetDisplayStringFromControlMappingInfo(map[s][a], text);
    }
  }
  return 0;
}
