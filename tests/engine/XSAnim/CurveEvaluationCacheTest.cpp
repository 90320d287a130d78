/*
 * Checks curve evaluation on small channels built in memory. CurveKey and Channel turn plain
 * floats into half-float keys, and EvaluateAt is compared with an independent cubic or with values
 * worked out by hand. The cases go from keyed segments through steps, single keys and the infinity
 * types to weighted tangents. The last test calls the polynomial root finder directly.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <random>

#include "XSAnim/CurveEvaluationCache.h"

namespace {

// Tangents left out are (0, 0). A zero out tangent makes the segment after the key a step, as
// SegmentsStepsAndKeys shows, so a key meant to start a smooth curve must be given one.
AnimKey CurveKey(float time, float value, float inX = 0, float inY = 0, float outX = 0, float outY = 0) {
  AnimKey k;
  k.m_time = float16::FromFloat(time);
  k.m_value = float16::FromFloat(value);
  k.m_inTangentX = float16::FromFloat(inX);
  k.m_inTangentY = float16::FromFloat(inY);
  k.m_outTangentX = float16::FromFloat(outX);
  k.m_outTangentY = float16::FromFloat(outY);
  return k;
}

// Only the contributes flag is set here; tests that need a weighted or static channel set that
// flag on the result.
AnimChannel Channel(std::initializer_list<AnimKey> keys, uint32_t pre = kInfinityConstant,
                    uint32_t post = kInfinityConstant) {
  AnimChannel c;
  c.m_bContributes = 1;
  c.m_ePreInfinity = pre;
  c.m_ePostInfinity = post;
  c.m_keys = keys;
  return c;
}

// Textbook cubic Hermite on [x0, x3] with end slopes m0, m1, in double.
double Hermite(double x0, double y0, double m0, double x3, double y3, double m1, double t) {
  double h = x3 - x0;
  // The basis runs over 0 to 1. The slopes are per unit of time, so they are multiplied by the
  // length h below.
  double s = (t - x0) / h;
  double s2 = s * s, s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * y0 + (s3 - 2 * s2 + s) * h * m0 + (-2 * s3 + 3 * s2) * y3 + (s3 - s2) * h * m1;
}

}  // namespace

TEST(CurveEvaluationCacheTest, HermiteAgreesWithIndependentCubic) {
  // The fixed seed makes the sequence of random numbers the same on each run.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> value(-50.0f, 50.0f), tangent(0.25f, 4.0f), slope(-20.0f, 20.0f);
  for (int i = 0; i < 500; ++i) {
    // A whole start time is exact in float16, and the added length of at least 0.25 keeps the keys
    // apart.
    float t0 = std::round(value(random)), t1 = t0 + tangent(random);
    float ox = tangent(random), ix = tangent(random);
    // Each tangent's y is its x times a slope, which keeps slopes within -20 to 20 whatever the
    // tangent's length.
    AnimChannel c = Channel({CurveKey(t0, value(random), 0, 0, ox, ox * slope(random)),
                             CurveKey(t1, value(random), ix, ix * slope(random), 0, 0)});
    // The expected curve is computed from the stored keys, not from the random floats: float16
    // drops low bits, and the reference must see the same rounded numbers as the evaluator.
    const AnimKey& a = c.m_keys[0];
    const AnimKey& b = c.m_keys[1];
    double x0 = a.m_time, x3 = b.m_time;
    double m0 = (double)a.m_outTangentY / (double)a.m_outTangentX;
    double m1 = (double)b.m_inTangentY / (double)b.m_inTangentX;
    // Seven points strictly inside the segment; the key times themselves are checked in
    // SegmentsStepsAndKeys.
    for (int j = 1; j < 8; ++j) {
      double t = x0 + (x3 - x0) * j / 8.0;
      double expected = Hermite(x0, a.m_value, m0, x3, b.m_value, m1, t);
      float got = CurveEvaluationCache::EvaluateAt(&c, (float)t);
      // The tolerance grows with the value and has a fixed part for results near 0.
      EXPECT_NEAR(got, expected, 1e-3 * (1 + std::fabs(expected)) + 2e-3) << i << " " << j;
    }
  }
}

TEST(CurveEvaluationCacheTest, SegmentsStepsAndKeys) {
  // The tangents (3, 30) have slope 10, the slope from (0, 0) to (1, 10), so the segment is a
  // straight line and gives 5 at 0.5.
  AnimChannel c = Channel({CurveKey(0, 0, 0, 0, 3, 30), CurveKey(1, 10, 3, 30)});
  EXPECT_FLOAT_EQ(CurveEvaluationCache::EvaluateAt(&c, 0.5f), 5.0f);
  EXPECT_FLOAT_EQ(CurveEvaluationCache::EvaluateAt(&c, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(CurveEvaluationCache::EvaluateAt(&c, 1.0f), 10.0f);
  // Constant infinities hold the end values.
  EXPECT_FLOAT_EQ(CurveEvaluationCache::EvaluateAt(&c, -3.0f), 0.0f);
  EXPECT_FLOAT_EQ(CurveEvaluationCache::EvaluateAt(&c, 7.0f), 10.0f);

  // The first key has no out tangent: its value holds right up to the next key, and 10 appears
  // only at time 1.
  AnimChannel step = Channel({CurveKey(0, 0), CurveKey(1, 10, 3, 30)});
  for (float t : {0.0f, 0.25f, 0.5f, 0.999f}) EXPECT_EQ(CurveEvaluationCache::EvaluateAt(&step, t), 0.0f);
  EXPECT_EQ(CurveEvaluationCache::EvaluateAt(&step, 1.0f), 10.0f);

  // With one key there is no cycle length and no segment, so its value holds everywhere whichever
  // infinity types are set.
  AnimChannel one = Channel({CurveKey(2, 7, 1, 1, 1, 1)}, kInfinityCycleRelative, kInfinityLinear);
  for (float t : {-100.0f, 0.0f, 2.0f, 3.5f, 1e6f}) EXPECT_EQ(CurveEvaluationCache::EvaluateAt(&one, t), 7.0f);

  AnimChannel still = Channel({CurveKey(0, 4, 0, 0, 3, 30), CurveKey(1, 10, 3, 30)});
  // A static channel gives its first key's value, 4, although the second key differs.
  still.m_bStatic = 1;
  EXPECT_EQ(CurveEvaluationCache::EvaluateAt(&still, 0.5f), 4.0f);
  // A null channel and a channel without keys both evaluate to 0.
  EXPECT_EQ(CurveEvaluationCache::EvaluateAt(nullptr, 1.0f), 0.0f);
  AnimChannel empty;
  EXPECT_EQ(CurveEvaluationCache::EvaluateAt(&empty, 1.0f), 0.0f);
}

TEST(CurveEvaluationCacheTest, Infinities) {
  // A straight line 0 -> 1 over [0, 1].
  auto line = [](uint32_t pre, uint32_t post) {
    return Channel({CurveKey(0, 0, 1, 1, 1, 1), CurveKey(1, 1, 1, 1, 1, 1)}, pre, post);
  };
  AnimChannel rel = line(kInfinityConstant, kInfinityCycleRelative);
  // Each full cycle adds the last value less the first, here 1: time 1.5 is 0.5 into the second
  // cycle, so 0.5 + 1.
  EXPECT_NEAR(CurveEvaluationCache::EvaluateAt(&rel, 1.5f), CurveEvaluationCache::EvaluateAt(&rel, 0.5f) + 1, 1e-6);
  EXPECT_FLOAT_EQ(CurveEvaluationCache::EvaluateAt(&rel, 2.0f), 2.0f);
  AnimChannel relPre = line(kInfinityCycleRelative, kInfinityConstant);
  // Before the start the offset is subtracted: -0.75 falls at 0.25 of the cycle before, and 0.25 -
  // 1 = -0.75.
  EXPECT_NEAR(CurveEvaluationCache::EvaluateAt(&relPre, -0.75f), -0.75f, 1e-5);

  AnimChannel osc = line(kInfinityOscillate, kInfinityOscillate);
  // Every other cycle runs backwards: 1.25 is 0.25 into the reversed cycle and reads 0.75, while
  // 2.25 runs forwards again and reads 0.25.
  EXPECT_NEAR(CurveEvaluationCache::EvaluateAt(&osc, 1.25f), CurveEvaluationCache::EvaluateAt(&osc, 0.75f), 1e-6);
  EXPECT_NEAR(CurveEvaluationCache::EvaluateAt(&osc, 2.25f), CurveEvaluationCache::EvaluateAt(&osc, 0.25f), 1e-6);
  EXPECT_NEAR(CurveEvaluationCache::EvaluateAt(&osc, 1.25f), 0.75f, 1e-5);
  EXPECT_NEAR(CurveEvaluationCache::EvaluateAt(&osc, -0.25f), 0.25f, 1e-5);

  AnimChannel cyc = line(kInfinityCycle, kInfinityCycle);
  // Plain cycling keeps only the place within the cycle: 3.25 reads 0.25 and -0.25 reads 0.75.
  EXPECT_NEAR(CurveEvaluationCache::EvaluateAt(&cyc, 3.25f), 0.25f, 1e-5);
  EXPECT_NEAR(CurveEvaluationCache::EvaluateAt(&cyc, -0.25f), 0.75f, 1e-5);

  // In and out tangents differ on purpose. Before the start the first key's in tangent counts,
  // slope 2: 3 - 2 * 2 = -1. After the end it is the last key's out tangent, slope 3 / 2: 5 + 2 *
  // 1.5 = 8.
  AnimChannel lin = Channel({CurveKey(0, 3, 1, 2, 1, 1), CurveKey(1, 5, 1, 1, 2, 3)}, kInfinityLinear, kInfinityLinear);
  EXPECT_FLOAT_EQ(CurveEvaluationCache::EvaluateAt(&lin, -2.0f), -1.0f);
  EXPECT_FLOAT_EQ(CurveEvaluationCache::EvaluateAt(&lin, 3.0f), 5.0f + 3.0f * 2.0f / 2.0f);

  // Types outside the enumeration hold the end values instead of looping.
  AnimChannel bad = Channel({CurveKey(5, 1, 1, 1, 1, 1), CurveKey(6, 2, 1, 1, 1, 1)}, 7, kInfinityInvalid);
  // Both times lie outside the keys at 5 and 6, so the odd types are what is being tested.
  EXPECT_EQ(CurveEvaluationCache::EvaluateAt(&bad, 0.5f), 1.0f);
  EXPECT_EQ(CurveEvaluationCache::EvaluateAt(&bad, 60.0f), 2.0f);
}

TEST(CurveEvaluationCacheTest, WeightedThirdsMatchHermite) {
  // The tangents' x of 3 equals the segment's length, which puts the inner control points at
  // thirds, times 1 and 2. Time then runs evenly along the weighted curve, and it matches the
  // unweighted one.
  AnimChannel h = Channel({CurveKey(0, 1, 0, 0, 3, 6), CurveKey(3, 4, 3, -3)});
  AnimChannel w = h;
  w.m_bWeighted = 1;
  for (int j = 1; j < 12; ++j) {
    float t = 3.0f * j / 12.0f;
    EXPECT_NEAR(CurveEvaluationCache::EvaluateAt(&w, t), CurveEvaluationCache::EvaluateAt(&h, t), 1e-4) << t;
  }
  // The flag is set by the evaluation itself, on the channel passed in.
  EXPECT_TRUE(w.m_bLinear);
  AnimChannel skew = Channel({CurveKey(0, 1, 0, 0, 1, 6), CurveKey(3, 4, 3, -3)});
  skew.m_bWeighted = 1;
  // Set wrongly beforehand to show that the evaluation clears it: a first tangent with x = 1 is
  // not at a third of the segment.
  skew.m_bLinear = 1;
  float v = CurveEvaluationCache::EvaluateAt(&skew, 1.0f);
  EXPECT_FALSE(skew.m_bLinear);
  EXPECT_TRUE(std::isfinite(v));
}

TEST(CurveEvaluationCacheTest, RootFinder) {
  // 2^-23, the gap between 1 and the next float.
  EXPECT_FLOAT_EQ(CurveEvaluationCache::MachineTolerance(), 1.1920929e-07f);
  float roots[4];
  // (x - 0.2)(x - 0.5)(x - 0.9)
  const float p[4] = {-0.09f, 0.73f, -1.6f, 1.0f};
  // The number after each bound says whether that end is closed. Roots come back in ascending
  // order and the count is returned.
  ASSERT_EQ(CurveEvaluationCache::PolyZeroes(p, 3, 0.0f, 1, 1.0f, 1, roots), 3);
  EXPECT_NEAR(roots[0], 0.2f, 1e-5);
  EXPECT_NEAR(roots[1], 0.5f, 1e-5);
  EXPECT_NEAR(roots[2], 0.9f, 1e-5);
  ASSERT_EQ(CurveEvaluationCache::PolyZeroes(p, 3, 0.3f, 0, 0.8f, 0, roots), 1);
  EXPECT_NEAR(roots[0], 0.5f, 1e-5);
  // Any x is a root of the zero polynomial, so the result is -1 instead of a count.
  const float zero[4] = {0, 0, 0, 0};
  EXPECT_EQ(CurveEvaluationCache::PolyZeroes(zero, 3, 0.0f, 1, 1.0f, 1, roots), -1);
  // A closed end that is a root counts; an open one does not.
  const float linear[2] = {-1.0f, 1.0f};
  EXPECT_EQ(CurveEvaluationCache::PolyZeroes(linear, 1, 0.0f, 1, 1.0f, 1, roots), 1);
  EXPECT_EQ(roots[0], 1.0f);
  EXPECT_EQ(CurveEvaluationCache::PolyZeroes(linear, 1, 0.0f, 1, 1.0f, 0, roots), 0);
  // x^2 + 1 has none.
  const float none[3] = {1.0f, 0.0f, 1.0f};
  EXPECT_EQ(CurveEvaluationCache::PolyZeroes(none, 2, -2.0f, 1, 2.0f, 1, roots), 0);

  const float cubic[4] = {-2.0f, 0.0f, 0.0f, 1.0f};  // x^3 - 2
  // Coefficients and degree, so three for four coefficients.
  ag_polynomial poly = {cubic, 3};
  // The polynomial is -2 at 0 and 6 at 2, so the bounds enclose the sign change.
  EXPECT_NEAR(CurveEvaluationCache::ag_zeroin(0.0f, 2.0f, 0.0f, &poly), std::cbrt(2.0f), 1e-6);
}
