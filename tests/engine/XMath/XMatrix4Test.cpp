/*
 * Checks 4x4 matrix products, scaling, translation, adjugate, determinant and both inverses
 * against double references and pinned bits. Some operations deliberately cover less than the full
 * 4x4 product: scaling in front skips the fourth column, and translating in front keeps m44. The
 * two inverses also fail differently: the affine one refuses its input and leaves the target
 * untouched, while the full one leaves the adjugate in the target. Callers that ignore the result
 * code would therefore see different leftovers.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "XMath/XMatrix4.h"
#include "XMath/XMatrix43.h"

using namespace xmath_test;

namespace {

void ExpectBits(const XMatrix4& m, const uint32_t (&expected)[16]) {
  // The sixteen floats are read as one run from m11, so entry i is row i / 4, column i % 4, both
  // counted from 0.
  const float* p = &m.m11;
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Bits(p[i]), expected[i]) << "entry " << i;
}

// The matrices of xmath_reference.py.
const XMatrix4 kA = {0.1f,   0.7f, -0.3f, 0.2f,  1.3f, -2.9f,    0.01f, 5.5f,
                     -0.45f, 3.3f, 1.7f,  -0.7f, 1e4f, -2.5e-3f, 7.25f, 1.0f};
const XMatrix4 kB = {0.33f, -1.1f, 2.2f,    0.6f,  4.4f,   0.03f,   -0.9f, -1.2f,
                     1.7f,  1.9f,  -0.001f, 0.25f, -12.5f, 3.1e-4f, 1e3f,  3.0f};

XMatrix4 Affine(TestRandom& rng) {
  XMatrix4 m = RandomMatrix4(rng);
  // A fourth column of (0, 0, 0, 1) is what makes the matrix affine and acceptable to
  // InverseAffine.
  m.m14 = m.m24 = m.m34 = 0.0f;
  m.m44 = 1.0f;
  return m;
}

TEST(XMatrix4Test, IdentityAndSetIdentity) {
  const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  EXPECT_TRUE(SameBits(&XMatrix4::Identity, expected, sizeof(expected)));
  XMatrix4 m = kA;
  m.SetIdentity();
  EXPECT_TRUE(SameBits(&m, &XMatrix4::Identity, sizeof(m)));
}

TEST(XMatrix4Test, MultiplyMatchesDoubleReference) {
  TestRandom rng(21);
  for (int n = 0; n < 200; ++n) {
    const XMatrix4 a = RandomMatrix4(rng), b = RandomMatrix4(rng);
    XMatrix4 r;
    r.Multiply(a, b);
    const DMat ref = DMul(ToD(a), ToD(b));
    const DMat scale = DMulAbs(ToD(a), ToD(b));
    const DMat got = ToD(r);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) EXPECT_NEAR(got[i][j], ref[i][j], 5e-7 * scale[i][j]);
  }
}

TEST(XMatrix4Test, MultiplyPinnedBitsAndInPlace) {
  XMatrix4 r;
  r.Multiply(kA, kB);
  // The first entry, for example, is 0.1 * 0.33 + 0.7 * 4.4 - 0.3 * 1.7 - 0.2 * 12.5 = 0.103; the
  // terms nearly cancel, so rounding shows clearly in its bits.
  ExpectBits(r, {0x3DD2F1A0, 0xBF28B029, 0x4347971E, 0xBE828F5C, 0xC2A220C5, 0xBFBF8697, 0x45AC0BC3, 0x41A6199A,
                 0x41D0178D, 0x4074B8DC, 0xC42FFD8C, 0xC0BCF5C2, 0x454E3D07, 0xC62BA8E6, 0x46B3AFFD, 0x45BBA686});
  XMatrix4 left = kA;
  left.Multiply(left, kB);
  XMatrix4 right = kB;
  right.Multiply(kA, right);
  EXPECT_TRUE(SameBits(&left, &r, sizeof(r)));
  EXPECT_TRUE(SameBits(&right, &r, sizeof(r)));
}

// Multiplying by a 4x3 matrix gives the same bits as multiplying by that
// matrix widened with the column (0, 0, 0, 1): the missing terms add +0 and
// 1 * b4j.
TEST(XMatrix4Test, MultiplyByFourByThreeMatchesWidenedProduct) {
  TestRandom rng(22);
  for (int n = 0; n < 50; ++n) {
    const XMatrix43 a = RandomMatrix43(rng);
    const XMatrix4 b = RandomMatrix4(rng);
    const XMatrix4 wide = {a.m11, a.m12, a.m13, 0, a.m21, a.m22, a.m23, 0,
                           a.m31, a.m32, a.m33, 0, a.m41, a.m42, a.m43, 1};
    XMatrix4 r1, r2;
    r1.Multiply(a, b);
    r2.Multiply(wide, b);
    EXPECT_TRUE(SameBits(&r1, &r2, sizeof(r1))) << n;
    // Only the second argument can be the target here, because the first has the 4x3 type.
    XMatrix4 self = b;
    self.Multiply(a, self);
    EXPECT_TRUE(SameBits(&self, &r1, sizeof(r1)));
  }
}

TEST(XMatrix4Test, PreScaleTouchesOnlyTheUpperThreeByThree) {
  XMatrix4 m = kA;
  // A true product S * M would scale m14, m24 and m34 with their rows. They are nonzero in kA, so
  // the checks below would notice if they were touched.
  m.PreScale(2.0f, -3.0f, 0.5f);
  EXPECT_EQ(m.m11, kA.m11 * 2.0f);
  EXPECT_EQ(m.m13, kA.m13 * 2.0f);
  EXPECT_EQ(m.m22, kA.m22 * -3.0f);
  EXPECT_EQ(m.m33, kA.m33 * 0.5f);
  EXPECT_EQ(m.m14, kA.m14);
  EXPECT_EQ(m.m24, kA.m24);
  EXPECT_EQ(m.m34, kA.m34);
  EXPECT_TRUE(SameBits(&m.m41, &kA.m41, 4 * sizeof(float)));
}

TEST(XMatrix4Test, TranslateBehindAndInFront) {
  const float t[3] = {2.5f, -7.0f, 0.125f};
  DMat tm = DIdentity();
  for (int k = 0; k < 3; ++k) tm[3][k] = t[k];

  XMatrix4 post = kA;
  // The fourth column of kA is nonzero, so each row moves by its own fourth entry times t: m11
  // becomes 0.1 + 0.2 * 2.5 = 0.6.
  post.PostTranslate(t[0], t[1], t[2]);
  EXPECT_LT(DMaxAbsDiff(ToD(post), DMul(ToD(kA), tm)), 1e-3);  // M * T

  XMatrix4 pre = kA;
  pre.PreTranslate(t[0], t[1], t[2]);
  DMat expected = DMul(tm, ToD(kA));  // T * M, but m44 stays as it was
  // The full product would put 2.5 * 0.2 - 7 * 5.5 - 0.125 * 0.7 + 1 = -37.0875 into m44, so the
  // reference is put back to the kept value.
  expected[3][3] = kA.m44;
  EXPECT_LT(DMaxAbsDiff(ToD(pre), expected), 1e-3);
  EXPECT_EQ(pre.m44, kA.m44);
  // The first twelve floats are rows 1 to 3, which a translation in front leaves alone.
  EXPECT_TRUE(SameBits(&pre, &kA, 12 * sizeof(float)));
}

TEST(XMatrix4Test, InverseAffineInvertsAffineMatrices) {
  TestRandom rng(23);
  for (int n = 0; n < 100; ++n) {
    const XMatrix4 m = Affine(rng);
    XMatrix4 inv;
    ASSERT_EQ(inv.InverseAffine(m), ZYM_OK);
    // The fourth column is compared exactly, because it has to be written as constants and not
    // computed with rounding.
    EXPECT_EQ(inv.m14, 0.0f);
    EXPECT_EQ(inv.m24, 0.0f);
    EXPECT_EQ(inv.m34, 0.0f);
    EXPECT_EQ(inv.m44, 1.0f);
    DMat ref;
    ASSERT_TRUE(DInverse(ToD(m), ref));
    EXPECT_LT(DMaxAbsDiff(ToD(inv), ref), InverseEntryTolerance(ToD(m), ref));
    EXPECT_LT(DMaxAbsDiff(DMul(ToD(m), ToD(inv)), DIdentity()), InverseResidualTolerance(ToD(m), ref));

    // The same bits as the 4x3 inverse of the same matrix.
    XMatrix43 m43, inv43, widened;
    m43.SetFromMatrix(m);
    inv43.Inverse(m43);
    widened.SetFromMatrix(inv);
    EXPECT_TRUE(SameBits(&widened, &inv43, sizeof(inv43)));

    XMatrix4 self = m;
    ASSERT_EQ(self.InverseAffine(self), ZYM_OK);
    EXPECT_TRUE(SameBits(&self, &inv, sizeof(inv)));
  }
}

TEST(XMatrix4Test, InverseAffineRejectsProjectiveMatrices) {
  struct Case {
    int entry;  // index into m11..m44
    float value;
    ZRESULT expected;
  };
  // Entries 3, 7 and 11 are compared with 0 and entry 15 with 1, with a tolerance of about 0.001:
  // 0.0009 off is accepted and 0.0011 off is refused, in either direction.
  const Case cases[] = {
      {3, 0.002f, ZYM_E_INVALIDARG},   {3, 0.0005f, ZYM_OK},   {7, -0.0011f, ZYM_E_INVALIDARG},
      {11, 0.0015f, ZYM_E_INVALIDARG}, {11, -0.0009f, ZYM_OK}, {15, 1.002f, ZYM_E_INVALIDARG},
      {15, 0.9985f, ZYM_E_INVALIDARG}, {15, 1.0009f, ZYM_OK},
  };
  for (const Case& k : cases) {
    XMatrix4 m = XMatrix4::Identity;
    m.m41 = 3.0f;
    (&m.m11)[k.entry] = k.value;
    // The target starts as kB, so a refused call can be shown to have written nothing.
    XMatrix4 r = kB;
    EXPECT_EQ(r.InverseAffine(m), k.expected) << "entry " << k.entry << " value " << k.value;
    if (k.expected != ZYM_OK) {
      EXPECT_TRUE(SameBits(&r, &kB, sizeof(r)));
    } else {
      // An accepted deviation is dropped and not inverted: even with an input m44 of 1.0009 the
      // result has exactly 1, and m41 is plainly negated.
      EXPECT_EQ(r.m41, -3.0f);
      EXPECT_EQ(r.m44, 1.0f);
    }
  }
}

// adj(M) * M = det(M) * I.
TEST(XMatrix4Test, AdjointTimesMatrixIsDeterminant) {
  TestRandom rng(24);
  for (int n = 0; n < 100; ++n) {
    const XMatrix4 m = RandomMatrix4(rng);
    XMatrix4 adj;
    adj.Adjoint(m);
    const double det = DDet(ToD(m));
    DMat expected{};
    for (int i = 0; i < 4; ++i) expected[i][i] = det;
    // The allowed error grows with the determinant, and the fixed part keeps the check usable when
    // the determinant is close to zero.
    EXPECT_LT(DMaxAbsDiff(DMul(ToD(adj), ToD(m)), expected), 1e-4 * std::fabs(det) + 1e-3);

    XMatrix4 self = m;
    // Each adjugate entry needs several source entries, so working in place requires the source to
    // be read before it is overwritten.
    self.Adjoint(self);
    EXPECT_TRUE(SameBits(&self, &adj, sizeof(adj)));
  }
}

TEST(XMatrix4Test, DeterminantAlongTheFirstRow) {
  TestRandom rng(25);
  for (int n = 0; n < 100; ++n) {
    const XMatrix4 m = RandomMatrix4(rng);
    const double ref = DDet(ToD(m));
    EXPECT_NEAR(m.det4x4(), ref, 1e-5 * std::fabs(ref) + 1e-4);
  }
  // From xmath_reference.py: each 3x3 minor expanded along its first row.
  EXPECT_EQ(Bits(kA.det4x4()), 0x47F1CAAEu);
  EXPECT_EQ(XMatrix4::Identity.det4x4(), 1.0f);
}

TEST(XMatrix4Test, InverseFullMatchesGaussJordan) {
  TestRandom rng(26);
  for (int n = 0; n < 100; ++n) {
    const XMatrix4 m = RandomMatrix4(rng);
    XMatrix4 inv;
    ASSERT_EQ(inv.InverseFull(m), ZYM_OK);
    DMat ref;
    ASSERT_TRUE(DInverse(ToD(m), ref));
    EXPECT_LT(DMaxAbsDiff(ToD(inv), ref), InverseEntryTolerance(ToD(m), ref));
    EXPECT_LT(DMaxAbsDiff(DMul(ToD(m), ToD(inv)), DIdentity()), InverseResidualTolerance(ToD(m), ref));

    XMatrix4 self = m;
    ASSERT_EQ(self.InverseFull(self), ZYM_OK);
    EXPECT_TRUE(SameBits(&self, &inv, sizeof(inv)));
  }
  // From xmath_reference.py: adjugate entries divided by det4x4.
  XMatrix4 inv;
  ASSERT_EQ(inv.InverseFull(kB), ZYM_OK);
  ExpectBits(inv, {0x3E7E999A, 0x3E1C7220, 0x3E10EE0D, 0xB9D69DF6, 0xBEAEB8BE, 0xBDCD1E61, 0x3EA920F1, 0x3A2D436E,
                   0x39D17A71, 0x3B33C1F0, 0x3944F850, 0x3A8347C7, 0x3F671F64, 0xBE8E2F44, 0x3F06EE31, 0xBB12836D});
}

TEST(XMatrix4Test, InverseFullOfNearlySingularLeavesTheAdjugate) {
  // det = 0.01^3 = 1e-6 < 1e-5.
  XMatrix4 m = XMatrix4::Identity;
  // With only m42 off the diagonal, the determinant is just the product of the diagonal, and the 5
  // does not affect it.
  m.m11 = m.m22 = m.m33 = 0.01f;
  m.m42 = 5.0f;
  XMatrix4 adj;
  adj.Adjoint(m);
  XMatrix4 r;
  EXPECT_EQ(r.InverseFull(m), ZYM_E_FAIL);
  // On failure the target no longer holds its old value: it has the adjugate, not yet divided by
  // the determinant.
  EXPECT_TRUE(SameBits(&r, &adj, sizeof(r)));

  // det = 1e-4 is accepted.
  m.m11 = 0.1f;
  m.m22 = 0.1f;
  m.m33 = 0.01f;
  // Now 0.1 * 0.1 * 0.01 = 1e-4 passes the limit. The inverse has m11 = 1 / 0.1 = 10 and m42 = -5
  // / 0.1 = -50.
  EXPECT_EQ(r.InverseFull(m), ZYM_OK);
  EXPECT_NEAR(r.m11, 10.0f, 1e-4);
  EXPECT_NEAR(r.m42, -50.0f, 1e-3);
}

}  // namespace
