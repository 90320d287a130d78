/*
 * Turns keyboard input from SDL's terms into the engine's and on into text. A scancode first
 * becomes a Mac key code and SDL's modifier state becomes a Carbon word; those two values then go
 * into PlatformTranslateKey, which looks the key code up in a constant table and applies Shift,
 * Caps Lock and Control to what it finds. The functions keep no state between calls, so they can
 * be called in any order, and the caller has to supply the modifier word with each translation. A
 * scancode without a counterpart becomes kPlatformNoKey, which the later steps accept: it is no
 * modifier key and types nothing.
 */
#include "platform/PlatformKeys.h"

// The mapping is written out case by case because the Mac codes follow the key positions of an old
// keyboard, not the alphabet: A is 0x00 but B is 0x0B. Several scancodes may share one key code,
// so the result cannot be turned back into a single scancode. No case returns kVK_Function.
uint32_t PlatformMacKeyFromScancode(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_A:
      return kVK_ANSI_A;
    case SDL_SCANCODE_B:
      return kVK_ANSI_B;
    case SDL_SCANCODE_C:
      return kVK_ANSI_C;
    case SDL_SCANCODE_D:
      return kVK_ANSI_D;
    case SDL_SCANCODE_E:
      return kVK_ANSI_E;
    case SDL_SCANCODE_F:
      return kVK_ANSI_F;
    case SDL_SCANCODE_G:
      return kVK_ANSI_G;
    case SDL_SCANCODE_H:
      return kVK_ANSI_H;
    case SDL_SCANCODE_I:
      return kVK_ANSI_I;
    case SDL_SCANCODE_J:
      return kVK_ANSI_J;
    case SDL_SCANCODE_K:
      return kVK_ANSI_K;
    case SDL_SCANCODE_L:
      return kVK_ANSI_L;
    case SDL_SCANCODE_M:
      return kVK_ANSI_M;
    case SDL_SCANCODE_N:
      return kVK_ANSI_N;
    case SDL_SCANCODE_O:
      return kVK_ANSI_O;
    case SDL_SCANCODE_P:
      return kVK_ANSI_P;
    case SDL_SCANCODE_Q:
      return kVK_ANSI_Q;
    case SDL_SCANCODE_R:
      return kVK_ANSI_R;
    case SDL_SCANCODE_S:
      return kVK_ANSI_S;
    case SDL_SCANCODE_T:
      return kVK_ANSI_T;
    case SDL_SCANCODE_U:
      return kVK_ANSI_U;
    case SDL_SCANCODE_V:
      return kVK_ANSI_V;
    case SDL_SCANCODE_W:
      return kVK_ANSI_W;
    case SDL_SCANCODE_X:
      return kVK_ANSI_X;
    case SDL_SCANCODE_Y:
      return kVK_ANSI_Y;
    case SDL_SCANCODE_Z:
      return kVK_ANSI_Z;
    case SDL_SCANCODE_1:
      return kVK_ANSI_1;
    case SDL_SCANCODE_2:
      return kVK_ANSI_2;
    case SDL_SCANCODE_3:
      return kVK_ANSI_3;
    case SDL_SCANCODE_4:
      return kVK_ANSI_4;
    // The digit codes are not in numeric order either: 5 is 0x17 and 6 is 0x16, so they cannot be
    // computed from the digit.
    case SDL_SCANCODE_5:
      return kVK_ANSI_5;
    case SDL_SCANCODE_6:
      return kVK_ANSI_6;
    case SDL_SCANCODE_7:
      return kVK_ANSI_7;
    case SDL_SCANCODE_8:
      return kVK_ANSI_8;
    case SDL_SCANCODE_9:
      return kVK_ANSI_9;
    case SDL_SCANCODE_0:
      return kVK_ANSI_0;
    case SDL_SCANCODE_RETURN:
      return kVK_Return;
    case SDL_SCANCODE_ESCAPE:
      return kVK_Escape;
    // kVK_Delete is the Mac key that erases backwards, the PC's Backspace; the PC's Delete key
    // maps to kVK_ForwardDelete further down.
    case SDL_SCANCODE_BACKSPACE:
      return kVK_Delete;
    case SDL_SCANCODE_TAB:
      return kVK_Tab;
    case SDL_SCANCODE_SPACE:
      return kVK_Space;
    case SDL_SCANCODE_MINUS:
      return kVK_ANSI_Minus;
    case SDL_SCANCODE_EQUALS:
      return kVK_ANSI_Equal;
    case SDL_SCANCODE_LEFTBRACKET:
      return kVK_ANSI_LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET:
      return kVK_ANSI_RightBracket;
    // The ISO keyboard's key beside Return sits where the ANSI backslash is.
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH:
      return kVK_ANSI_Backslash;
    case SDL_SCANCODE_SEMICOLON:
      return kVK_ANSI_Semicolon;
    case SDL_SCANCODE_APOSTROPHE:
      return kVK_ANSI_Quote;
    case SDL_SCANCODE_GRAVE:
      return kVK_ANSI_Grave;
    case SDL_SCANCODE_COMMA:
      return kVK_ANSI_Comma;
    case SDL_SCANCODE_PERIOD:
      return kVK_ANSI_Period;
    case SDL_SCANCODE_SLASH:
      return kVK_ANSI_Slash;
    // The extra key that ISO keyboards have beside the left Shift. Its entry in kKeyChars types
    // the section sign, and the plus-minus sign with Shift, rather than a backslash.
    case SDL_SCANCODE_NONUSBACKSLASH:
      return kVK_ISO_Section;
    case SDL_SCANCODE_CAPSLOCK:
      return kVK_CapsLock;
    case SDL_SCANCODE_F1:
      return kVK_F1;
    case SDL_SCANCODE_F2:
      return kVK_F2;
    case SDL_SCANCODE_F3:
      return kVK_F3;
    case SDL_SCANCODE_F4:
      return kVK_F4;
    case SDL_SCANCODE_F5:
      return kVK_F5;
    case SDL_SCANCODE_F6:
      return kVK_F6;
    case SDL_SCANCODE_F7:
      return kVK_F7;
    case SDL_SCANCODE_F8:
      return kVK_F8;
    case SDL_SCANCODE_F9:
      return kVK_F9;
    case SDL_SCANCODE_F10:
      return kVK_F10;
    case SDL_SCANCODE_F11:
      return kVK_F11;
    case SDL_SCANCODE_F12:
      return kVK_F12;
    // The Mac keyboard has F13 to F15 where the PC keyboard has Print Screen,
    // Scroll Lock and Pause, and Help where it has Insert.
    case SDL_SCANCODE_F13:
    case SDL_SCANCODE_PRINTSCREEN:
      return kVK_F13;
    case SDL_SCANCODE_F14:
    case SDL_SCANCODE_SCROLLLOCK:
      return kVK_F14;
    case SDL_SCANCODE_F15:
    case SDL_SCANCODE_PAUSE:
      return kVK_F15;
    case SDL_SCANCODE_F16:
      return kVK_F16;
    case SDL_SCANCODE_F17:
      return kVK_F17;
    case SDL_SCANCODE_F18:
      return kVK_F18;
    case SDL_SCANCODE_F19:
      return kVK_F19;
    case SDL_SCANCODE_F20:
      return kVK_F20;
    case SDL_SCANCODE_HELP:
    case SDL_SCANCODE_INSERT:
      return kVK_Help;
    case SDL_SCANCODE_HOME:
      return kVK_Home;
    case SDL_SCANCODE_PAGEUP:
      return kVK_PageUp;
    case SDL_SCANCODE_DELETE:
      return kVK_ForwardDelete;
    case SDL_SCANCODE_END:
      return kVK_End;
    case SDL_SCANCODE_PAGEDOWN:
      return kVK_PageDown;
    case SDL_SCANCODE_RIGHT:
      return kVK_RightArrow;
    case SDL_SCANCODE_LEFT:
      return kVK_LeftArrow;
    case SDL_SCANCODE_DOWN:
      return kVK_DownArrow;
    case SDL_SCANCODE_UP:
      return kVK_UpArrow;
    // Num Lock sits where the Mac keypad has Clear.
    case SDL_SCANCODE_NUMLOCKCLEAR:
    case SDL_SCANCODE_CLEAR:
      return kVK_ANSI_KeypadClear;
    case SDL_SCANCODE_KP_DIVIDE:
      return kVK_ANSI_KeypadDivide;
    case SDL_SCANCODE_KP_MULTIPLY:
      return kVK_ANSI_KeypadMultiply;
    case SDL_SCANCODE_KP_MINUS:
      return kVK_ANSI_KeypadMinus;
    case SDL_SCANCODE_KP_PLUS:
      return kVK_ANSI_KeypadPlus;
    // Kept apart from Return: this key types 0x03, while Return types 0x0D.
    case SDL_SCANCODE_KP_ENTER:
      return kVK_ANSI_KeypadEnter;
    case SDL_SCANCODE_KP_1:
      return kVK_ANSI_Keypad1;
    case SDL_SCANCODE_KP_2:
      return kVK_ANSI_Keypad2;
    case SDL_SCANCODE_KP_3:
      return kVK_ANSI_Keypad3;
    case SDL_SCANCODE_KP_4:
      return kVK_ANSI_Keypad4;
    case SDL_SCANCODE_KP_5:
      return kVK_ANSI_Keypad5;
    case SDL_SCANCODE_KP_6:
      return kVK_ANSI_Keypad6;
    case SDL_SCANCODE_KP_7:
      return kVK_ANSI_Keypad7;
    case SDL_SCANCODE_KP_8:
      return kVK_ANSI_Keypad8;
    case SDL_SCANCODE_KP_9:
      return kVK_ANSI_Keypad9;
    case SDL_SCANCODE_KP_0:
      return kVK_ANSI_Keypad0;
    case SDL_SCANCODE_KP_PERIOD:
      return kVK_ANSI_KeypadDecimal;
    case SDL_SCANCODE_KP_EQUALS:
      return kVK_ANSI_KeypadEquals;
    // The volume keys have key codes, but their table entries are 0, so they reach the engine as
    // keys and never as text.
    case SDL_SCANCODE_MUTE:
      return kVK_Mute;
    case SDL_SCANCODE_VOLUMEUP:
      return kVK_VolumeUp;
    case SDL_SCANCODE_VOLUMEDOWN:
      return kVK_VolumeDown;
    // Each side of a modifier keeps its own key code here, whereas PlatformCarbonModifiers merges
    // both sides into one bit. These eight codes and Caps Lock lie in the range that
    // PlatformIsModifierKey tests.
    case SDL_SCANCODE_LCTRL:
      return kVK_Control;
    case SDL_SCANCODE_LSHIFT:
      return kVK_Shift;
    case SDL_SCANCODE_LALT:
      return kVK_Option;
    case SDL_SCANCODE_LGUI:
      return kVK_Command;
    case SDL_SCANCODE_RCTRL:
      return kVK_RightControl;
    case SDL_SCANCODE_RSHIFT:
      return kVK_RightShift;
    case SDL_SCANCODE_RALT:
      return kVK_RightOption;
    case SDL_SCANCODE_RGUI:
      return kVK_RightCommand;
    // The value lies above the last table index, so passing it on to PlatformTranslateKey yields
    // no character.
    default:
      return kPlatformNoKey;
  }
}

