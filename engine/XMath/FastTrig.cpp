#include "XMath/FastTrig.h"

#include <cmath>
#include <cstdint>

namespace {

// One turn is 65536 steps.
constexpr float kPi = 3.14159265358979f;
constexpr float kStepsPerRadian = 10430.378f;   // 65536 / (2 pi)
constexpr float kRadiansPerStep = 9.58738e-5f;  // 2 pi / 65536

// Truncation towards zero; values outside the 32-bit range and NaN give
// INT32_MIN (whose low 16 bits are 0) instead of undefined behaviour.
inline int32_t TruncateToInt(float f) {
  if (f >= -2147483648.0f && f < 2147483648.0f) return (int32_t)f;
  return INT32_MIN;
}

// t * (1 - 0.16605 e + 0.00761 e^2) with e = t^2: sine on [0, pi/2].
inline float SinPoly(float t, float e) { return t * (1.0f - 0.16605f * e + 0.00761f * e * e); }
// 1 - 0.4967 e + 0.03705 e^2 with e = t^2: cosine on [0, pi/2].
inline float CosPoly(float e) { return 1.0f - 0.4967f * e + 0.03705f * e * e; }

}  // namespace

void FastTrig::SinCos0(float angle, float& s, float& c) {
  // Step 32768 is angle 0.
  const int32_t u = TruncateToInt((kPi + angle) * kStepsPerRadian) & 0xFFFF;
  const int32_t v = u - 32768;
  const int32_t a = v < 0 ? -v : v;
  float sn, cs;
  if (a <= 16383) {
    const float t = (float)a * kRadiansPerStep;
    const float e = t * t;
    sn = SinPoly(t, e);
    cs = CosPoly(e);
  } else {
    // Second quarter: measured from pi/2.
    const float t = (float)(a - 16384) * kRadiansPerStep;
    const float e = t * t;
    sn = CosPoly(e);
    cs = -SinPoly(t, e);
  }
  if (v < 0) sn = -sn;
  c = cs;
  s = sn;
}

float FastTrig::InvCos0(float x) {
  const float p = ((-0.0187293f * x + 0.074261f) * x - 0.2121144f) * x + 1.5707288f;
  // The square root and the product are taken in double precision.
  return (float)((double)p * std::sqrt((double)(1.0f - x)));
}
