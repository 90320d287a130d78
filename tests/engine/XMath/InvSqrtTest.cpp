#include <cmath>
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "XMath/InvSqrt.h"

using xmath_test::Bits;

namespace {

class InvSqrtTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(InvSqrtInit(), ZYM_OK); }
  void TearDown() override { InvSqrtCleanup(); }
};

// From tests/engine/XMath/xmath_reference.py: the top eight mantissa bits,
// rounded, of the float nearest 1/sqrt(f) for f = (i << 17) | 0x3F000000, and
// 255 for entry 64. Computing 1/sqrt in float instead gives the same table.
const uint8_t kExpectedTable[128] = {
    106, 103, 100, 98,  95,  92,  90,  87,  85,  83,  80,  78,  76,  74,  72,  70,  68,  66,  64,  62,  60,  58,
    56,  54,  52,  51,  49,  47,  46,  44,  42,  41,  39,  38,  36,  35,  33,  32,  31,  29,  28,  26,  25,  24,
    22,  21,  20,  19,  17,  16,  15,  14,  13,  12,  10,  9,   8,   7,   6,   5,   4,   3,   2,   1,   255, 252,
    248, 244, 240, 237, 233, 230, 226, 223, 220, 217, 214, 211, 208, 205, 202, 199, 196, 193, 191, 188, 185, 183,
    180, 178, 176, 173, 171, 168, 166, 164, 162, 160, 158, 155, 153, 151, 149, 147, 145, 143, 142, 140, 138, 136,
    134, 133, 131, 129, 127, 126, 124, 122, 121, 119, 118, 116, 115, 113, 112, 110, 109, 107,
};

TEST_F(InvSqrtTest, TableMatchesReference) {
  ASSERT_NE(g_iSqrt, nullptr);
  for (int i = 0; i < 128; ++i) EXPECT_EQ(g_iSqrt[i], kExpectedTable[i]) << "entry " << i;
}

TEST_F(InvSqrtTest, ExactPowersAndPinnedValues) {
  // invSqrt(1) goes through entry 64 (255) and still converges to 1.
  EXPECT_EQ(invSqrt(1.0f), 1.0f);
  EXPECT_EQ(invSqrt(4.0f), 0.5f);
  EXPECT_EQ(invSqrt(0.25f), 2.0f);
  EXPECT_EQ(invSqrt(16.0f), 0.25f);
  // From xmath_reference.py (two Newton steps in float, left to right).
  struct Case {
    float x;
    uint32_t bits;
  };
  const Case cases[] = {
      {2.0f, 0x3F3504F3}, {0.7f, 0x3F98FD40}, {25.0f, 0x3E4CCCCD}, {1e-20f, 0x501502F9}, {3e20f, 0x2E7DEBDC},
  };
  for (const Case& k : cases) EXPECT_EQ(Bits(invSqrt(k.x)), k.bits) << k.x;
}

// Exhaustively over [0.5, 2) the float32 model's worst relative error is
// 1.61e-7 (2.7 units of 2^-24); every other exponent pair behaves the same.
TEST_F(InvSqrtTest, AccurateToFloatPrecisionOverTheRange) {
  double worst = 0.0;
  for (double x = 1e-30; x < 1e30; x *= 1.0003) {
    const float xf = (float)x;
    const double ref = 1.0 / std::sqrt((double)xf);
    worst = std::fmax(worst, std::fabs(invSqrt(xf) - ref) / ref);
  }
  EXPECT_LT(worst, 1.7e-7);
}

TEST_F(InvSqrtTest, CleanupFreesAndInitRebuilds) {
  EXPECT_EQ(InvSqrtCleanup(), ZYM_OK);
  EXPECT_EQ(g_iSqrt, nullptr);
  EXPECT_EQ(InvSqrtCleanup(), ZYM_OK);
  ASSERT_EQ(InvSqrtInit(), ZYM_OK);
  ASSERT_NE(g_iSqrt, nullptr);
  EXPECT_EQ(g_iSqrt[64], 255);
  EXPECT_EQ(g_iSqrt[0], 106);
}

TEST(InvSqrtDeathTest, CallWithoutTableStops) {
  ASSERT_EQ(g_iSqrt, nullptr);
  EXPECT_DEATH(invSqrt(2.0f), "g_iSqrt");
}

}  // namespace