// The KMOD masks tested here, Caps Lock's aside, each hold the left and the right bit of a
// modifier, so one nonzero test covers both sides. The kinds add up independently: both Shift keys
// held with Caps Lock on give 0x200 | 0x400 = 0x600. The Fn bit, kEventKeyModifierFnMask, is not
// set by this function.
uint32_t PlatformCarbonModifiers(uint16_t sdlModifiers) {
  uint32_t word = 0;
  if (sdlModifiers & KMOD_GUI) word |= cmdKey;
  if (sdlModifiers & KMOD_SHIFT) word |= shiftKey;
  if (sdlModifiers & KMOD_CAPS) word |= alphaLock;
  if (sdlModifiers & KMOD_ALT) word |= optionKey;
  if (sdlModifiers & KMOD_CTRL) word |= controlKey;
  return word;
}

// Relies on the modifier codes being contiguous, from 0x36 to 0x3F. The neighbours are ordinary
// keys, Escape at 0x35 and F17 at 0x40, so moving either bound by one would misclassify them.
bool PlatformIsModifierKey(uint32_t macKey) { return macKey >= kVK_RightCommand && macKey <= kVK_Function; }

namespace {

// Classic Mac character codes of the keys that type no printing character.
constexpr char16_t kHomeChar = 0x01;
// Typed by the keypad's Enter only; the main Return key has kReturnChar.
constexpr char16_t kEnterChar = 0x03;
constexpr char16_t kEndChar = 0x04;
constexpr char16_t kHelpChar = 0x05;
constexpr char16_t kBackspaceChar = 0x08;
constexpr char16_t kTabChar = 0x09;
constexpr char16_t kPageUpChar = 0x0B;
constexpr char16_t kPageDownChar = 0x0C;
constexpr char16_t kReturnChar = 0x0D;
// F1 to F20 all share this one value, so a receiver that must tell them apart has to look at the
// key code as well.
constexpr char16_t kFunctionKeyChar = 0x10;
constexpr char16_t kEscapeChar = 0x1B;
constexpr char16_t kLeftArrowChar = 0x1C;
constexpr char16_t kRightArrowChar = 0x1D;
constexpr char16_t kUpArrowChar = 0x1E;
constexpr char16_t kDownArrowChar = 0x1F;
// The forward-deleting key; the backward one types kBackspaceChar.
constexpr char16_t kDeleteChar = 0x7F;

// One UTF-16 unit for each state. A zero in plain marks the whole entry as typing nothing,
// whatever shifted holds, so a key that types must fill in both.
struct KeyChars {
  char16_t plain;
  char16_t shifted;
};

// What the US layout types for each key code, without and with Shift; 0 for
// keys that type nothing.
constexpr unsigned kKeyCharCount = kVK_UpArrow + 1;
// The position in the list is the key code, so an entry must not be moved, added or dropped
// without its code changing too; the hexadecimal labels mark every sixteenth entry. For example,
// kVK_ANSI_5 is 0x17, the eighth entry of the 0x10 row, which holds '5' and '%'. Codes without a
// key, modifier keys and the volume keys keep a zero entry to hold their place.
constexpr KeyChars kKeyChars[] = {
    /* 0x00 */ {u'a', u'A'},
    {u's', u'S'},
    {u'd', u'D'},
    {u'f', u'F'},
    {u'h', u'H'},
    {u'g', u'G'},
    {u'z', u'Z'},
    {u'x', u'X'},
    {u'c', u'C'},
    {u'v', u'V'},
    {u'\u00A7', u'\u00B1'},
    {u'b', u'B'},
    {u'q', u'Q'},
    {u'w', u'W'},
    {u'e', u'E'},
    {u'r', u'R'},
    /* 0x10 */ {u'y', u'Y'},
    {u't', u'T'},
    {u'1', u'!'},
    {u'2', u'@'},
    {u'3', u'#'},
    {u'4', u'$'},
    {u'6', u'^'},
    {u'5', u'%'},
    {u'=', u'+'},
    {u'9', u'('},
    {u'7', u'&'},
    {u'-', u'_'},
    {u'8', u'*'},
    {u'0', u')'},
    {u']', u'}'},
    {u'o', u'O'},
    /* 0x20 */ {u'u', u'U'},
    {u'[', u'{'},
    {u'i', u'I'},
    {u'p', u'P'},
    {kReturnChar, kReturnChar},
    {u'l', u'L'},
    {u'j', u'J'},
    {u'\'', u'"'},
    {u'k', u'K'},
    {u';', u':'},
    {u'\\', u'|'},
    {u',', u'<'},
    {u'/', u'?'},
    {u'n', u'N'},
    {u'm', u'M'},
    {u'.', u'>'},
    /* 0x30 */ {kTabChar, kTabChar},
    {u' ', u' '},
    {u'`', u'~'},
    {kBackspaceChar, kBackspaceChar},
    {0, 0},
    {kEscapeChar, kEscapeChar},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    /* 0x40 */ {kFunctionKeyChar, kFunctionKeyChar},
    {u'.', u'.'},
    {0, 0},
    {u'*', u'*'},
    {0, 0},
    {u'+', u'+'},
    {0, 0},
    {kEscapeChar, kEscapeChar},
    {0, 0},
    {0, 0},
    {0, 0},
    {u'/', u'/'},
    {kEnterChar, kEnterChar},
    {0, 0},
    {u'-', u'-'},
    {kFunctionKeyChar, kFunctionKeyChar},
    /* 0x50 */ {kFunctionKeyChar, kFunctionKeyChar},
    {u'=', u'='},
    {u'0', u'0'},
    {u'1', u'1'},
    {u'2', u'2'},
    {u'3', u'3'},
    {u'4', u'4'},
    {u'5', u'5'},
    {u'6', u'6'},
    {u'7', u'7'},
    {kFunctionKeyChar, kFunctionKeyChar},
    {u'8', u'8'},
    {u'9', u'9'},
    {0, 0},
    {0, 0},
    {0, 0},
    /* 0x60 */ {kFunctionKeyChar, kFunctionKeyChar},
    {kFunctionKeyChar, kFunctionKeyChar},
    {kFunctionKeyChar, kFunctionKeyChar},
    {kFunctionKeyChar, kFunctionKeyChar},
    {kFunctionKeyChar, kFunctionKeyChar},
    {kFunctionKeyChar, kFunctionKeyChar},
    {0, 0},
    {kFunctionKeyChar, kFunctionKeyChar},
    {0, 0},
    {kFunctionKeyChar, kFunctionKeyChar},
    {kFunctionKeyChar, kFunctionKeyChar},
    {kFunctionKeyChar, kFunctionKeyChar},
    {0, 0},
    {kFunctionKeyChar, kFunctionKeyChar},
    {0, 0},
    {kFunctionKeyChar, kFunctionKeyChar},
    /* 0x70 */ {0, 0},
    {kFunctionKeyChar, kFunctionKeyChar},
    {kHelpChar, kHelpChar},
    {kHomeChar, kHomeChar},
    {kPageUpChar, kPageUpChar},
    {kDeleteChar, kDeleteChar},
    {kFunctionKeyChar, kFunctionKeyChar},
    {kEndChar, kEndChar},
    {kFunctionKeyChar, kFunctionKeyChar},
    {kPageDownChar, kPageDownChar},
    {kFunctionKeyChar, kFunctionKeyChar},
    {kLeftArrowChar, kLeftArrowChar},
    {kRightArrowChar, kRightArrowChar},
    {kDownArrowChar, kDownArrowChar},
    {kUpArrowChar, kUpArrowChar},
};
// PlatformTranslateKey checks its index against kKeyCharCount alone, so the two must agree. This
// catches a missing or surplus entry, but not two entries in the wrong order.
static_assert(sizeof(kKeyChars) / sizeof(kKeyChars[0]) == kKeyCharCount, "one entry per key code");

// Lower-case ASCII only: a character that Shift has already made a capital is not a letter here,
// and Caps Lock then leaves it alone.
bool IsLetter(char16_t c) { return c >= u'a' && c <= u'z'; }

}  // namespace

