#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>
#include <map>
#include <set>

#include "platform/PlatformKeys.h"

namespace {

struct ScancodeCase {
  SDL_Scancode scancode;
  uint32_t macKey;  // the published HIToolbox value, written out as a number
};

// Every key of a US ANSI Mac keyboard, with the virtual key codes as Apple
// publishes them (kVK_ANSI_A = 0x00 ... kVK_UpArrow = 0x7E), and the PC keys
// that stand in for Mac keys.
const ScancodeCase kScancodeCases[] = {
    {SDL_SCANCODE_A, 0x00},
    {SDL_SCANCODE_S, 0x01},
    {SDL_SCANCODE_D, 0x02},
    {SDL_SCANCODE_F, 0x03},
    {SDL_SCANCODE_H, 0x04},
    {SDL_SCANCODE_G, 0x05},
    {SDL_SCANCODE_Z, 0x06},
    {SDL_SCANCODE_X, 0x07},
    {SDL_SCANCODE_C, 0x08},
    {SDL_SCANCODE_V, 0x09},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x0A},
    {SDL_SCANCODE_B, 0x0B},
    {SDL_SCANCODE_Q, 0x0C},
    {SDL_SCANCODE_W, 0x0D},
    {SDL_SCANCODE_E, 0x0E},
    {SDL_SCANCODE_R, 0x0F},
    {SDL_SCANCODE_Y, 0x10},
    {SDL_SCANCODE_T, 0x11},
    {SDL_SCANCODE_1, 0x12},
    {SDL_SCANCODE_2, 0x13},
    {SDL_SCANCODE_3, 0x14},
    {SDL_SCANCODE_4, 0x15},
    {SDL_SCANCODE_6, 0x16},
    {SDL_SCANCODE_5, 0x17},
    {SDL_SCANCODE_EQUALS, 0x18},
    {SDL_SCANCODE_9, 0x19},
    {SDL_SCANCODE_7, 0x1A},
    {SDL_SCANCODE_MINUS, 0x1B},
    {SDL_SCANCODE_8, 0x1C},
    {SDL_SCANCODE_0, 0x1D},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1E},
    {SDL_SCANCODE_O, 0x1F},
    {SDL_SCANCODE_U, 0x20},
    {SDL_SCANCODE_LEFTBRACKET, 0x21},
    {SDL_SCANCODE_I, 0x22},
    {SDL_SCANCODE_P, 0x23},
    {SDL_SCANCODE_RETURN, 0x24},
    {SDL_SCANCODE_L, 0x25},
    {SDL_SCANCODE_J, 0x26},
    {SDL_SCANCODE_APOSTROPHE, 0x27},
    {SDL_SCANCODE_K, 0x28},
    {SDL_SCANCODE_SEMICOLON, 0x29},
    {SDL_SCANCODE_BACKSLASH, 0x2A},
    {SDL_SCANCODE_NONUSHASH, 0x2A},
    {SDL_SCANCODE_COMMA, 0x2B},
    {SDL_SCANCODE_SLASH, 0x2C},
    {SDL_SCANCODE_N, 0x2D},
    {SDL_SCANCODE_M, 0x2E},
    {SDL_SCANCODE_PERIOD, 0x2F},
    {SDL_SCANCODE_TAB, 0x30},
    {SDL_SCANCODE_SPACE, 0x31},
    {SDL_SCANCODE_GRAVE, 0x32},
    {SDL_SCANCODE_BACKSPACE, 0x33},  // kVK_Delete
    {SDL_SCANCODE_ESCAPE, 0x35},
    {SDL_SCANCODE_RGUI, 0x36},
    {SDL_SCANCODE_LGUI, 0x37},
    {SDL_SCANCODE_LSHIFT, 0x38},
    {SDL_SCANCODE_CAPSLOCK, 0x39},
    {SDL_SCANCODE_LALT, 0x3A},
    {SDL_SCANCODE_LCTRL, 0x3B},
    {SDL_SCANCODE_RSHIFT, 0x3C},
    {SDL_SCANCODE_RALT, 0x3D},
    {SDL_SCANCODE_RCTRL, 0x3E},
    {SDL_SCANCODE_F17, 0x40},
    {SDL_SCANCODE_KP_PERIOD, 0x41},
    {SDL_SCANCODE_KP_MULTIPLY, 0x43},
    {SDL_SCANCODE_KP_PLUS, 0x45},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x47},  // kVK_ANSI_KeypadClear
    {SDL_SCANCODE_CLEAR, 0x47},
    {SDL_SCANCODE_VOLUMEUP, 0x48},
    {SDL_SCANCODE_VOLUMEDOWN, 0x49},
    {SDL_SCANCODE_MUTE, 0x4A},
    {SDL_SCANCODE_KP_DIVIDE, 0x4B},
    {SDL_SCANCODE_KP_ENTER, 0x4C},
    {SDL_SCANCODE_KP_MINUS, 0x4E},
    {SDL_SCANCODE_F18, 0x4F},
    {SDL_SCANCODE_F19, 0x50},
    {SDL_SCANCODE_KP_EQUALS, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_1, 0x53},
    {SDL_SCANCODE_KP_2, 0x54},
    {SDL_SCANCODE_KP_3, 0x55},
    {SDL_SCANCODE_KP_4, 0x56},
    {SDL_SCANCODE_KP_5, 0x57},
    {SDL_SCANCODE_KP_6, 0x58},
    {SDL_SCANCODE_KP_7, 0x59},
    {SDL_SCANCODE_F20, 0x5A},
    {SDL_SCANCODE_KP_8, 0x5B},
    {SDL_SCANCODE_KP_9, 0x5C},
    {SDL_SCANCODE_F5, 0x60},
    {SDL_SCANCODE_F6, 0x61},
    {SDL_SCANCODE_F7, 0x62},
    {SDL_SCANCODE_F3, 0x63},
    {SDL_SCANCODE_F8, 0x64},
    {SDL_SCANCODE_F9, 0x65},
    {SDL_SCANCODE_F11, 0x67},
    {SDL_SCANCODE_F13, 0x69},
    {SDL_SCANCODE_PRINTSCREEN, 0x69},
    {SDL_SCANCODE_F16, 0x6A},
    {SDL_SCANCODE_F14, 0x6B},
    {SDL_SCANCODE_SCROLLLOCK, 0x6B},
    {SDL_SCANCODE_F10, 0x6D},
    {SDL_SCANCODE_F12, 0x6F},
    {SDL_SCANCODE_F15, 0x71},
    {SDL_SCANCODE_PAUSE, 0x71},
    {SDL_SCANCODE_HELP, 0x72},
    {SDL_SCANCODE_INSERT, 0x72},
    {SDL_SCANCODE_HOME, 0x73},
    {SDL_SCANCODE_PAGEUP, 0x74},
    {SDL_SCANCODE_DELETE, 0x75},  // kVK_ForwardDelete
    {SDL_SCANCODE_F4, 0x76},
    {SDL_SCANCODE_END, 0x77},
    {SDL_SCANCODE_F2, 0x78},
    {SDL_SCANCODE_PAGEDOWN, 0x79},
    {SDL_SCANCODE_F1, 0x7A},
    {SDL_SCANCODE_LEFT, 0x7B},
    {SDL_SCANCODE_RIGHT, 0x7C},
    {SDL_SCANCODE_DOWN, 0x7D},
    {SDL_SCANCODE_UP, 0x7E},
};

