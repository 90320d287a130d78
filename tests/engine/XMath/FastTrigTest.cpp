#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "MathTestUtil.h"
#include "XMath/FastTrig.h"

using xmath_test::Bits;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kPiF = 3.14159265358979f;
// One quantisation step of the angle, 2 pi / 65536.
constexpr double kStep = 2.0 * kPi / 65536.0;

struct SinCos {
  float s, c;
};

SinCos Eval(float angle) {
  SinCos r;
  FastTrig::SinCos0(angle, r.s, r.c);
  return r;
}

TEST(FastTrigTest, SinCos0AtZeroAndQuarterTurns) {
  const SinCos zero = Eval(0.0f);
  EXPECT_EQ(Bits(zero.s), 0u);
  EXPECT_EQ(zero.c, 1.0f);

  // pi/2 lands on step 16384 of the second quarter: t = 0, so the sine is
  // exactly 1 and the cosine is -0.
  const SinCos quarter = Eval(kPiF / 2.0f);
  EXPECT_EQ(quarter.s, 1.0f);
  EXPECT_EQ(Bits(quarter.c), 0x80000000u);

  const SinCos negQuarter = Eval(-kPiF / 2.0f);
  EXPECT_EQ(negQuarter.s, -1.0f);
  EXPECT_EQ(Bits(negQuarter.c), 0x80000000u);
}

// Expected bits from tests/engine/XMath/xmath_reference.py, a float32 model
// of the algorithm evaluated left to right (e^2 terms as (k * e) * e).
TEST(FastTrigTest, SinCos0PinnedBits) {
  struct Case {
    float angle;
    uint32_t s, c;
  };
  const Case cases[] = {
      {1.0f, 0x3F576F31, 0x3F0A5663},  {-1.0f, 0xBF577296, 0x3F0A5114},    {0.5f, 0x3EF57C86, 0x3F60CE64},
      {2.5f, 0x3F194D1F, 0xBF4D1B76},  {-3.0f, 0xBE0F4A22, 0xBF7D6632},    {kPiF, 0xB6A18000, 0xBF7FFFD9},
      {-kPiF, 0xB6A18000, 0xBF7FFFD9}, {-3.0535f, 0xBDB23E44, 0xBF7EF917}, {1.0695f, 0x3F608332, 0x3EF5F183},
  };
  for (const Case& k : cases) {
    const SinCos r = Eval(k.angle);
    EXPECT_EQ(Bits(r.s), k.s) << "angle " << k.angle;
    EXPECT_EQ(Bits(r.c), k.c) << "angle " << k.angle;
  }
}

// The polynomials alone are within 1.1881e-3 of sine and cosine at every
// step (measured over all 65536 steps with the float32 model), and the
// truncation to a step moves the angle by less than one step (9.5874e-5).
TEST(FastTrigTest, SinCos0StaysWithinItsErrorBound) {
  const double bound = 1.1881e-3 + kStep;
  double worstS = 0.0, worstC = 0.0;
  const int n = 200000;
  for (int i = 0; i <= n; ++i) {
    const float angle = (float)(-kPi + 2.0 * kPi * i / n);
    const SinCos r = Eval(angle);
    worstS = std::fmax(worstS, std::fabs(r.s - std::sin((double)angle)));
    worstC = std::fmax(worstC, std::fabs(r.c - std::cos((double)angle)));
  }
  EXPECT_LE(worstS, bound);
  EXPECT_LE(worstC, bound);
  // The approximation is not better than its polynomials allow either: a
  // library sine would show up here as a much smaller error.
  EXPECT_GT(worstS, 1e-3);
}

TEST(FastTrigTest, SinCos0IsConstantWithinOneStep) {
  for (int step = 1000; step < 65536; step += 4321) {
    // The middle of a step, then a little either side of it.
    const double middle = (step + 0.5) * kStep - kPi;
    const SinCos ref = Eval((float)middle);
    for (double offset : {-0.3, 0.3}) {
      const SinCos r = Eval((float)(middle + offset * kStep));
      EXPECT_EQ(Bits(r.s), Bits(ref.s)) << "step " << step;
      EXPECT_EQ(Bits(r.c), Bits(ref.c)) << "step " << step;
    }
  }
}

TEST(FastTrigTest, SinCos0NegativeAngleNegatesSine) {
  for (int i = 1; i < 100; ++i) {
    const float angle = 0.031f * i;
    const SinCos pos = Eval(angle);
    const SinCos neg = Eval(-angle);
    // Truncation may put -angle one step further from zero than angle.
    EXPECT_NEAR(neg.s, -pos.s, 1.01 * kStep) << angle;
    EXPECT_NEAR(neg.c, pos.c, 1.01 * kStep) << angle;
    EXPECT_LT(neg.s, 0.0f);
  }
}

TEST(FastTrigTest, SinCos0WrapsEveryTurn) {
  for (int i = 0; i < 64; ++i) {
    const double angle = -kPi + 0.1 * i;
    const SinCos a = Eval((float)angle);
    const SinCos b = Eval((float)(angle + 2.0 * kPi));
    // Rounding of the larger sum may move the step by a few.
    EXPECT_NEAR(a.s, b.s, 4 * kStep) << angle;
    EXPECT_NEAR(a.c, b.c, 4 * kStep) << angle;
  }
}

TEST(FastTrigTest, SinCos0OutOfRangeGivesStepZero) {
  // (pi - pi) * steps = 0: step 0, the value at -pi.
  const SinCos stepZero = Eval(-kPiF);
  for (float angle : {std::numeric_limits<float>::quiet_NaN(), 1e30f, -1e30f, std::numeric_limits<float>::infinity()}) {
    const SinCos r = Eval(angle);
    EXPECT_EQ(Bits(r.s), Bits(stepZero.s)) << angle;
    EXPECT_EQ(Bits(r.c), Bits(stepZero.c)) << angle;
  }
}

TEST(FastTrigTest, SinCos0StoresSineLast) {
  float both = 0.0f;
  FastTrig::SinCos0(1.0f, both, both);
  EXPECT_EQ(Bits(both), Bits(Eval(1.0f).s));
}

TEST(FastTrigTest, InvCos0PinnedBits) {
  // From xmath_reference.py: cubic in float, sqrt(1 - x) and the product in
  // double, rounded once to float. 0.1 and 0.25 differ from a float square
  // root.
  struct Case {
    float x;
    uint32_t bits;
  };
  const Case cases[] = {{0.1f, 0x3FBC3F81}, {0.25f, 0x3FA8B895}, {0.5f, 0x3F86090E}, {0.9f, 0x3EE6EF21}};
  for (const Case& k : cases) EXPECT_EQ(Bits(FastTrig::InvCos0(k.x)), k.bits) << k.x;
  EXPECT_EQ(FastTrig::InvCos0(0.0f), 1.5707288f);
  EXPECT_EQ(FastTrig::InvCos0(1.0f), 0.0f);
}

// The cubic is Abramowitz and Stegun 4.4.45; measured error on [0, 1] is
// 6.76e-5.
TEST(FastTrigTest, InvCos0CloseToArcCosine) {
  double worst = 0.0;
  for (int i = 0; i <= 100000; ++i) {
    const float x = (float)(i / 100000.0);
    worst = std::fmax(worst, std::fabs(FastTrig::InvCos0(x) - std::acos((double)x)));
  }
  EXPECT_LT(worst, 7e-5);
}

}  // namespace
