// ScriptText: what the headless drivers' script readers share: reading a
// script file whole within a size bound, and the counts their lines give.
// Both treat the text as hostile.
#pragma once

#include <cstdint>
#include <string>

class ScriptText {
 public:
  // The most bytes a script file may hold.
  static constexpr uint32_t kMaxBytes = 1u << 20;

  // Reads the whole file; false with a message when it cannot be opened or
  // holds more than kMaxBytes.
  static bool ReadFile(const char* pPath, std::string& text, std::string& error);
  // A count from 1 to most in decimal digits alone (at most nine), or 0.
  static uint32_t ParseCount(const std::string& text, uint32_t most);
};
