// The key-bindings file "keyboard.dat" as it is read back: 1080 bytes taken
// apart into a key map, which is used only when every keyboard binding names
// a key of the key-name table; the display strings of an accepted map then
// look every binding's name up. Inputs shorter than a key map are padded with
// zeros, longer ones cut, as the reader refuses any other size outright.
//
// With the environment variable ZYM_KEYBINDINGS_SEEDS set to a folder, the
// program writes its seed files there and exits.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "XBase/XString.h"
#include "profile/ControlMappingItem.h"

namespace KeyBindingsFileFuzz {

namespace {

using CMI = ControlMappingItem;

std::string Bytes(const CMI::KeyMap& map) {
  uint8_t bytes[CMI::kKeyMapSize];
  CMI::KeyMapToBytes(map, bytes);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof(bytes));
}

Fuzz::SeedList MakeSeeds() {
  CMI::KeyMap map;
  CMI::SetMappingInfoDefaults(map);
  Fuzz::SeedList seeds;
  seeds.push_back({"defaults.dat", Bytes(map)});
  // A game key moved onto another key, one action unbound and a joystick
  // axis, hat and button.
  map[CMI::kSet_GameKeyboard][0] = map[CMI::kSet_GameKeyboard][1];
  map[CMI::kSet_FrontendKeyboard][2] = CMI::kUnbound;
  map[CMI::kSet_Joystick][0] = {CMI::kDevice_Joystick, CMI::kControl_Axis, 1, -1, 0, 0};
  map[CMI::kSet_Joystick][1] = {CMI::kDevice_Joystick, CMI::kControl_Hat, 0, 1, 0, 90};
  map[CMI::kSet_Joystick][2] = {CMI::kDevice_Joystick, CMI::kControl_Button, 7, 0, 0, 0};
  seeds.push_back({"changed.dat", Bytes(map)});
  return seeds;
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartGameUnitsOnce("ZYM_KEYBINDINGS_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  uint8_t bytes[CMI::kKeyMapSize] = {};
  std::memcpy(bytes, pData, size < sizeof(bytes) ? size : sizeof(bytes));
  CMI::KeyMap map;
  CMI::KeyMapFromBytes(bytes, map);
  const bool bValid = CMI::IsKeyMapValid(map);
  Fuzz::CountTaken(bValid);
  if (!bValid) return 0;
  for (uint32_t s = 0; s < CMI::kNumSets; ++s) {
    for (uint32_t a = 0; a < CMI::kNumActions; ++a) {
      XString text;
      CMI::GetDisplayStringFromControlMappingInfo(map[s][a], text);
    }
  }
  return 0;
}

}  // namespace KeyBindingsFileFuzz

ZYM_FUZZ_TARGET(KeyBindingsFile, KeyBindingsFileFuzz::TestOneInput, KeyBindingsFileFuzz::Initialize);
