/*
 * Estimates 1/sqrt(x) from the bits of x: invSqrt looks up a mantissa in g_iSqrt, halves and
 * negates the exponent, then refines the seed twice. InvSqrtInit has to succeed before the first
 * call.
 */
#include "XMath/InvSqrt.h"

#include <cmath>
#include <cstring>

#include "XBase/ZymMemory.h"

uint8_t* g_iSqrt = nullptr;

namespace {

inline uint32_t FloatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof(u));
  return u;
}

inline float BitsFloat(uint32_t u) {
  float f;
  std::memcpy(&f, &u, sizeof(f));
  return f;
}

}  // namespace

ZRESULT InvSqrtInit() {
  if (g_iSqrt == nullptr) {
    g_iSqrt = (uint8_t*)zyMemAlloc(128, nullptr);
    if (g_iSqrt == nullptr) return ZYM_E_FAIL;
  }
  for (uint32_t i = 0; i < 128; ++i) {
    // i = 0..63 covers [0.5, 1), 64..127 covers [1, 2).
    const float f = BitsFloat((i << 17) | 0x3F000000u);
    const float r = (float)(1.0 / std::sqrt((double)f));
    g_iSqrt[i] = (uint8_t)((FloatBits(r) + 0x2000u) >> 15);
  }
  // 1/sqrt(1) = 1 has no mantissa bits and would seed 0.5; 255 seeds just
  // under 1 instead.
  g_iSqrt[64] = 255;
  return ZYM_OK;
}

ZRESULT InvSqrtCleanup() {
  if (g_iSqrt != nullptr) {
    zyMemFree(g_iSqrt);
    g_iSqrt = nullptr;
  }
  return ZYM_OK;
}

float invSqrt(float x) {
  ZYM_ASSERT(g_iSqrt != nullptr);
  const uint32_t bits = FloatBits(x);
  const uint32_t index = (bits >> 17) & 0x7F;
  const uint32_t e = (bits >> 23) & 0xFF;
  // Example: x = 4 has e = 129 and index 64, so the seed has exponent field 125 and mantissa byte
  // 255, about 0.499; the Newton steps pull it to 0.5.
  float y = BitsFloat(((uint32_t)g_iSqrt[index] << 15) | (((380u - e) >> 1) << 23));
  y = (3.0f - y * y * x) * y * 0.5f;
  y = (3.0f - y * y * x) * y * 0.5f;
  return y;
}
