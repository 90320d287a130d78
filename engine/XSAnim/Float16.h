// The 16-bit key value of animation data in memory: sign, a 5-bit exponent
// holding the 32-bit float's biased exponent minus 112 and the top 10 bits
// of its mantissa. There are no denormals, infinities or NaNs: narrowing
// truncates the mantissa and flushes magnitudes under 2^-15 to zero, and an
// exponent field of 0 with a non-zero mantissa is 2^-15 x (1 + m/1024).
#pragma once

#include <cstdint>

struct float16 {
  uint16_t m_nBits = 0;

  // Whether a 32-bit float fits the format (finite, magnitude under 65536).
  static bool IsRepresentable(float value);
  // Narrows a float; values that do not fit are an assertion.
  static float16 FromFloat(float value);
  static float16 FromBits(uint16_t bits) {
    float16 h;
    h.m_nBits = bits;
    return h;
  }
  float ToFloat() const;
  operator float() const { return ToFloat(); }
};
static_assert(sizeof(float16) == 2, "float16 is two bytes");