// Picks the table entry, then the Shift column, then applies Caps Lock, then Control, which
// overrides both for the keys it affects. The result is at most one unit, however large the
// capacity, and no terminating zero is written. When 0 is returned, the output is untouched.
unsigned PlatformTranslateKey(uint32_t macKey, uint32_t modifiers, char16_t* out, unsigned capacity) {
  // The comparison also turns away kPlatformNoKey, before the table is indexed.
  if (out == nullptr || capacity == 0 || macKey >= kKeyCharCount) return 0;
  const KeyChars& chars = kKeyChars[macKey];
  if (chars.plain == 0) return 0;
  char16_t c = (modifiers & shiftKey) ? chars.shifted : chars.plain;
  // Caps Lock raises letters only, so '1' stays '1' instead of becoming '!'. With Shift held too,
  // the character is already a capital and stays one; the two do not cancel out. For 'a' the sum
  // is 0x61 - 0x61 + 0x41 = 0x41, 'A'.
  if ((modifiers & alphaLock) && IsLetter(c)) c = (char16_t)(c - u'a' + u'A');
  if (modifiers & controlKey) {
    // Control turns a letter or a bracket into its control character.
    if (IsLetter(chars.plain) || chars.plain == u'[' || chars.plain == u'\\' || chars.plain == u']') {
      // Computed from the unshifted character, so Shift and Caps Lock make no difference: 'c' is
      // 0x63, and 0x63 & 0x1F gives 0x03, while '[' is 0x5B and gives 0x1B. Those equal the
      // characters of keypad Enter and Escape, so the character alone does not identify the key.
      // Other keys keep their character under Control.
      c = (char16_t)(chars.plain & 0x1F);
    }
  }
  out[0] = c;
  return 1;
}
