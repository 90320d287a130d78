#include <cmath>
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "XMath/FastTrig.h"
#include "XMath/XMatrix3.h"

using namespace xmath_test;

namespace {

void ExpectBits(const XMatrix3& m, const uint32_t (&expected)[9]) {
  const float got[9] = {m.m11, m.m12, m.m13, m.m21, m.m22, m.m23, m.m31, m.m32, m.m33};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Bits(got[i]), expected[i]) << "entry " << i;
}

// The matrix of xmath_reference.py.
const XMatrix3 kSample = {2.0f, 0.3f, -1.1f, 0.7f, 1.9f, 0.4f, -0.2f, 0.6f, 3.1f};

TEST(XMatrix3Test, IdentityAndSetIdentity) {
  const XMatrix3 expected = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  EXPECT_TRUE(SameBits(&XMatrix3::Identity, &expected, sizeof(expected)));
  XMatrix3 m = kSample;
  m.SetIdentity();
  EXPECT_TRUE(SameBits(&m, &expected, sizeof(expected)));
}

TEST(XMatrix3Test, MultiplyMatchesDoubleReference) {
  TestRandom rng(3);
  for (int n = 0; n < 200; ++n) {
    const XMatrix3 a = RandomMatrix3(rng), b = RandomMatrix3(rng);
    XMatrix3 r;
    r.Multiply(a, b);
    const DMat ref = DMul(ToD(a), ToD(b));
    const DMat scale = DMulAbs(ToD(a), ToD(b));
    const DMat got = ToD(r);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(got[i][j], ref[i][j], 4e-7 * scale[i][j]);
  }
}

TEST(XMatrix3Test, MultiplyIntoAnArgument) {
  TestRandom rng(4);
  const XMatrix3 a = RandomMatrix3(rng), b = RandomMatrix3(rng);
  XMatrix3 expected;
  expected.Multiply(a, b);
  XMatrix3 left = a;
  left.Multiply(left, b);
  XMatrix3 right = b;
  right.Multiply(a, right);
  EXPECT_TRUE(SameBits(&left, &expected, sizeof(expected)));
  EXPECT_TRUE(SameBits(&right, &expected, sizeof(expected)));
}

// Scaling needs one rounding per entry, so the result equals the product
// taken in double and rounded.
TEST(XMatrix3Test, PostScaleScalesColumnsPreScaleScalesRows) {
  const float s[3] = {0.7f, -3.1f, 11.0f};
  const float m[3][3] = {{kSample.m11, kSample.m12, kSample.m13},
                         {kSample.m21, kSample.m22, kSample.m23},
                         {kSample.m31, kSample.m32, kSample.m33}};
  XMatrix3 post = kSample, pre = kSample;
  post.PostScale(s[0], s[1], s[2]);
  pre.PreScale(s[0], s[1], s[2]);
  const float postGot[3][3] = {
      {post.m11, post.m12, post.m13}, {post.m21, post.m22, post.m23}, {post.m31, post.m32, post.m33}};
  const float preGot[3][3] = {{pre.m11, pre.m12, pre.m13}, {pre.m21, pre.m22, pre.m23}, {pre.m31, pre.m32, pre.m33}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(postGot[i][j], (float)((double)m[i][j] * s[j]));  // M * S
      EXPECT_EQ(preGot[i][j], (float)((double)m[i][j] * s[i]));   // S * M
    }
}