TEST(PlatformKeysTest, ScancodesMapToPublishedMacKeyCodes) {
  for (const ScancodeCase& c : kScancodeCases) {
    EXPECT_EQ(PlatformMacKeyFromScancode(c.scancode), c.macKey) << SDL_GetScancodeName(c.scancode);
  }
}

TEST(PlatformKeysTest, EveryOtherScancodeHasNoKey) {
  std::set<int> listed;
  for (const ScancodeCase& c : kScancodeCases) listed.insert(c.scancode);
  for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
    if (listed.count(s) != 0) continue;
    EXPECT_EQ(PlatformMacKeyFromScancode((SDL_Scancode)s), kPlatformNoKey) << "scancode " << s;
  }
}

// Codes the game names in its own tables, checked through the enumerators:
// 36 RETURN, 53 ESC, 46 M, 12 Q, 103 F11, 105 F13, 111 F12, 119 END, and the
// modifier codes 55 COMMAND, 57 CAPSLOCK, 60 SHIFT, 61 ALT, 62 CTRL, 63 FN.
TEST(PlatformKeysTest, EnumeratorsMatchTheCodesTheGameUses) {
  EXPECT_EQ(kVK_Return, 36u);
  EXPECT_EQ(kVK_Escape, 53u);
  EXPECT_EQ(kVK_ANSI_M, 46u);
  EXPECT_EQ(kVK_ANSI_Q, 12u);
  EXPECT_EQ(kVK_F11, 103u);
  EXPECT_EQ(kVK_F13, 105u);
  EXPECT_EQ(kVK_F12, 111u);
  EXPECT_EQ(kVK_End, 119u);
  EXPECT_EQ(kVK_Command, 55u);
  EXPECT_EQ(kVK_CapsLock, 57u);
  EXPECT_EQ(kVK_RightShift, 60u);
  EXPECT_EQ(kVK_RightOption, 61u);
  EXPECT_EQ(kVK_RightControl, 62u);
  EXPECT_EQ(kVK_Function, 63u);
  EXPECT_EQ(kVK_UpArrow, 126u);
}

