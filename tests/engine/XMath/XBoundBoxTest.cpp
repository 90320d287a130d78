/*
 * Checks the constant boxes and the building of a box from a sphere, from float points and from
 * 16-bit points scaled by a shift count or by a vector. Results go to ExpectBox, which compares
 * all six values exactly, so the inputs are chosen to give results that a float holds without
 * rounding. Inputs without any extent to enclose must give the Empty constant, which
 * IsEmptyConstant tests.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "MathTestUtil.h"
#include "XMath/XBoundBox.h"
#include "XMath/XBoundSphere.h"
#include "XMath/XVector3.h"
#include "XMath/XVector3s.h"

using namespace xmath_test;

namespace {

void ExpectBox(const XBoundBox& b, float x0, float y0, float z0, float x1, float y1, float z1) {
  EXPECT_EQ(b.min_x, x0);
  EXPECT_EQ(b.min_y, y0);
  EXPECT_EQ(b.min_z, z0);
  EXPECT_EQ(b.max_x, x1);
  EXPECT_EQ(b.max_y, y1);
  EXPECT_EQ(b.max_z, z1);
}

// Compares bytes, so the result has to be the constant itself; some other inverted box does not
// pass.
bool IsEmptyConstant(const XBoundBox& b) { return SameBits(&b, &XBoundBox::Empty, sizeof(b)); }

TEST(XBoundBoxTest, Constants) {
  ExpectBox(XBoundBox::Zero, 0, 0, 0, 0, 0, 0);
  const float big = std::numeric_limits<float>::max();  // 3.4028235e38
  ExpectBox(XBoundBox::Empty, big, big, big, -big, -big, -big);
  EXPECT_GT(XBoundBox::Empty.min_x, XBoundBox::Empty.max_x);
}

TEST(XBoundBoxTest, FromSphere) {
  XBoundBox b;
  b.MakeFrom(XBoundSphere{1.0f, -2.0f, 3.0f, 0.5f});
  ExpectBox(b, 0.5f, -2.5f, 2.5f, 1.5f, -1.5f, 3.5f);

  // A radius of zero is still a valid sphere and gives a box with both corners at the centre, not
  // the empty box.
  b.MakeFrom(XBoundSphere{4.0f, 5.0f, 6.0f, 0.0f});
  ExpectBox(b, 4, 5, 6, 4, 5, 6);

  b.MakeFrom(XBoundSphere::Empty);
  EXPECT_TRUE(IsEmptyConstant(b));

  // A NaN radius is not negative: the box is built (and is NaN).
  b.MakeFrom(XBoundSphere{0, 0, 0, std::numeric_limits<float>::quiet_NaN()});
  EXPECT_TRUE(std::isnan(b.min_x));
  EXPECT_TRUE(std::isnan(b.max_z));
}

TEST(XBoundBoxTest, FromFloatPoints) {
  const XVector3 p3[] = {{1, 5, -2}, {-3, 0.5f, 4}, {2, -1, 0}};
  XBoundBox b;
  b.MakeFrom(p3, 3);
  ExpectBox(b, -3, -1, -2, 2, 5, 4);
  b.MakeFrom(p3, 1);
  ExpectBox(b, 1, 5, -2, 1, 5, -2);
  // Overwrites the previous result first, so the check passes only if the call with no points
  // writes the empty box itself.
  b = XBoundBox::Zero;
  b.MakeFrom(p3, 0);
  EXPECT_TRUE(IsEmptyConstant(b));

  // The fourth component plays no part.
  const XVector4 p4[] = {{1, 5, -2, 100}, {-3, 0.5f, 4, -100}, {2, -1, 0, 1e30f}};
  b.MakeFrom(p4, 3);
  ExpectBox(b, -3, -1, -2, 2, 5, 4);
  b.MakeFrom(p4, 0);
  EXPECT_TRUE(IsEmptyConstant(b));
}

TEST(XBoundBoxTest, FromFixedPointPoints) {
  const XVector3s p[] = {{-256, 512, 3}, {128, -1024, 7}, {0, 0, -32768}};
  struct Case {
    uint32_t bits;
    float scale;
  };
  // The shift count is taken modulo 32; 31 scales by a positive 2^-31.
  const Case cases[] = {{0, 1.0f}, {8, 1.0f / 256}, {40, 1.0f / 256}, {15, 1.0f / 32768}, {31, 1.0f / 2147483648.0f}};
  // With 8 bits, -256 becomes -1 and 128 becomes 0.5; 40 gives the same, as 40 mod 32 is 8. A
  // negative scale for 31 would swap the corners, which the check of min_x against max_x catches.
  for (const Case& k : cases) {
    XBoundBox b;
    b.MakeFrom(p, 3, k.bits);
    ExpectBox(b, -256 * k.scale, -1024 * k.scale, -32768 * k.scale, 128 * k.scale, 512 * k.scale, 7 * k.scale);
    EXPECT_LE(b.min_x, b.max_x) << k.bits;
  }
  // A single point is both corners; no points give the empty box.
  XBoundBox b;
  b.MakeFrom(p + 1, 1, 0u);
  ExpectBox(b, 128, -1024, 7, 128, -1024, 7);
  b = XBoundBox::Zero;
  b.MakeFrom(p, 0, 8u);
  EXPECT_TRUE(IsEmptyConstant(b));
}

TEST(XBoundBoxTest, FromScaledPackedPoints) {
  const XVector3s p[] = {{-16384, 32767, 100}, {8192, -32768, -100}};
  const XCoord4f scale = {2.0f, 0.5f, 4.0f, 1000.0f};
  XBoundBox b;
  // For x, -16384 * 2 / 32768 = -1 and 8192 * 2 / 32768 = 0.5. The fourth scale value, 1000, must
  // not affect the box.
  b.MakeFrom(p, 2, scale);
  // value * scale / 32768, each exact here.
  ExpectBox(b, -1.0f, -0.5f, -100 * 4.0f / 32768, 0.5f, 32767 * 0.5f / 32768, 100 * 4.0f / 32768);
  b = XBoundBox::Zero;
  b.MakeFrom(p, 0, scale);
  EXPECT_TRUE(IsEmptyConstant(b));
}

}  // namespace
