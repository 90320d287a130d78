// KeyboardUtil: the console-style interface to a system keyboard that asks
// for a whole text at once. This platform has no such keyboard: a request
// does nothing, the keyboard is never busy, always "okay", and its result is
// empty. Text is typed through KeyboardInputHelper instead.
#pragma once

#include <cstdint>

#include "XBase/XString.h"

class KeyboardUtil {
 public:
  enum eFormat : uint32_t { kFormat_UTF8 = 0, kFormat_Unicode = 1 };

  static void Update() {}
  static void RequestInput(const char*, const char*, bool, uint8_t) {}
  static bool IsBusy() { return false; }
  static bool IsOkay() { return true; }
  static XString GetResult(eFormat, bool) { return XString(""); }
};
