/*
 * Checks a seeded additive generator and its two float scalings against reference draws. init_mm
 * fills the 55 words of the global rgiState and sets its two indices to 0 and 31; number_mm then
 * adds the two indexed words, returns the sum shifted down by 6 and moves both indices on. All
 * draws share that state, so each test seeds first.
 */
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

#include "XSPx/EmitterRandom.h"
#include "XSPxTestSupport.h"

using XSPxTest::ReferenceDraws;

namespace {

TEST(EmitterRandomTest, DrawsFollowTheLaggedSequence) {
  for (uint32_t seed : {0u, 1u, 12345u, 0x3FFFFFFFu, 0xFFFFFFFFu, 0xC0000007u}) {
    init_mm(seed);
    const std::vector<uint32_t> expected = ReferenceDraws(seed, 2000);
    for (size_t n = 0; n < expected.size(); ++n) {
      const uint32_t got = number_mm();
      ASSERT_EQ(got, expected[n]) << "seed " << seed << " draw " << n;
    }
  }
}

TEST(EmitterRandomTest, FirstDrawOfSeedZeroIsAFibonacciNumber) {
  // Seed 0 makes word k the Fibonacci number F(k), so word 31 is
  // F(31) = 1346269, so the first draw is (0 + 1346269) >> 6.
  init_mm(0);
  EXPECT_EQ(rgiState.m_nWords[31], 1346269u);
  EXPECT_EQ(number_mm(), 1346269u >> 6);
  // The indices moved on by one each.
  EXPECT_EQ(rgiState.m_nIndex[0], 1);
  EXPECT_EQ(rgiState.m_nIndex[1], 32);
}

TEST(EmitterRandomTest, IndicesWrapFrom54ToZero) {
  init_mm(99);
  // 31 + 24 = 55 wraps the second index; 31 more draws bring the first to 55 as well.
  for (int i = 0; i < 24; ++i) number_mm();
  EXPECT_EQ(rgiState.m_nIndex[1], 0);
  for (int i = 0; i < 31; ++i) number_mm();
  EXPECT_EQ(rgiState.m_nIndex[0], 0);
  EXPECT_EQ(rgiState.m_nIndex[1], 31);
}

TEST(EmitterRandomTest, ScaledDraws) {
  const uint32_t seed = 777;
  const std::vector<uint32_t> expected = ReferenceDraws(seed, 400);
  init_mm(seed);
  float lowest = 2.0f, highest = -2.0f;
  // Each pass uses two draws, one per function, in this order.
  for (size_t n = 0; n < expected.size(); n += 2) {
    const float r = RandomPercentage();
    const float p = PosRandomPercentage();
    EXPECT_FLOAT_EQ(r, (float)((double)expected[n] / 8388607.0 - 1.0));
    EXPECT_FLOAT_EQ(p, (float)((double)expected[n + 1] / 16777215.0));
    EXPECT_GE(p, 0.0f);
    EXPECT_LE(p, 1.0f);
    lowest = r < lowest ? r : lowest;
    highest = r > highest ? r : highest;
  }
  EXPECT_GE(lowest, -1.0f);
  // The largest draw, 16777215, gives 1 + 1 / 8388607, slightly above 1.
  EXPECT_LE(highest, 1.0f + 2.0f / 8388607.0f);
  // Both signs come up.
  EXPECT_LT(lowest, -0.5f);
  EXPECT_GT(highest, 0.5f);
}

TEST(EmitterRandomTest, ClockSeedFillsTheWords) {
  init_mm();
  // The clock's seed is unknown, so only the relation between the words can be checked.
  EXPECT_LE(rgiState.m_nWords[0], 0x3FFFFFFFu);
  EXPECT_EQ(rgiState.m_nWords[1], 1u);
  for (int k = 2; k < 55; ++k)
    EXPECT_EQ(rgiState.m_nWords[k], (rgiState.m_nWords[k - 1] + rgiState.m_nWords[k - 2]) & 0x3FFFFFFFu);
  EXPECT_EQ(rgiState.m_nIndex[0], 0);
  EXPECT_EQ(rgiState.m_nIndex[1], 31);
}

}  // namespace
