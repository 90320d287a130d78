// The half-float key format against a reference written here from its
// definition (IEEE 754 binary16 for exponent fields 1 to 30; exponent field
// 0 is normal at 2^-15 in this format, and there are no denormals), computed
// in double arithmetic with ldexp/frexp rather than by moving bits.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

#include "XSAnim/Float16.h"

namespace {

double ReferenceWiden(uint16_t bits) {
  if ((bits & 0x7FFF) == 0) return 0.0;
  int exponent = (bits >> 10) & 0x1F;
  int mantissa = bits & 0x3FF;
  double magnitude = std::ldexp(1.0 + mantissa / 1024.0, exponent - 15);
  return (bits & 0x8000) ? -magnitude : magnitude;
}

// Truncation toward zero to 10 mantissa bits; below 2^-15 (and zero) +0.
uint16_t ReferenceNarrow(float value) {
  double x = value;
  double magnitude = std::fabs(x);
  if (magnitude < std::ldexp(1.0, -15)) return 0;
  int e = 0;
  double m = std::frexp(magnitude, &e);  // magnitude = m * 2^e, m in [0.5, 1)
  int exponent = e - 1;                  // magnitude in [2^exponent, 2^(exponent+1))
  double fraction = 2.0 * m - 1.0;
  int mantissa = (int)std::floor(fraction * 1024.0);
  uint16_t sign = x < 0 ? 0x8000 : 0;
  return (uint16_t)(sign | ((exponent + 15) << 10) | mantissa);
}

uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

}  // namespace

TEST(Float16Test, WidensEveryFinitePatternExactly) {
  int checked = 0;
  for (uint32_t bits = 0; bits < 0x10000; ++bits) {
    if (((bits >> 10) & 0x1F) == 31) continue;  // outside the format
    float widened = float16::FromBits((uint16_t)bits).ToFloat();
    double expected = ReferenceWiden((uint16_t)bits);
    ASSERT_EQ(Bits(widened), Bits((float)expected)) << std::hex << bits;
    ++checked;
  }
  EXPECT_EQ(checked, 63488);
  // Both zeros read as +0.
  EXPECT_EQ(Bits(float16::FromBits(0x8000).ToFloat()), 0u);
}

TEST(Float16Test, NarrowsByTruncationOnRandomSample) {
  std::mt19937 random(12345);
  int checked = 0;
  for (int i = 0; i < 2000000; ++i) {
    uint32_t bits = random();
    float value;
    std::memcpy(&value, &bits, 4);
    if (!float16::IsRepresentable(value)) continue;
    uint16_t expected = ReferenceNarrow(value);
    ASSERT_EQ(float16::FromFloat(value).m_nBits, expected) << value;
    // Truncation: the widened value never exceeds the original's magnitude.
    if ((expected & 0x7FFF) != 0) {
      ASSERT_LE(std::fabs((double)float16::FromFloat(value).ToFloat()), std::fabs((double)value));
    }
    ++checked;
  }
  EXPECT_GT(checked, 100000);
}

TEST(Float16Test, DocumentedValuesAndRange) {
  struct Case {
    float in;
    uint16_t bits;
    float back;
  };
  const Case cases[] = {
      {1.0f, 0x3C00, 1.0f},
      {-2.5f, 0xC100, -2.5f},
      {0.1f, 0x2E66, 0.0999755859375f},
      {65535.0f, 0x7BFF, 65504.0f},
      {0.00002f, 0x0000, 0.0f},
      {-0.0f, 0x0000, 0.0f},
      {0.0f, 0x0000, 0.0f},
      {3.0517578125e-05f, 0x0000, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(float16::FromFloat(c.in).m_nBits, c.bits) << c.in;
    EXPECT_EQ(float16::FromFloat(c.in).ToFloat(), c.back) << c.in;
  }
  EXPECT_TRUE(float16::IsRepresentable(65535.99f));
  EXPECT_FALSE(float16::IsRepresentable(65536.0f));
  EXPECT_FALSE(float16::IsRepresentable(INFINITY));
  EXPECT_FALSE(float16::IsRepresentable(NAN));
  EXPECT_DEATH(float16::FromFloat(-70000.0f), "");
}
