/*
 * Checks how bounding spheres are built from a box, merged and transformed. Exact results are
 * compared for equality, rounded ones with double arithmetic within a tolerance or with pinned
 * bits. A negative radius marks an empty sphere, and the tests follow that mark through building,
 * merging and scaling. Merging and transforming are also run with the result object as an
 * argument, since an early write to it would spoil inputs that are still to be read.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "XMath/XBoundBox.h"
#include "XMath/XBoundSphere.h"
#include "XMath/XMatrix3.h"
#include "XMath/XMatrix43.h"
#include "XMath/XVector3.h"

using namespace xmath_test;

namespace {

bool Same(const XBoundSphere& a, const XBoundSphere& b) { return SameBits(&a, &b, sizeof(a)); }

// The casts make each subtraction run in double, so the reference adds no float rounding of its
// own.
double Distance(const XBoundSphere& a, const XBoundSphere& b) {
  const double dx = (double)a.x - b.x, dy = (double)a.y - b.y, dz = (double)a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

TEST(XBoundSphereTest, Constants) {
  const XBoundSphere zero = {0, 0, 0, 0}, empty = {0, 0, 0, -1}, huge = {0, 0, 0, 1e38f};
  EXPECT_TRUE(Same(XBoundSphere::Zero, zero));
  EXPECT_TRUE(Same(XBoundSphere::Empty, empty));
  EXPECT_TRUE(Same(XBoundSphere::Huge, huge));
}

TEST(XBoundSphereTest, FromBox) {
  XBoundSphere s;
  // The centre is the midpoint and the radius half the diagonal: sides of 2 give sqrt(12) / 2 =
  // sqrt(3).
  s.MakeFrom(XBoundBox{0, 0, 0, 2, 2, 2});
  EXPECT_EQ(s.x, 1.0f);
  EXPECT_EQ(s.y, 1.0f);
  EXPECT_EQ(s.z, 1.0f);
  EXPECT_FLOAT_EQ(s.Radius, (float)std::sqrt(3.0));

  s.MakeFrom(XBoundBox{-1, 2, 3, 3, 5, 3});  // flat box: diagonal 5
  EXPECT_EQ(s.x, 1.0f);
  EXPECT_EQ(s.y, 3.5f);
  EXPECT_EQ(s.z, 3.0f);
  EXPECT_EQ(s.Radius, 2.5f);

  // An empty box gives radius -1 and keeps the centre.
  s = {7, 8, 9, 4};
  XBoundBox none;
  none.MakeFrom((const XVector3*)nullptr, 0);
  s.MakeFrom(none);
  EXPECT_TRUE(Same(s, XBoundSphere{7, 8, 9, -1}));
}

TEST(XBoundSphereTest, MergeWithAnEmptySphereGivesTheOther) {
  const XBoundSphere a = {1.5f, -2, 3, 0.75f};
  XBoundSphere r;
  r.MakeFrom(XBoundSphere::Empty, a);
  EXPECT_TRUE(Same(r, a));
  // Any negative radius counts as empty, not just -1, and the centre (9, 9, 9) must not pull the
  // result.
  r.MakeFrom(a, XBoundSphere{9, 9, 9, -0.5f});
  EXPECT_TRUE(Same(r, a));
  r.MakeFrom(XBoundSphere::Empty, XBoundSphere::Empty);
  EXPECT_LT(r.Radius, 0.0f);
}

TEST(XBoundSphereTest, MergeWhenOneHoldsTheOther) {
  XBoundSphere r;
  const XBoundSphere small = {0, 0, 0, 1}, large = {0, 0, 0, 2};
  r.MakeFrom(small, large);
  EXPECT_TRUE(Same(r, large));
  r.MakeFrom(large, small);
  EXPECT_TRUE(Same(r, large));
  // Off-centre but inside.
  const XBoundSphere inner = {0.5f, 0.5f, 0, 1};
  // The centres are sqrt(0.5) = 0.707 apart, and 0.707 + 1 is less than 2, so the inner sphere
  // lies wholly inside.
  r.MakeFrom(inner, large);
  EXPECT_TRUE(Same(r, large));
  r.MakeFrom(large, inner);
  EXPECT_TRUE(Same(r, large));
  // Equal spheres: the second.
  const XBoundSphere twin = {0, 0, 0, 2};
  r.MakeFrom(large, twin);
  EXPECT_TRUE(Same(r, twin));
}

TEST(XBoundSphereTest, MergeOfSeparateSpheresIsTheSmallestEnclosing) {
  TestRandom rng(41);
  for (int n = 0; n < 200; ++n) {
    const XBoundSphere a = {rng.Uniform(-10, 10), rng.Uniform(-10, 10), rng.Uniform(-10, 10), rng.Uniform(0, 3)};
    const XBoundSphere b = {rng.Uniform(-10, 10), rng.Uniform(-10, 10), rng.Uniform(0, 10), rng.Uniform(0, 3)};
    // Skip pairs where one sphere holds the other, as the formula below fails there: radii 3 and 1
    // at distance 1.5 would give 2.75, less than the larger radius.
    if (Distance(a, b) <= std::fabs((double)b.Radius - a.Radius)) continue;
    XBoundSphere r;
    r.MakeFrom(a, b);
    // Both spheres inside, and the radius is the exact minimum.
    EXPECT_LE(Distance(r, a) + a.Radius, r.Radius + 1e-4);
    EXPECT_LE(Distance(r, b) + b.Radius, r.Radius + 1e-4);
    // The smallest enclosing sphere reaches from the far side of one to the far side of the other,
    // so its diameter is ra + distance + rb.
    EXPECT_NEAR(r.Radius, (Distance(a, b) + a.Radius + b.Radius) / 2, 1e-5);

    XBoundSphere self = a;
    self.MakeFrom(self, b);
    EXPECT_TRUE(Same(self, r));
    self = b;
    self.MakeFrom(a, self);
    EXPECT_TRUE(Same(self, r));
  }
  // From xmath_reference.py: centre a + d * (dist + dr) / (2 dist) per axis,
  // radius (dist + ra + rb) / 2.
  XBoundSphere r;
  // The offset (3.6, -2.1, 2.0) has length 4.6228, so the radius is (4.6228 + 1.75) / 2 = 3.1864
  // and x is 0.1 + 3.6 * 5.3728 / 9.2456 = 2.192.
  r.MakeFrom(XBoundSphere{0.1f, 0.2f, 0.3f, 0.5f}, XBoundSphere{3.7f, -1.9f, 2.3f, 1.25f});
  EXPECT_EQ(Bits(r.x), 0x400C4A44u);
  EXPECT_EQ(Bits(r.y), 0xBF829AE7u);
  EXPECT_EQ(Bits(r.z), 0x3FBB2AB2u);
  EXPECT_EQ(Bits(r.Radius), 0x404BEDBBu);
}

TEST(XBoundSphereTest, MergeOfNearlyConcentricSpheresKeepsTheFirstCentre) {
  // Distance 5e-7 (under 1e-6) but larger than the radius difference.
  const XBoundSphere a = {0, 0, 0, 1e-3f}, b = {5e-7f, 0, 0, 1e-3f};
  XBoundSphere r;
  // Only the centre is left unmoved; the radius still follows the usual formula, (5e-7 + 1e-3 +
  // 1e-3) / 2.
  r.MakeFrom(a, b);
  EXPECT_EQ(r.x, 0.0f);
  EXPECT_EQ(r.y, 0.0f);
  EXPECT_EQ(r.z, 0.0f);
  EXPECT_NEAR(r.Radius, 1e-3 + 2.5e-7, 1e-9);
}

TEST(XBoundSphereTest, TransformMovesTheCentreAndScalesTheRadius) {
  const XBoundSphere s = {1, 2, 3, 1.5f};

  // A rotation (row lengths 1 within 0.01) keeps the radius exactly.
  XMatrix43 rot = XMatrix43::Identity;
  rot.PostRotateZ(0.8f);
  rot.m41 = 10;
  XBoundSphere r;
  r.Transform(rot, s);
  EXPECT_EQ(r.Radius, s.Radius);
  EXPECT_NEAR(r.x, 1 * rot.m11 + 2 * rot.m21 + 10, 1e-5);
  EXPECT_NEAR(r.y, 1 * rot.m12 + 2 * rot.m22, 1e-5);
  EXPECT_EQ(r.z, 3.0f);

  // A uniform scale 2 doubles it.
  XMatrix43 scale = XMatrix43::Identity;
  scale.PreScale(2, 2, 2);
  r.Transform(scale, s);
  EXPECT_EQ(r.Radius, 3.0f);
  EXPECT_EQ(r.x, 2.0f);

  // The largest row length counts.
  XMatrix43 uneven = XMatrix43::Identity;
  uneven.PreScale(0.5f, 3.0f, 1.0f);
  // The rows have lengths 0.5, 3 and 1, so the radius becomes 1.5 * 3 = 4.5, which covers the most
  // stretched axis.
  r.Transform(uneven, s);
  EXPECT_EQ(r.Radius, 4.5f);

  // Row lengths squared within 0.01 of 1 count as 1; 1.01 does not.
  XMatrix43 nearly = XMatrix43::Identity;
  nearly.m11 = std::sqrt(1.009f);
  r.Transform(nearly, s);
  EXPECT_EQ(r.Radius, s.Radius);
  // Here the squared length 1.011 is outside the band, so the radius is scaled by about 1.0055 to
  // 1.508.
  nearly.m11 = std::sqrt(1.011f);
  r.Transform(nearly, s);
  EXPECT_NE(r.Radius, s.Radius);

  // An empty sphere stays empty: its radius is only scaled.
  r.Transform(scale, XBoundSphere{0, 0, 0, -1});
  EXPECT_EQ(r.Radius, -2.0f);

  // In place.
  XBoundSphere self = s;
  self.Transform(uneven, self);
  r.Transform(uneven, s);
  EXPECT_TRUE(Same(self, r));
}

}  // namespace