TEST(PlatformKeysTest, ModifierKeysAreTheCommandToFunctionRange) {
  for (uint32_t key = 0; key <= 0x7F; ++key) {
    EXPECT_EQ(PlatformIsModifierKey(key), key >= 0x36 && key <= 0x3F) << key;
  }
  EXPECT_FALSE(PlatformIsModifierKey(kPlatformNoKey));
}

TEST(PlatformKeysTest, SdlModifiersMapToTheCarbonWord) {
  const struct {
    uint16_t sdl;
    uint32_t carbon;
  } cases[] = {
      {KMOD_NONE, 0},
      {KMOD_LGUI, 0x100},
      {KMOD_RGUI, 0x100},
      {KMOD_LSHIFT, 0x200},
      {KMOD_RSHIFT, 0x200},
      {KMOD_LSHIFT | KMOD_RSHIFT, 0x200},
      {KMOD_CAPS, 0x400},
      {KMOD_LALT, 0x800},
      {KMOD_RALT, 0x800},
      {KMOD_LCTRL, 0x1000},
      {KMOD_RCTRL, 0x1000},
      {KMOD_LCTRL | KMOD_LSHIFT, 0x1200},
      {KMOD_LGUI | KMOD_LSHIFT | KMOD_CAPS | KMOD_LALT | KMOD_RCTRL, 0x1F00},
      // Num Lock, Scroll Lock and AltGr have no Carbon bit.
      {KMOD_NUM, 0},
      {KMOD_SCROLL, 0},
      {KMOD_MODE, 0},
      {KMOD_NUM | KMOD_LSHIFT, 0x200},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlatformCarbonModifiers(c.sdl), c.carbon) << std::hex << c.sdl;
  }
  EXPECT_EQ((uint32_t)cmdKey, 0x100u);
  EXPECT_EQ((uint32_t)shiftKey, 0x200u);
  EXPECT_EQ((uint32_t)alphaLock, 0x400u);
  EXPECT_EQ((uint32_t)optionKey, 0x800u);
  EXPECT_EQ((uint32_t)controlKey, 0x1000u);
  EXPECT_EQ((uint32_t)kEventKeyModifierFnMask, 0x20000u);
}

