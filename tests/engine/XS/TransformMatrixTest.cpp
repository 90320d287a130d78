// The matrices of transforms, pivot transforms and joint transforms for
// every rotation order, against a reference worked out here in double
// precision from what the parts mean: a point is scaled, rotated about x, y
// and z one axis after the other in the named order (right-handed
// rotations), and translated; a pivot transform rotates about its pivot
// before scaling; a joint applies its axis rotation, its rotation and its
// orientation in turn. The reference takes its sines and cosines either
// from FastTrig::SinCos0, the engine's fast sine and cosine (then the
// matrices must agree to float precision), or from the standard library
// (then to the accuracy of the fast sine and cosine). A few results that
// follow exactly from the definitions are pinned bit for bit.
#include <array>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "SceneCoreTestSupport.h"
#include "XMath/FastTrig.h"
#include "XS/XJointTransform.h"
#include "XS/XPivotTransform.h"
#include "XS/XTransform.h"
#include "XS/XViewPlaneAlignTransform.h"

namespace {

using namespace sgcore;
using Vec = std::array<double, 3>;

// The order names of the rotation orders 0 to 5: the axis applied first
// comes first.
const char* const kOrderNames[] = {"XYZ", "YZX", "ZXY", "XZY", "YXZ", "ZYX"};

enum class Trig { kFast, kExact };

void SinCos(double angle, Trig trig, double& s, double& c) {
  if (trig == Trig::kExact) {
    s = std::sin(angle);
    c = std::cos(angle);
    return;
  }
  float fs, fc;
  FastTrig::SinCos0((float)angle, fs, fc);
  s = fs;
  c = fc;
}

// Rotates v about one axis by the angle whose sine and cosine are given,
// right-handed: about x, y turns towards z; about y, z towards x; about z,
// x towards y.
Vec RotateAbout(char axis, const Vec& v, double s, double c) {
  switch (axis) {
    case 'X':
      return {v[0], c * v[1] - s * v[2], s * v[1] + c * v[2]};
    case 'Y':
      return {c * v[0] + s * v[2], v[1], -s * v[0] + c * v[2]};
    default:
      return {c * v[0] - s * v[1], s * v[0] + c * v[1], v[2]};
  }
}

// Rotates v by the Euler angles (about x, y, z) in the named order.
Vec RotateEuler(const Vec& v, const Vec& angles, const char* order, Trig trig) {
  Vec r = v;
  for (const char* p = order; *p; ++p) {
    int i = *p - 'X';
    double s, c;
    SinCos(angles[i], trig, s, c);
    r = RotateAbout(*p, r, s, c);
  }
  return r;
}

// A reference affine map for row vectors: the images of the unit vectors
// (the rows of the 3 x 3 part) and of the origin (the translation row).
struct Affine {
  std::array<Vec, 3> rows;
  Vec t;
};

template <class Map>
Affine AffineOf(Map map) {
  Affine a;
  Vec origin = map(Vec{0, 0, 0});
  for (int i = 0; i < 3; ++i) {
    Vec e = {0, 0, 0};
    e[i] = 1;
    Vec image = map(e);
    for (int k = 0; k < 3; ++k) a.rows[i][k] = image[k] - origin[k];
  }
  a.t = origin;
  return a;
}

Vec Mul(const Vec& a, const Vec& b) { return {a[0] * b[0], a[1] * b[1], a[2] * b[2]}; }
Vec AddVec(const Vec& a, const Vec& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vec Neg(const Vec& a) { return {-a[0], -a[1], -a[2]}; }
XVector3 V(const Vec& v) { return {(float)v[0], (float)v[1], (float)v[2]}; }

void ExpectNear(const XMatrix43& m, const Affine& ref, double tolerance, const std::string& what) {
  const float* f = &m.m11;
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(f[3 * i + k], ref.rows[i][k], tolerance) << what << " row " << i << " column " << k;
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(f[9 + k], ref.t[k], tolerance) << what << " translation " << k;
}

// Entry by entry equality (a zero may carry either sign).
void ExpectEqual(const XMatrix43& a, const XMatrix43& b, const char* what) {
  const float* x = &a.m11;
  const float* y = &b.m11;
  for (int i = 0; i < 12; ++i) EXPECT_EQ(x[i], y[i]) << what << " entry " << i;
}

struct Case {
  Vec rotate;
  Vec scale;
  Vec translate;
};
const Case kCases[] = {
    {{0.3, -1.2, 2.5}, {1, 1, 1}, {0, 0, 0}},
    {{-2.9, 0.7, -0.45}, {2, -0.5, 3}, {10.5, -4.25, 0.125}},
    {{1.5707963, 1.0471976, -3.0}, {0.25, 4, 1}, {-100, 50, 7}},
    {{3.1, -3.1, 0.001}, {1.5, 1.5, 1.5}, {1, 2, 3}},
};

// Rotation orders 0 to 5 for each case: the plain transform (scale, rotate,
// translate) and the view-plane-aligned one, built the same way.
TEST(TransformMatrix, PlainTransformMatchesTheReferenceForEveryOrder) {
  StartEngine();
  for (const Case& c : kCases) {
    for (uint32_t order = 0; order < 6; ++order) {
      for (bool bViewAligned : {false, true}) {
        ZymPtr<XTransform> t(bViewAligned ? ZymCreate<XViewPlaneAlignTransform>() : ZymCreate<XTransform>());
        t->SetRotate(V(c.rotate));
        t->SetScale(V(c.scale));
        t->SetTranslate(V(c.translate));
        t->SetRotateOrder((RotateOrder)order);
        ZymUpdateTransform(t);
        EXPECT_FALSE(IsChanged(t));
        for (Trig trig : {Trig::kFast, Trig::kExact}) {
          Affine ref = AffineOf([&](const Vec& p) {
            return AddVec(RotateEuler(Mul(p, c.scale), c.rotate, kOrderNames[order], trig), c.translate);
          });
          double magnitude = 4.0 + std::fabs(c.translate[0]) + std::fabs(c.translate[1]) + std::fabs(c.translate[2]);
          // The fast cosine is off by up to about 1e-3.
          double tolerance = trig == Trig::kFast ? 2e-6 * magnitude : 4e-3 * magnitude;
          ExpectNear(t->GetMatrix(), ref, tolerance,
                     std::string(kOrderNames[order]) + (trig == Trig::kFast ? " fast" : " exact"));
        }
      }
    }
  }
}

TEST(TransformMatrix, PivotTransformRotatesAboutItsPivotThenScalesAndTranslates) {
  StartEngine();
  const Vec pivots[] = {{0, 0, 0}, {1.5, -2, 0.75}, {-30, 12, 8}};
  for (const Case& c : kCases) {
    for (const Vec& pivot : pivots) {
      for (uint32_t order = 0; order < 6; ++order) {
        ZymPtr<XPivotTransform> t(ZymCreate<XPivotTransform>());
        t->SetRotate(V(c.rotate));
        t->SetScale(V(c.scale));
        t->SetTranslate(V(c.translate));
        t->SetRotatePivot(V(pivot));
        // The scale pivot takes no part.
        t->SetScalePivot({9.0f, -9.0f, 9.0f});
        t->SetRotateOrder((RotateOrder)order);
        ZymUpdateTransform(t);
        for (Trig trig : {Trig::kFast, Trig::kExact}) {
          Affine ref = AffineOf([&](const Vec& p) {
            Vec about = AddVec(RotateEuler(AddVec(p, Neg(pivot)), c.rotate, kOrderNames[order], trig), pivot);
            return AddVec(Mul(about, c.scale), c.translate);
          });
          double magnitude = 4.0;
          for (int k = 0; k < 3; ++k) magnitude += std::fabs(c.translate[k]) + 4 * std::fabs(pivot[k]);
          double tolerance = trig == Trig::kFast ? 2e-6 * magnitude : 4e-3 * magnitude;
          ExpectNear(t->GetMatrix(), ref, tolerance, std::string(kOrderNames[order]));
        }
      }
    }
  }
}

TEST(TransformMatrix, JointTransformAppliesAxisRotationOrientationInTurn) {
  StartEngine();
  const Vec axes[] = {{0, 0, 0}, {0.4, -0.2, 1.1}};
  const Vec orientations[] = {{0, 0, 0}, {-1.3, 2.2, 0.6}};
  for (const Case& c : kCases) {
    for (const Vec& axis : axes) {
      for (const Vec& orient : orientations) {
        for (uint32_t order = 0; order < 6; ++order) {
          ZymPtr<XJointTransform> t(ZymCreate<XJointTransform>());
          t->SetRotate(V(c.rotate));
          t->SetScale(V(c.scale));
          t->SetTranslate(V(c.translate));
          t->SetRotateAxis(V(axis));
          t->SetJointOrientation(V(orient));
          t->SetRotateOrder((RotateOrder)order);
          ZymUpdateTransform(t);
          for (Trig trig : {Trig::kFast, Trig::kExact}) {
            Affine ref = AffineOf([&](const Vec& p) {
              Vec v = RotateEuler(Mul(p, c.scale), axis, "XYZ", trig);
              v = RotateEuler(v, c.rotate, kOrderNames[order], trig);
              v = RotateEuler(v, orient, "XYZ", trig);
              return AddVec(v, c.translate);
            });
            double magnitude = 4.0 + std::fabs(c.translate[0]) + std::fabs(c.translate[1]) + std::fabs(c.translate[2]);
            double tolerance = trig == Trig::kFast ? 3e-6 * magnitude : 8e-3 * magnitude;
            ExpectNear(t->GetMatrix(), ref, tolerance, std::string(kOrderNames[order]));
          }
        }
      }
    }
  }
}

// Exact results: the rotation of one axis is that axis's matrix with the
// fast sine and cosine in their places whatever the order (the other
// angles are 0, whose sine is 0 and cosine 1 exactly); no rotation leaves
// the scale on the diagonal and the translation as given.
TEST(TransformMatrix, SingleAxisRotationsAreExact) {
  const float angle = 0.8f;
  float s, c;
  FastTrig::SinCos0(angle, s, c);
  const XMatrix3 expected[3] = {
      {1, 0, 0, 0, c, s, 0, -s, c}, {c, 0, -s, 0, 1, 0, s, 0, c}, {c, s, 0, -s, c, 0, 0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis) {
    XVector3 angles = {0, 0, 0};
    (&angles.x)[axis] = angle;
    for (uint32_t order = 0; order < 6; ++order) {
      XMatrix3 m = {};
      ZymBuildRotationMatrix(&angles, (RotateOrder)order, m);
      const float* a = &m.m11;
      const float* b = &expected[axis].m11;
      for (int i = 0; i < 9; ++i) EXPECT_EQ(a[i], b[i]) << "axis " << axis << " order " << order << " entry " << i;
    }
  }
}

TEST(TransformMatrix, UnrotatedTransformsAreExact) {
  StartEngine();
  ZymPtr<XTransform> t(ZymCreate<XTransform>());
  t->SetScale({2.0f, 0.5f, -4.0f});
  t->SetTranslate({1.5f, -2.0f, 8.0f});
  ZymUpdateTransform(t);
  const XMatrix43 plain = {{2, 0, 0, 0, 0.5f, 0, 0, 0, -4}, 1.5f, -2.0f, 8.0f};
  ExpectEqual(t->GetMatrix(), plain, "transform");

  // A pivot transform without rotation: the pivot's translations cancel.
  ZymPtr<XPivotTransform> p(ZymCreate<XPivotTransform>());
  p->SetScale({2.0f, 0.5f, -4.0f});
  p->SetTranslate({1.5f, -2.0f, 8.0f});
  p->SetRotatePivot({3.0f, 5.0f, -7.0f});
  ZymUpdateTransform(p);
  ExpectEqual(p->GetMatrix(), plain, "pivot transform");

  // A new transform builds the identity.
  ZymPtr<XJointTransform> j(ZymCreate<XJointTransform>());
  ZymUpdateTransform(j);
  ExpectEqual(j->GetMatrix(), XMatrix43::Identity, "joint transform");
}

// Rotating a quarter turn about y maps the x axis to -z.
TEST(TransformMatrix, QuarterTurnAboutYMapsXToMinusZ) {
  StartEngine();
  ZymPtr<XTransform> t(ZymCreate<XTransform>());
  t->SetRotate({0.0f, 1.5707964f, 0.0f});
  ZymUpdateTransform(t);
  const XMatrix43& m = t->GetMatrix();
  EXPECT_NEAR(m.m11, 0.0, 2e-3);
  EXPECT_NEAR(m.m12, 0.0, 2e-3);
  EXPECT_NEAR(m.m13, -1.0, 2e-3);
}

TEST(TransformMatrix, OrdersOutsideTheEnumeration) {
  StartEngine();
  // The builder leaves its output alone.
  XMatrix3 m = {7, 7, 7, 7, 7, 7, 7, 7, 7};
  const XVector3 angles = {0.5f, 0.25f, -1.0f};
  ZymBuildRotationMatrix(&angles, (RotateOrder)6, m);
  for (const float* f = &m.m11; f <= &m.m33; ++f) EXPECT_EQ(*f, 7.0f);

  // A transform rebuilds without rotation, so that rebuilding again does
  // not scale twice.
  ZymPtr<XTransform> t(ZymCreate<XTransform>());
  t->SetRotate(angles);
  t->SetScale({3.0f, 3.0f, 3.0f});
  t->SetRotateOrder((RotateOrder)9);
  ZymUpdateTransform(t);
  t->SetTranslate({1.0f, 1.0f, 1.0f});
  ZymUpdateTransform(t);
  const XMatrix43 expected = {{3, 0, 0, 0, 3, 0, 0, 0, 3}, 1, 1, 1};
  ExpectEqual(t->GetMatrix(), expected, "unknown order");
}

// The matrix is rebuilt only while the changed bit is set; a matrix set
// directly survives while it is clear.
TEST(TransformMatrix, RebuildsOnlyWhenChanged) {
  StartEngine();
  ZymPtr<XTransform> t(ZymCreate<XTransform>());
  EXPECT_TRUE(IsChanged(t));
  const XMatrix43 odd = {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 10, 11, 12};
  t->SetMatrix(odd);
  EXPECT_TRUE(IsChanged(t));
  ZymUpdateTransform(t);
  EXPECT_FALSE(IsChanged(t));
  ExpectEqual(t->GetMatrix(), XMatrix43::Identity, "rebuilt");

  t->SetMatrix(odd);
  EXPECT_FALSE(IsChanged(t));
  ZymUpdateTransform(t);
  ExpectEqual(t->GetMatrix(), odd, "kept");

  t->SetScale({2.0f, 2.0f, 2.0f});
  EXPECT_TRUE(IsChanged(t));
  ZymUpdateTransform(t);
  EXPECT_EQ(t->GetMatrix().m11, 2.0f);
  EXPECT_EQ(t->GetMatrix().m41, 0.0f);
}

}  // namespace
