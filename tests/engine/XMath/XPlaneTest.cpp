/*
 * Checks that normalizing a plane scales its normal and its distance term by the same factor,
 * taken from invSqrt.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "XMath/InvSqrt.h"
#include "XMath/XPlane.h"

using namespace xmath_test;

namespace {

class XPlaneTest : public ::testing::Test {
 protected:
  // The inverse square root has to be set up before a plane is normalized; a failed setup stops
  // the test before its body runs.
  void SetUp() override { ASSERT_EQ(InvSqrtInit(), ZYM_OK); }
  void TearDown() override { InvSqrtCleanup(); }
};

TEST_F(XPlaneTest, NormalizeScalesAllFourByTheInverseNormalLength) {
  // The normal (0, 3, 4) has length 5, so each term is multiplied by 0.2 and d goes from 10 to 2.
  XPlane p = {0, 3, 4, 10};
  p.Normalize();
  EXPECT_EQ(p.a, 0.0f);
  EXPECT_NEAR(p.b, 0.6, 1e-7);
  EXPECT_NEAR(p.c, 0.8, 1e-7);
  EXPECT_NEAR(p.d, 2.0, 1e-6);

  TestRandom rng(51);
  for (int n = 0; n < 100; ++n) {
    const XPlane in = {rng.Uniform(-100, 100), rng.Uniform(-100, 100), rng.Uniform(-100, 100), rng.Uniform(-100, 100)};
    XPlane out = in;
    out.Normalize();
    const double len = std::sqrt((double)in.a * in.a + (double)in.b * in.b + (double)in.c * in.c);
    EXPECT_NEAR(out.a, in.a / len, 1e-6);
    EXPECT_NEAR(out.b, in.b / len, 1e-6);
    EXPECT_NEAR(out.c, in.c / len, 1e-6);
    EXPECT_NEAR(out.d, in.d / len, 1e-5 * (1 + std::fabs(in.d / len)));
    // The factor is the table-seeded inverse square root, not 1/sqrt.
    const float k = invSqrt(in.a * in.a + in.b * in.b + in.c * in.c);
    // Exact equality holds only if Normalize uses this very factor, so a more precise square root
    // would fail here.
    EXPECT_EQ(out.a, in.a * k);
    EXPECT_EQ(out.d, in.d * k);
  }
}

}  // namespace