// The characters typed by each key code and modifier word on the US layout.
TEST(PlatformKeysTest, TranslateGivesTheUsLayoutCharacters) {
  const struct {
    uint32_t key;
    uint32_t modifiers;
    char16_t expected;  // 0: nothing typed
  } cases[] = {
      {0x00, 0, u'a'},
      {0x00, 0x200, u'A'},
      {0x00, 0x400, u'A'},
      {0x00, 0x600, u'A'},  // Shift with Caps Lock stays a capital
      {0x06, 0, u'z'},
      {0x10, 0, u'y'},
      {0x2E, 0, u'm'},
      {0x12, 0, u'1'},
      {0x12, 0x200, u'!'},
      {0x12, 0x400, u'1'},  // Caps Lock leaves digits alone
      {0x16, 0x200, u'^'},
      {0x17, 0x200, u'%'},
      {0x1D, 0x200, u')'},
      {0x18, 0, u'='},
      {0x18, 0x200, u'+'},
      {0x1B, 0x200, u'_'},
      {0x27, 0x200, u'"'},
      {0x29, 0x200, u':'},
      {0x2A, 0, u'\\'},
      {0x2B, 0x200, u'<'},
      {0x2C, 0, u'/'},
      {0x2C, 0x200, u'?'},
      {0x2F, 0x200, u'>'},
      {0x32, 0, u'`'},
      {0x32, 0x200, u'~'},
      {0x31, 0, u' '},
      {0x0A, 0, u'\u00A7'},
      {0x00, 0x100, u'a'},   // Command leaves the character
      {0x00, 0x800, u'a'},   // so does Option
      {0x00, 0x1000, 0x01},  // Control-A
      {0x06, 0x1200, 0x1A},  // Control-Shift-Z
      {0x21, 0x1000, 0x1B},  // Control-[
      {0x12, 0x1000, u'1'},  // Control leaves digits
      {0x24, 0, 0x0D},       // Return
      {0x4C, 0, 0x03},       // keypad Enter
      {0x30, 0, 0x09},       // Tab
      {0x33, 0, 0x08},       // Delete (backspace)
      {0x75, 0, 0x7F},       // forward delete
      {0x35, 0, 0x1B},       // Escape
      {0x47, 0, 0x1B},       // keypad Clear
      {0x7B, 0, 0x1C},
      {0x7C, 0, 0x1D},
      {0x7E, 0, 0x1E},
      {0x7D, 0, 0x1F},
      {0x73, 0, 0x01},  // Home
      {0x77, 0, 0x04},  // End
      {0x74, 0, 0x0B},  // Page Up
      {0x79, 0, 0x0C},  // Page Down
      {0x72, 0, 0x05},  // Help
      {0x7A, 0, 0x10},  // F1
      {0x67, 0, 0x10},  // F11
      {0x5A, 0, 0x10},  // F20
      {0x52, 0, u'0'},
      {0x59, 0, u'7'},
      {0x5B, 0, u'8'},
      {0x5C, 0x200, u'9'},  // Shift leaves the keypad alone
      {0x41, 0, u'.'},
      {0x43, 0, u'*'},
      {0x45, 0, u'+'},
      {0x4B, 0, u'/'},
      {0x4E, 0, u'-'},
      {0x51, 0, u'='},
      // Modifier keys, media keys, gaps and codes past the table type nothing.
      {0x38, 0, 0},
      {0x37, 0, 0},
      {0x3F, 0, 0},
      {0x48, 0, 0},
      {0x4A, 0, 0},
      {0x34, 0, 0},
      {0x66, 0, 0},
      {0x7F, 0, 0},
      {0x1000, 0, 0},
      {kPlatformNoKey, 0, 0},
  };
  for (const auto& c : cases) {
    char16_t out[10] = {0xFFFF};
    const unsigned n = PlatformTranslateKey(c.key, c.modifiers, out, 10);
    if (c.expected == 0) {
      EXPECT_EQ(n, 0u) << std::hex << c.key;
    } else {
      ASSERT_EQ(n, 1u) << std::hex << c.key << " " << c.modifiers;
      EXPECT_EQ((uint32_t)out[0], (uint32_t)c.expected) << std::hex << c.key << " " << c.modifiers;
    }
  }
}

TEST(PlatformKeysTest, TranslateRespectsTheCapacity) {
  char16_t out[2] = {u'x', u'y'};
  EXPECT_EQ(PlatformTranslateKey(kVK_ANSI_A, 0, out, 0), 0u);
  EXPECT_EQ(out[0], u'x');
  EXPECT_EQ(PlatformTranslateKey(kVK_ANSI_A, 0, nullptr, 4), 0u);
  EXPECT_EQ(PlatformTranslateKey(kVK_ANSI_A, 0, out, 1), 1u);
  EXPECT_EQ(out[0], u'a');
  EXPECT_EQ(out[1], u'y');
}

// Every character key of the main block types a distinct character, and
// shifted letters are the capitals of the plain ones: a slip in the table
// (two rows swapped) shows up here.
TEST(PlatformKeysTest, CharacterKeysTypeDistinctCharacters) {
  std::map<char16_t, uint32_t> seen;
  for (uint32_t key = 0; key <= kVK_ANSI_Grave; ++key) {
    char16_t plain = 0, shifted = 0;
    if (PlatformTranslateKey(key, 0, &plain, 1) == 0) continue;
    ASSERT_EQ(PlatformTranslateKey(key, shiftKey, &shifted, 1), 1u);
    if (plain < 0x20) continue;  // Return and Tab
    if (plain == u' ') continue;
    EXPECT_TRUE(seen.emplace(plain, key).second) << "key " << key << " repeats " << (int)plain;
    EXPECT_TRUE(seen.emplace(shifted, key).second) << "key " << key << " repeats shifted " << (int)shifted;
    if (plain >= u'a' && plain <= u'z') {
      EXPECT_EQ(shifted, plain - u'a' + u'A');
    }
  }
  EXPECT_EQ(seen.size(), 2u * 48u);  // 26 letters, 10 digits, 11 symbols and the section key
}

}  // namespace