// A row vector times the rotation turns about +z by the angle: compare with
// rotating by the quaternion (0, 0, sin(a/2), cos(a/2)), v' = q v q*.
TEST(XMatrix3Test, PostRotateZAgreesWithQuaternionRotation) {
  const double bound = 1.3e-3;  // FastTrig's error bound per entry
  for (double angle : {0.3, -1.2, 2.9, -3.0, 1.5707963}) {
    XMatrix3 r;
    r.SetIdentity();
    r.PostRotateZ((float)angle);
    const double qz = std::sin(angle / 2), qw = std::cos(angle / 2);
    const double vs[2][3] = {{1, 0, 0}, {0.3, -2.0, 5.0}};
    for (const auto& v : vs) {
      // q v q* for q = (0, 0, qz, qw): t = 2 (q.xyz x v); v' = v + qw t + q.xyz x t.
      const double tx = 2 * (-qz * v[1]), ty = 2 * (qz * v[0]), tz = 0.0;
      const double qx[3] = {v[0] + qw * tx + (-qz * ty), v[1] + qw * ty + (qz * tx), v[2] + qw * tz};
      const double mx[3] = {v[0] * r.m11 + v[1] * r.m21 + v[2] * r.m31, v[0] * r.m12 + v[1] * r.m22 + v[2] * r.m32,
                            v[0] * r.m13 + v[1] * r.m23 + v[2] * r.m33};
      const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(mx[k], qx[k], 2 * bound * len) << "angle " << angle;
    }
  }
}

TEST(XMatrix3Test, PostRotateZUsesFastSineAndCosine) {
  XMatrix3 m = kSample;
  m.PostRotateZ(0.7f);
  // From xmath_reference.py.
  ExpectBits(
      m, {0x3FAB3BF2, 0x3FC25698, 0xBF8CCCCD, 0xBF3034F5, 0x3FF3E806, 0x3ECCCCCD, 0xBF0A2907, 0x3EA9319B, 0x40466666});
  // Launching along x: (x, 0, 0) becomes (x cos, x sin, 0) with FastTrig's
  // values.
  float s, c;
  FastTrig::SinCos0(0.7f, s, c);
  XMatrix3 r;
  r.SetIdentity();
  r.PostRotateZ(0.7f);
  EXPECT_EQ(r.m11, c);
  EXPECT_EQ(r.m12, s);
  EXPECT_EQ(r.m13, 0.0f);
}

TEST(XMatrix3Test, InverseMatchesGaussJordan) {
  TestRandom rng(5);
  for (int n = 0; n < 200; ++n) {
    const XMatrix3 m = RandomMatrix3(rng);
    XMatrix3 inv;
    EXPECT_EQ(inv.Inverse(m), ZYM_OK);
    DMat ref;
    ASSERT_TRUE(DInverse(ToD(m), ref));
    EXPECT_LT(DMaxAbsDiff(ToD(inv), ref), InverseEntryTolerance(ToD(m), ref));
    EXPECT_LT(DMaxAbsDiff(DMul(ToD(m), ToD(inv)), DIdentity()), InverseResidualTolerance(ToD(m), ref));
  }
}

TEST(XMatrix3Test, InversePinnedBitsAndInPlace) {
  XMatrix3 inv;
  inv.Inverse(kSample);
  // From xmath_reference.py: cofactors, determinant along the first row, one
  // reciprocal of it multiplied into the adjugate.
  ExpectBits(inv, {0x3F146CC2, 0xBE271393, 0x3E6839CD, 0xBE6C6DCE, 0x3F1D180A, 0xBE24F991, 0x3DA82094, 0xBE046674,
                   0x3EBC9E26});
  XMatrix3 self = kSample;
  self.Inverse(self);
  EXPECT_TRUE(SameBits(&self, &inv, sizeof(inv)));
}

TEST(XMatrix3Test, InverseOfSingularMatrixIsNotFinite) {
  const XMatrix3 singular = {1, 2, 3, 2, 4, 6, 0, 1, 1};
  XMatrix3 inv;
  EXPECT_EQ(inv.Inverse(singular), ZYM_OK);
  const float got[9] = {inv.m11, inv.m12, inv.m13, inv.m21, inv.m22, inv.m23, inv.m31, inv.m32, inv.m33};
  for (float v : got) EXPECT_FALSE(std::isfinite(v));
}

}  // namespace
