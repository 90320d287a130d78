// Byte colour: red, green, blue and alpha, 0 to 255, in that memory order.
#pragma once

#include <cstdint>

struct XColor4ub {
  uint8_t r, g, b, a;

  friend bool operator==(const XColor4ub&, const XColor4ub&) = default;
};
static_assert(sizeof(XColor4ub) == 4, "XColor4ub holds four bytes");
