/*
 * Loads a script file in 4 KiB pieces and turns digit strings into bounded counts, with a message
 * or a 0 for what it refuses.
 */
#include "ScriptText.h"

#include <cstdio>

bool ScriptText::ReadFile(const char* pPath, std::string& text, std::string& error) {
  text.clear();
  FILE* pFile = pPath ? std::fopen(pPath, "rb") : nullptr;
  if (!pFile) {
    error = std::string("cannot open the script ") + (pPath ? pPath : "(none)");
    return false;
  }
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pFile)) > 0) {
    text.append(buffer, n);
    // Tested after each piece, so the text never outgrows the limit by more than one buffer.
    if (text.size() > kMaxBytes) {
      std::fclose(pFile);
      text.clear();
      error = std::string("the script ") + pPath + " is larger than 1 MiB";
      return false;
    }
  }
  std::fclose(pFile);
  return true;
}

uint32_t ScriptText::ParseCount(const std::string& text, uint32_t most) {
  // Nine digits make at most 999999999, so the 32-bit sum below cannot wrap.
  if (text.empty() || text.size() > 9) return 0;
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + uint32_t(c - '0');
  }
  return value >= 1 && value <= most ? value : 0;
}
