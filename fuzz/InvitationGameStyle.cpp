// A lobby's "GameStyle" value as the multiplayer menu reads it (the value
// comes from whoever set the lobby's data): the input, cut at its first zero
// byte, is the value. Empty reads -1; anything else reads its leading
// decimal digits (at most nine, so never more than 999999999), 0 without
// any; the result is checked against the standard library's reading.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "online/PCMultiPlayerScreen.h"

namespace InvitationGameStyleFuzz {

int Initialize(int*, char***) { return 0; }

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 256) return 0;
  std::string value;
  for (size_t i = 0; i < size && pData[i] != 0; ++i) value.push_back((char)pData[i]);
  const int32_t style = PCMultiPlayerScreen::ReadGameStyle(value.c_str());
  // Taken: a value that is there (an empty one means its data have not
  // arrived).
  Fuzz::CountTaken(!value.empty());
  if (value.empty()) {
    if (style != -1) std::abort();
    return 0;
  }
  size_t digits = 0;
  while (digits < 9 && digits < value.size() && std::isdigit((unsigned char)value[digits])) ++digits;
  const long expected = digits == 0 ? 0 : std::strtol(value.substr(0, digits).c_str(), nullptr, 10);
  if (style < 0 || style > 999999999 || style != expected) std::abort();
  return 0;
}

}  // namespace InvitationGameStyleFuzz

ZYM_FUZZ_TARGET(InvitationGameStyle, InvitationGameStyleFuzz::TestOneInput, InvitationGameStyleFuzz::Initialize);
