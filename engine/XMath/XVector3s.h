// Three signed 16-bit components: packed vertex positions, decoded with a
// fractional bit count or a per-axis scale.
#pragma once

#include <cstdint>

struct XVector3s {
  int16_t x, y, z;
};
static_assert(sizeof(XVector3s) == 6, "XVector3s holds three 16-bit integers");
