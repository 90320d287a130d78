/*
 * Checks the 4x3 affine matrix, a 3x3 part followed by a translation row, against 4x4 arithmetic
 * in double. Points are row vectors, so in a product the left matrix acts first and a translation
 * sits in the last row. Random matrices from fixed seeds cover the general case, and pinned bits
 * hold the order of the float sums in place. Products and inverses are also written into their own
 * arguments and must give identical bits.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "XMath/XMatrix4.h"
#include "XMath/XMatrix43.h"

using namespace xmath_test;

namespace {

// p * M with M widened to 4x4, in double.
void DTransform(const DMat& m, const double p[3], double out[3]) {
  // The point has an implied fourth coordinate of 1, which is why row 3 is added unscaled.
  for (int j = 0; j < 3; ++j) out[j] = p[0] * m[0][j] + p[1] * m[1][j] + p[2] * m[2][j] + m[3][j];
}

TEST(XMatrix43Test, IdentityHasZeroTranslation) {
  const float expected[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  // Comparing with a plain array also fixes the layout: twelve adjacent floats, with m41 at byte 9
  // * 4 = 36.
  EXPECT_TRUE(SameBits(&XMatrix43::Identity, expected, sizeof(expected)));
  // The translation row follows the 3x3 part.
  EXPECT_EQ((const char*)&XMatrix43::Identity.m41 - (const char*)&XMatrix43::Identity, 36);
}

// The product applies a first: transforming a point by a * b equals
// transforming it by a, then by b.
TEST(XMatrix43Test, MultiplyAppliesTheFirstMatrixFirst) {
  TestRandom rng(11);
  for (int n = 0; n < 200; ++n) {
    const XMatrix43 a = RandomMatrix43(rng), b = RandomMatrix43(rng);
    XMatrix43 ab;
    ab.Multiply(a, b);
    const double p[3] = {rng.Uniform(-10, 10), rng.Uniform(-10, 10), rng.Uniform(-10, 10)};
    double viaA[3], viaAB[3], direct[3];
    DTransform(ToD(a), p, viaA);
    DTransform(ToD(b), viaA, viaAB);
    DTransform(ToD(ab), p, direct);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(direct[k], viaAB[k], 1e-3) << n;
    const DMat ref = DMul(ToD(a), ToD(b));
    EXPECT_LT(DMaxAbsDiff(ToD(ab), ref), 1e-4);
  }
}

TEST(XMatrix43Test, MultiplyPinnedBitsAndInPlace) {
  // The matrices of xmath_reference.py; sums run left to right and the
  // translation adds b's translation last.
  const XMatrix43 a = {{0.1f, 0.7f, -0.3f, 1.3f, -2.9f, 0.01f, -0.45f, 3.3f, 1.7f}, 123.456f, -0.789f, 5.4321f};
  const XMatrix43 b = {{0.33f, -1.1f, 2.2f, 4.4f, 0.03f, -0.9f, 1.7f, 1.9f, -0.001f}, 7.7f, -0.061f, 13.13f};
  XMatrix43 r;
  // As an example, m41 is 123.456 * 0.33 - 0.789 * 4.4 + 5.4321 * 1.7 + 7.7, about 54.2035. A
  // different order of additions can change the last bit and fail the comparison.
  r.Multiply(a, b);
  const uint32_t expected[12] = {0x4026978D, 0xBF28B439, 0xBED1C432, 0xC1450625, 0xBFBFBE76, 0x40AF0A29,
                                 0x418A178D, 0x4074BC6A, 0xC07D8C7D, 0x4258D056, 0xC2FB216C, 0x438EB80D};
  const float got[12] = {r.m11, r.m12, r.m13, r.m21, r.m22, r.m23, r.m31, r.m32, r.m33, r.m41, r.m42, r.m43};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(Bits(got[i]), expected[i]) << "entry " << i;

  XMatrix43 left = a;
  left.Multiply(left, b);
  XMatrix43 right = b;
  right.Multiply(a, right);
  EXPECT_TRUE(SameBits(&left, &r, sizeof(r)));
  EXPECT_TRUE(SameBits(&right, &r, sizeof(r)));
}

TEST(XMatrix43Test, SetFromMatrixDropsTheFourthColumn) {
  XMatrix4 m;
  float* p = &m.m11;
  // Numbering the entries row by row shows which ones survive: 4, 8, 12 and 16 are the fourth
  // column and must be gone.
  for (int i = 0; i < 16; ++i) p[i] = (float)(i + 1);
  XMatrix43 r;
  r.SetFromMatrix(m);
  const float expected[12] = {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15};
  EXPECT_TRUE(SameBits(&r, expected, sizeof(expected)));
}

TEST(XMatrix43Test, TranslateBehindAndInFront) {
  TestRandom rng(12);
  const XMatrix43 m = RandomMatrix43(rng);
  const float t[3] = {2.5f, -7.0f, 0.125f};
  DMat tm = DIdentity();
  // With row vectors the translation belongs in the last row of the reference matrix.
  for (int k = 0; k < 3; ++k) tm[3][k] = t[k];

  XMatrix43 post = m;
  post.PostTranslate(t[0], t[1], t[2]);
  EXPECT_LT(DMaxAbsDiff(ToD(post), DMul(ToD(m), tm)), 1e-5);  // M * T
  // Translating behind only adds t to the last row, so the leading 3x3 part keeps its bits.
  EXPECT_TRUE(SameBits(&post, &m, sizeof(XMatrix3)));

  XMatrix43 pre = m;
  pre.PreTranslate(t[0], t[1], t[2]);
  // Translating in front sends t through the 3x3 part before adding it, so the last row gains t *
  // M3 rather than t itself.
  EXPECT_LT(DMaxAbsDiff(ToD(pre), DMul(tm, ToD(m))), 1e-4);  // T * M
  EXPECT_TRUE(SameBits(&pre, &m, sizeof(XMatrix3)));
}

// The 3x3 operations act on the 3x3 part and leave the translation alone.
TEST(XMatrix43Test, ThreeByThreeOperationsKeepTheTranslation) {
  TestRandom rng(13);
  const XMatrix43 m = RandomMatrix43(rng);
  XMatrix43 r = m;
  r.PreScale(2.0f, 3.0f, 4.0f);
  EXPECT_EQ(r.m11, m.m11 * 2.0f);
  EXPECT_EQ(r.m23, m.m23 * 3.0f);
  EXPECT_EQ(r.m32, m.m32 * 4.0f);
  // A full affine product M * S or M * R would change the translation as well; these calls must
  // not, so a caller who wants that has to handle the translation separately.
  r.PostScale(0.5f, 0.25f, 2.0f);
  r.PostRotateZ(0.4f);
  EXPECT_EQ(r.m41, m.m41);
  EXPECT_EQ(r.m42, m.m42);
  EXPECT_EQ(r.m43, m.m43);
}

TEST(XMatrix43Test, InverseUndoesTheTransform) {
  TestRandom rng(14);
  for (int n = 0; n < 200; ++n) {
    const XMatrix43 m = RandomMatrix43(rng);
    XMatrix43 inv;
    EXPECT_EQ(inv.Inverse(m), ZYM_OK);
    DMat ref;
    // Stop if the reference finds no inverse, since the comparisons below would then mean nothing.
    ASSERT_TRUE(DInverse(ToD(m), ref));
    EXPECT_LT(DMaxAbsDiff(ToD(inv), ref), InverseEntryTolerance(ToD(m), ref));
    EXPECT_LT(DMaxAbsDiff(DMul(ToD(m), ToD(inv)), DIdentity()), InverseResidualTolerance(ToD(m), ref));

    XMatrix43 self = m;
    self.Inverse(self);
    EXPECT_TRUE(SameBits(&self, &inv, sizeof(inv)));
  }
}

// The 3x3 part is exactly XMatrix3::Inverse's result; the translation is
// -(t * inverse3).
TEST(XMatrix43Test, InverseSharesTheThreeByThreeInverse) {
  TestRandom rng(15);
  const XMatrix43 m = RandomMatrix43(rng);
  XMatrix43 inv;
  inv.Inverse(m);
  XMatrix3 inv3;
  // The 4x3 matrix is passed where a 3x3 one is expected, so only its 3x3 part takes part.
  inv3.Inverse(m);
  EXPECT_TRUE(SameBits(&inv, &inv3, sizeof(inv3)));
  EXPECT_NEAR(inv.m41, -((double)m.m41 * inv3.m11 + (double)m.m42 * inv3.m21 + (double)m.m43 * inv3.m31), 1e-4);
}

}  // namespace
