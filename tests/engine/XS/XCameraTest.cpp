// The render camera: view matrices from position, look-at and up, the
// projections of a frustum, the conversions between world and screen
// space, the lazy caches and a camera set from a scene camera node. The
// expected values are computed here in double precision from the textbook
// forms (the look-at basis of gluLookAt, the matrices of glFrustum and
// glOrtho), not by the camera's own code.
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "SceneCoreTestSupport.h"
#include "XBase/Vezed.h"
#include "XS/IXScene.h"
#include "XS/XCamera.h"
#include "XS/XGroup.h"
#include "XS/XSceneCamera.h"

namespace {

// ---- Independent double-precision reference

struct V3 {
  double x, y, z;
};
V3 Sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 AddV3(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 Scale(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
V3 Unit(V3 a) { return Scale(a, 1.0 / std::sqrt(Dot(a, a))); }

// A 4x4 matrix indexed [row][column].
using M4 = std::array<std::array<double, 4>, 4>;

// The view of gluLookAt in the row-vector convention: the columns of the
// upper 3x3 are the side, up and backward axes, the fourth row the
// translation.
M4 LookAt(V3 eye, V3 center, V3 up) {
  const V3 f = Unit(Sub(center, eye));
  const V3 s = Unit(Cross(f, up));
  const V3 u = Cross(s, f);
  M4 m = {};
  const V3 axes[3] = {s, u, Scale(f, -1.0)};
  for (int c = 0; c < 3; ++c) {
    m[0][c] = axes[c].x;
    m[1][c] = axes[c].y;
    m[2][c] = axes[c].z;
    m[3][c] = -Dot(axes[c], eye);
  }
  m[3][3] = 1.0;
  return m;
}

// The transpose of an OpenGL (column-vector) matrix given row by row: the
// same mapping for row vectors.
M4 Transposed(const M4& gl) {
  M4 m = {};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] = gl[c][r];
  return m;
}

// glFrustum(left, right, bottom, top, near, far).
M4 GlFrustum(double l, double r, double b, double t, double n, double f) {
  M4 gl = {};
  gl[0][0] = 2 * n / (r - l);
  gl[0][2] = (r + l) / (r - l);
  gl[1][1] = 2 * n / (t - b);
  gl[1][2] = (t + b) / (t - b);
  gl[2][2] = -(f + n) / (f - n);
  gl[2][3] = -2 * f * n / (f - n);
  gl[3][2] = -1;
  return Transposed(gl);
}

// glOrtho(left, right, bottom, top, near, far).
M4 GlOrtho(double l, double r, double b, double t, double n, double f) {
  M4 gl = {};
  gl[0][0] = 2 / (r - l);
  gl[0][3] = -(r + l) / (r - l);
  gl[1][1] = 2 / (t - b);
  gl[1][3] = -(t + b) / (t - b);
  gl[2][2] = -2 / (f - n);
  gl[2][3] = -(f + n) / (f - n);
  gl[3][3] = 1;
  return Transposed(gl);
}

// The projection a frustum stands for: the side extents are at unit
// distance, so glFrustum gets them scaled by the near distance; Top is the
// extent mapped to -1 in y, that is glFrustum's bottom.
M4 ReferenceProjection(const XFrustum& fr) {
  if (fr.Parallel) return GlOrtho(fr.Left, fr.Right, fr.Top, fr.Bottom, fr.Front, fr.Back);
  const double n = fr.Front;
  return GlFrustum(fr.Left * n, fr.Right * n, fr.Top * n, fr.Bottom * n, n, fr.Back);
}

// p (w = 1) times m: the homogeneous result.
std::array<double, 4> Mul4(V3 p, const M4& m) {
  std::array<double, 4> out = {};
  for (int c = 0; c < 4; ++c) out[c] = p.x * m[0][c] + p.y * m[1][c] + p.z * m[2][c] + m[3][c];
  return out;
}

const float* Entries(const XMatrix4& m) { return &m.m11; }

void ExpectMatrixNear(const XMatrix4& actual, const M4& expected, double tolerance, const char* pWhat) {
  const float* a = Entries(actual);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(a[4 * r + c], expected[r][c], tolerance) << pWhat << " [" << r << "][" << c << "]";
}

ZymPtr<XCamera> NewCamera() {
  sgcore::StartEngine();
  ZymPtr<XCamera> p(ZymCreate<XCamera>());
  return p;
}

XFrustum Frustum(float l, float r, float t, float b, float n, float f, bool parallel) {
  XFrustum fr;
  fr.Left = l;
  fr.Right = r;
  fr.Top = t;
  fr.Bottom = b;
  fr.Front = n;
  fr.Back = f;
  fr.Parallel = parallel;
  return fr;
}

// ---- Construction and class

TEST(XCamera, CreatedByItsClassGuidWithTheDocumentedDefaults) {
  sgcore::StartEngine();
  EXPECT_EQ(sgcore::GuidFromText("FFE4C5F7-607D-4DAC-9BCC-9538B409CFB7"), CLSID_XCamera);
  EXPECT_EQ(&XCamera::c_class, XCamera::c_class.GetBase());
  EXPECT_EQ(kCategory_Object, XCamera::c_class.GetCategory());
  ZymIfPtr<IXCamera, &IID_IXCamera> pCamera(ZymInternalCreateInstance(CLSID_XCamera));
  ASSERT_NE(nullptr, pCamera.Get());
  EXPECT_EQ(&XCamera::c_class, pCamera->GetClass());

  const float* view = Entries(pCamera->GetView());
  const float* projection = Entries(pCamera->GetProjection());
  // Identity projection until a frustum is set.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(projection[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
  // The default view looks from the origin down -z with y up: the
  // identity.
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(view[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
  const XFrustum& fr = pCamera->GetFrustum();
  EXPECT_EQ(-1.0f, fr.Left);
  EXPECT_EQ(-1.0f, fr.Right);
  EXPECT_EQ(-1.0f, fr.Top);
  EXPECT_EQ(-1.0f, fr.Bottom);
  EXPECT_EQ(1.0f, fr.Front);
  EXPECT_EQ(300.0f, fr.Back);
  EXPECT_FALSE(fr.Parallel);
  EXPECT_EQ(0.0f, pCamera->GetPosition().z);
  EXPECT_EQ(-1.0f, pCamera->GetLookAt().z);
  EXPECT_EQ(1.0f, pCamera->GetViewUp().y);
  // Cameras are never cloned.
  EXPECT_EQ(nullptr, pCamera->Clone());
}

// ---- View

struct ViewCase {
  const char* m_pName;
  V3 m_eye, m_center, m_up;
  // The up vector gluLookAt is given where the camera replaces a
  // degenerate one.
  V3 m_referenceUp;
};

TEST(XCamera, ViewMatchesTheLookAtBasis) {
  const ViewCase cases[] = {
      {"on the z axis", {0, 0, 10}, {0, 0, 0}, {0, 1, 0}, {0, 1, 0}},
      {"oblique", {7, 10, 4}, {0, 0, 0}, {0, 1, 0}, {0, 1, 0}},
      {"off-centre target, tilted up", {-3, 2, 5}, {1, -4, 0.5}, {0.3, 1, -0.2}, {0.3, 1, -0.2}},
      {"up not unit length", {1, 2, 3}, {4, 6, 3}, {0, 0, 5}, {0, 0, 1}},
      // Straight above the target with up along the view: the z axis.
      {"above with up along the view", {0, 10, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"below with up along the view", {2, -5, 1}, {2, 3, 1}, {0, -2, 0}, {0, 0, 1}},
      // No up vector at all: the y axis.
      {"zero up", {3, 1, 4}, {0, 0, 0}, {0, 0, 0}, {0, 1, 0}},
  };
  for (const ViewCase& c : cases) {
    SCOPED_TRACE(c.m_pName);
    ZymPtr<XCamera> pCamera = NewCamera();
    pCamera->SetPosition(XVector3{(float)c.m_eye.x, (float)c.m_eye.y, (float)c.m_eye.z});
    pCamera->SetLookAt(XVector3{(float)c.m_center.x, (float)c.m_center.y, (float)c.m_center.z});
    pCamera->SetViewUp(XVector3{(float)c.m_up.x, (float)c.m_up.y, (float)c.m_up.z});
    const M4 expected = LookAt(c.m_eye, c.m_center, c.m_referenceUp);
    ExpectMatrixNear(pCamera->GetView(), expected, 2e-6 * (1 + std::sqrt(Dot(c.m_eye, c.m_eye))), "view");
    const float* v = Entries(pCamera->GetView());
    EXPECT_TRUE(std::isfinite(v[0]) && std::isfinite(v[5]) && std::isfinite(v[10]));
  }
}

TEST(XCamera, CameraOnTheZAxisMapsTheOriginTenUnitsAhead) {
  ZymPtr<XCamera> pCamera = NewCamera();
  pCamera->SetPosition(XVector3{0, 0, 10});
  pCamera->SetLookAt(XVector3{0, 0, 0});
  XMatrix43 view;
  view.SetFromMatrix(pCamera->GetView());
  XVector3 eye;
  eye.Transform(XVector3{0, 0, 0}, view);
  EXPECT_FLOAT_EQ(0.0f, eye.x);
  EXPECT_FLOAT_EQ(0.0f, eye.y);
  EXPECT_FLOAT_EQ(-10.0f, eye.z);
}

TEST(XCamera, ViewRebuildKeepsTheFourthColumn) {
  ZymPtr<XCamera> pCamera = NewCamera();
  XMatrix4 odd = XMatrix4::Identity;
  odd.m14 = 0.25f;
  odd.m24 = 0.5f;
  odd.m34 = 0.75f;
  odd.m44 = 2.0f;
  odd.m11 = 9.0f;
  pCamera->GetView();
  pCamera->SetView(&odd);
  EXPECT_EQ(9.0f, pCamera->GetView().m11);
  // Still looking down -z: the upper 3x3 is the identity again.
  pCamera->SetPosition(XVector3{1, 2, 3});
  pCamera->SetLookAt(XVector3{1, 2, -7});
  const XMatrix4& v = pCamera->GetView();
  EXPECT_FLOAT_EQ(1.0f, v.m11);
  EXPECT_EQ(0.25f, v.m14);
  EXPECT_EQ(0.5f, v.m24);
  EXPECT_EQ(0.75f, v.m34);
  EXPECT_EQ(2.0f, v.m44);
}

TEST(XCamera, SetViewAfterAnUnreadMoveIsLostAtTheNextRead) {
  ZymPtr<XCamera> pCamera = NewCamera();
  XMatrix4 given = XMatrix4::Identity;
  given.m41 = 42.0f;
  // Read: the stored view stays.
  pCamera->GetView();
  pCamera->SetView(&given);
  EXPECT_EQ(42.0f, pCamera->GetView().m41);
  // The move was never read: the view is rebuilt from the position.
  pCamera->SetPosition(XVector3{5, 0, 0});
  pCamera->SetLookAt(XVector3{5, 0, -1});
  pCamera->SetView(&given);
  EXPECT_FLOAT_EQ(-5.0f, pCamera->GetView().m41);
}

TEST(XCamera, InverseViewFollowsEveryChange) {
  ZymPtr<XCamera> pCamera = NewCamera();
  pCamera->SetPosition(XVector3{7, 10, 4});
  pCamera->SetLookAt(XVector3{1, 0, -2});
  auto expectInverse = [&](const char* pWhat) {
    const M4 view = [&] {
      M4 m;
      const float* e = Entries(pCamera->GetView());
      for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = e[i];
      return m;
    }();
    const float* inv = Entries(pCamera->GetInvView());
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) {
        double sum = 0;
        for (int k = 0; k < 4; ++k) sum += view[r][k] * inv[4 * k + c];
        EXPECT_NEAR(sum, r == c ? 1.0 : 0.0, 1e-5) << pWhat << " [" << r << "][" << c << "]";
      }
  };
  expectInverse("built from the look-at");
  pCamera->SetViewUp(XVector3{1, 1, 0});
  expectInverse("after an up change");
  XMatrix4 given = XMatrix4::Identity;
  given.m11 = 2.0f;
  given.m42 = -3.0f;
  pCamera->SetView(&given);
  expectInverse("after SetView");
  EXPECT_FLOAT_EQ(0.5f, pCamera->GetInvView().m11);
  EXPECT_FLOAT_EQ(3.0f, pCamera->GetInvView().m42);
}

// ---- Projection

TEST(XCamera, ProjectionMatchesTheTextbookMatrices) {
  const XFrustum frusta[] = {
      Frustum(-0.64f, 0.64f, -0.48f, 0.48f, 1.0f, 1000.0f, false),
      Frustum(-0.2f, 0.7f, -0.3f, 0.1f, 2.5f, 80.0f, false),
      Frustum(-0.5f, 0.5f, -0.5f, 0.5f, 1.0f, 100.0f, false),
      Frustum(-1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 300.0f, true),
      Frustum(-320.0f, 320.0f, -240.0f, 240.0f, 10.0f, 1000.0f, true),
      Frustum(0.0f, 640.0f, 0.0f, 480.0f, -1.0f, 1.0f, true),
  };
  for (const XFrustum& fr : frusta) {
    SCOPED_TRACE(testing::Message() << "frustum " << fr.Left << " " << fr.Right << " " << fr.Top << " " << fr.Bottom
                                    << " " << fr.Front << " " << fr.Back << " " << fr.Parallel);
    ZymPtr<XCamera> pCamera = NewCamera();
    ASSERT_EQ(ZYM_OK, pCamera->SetFrustum(&fr));
    ExpectMatrixNear(pCamera->GetProjection(), ReferenceProjection(fr), 1e-5, "projection");
    const XFrustum& stored = pCamera->GetFrustum();
    EXPECT_EQ(fr.Left, stored.Left);
    EXPECT_EQ(fr.Back, stored.Back);
    EXPECT_EQ(fr.Parallel, stored.Parallel);
  }
}

// The projection's meaning: the corners of the viewing volume land on the
// corners of the normalised cube (x right, y from Top to Bottom, z from
// the near plane to the far one), after the division by w.
TEST(XCamera, ProjectionMapsTheViewingVolumeOntoTheUnitCube) {
  const XFrustum frusta[] = {Frustum(-0.64f, 0.64f, -0.48f, 0.48f, 1.0f, 1000.0f, false),
                             Frustum(-0.2f, 0.7f, -0.3f, 0.1f, 2.5f, 80.0f, false),
                             Frustum(-3.0f, 5.0f, -2.0f, 4.0f, 1.0f, 50.0f, true)};
  for (const XFrustum& fr : frusta) {
    ZymPtr<XCamera> pCamera = NewCamera();
    pCamera->SetFrustum(&fr);
    M4 p;
    const float* e = Entries(pCamera->GetProjection());
    for (int i = 0; i < 16; ++i) p[i / 4][i % 4] = e[i];
    for (double depth : {(double)fr.Front, (double)fr.Back})
      for (int corner = 0; corner < 4; ++corner) {
        const bool bRight = corner & 1, bBottom = corner & 2;
        // Extents scale with the distance in perspective only.
        const double scale = fr.Parallel ? 1.0 : depth;
        const V3 eye = {(bRight ? fr.Right : fr.Left) * scale, (bBottom ? fr.Bottom : fr.Top) * scale, -depth};
        const auto clip = Mul4(eye, p);
        SCOPED_TRACE(testing::Message() << "corner " << corner << " depth " << depth);
        EXPECT_NEAR(clip[0] / clip[3], bRight ? 1.0 : -1.0, 1e-4);
        EXPECT_NEAR(clip[1] / clip[3], bBottom ? 1.0 : -1.0, 1e-4);
        EXPECT_NEAR(clip[2] / clip[3], depth == fr.Front ? -1.0 : 1.0, 1e-3);
      }
  }
}

TEST(XCamera, WorkedProjectionValues) {
  ZymPtr<XCamera> pCamera = NewCamera();
  const XFrustum ortho = Frustum(-1, 1, -1, 1, 1, 300, true);
  pCamera->SetFrustum(&ortho);
  const XMatrix4& p = pCamera->GetProjection();
  EXPECT_FLOAT_EQ(1.0f, p.m11);
  EXPECT_FLOAT_EQ(1.0f, p.m22);
  EXPECT_FLOAT_EQ(-2.0f / 299.0f, p.m33);
  EXPECT_FLOAT_EQ(-301.0f / 299.0f, p.m43);
  EXPECT_EQ(1.0f, p.m44);
  EXPECT_EQ(0.0f, p.m34);

  const XFrustum perspective = Frustum(-0.5f, 0.5f, -0.5f, 0.5f, 1, 100, false);
  pCamera->SetFrustum(&perspective);
  EXPECT_FLOAT_EQ(2.0f, p.m11);
  EXPECT_FLOAT_EQ(2.0f, p.m22);
  EXPECT_EQ(-1.0f, p.m34);
  EXPECT_EQ(0.0f, p.m44);
  EXPECT_EQ(0.0f, p.m41);
}

TEST(XCamera, InverseProjectionInvertsTheFourByThreePart) {
  ZymPtr<XCamera> pCamera = NewCamera();
  for (const XFrustum& fr :
       {Frustum(-0.2f, 0.7f, -0.3f, 0.1f, 2.5f, 80.0f, false), Frustum(-3.0f, 5.0f, -2.0f, 4.0f, 1.0f, 50.0f, true)}) {
    pCamera->SetFrustum(&fr);
    const M4 p = ReferenceProjection(fr);
    const XMatrix43& inv = pCamera->GetInvProjection();
    // p43 * inv = identity in 4x3 form: check on a few points.
    for (V3 q : {V3{0, 0, 0}, V3{1, 2, 3}, V3{-0.5, 0.25, -7}}) {
      const V3 projected = {q.x * p[0][0] + q.y * p[1][0] + q.z * p[2][0] + p[3][0],
                            q.x * p[0][1] + q.y * p[1][1] + q.z * p[2][1] + p[3][1],
                            q.x * p[0][2] + q.y * p[1][2] + q.z * p[2][2] + p[3][2]};
      XVector3 back;
      back.Transform(XVector3{(float)projected.x, (float)projected.y, (float)projected.z}, inv);
      EXPECT_NEAR(q.x, back.x, 1e-4);
      EXPECT_NEAR(q.y, back.y, 1e-4);
      EXPECT_NEAR(q.z, back.z, 1e-4);
    }
  }
}

// ---- World and screen

// WorldToScreen: through the view and the projection's 4x3 part, then x
// and y over the projected depth.
TEST(XCamera, WorldToScreenMatchesTheReferenceTransform) {
  struct Case {
    V3 eye, center, up;
    XFrustum frustum;
  };
  const Case cases[] = {
      {{7, 10, 4}, {0, 0, 0}, {0, 1, 0}, Frustum(-0.64f, 0.64f, -0.48f, 0.48f, 1.0f, 1000.0f, false)},
      {{-3, 2, 5}, {1, -4, 0.5}, {0.3, 1, -0.2}, Frustum(-0.2f, 0.7f, -0.3f, 0.1f, 2.5f, 80.0f, false)},
      {{0, 0, 700}, {0, 0, 0}, {0, 1, 0}, Frustum(-320, 320, -240, 240, 10, 1000, true)},
  };
  const V3 points[] = {{0, 0, 0}, {1, 2, -3}, {-4, 0.5, 2}, {10, -7, 1}};
  for (const Case& c : cases) {
    ZymPtr<XCamera> pCamera = NewCamera();
    pCamera->SetPosition(XVector3{(float)c.eye.x, (float)c.eye.y, (float)c.eye.z});
    pCamera->SetLookAt(XVector3{(float)c.center.x, (float)c.center.y, (float)c.center.z});
    pCamera->SetViewUp(XVector3{(float)c.up.x, (float)c.up.y, (float)c.up.z});
    pCamera->SetFrustum(&c.frustum);
    const M4 view = LookAt(c.eye, c.center, c.up);
    const M4 proj = ReferenceProjection(c.frustum);
    for (V3 p : points) {
      const auto e = Mul4(p, view);
      const V3 eye = {e[0], e[1], e[2]};
      // The projection taken as 4x3: its fourth column is dropped.
      const V3 s = {eye.x * proj[0][0] + eye.y * proj[1][0] + eye.z * proj[2][0] + proj[3][0],
                    eye.x * proj[0][1] + eye.y * proj[1][1] + eye.z * proj[2][1] + proj[3][1],
                    eye.x * proj[0][2] + eye.y * proj[1][2] + eye.z * proj[2][2] + proj[3][2]};
      XVector3 in = {(float)p.x, (float)p.y, (float)p.z}, out;
      ASSERT_EQ(ZYM_OK, pCamera->WorldToScreen(in, out));
      SCOPED_TRACE(testing::Message() << "point " << p.x << " " << p.y << " " << p.z);
      EXPECT_NEAR(s.x / s.z, out.x, 1e-4 * (1 + std::fabs(s.x / s.z)));
      EXPECT_NEAR(s.y / s.z, out.y, 1e-4 * (1 + std::fabs(s.y / s.z)));
      EXPECT_NEAR(s.z, out.z, 1e-4 * (1 + std::fabs(s.z)));
    }
  }
}

TEST(XCamera, WorldToScreenAtProjectedDepthZeroKeepsXAndY) {
  ZymPtr<XCamera> pCamera = NewCamera();
  // Orthographic over depths -1 to 1: eye depth 0 projects to depth 0.
  const XFrustum fr = Frustum(-2, 2, -1, 1, -1, 1, true);
  pCamera->SetFrustum(&fr);
  XVector3 in = {1.0f, 0.5f, 0.0f}, out;
  ASSERT_EQ(ZYM_OK, pCamera->WorldToScreen(in, out));
  EXPECT_FLOAT_EQ(0.5f, out.x);
  EXPECT_FLOAT_EQ(0.5f, out.y);
  EXPECT_EQ(0.0f, out.z);
}

// ScreenToWorld: back through the inverse projection (4x3, no division)
// and the inverse view, worked out here from the camera's axes.
TEST(XCamera, ScreenToWorldMatchesTheReferenceInverse) {
  struct Case {
    V3 eye, center, up;
    XFrustum frustum;
  };
  const Case cases[] = {
      {{0, 0, 700}, {0, 0, 0}, {0, 1, 0}, Frustum(-320, 320, -240, 240, 10, 1000, true)},
      {{7, 10, 4}, {0, 0, 0}, {0, 1, 0}, Frustum(-0.64f, 0.64f, -0.48f, 0.48f, 1.0f, 1000.0f, false)},
      {{-3, 2, 5}, {1, -4, 0.5}, {0.3, 1, -0.2}, Frustum(-0.2f, 0.7f, -0.3f, 0.1f, 2.5f, 80.0f, false)},
  };
  const V3 screen[] = {{0, 0, 0}, {1, 1, 0.5}, {-0.5, 0.25, -0.9}};
  for (const Case& c : cases) {
    ZymPtr<XCamera> pCamera = NewCamera();
    pCamera->SetPosition(XVector3{(float)c.eye.x, (float)c.eye.y, (float)c.eye.z});
    pCamera->SetLookAt(XVector3{(float)c.center.x, (float)c.center.y, (float)c.center.z});
    pCamera->SetViewUp(XVector3{(float)c.up.x, (float)c.up.y, (float)c.up.z});
    pCamera->SetFrustum(&c.frustum);
    const XFrustum& fr = c.frustum;
    const double l = fr.Left, r = fr.Right, t = fr.Top, b = fr.Bottom, n = fr.Front, f = fr.Back;
    // The camera's axes (gluLookAt's side, up and backward).
    const V3 fwd = Unit(Sub(c.center, c.eye));
    const V3 side = Unit(Cross(fwd, c.up));
    const V3 up = Cross(side, fwd);
    for (V3 s : screen) {
      V3 eye;
      if (fr.Parallel) {
        eye = {(s.x + (r + l) / (r - l)) * (r - l) / 2, (s.y + (b + t) / (b - t)) * (b - t) / 2,
               (s.z + (f + n) / (f - n)) * (f - n) / -2};
      } else {
        // Solve x' = 2/(r-l) x + (r+l)/(r-l) z, y' likewise, and
        // z' = -(f+n)/(f-n) z - 2nf/(f-n).
        eye.z = (s.z + 2 * n * f / (f - n)) / (-(f + n) / (f - n));
        eye.x = (s.x - (r + l) / (r - l) * eye.z) * (r - l) / 2;
        eye.y = (s.y - (b + t) / (b - t) * eye.z) * (b - t) / 2;
      }
      const V3 world = AddV3(c.eye, AddV3(Scale(side, eye.x), AddV3(Scale(up, eye.y), Scale(fwd, -eye.z))));
      XVector3 in = {(float)s.x, (float)s.y, (float)s.z}, out;
      ASSERT_EQ(ZYM_OK, pCamera->ScreenToWorld(in, out));
      const double tolerance = 1e-4 * (1 + std::sqrt(Dot(world, world)));
      SCOPED_TRACE(testing::Message() << "screen " << s.x << " " << s.y << " " << s.z);
      EXPECT_NEAR(world.x, out.x, tolerance);
      EXPECT_NEAR(world.y, out.y, tolerance);
      EXPECT_NEAR(world.z, out.z, tolerance);
    }
  }
}

// ---- From a scene camera

// A scene that knows one camera node under one parent and reports a fixed
// world matrix for it.
class OneCameraScene : public IXScene {
 public:
  ZRESULT QueryInterface(const _GUID&, void**) override { return ZYM_E_NOINTERFACE; }
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }
  ZRESULT AddCamera(XSceneCamera*, XContainer*, XMatrix**, unsigned int) override { return ZYM_E_NOTIMPL; }
  ZRESULT RemoveCamera(XSceneCamera*, XContainer*) override { return ZYM_E_NOTIMPL; }
  unsigned int GetCameraCount() override { return 0; }
  ZRESULT GetCameraAtIndex(unsigned int, XSceneCamera**, XContainer**) override { return ZYM_E_NOTIMPL; }
  ZRESULT UpdateCamera(XSceneCamera* pCamera, XContainer* pParent, XMatrix43** ppMatrix) override {
    m_nCalls++;
    if (pCamera == m_pCamera && pParent == m_pParent) {
      *ppMatrix = &m_World;
      return ZYM_OK;
    }
    *ppMatrix = nullptr;
    return ZYM_E_FAIL;
  }
  ZRESULT AddProxy(XProxy*, XContainer*, XMatrix**, unsigned int) override { return ZYM_E_NOTIMPL; }
  ZRESULT RemoveProxy(XProxy*, XContainer*) override { return ZYM_E_NOTIMPL; }
  unsigned int GetProxyCount() override { return 0; }
  ZRESULT GetProxyAtIndex(unsigned int, XProxy**, XContainer**) override { return ZYM_E_NOTIMPL; }
  ZRESULT UpdateProxy(XProxy*, XContainer*, XMatrix43**) override { return ZYM_E_NOTIMPL; }
  ZRESULT Clear() override { return ZYM_OK; }
  ZymClass* GetClass() override { return nullptr; }

  XSceneCamera* m_pCamera = nullptr;
  XContainer* m_pParent = nullptr;
  XMatrix43 m_World = XMatrix43::Identity;
  int m_nCalls = 0;
};

TEST(XCamera, SetFromSceneCameraTakesTheLensAndTheNodesWorldMatrix) {
  sgcore::StartEngine();
  ZymPtr<XSceneCamera> pNode(ZymCreate<XSceneCamera>());
  ZymPtr<XGroup> pParent(ZymCreate<XGroup>());
  pNode->SetAperture(XVector2f{1.0f, 1.0f});
  pNode->SetFocalLength(25.4f);
  pNode->SetNearClip(1.0f);
  pNode->SetFarClip(100.0f);
  OneCameraScene scene;
  scene.m_pCamera = pNode.Get();
  scene.m_pParent = pParent.Get();
  // Turned a quarter about y (x goes to -z), moved to (5, 2, 3).
  scene.m_World = XMatrix43::Identity;
  scene.m_World.m11 = 0;
  scene.m_World.m13 = -1;
  scene.m_World.m31 = 1;
  scene.m_World.m33 = 0;
  scene.m_World.m41 = 5;
  scene.m_World.m42 = 2;
  scene.m_World.m43 = 3;

  ZymPtr<XCamera> pCamera = NewCamera();
  pCamera->SetPosition(XVector3{100, 100, 100});
  ASSERT_EQ(ZYM_OK, pCamera->SetFromSceneCamera(pNode.Get(), pParent.Get(), &scene));
  EXPECT_EQ(1, scene.m_nCalls);

  const XFrustum& fr = pCamera->GetFrustum();
  EXPECT_FLOAT_EQ(-0.5f, fr.Left);
  EXPECT_FLOAT_EQ(0.5f, fr.Right);
  EXPECT_FLOAT_EQ(-0.5f, fr.Top);
  EXPECT_FLOAT_EQ(0.5f, fr.Bottom);
  EXPECT_EQ(1.0f, fr.Front);
  EXPECT_EQ(100.0f, fr.Back);
  EXPECT_FALSE(fr.Parallel);
  EXPECT_FLOAT_EQ(2.0f, pCamera->GetProjection().m11);
  EXPECT_FLOAT_EQ(2.0f, pCamera->GetProjection().m22);
  EXPECT_EQ(-1.0f, pCamera->GetProjection().m34);

  // The view undoes the node's world matrix (the earlier position change
  // no longer counts): world * view is the identity.
  const XMatrix4& v = pCamera->GetView();
  const double w[4][4] = {{0, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {5, 2, 3, 1}};
  const float* ve = Entries(v);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += w[r][k] * ve[4 * k + c];
      EXPECT_NEAR(r == c ? 1.0 : 0.0, sum, 1e-6) << r << "," << c;
    }
  // The node's position is the eye: the inverse view carries it.
  EXPECT_FLOAT_EQ(5.0f, pCamera->GetInvView().m41);
  EXPECT_FLOAT_EQ(2.0f, pCamera->GetInvView().m42);
  EXPECT_FLOAT_EQ(3.0f, pCamera->GetInvView().m43);
}

TEST(XCameraDeathTest, SceneCameraUnknownToTheSceneIsAnInvariantViolation) {
  sgcore::StartEngine();
  ZymPtr<XSceneCamera> pNode(ZymCreate<XSceneCamera>());
  pNode->SetFocalLength(35.0f);
  OneCameraScene scene;
  ZymPtr<XCamera> pCamera = NewCamera();
  EXPECT_DEATH(pCamera->SetFromSceneCamera(pNode.Get(), nullptr, &scene), "");
}

}  // namespace
