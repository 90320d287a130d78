/*
 * Turns an eye placement and a frustum into view and projection matrices and maps points with
 * them. Changing the position, look-at point or up vector only raises dirty flags; the view and
 * then its inverse are rebuilt when asked for. A new frustum rebuilds the projection at once,
 * while its inverse waits for the first request. Points are row vectors, so translations sit in
 * the fourth row.
 */
#include "XS/XCamera.h"

#include <cmath>

#include "XS/IXScene.h"
#include "XS/XSUnit.h"
#include "XS/XSceneCamera.h"

ZYM_DEFINE_CLASS(XCamera, XCamera, XS, kCategory_Object, 0xFFE4C5F7, 0x607D, 0x4DAC, 0x9BCC, 0x9538B409CFB7);
ZYM_INTERFACE_MAP(XCamera, ZYM_INTERFACE(IXCamera));

namespace {

float Dot(const XVector3& a, const XVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

float Length(const XVector3& v) { return std::sqrt(Dot(v, v)); }

// v - (v . n) n: v with its part along the unit vector n removed.
XVector3 RemoveComponent(const XVector3& v, const XVector3& n) {
  // For v = (0, 1, 1) and n = (0, 0, 1), d is 1 and the result is (0, 1, 0).
  const float d = Dot(v, n);
  return XVector3{v.x - d * n.x, v.y - d * n.y, v.z - d * n.z};
}

// v scaled to unit length; a zero vector stays zero.
XVector3 Normalised(const XVector3& v) {
  const float len = Length(v);
  if (len == 0.0f) return v;
  return XVector3{v.x / len, v.y / len, v.z / len};
}

// A shorter remainder counts as an up vector along the viewing direction; scaling it to unit
// length would mostly magnify rounding error.
constexpr float kMinUpLength = 1e-6f;

}  // namespace

// The projection starts as the identity and is not computed from the default frustum, whose equal
// sides would make the scales divide by zero. The identity also supplies the view's fourth column,
// which CalcViewMatrix does not write.
XCamera::XCamera()
    : m_View(XMatrix4::Identity),
      m_InvView(XMatrix4::Identity),
      m_Projection(XMatrix4::Identity),
      m_InvProjection(XMatrix43::Identity),
      m_Frustum{-1.0f, -1.0f, -1.0f, -1.0f, 1.0f, 300.0f, false},
      m_Position{0.0f, 0.0f, 0.0f},
      m_LookAt{0.0f, 0.0f, -1.0f},
      m_ViewUp{0.0f, 1.0f, 0.0f} {}

// Takes back from the viewing direction, makes up perpendicular to it and gets right as their
// cross product. The default placement gives back (0, 0, 1), up (0, 1, 0) and right (1, 0, 0). The
// eye and the look-at point must differ, or back and right become zero vectors.
void XCamera::GetBases(XVector3& right, XVector3& up, XVector3& back) const {
  back = Normalised(XVector3{m_Position.x - m_LookAt.x, m_Position.y - m_LookAt.y, m_Position.z - m_LookAt.z});
  up = RemoveComponent(m_ViewUp, back);
  if (Length(up) < kMinUpLength) {
    // Looking straight down with up (0, 1, 0), back is (0, 1, 0): both the given up vector and the
    // y axis leave nothing, and the z axis gives up (0, 0, 1).
    up = RemoveComponent(XVector3::Y, back);
    if (Length(up) < kMinUpLength) up = RemoveComponent(XVector3::Z, back);
  }
  up = Normalised(up);
  // right = up x back.
  right = XVector3{up.y * back.z - up.z * back.y, up.z * back.x - up.x * back.z, up.x * back.y - up.y * back.x};
}

void XCamera::CalcViewMatrix() {
  XVector3 right, up, back;
  GetBases(right, up, back);
  // The axes fill the columns, so that multiplying a row vector yields its dot product with each
  // axis.
  m_View.m11 = right.x;
  m_View.m12 = up.x;
  m_View.m13 = back.x;
  m_View.m21 = right.y;
  m_View.m22 = up.y;
  m_View.m23 = back.y;
  m_View.m31 = right.z;
  m_View.m32 = up.z;
  m_View.m33 = back.z;
  // Moves the eye to the origin. An eye at (0, 0, 5) looking at the origin has back (0, 0, 1) and
  // m43 = -5, so the world origin lands at z = -5, in front of the camera.
  m_View.m41 = -Dot(m_Position, right);
  m_View.m42 = -Dot(m_Position, up);
  m_View.m43 = -Dot(m_Position, back);
}

void XCamera::CalcProjectionMatrix() {
  const float l = m_Frustum.Left, r = m_Frustum.Right, t = m_Frustum.Top, b = m_Frustum.Bottom;
  const float n = m_Frustum.Front, f = m_Frustum.Back;
  XMatrix4& P = m_Projection;
  P = XMatrix4{};
  P.m11 = 2.0f / (r - l);
  // Bottom is expected to be the larger vertical extent, as SetFromSceneCamera sets it, which
  // keeps this scale positive.
  P.m22 = 2.0f / (b - t);
  if (m_Frustum.Parallel) {
    P.m41 = -(r + l) / (r - l);
    P.m42 = -(b + t) / (b - t);
    P.m33 = -2.0f / (f - n);
    P.m43 = -(f + n) / (f - n);
    P.m44 = 1.0f;
  } else {
    // The side extents are at unit distance, so no factor of the near
    // distance appears in the scales.
    P.m31 = (r + l) / (r - l);
    P.m32 = (b + t) / (b - t);
    // Together with m43 and m34 this maps the near plane to depth -1 and the far plane to 1 after
    // division by w. With n = 1 and f = 3, m33 is -2 and m43 is -3: z = -1 gives -1 over w = 1,
    // and z = -3 gives 3 over w = 3.
    P.m33 = -(f + n) / (f - n);
    P.m43 = -2.0f * n * f / (f - n);
    P.m34 = -1.0f;
    P.m44 = 0.0f;
  }
  m_bInvProjectionDirty = true;
}

const XMatrix4& XCamera::GetView() {
  if (m_bViewDirty) {
    CalcViewMatrix();
    m_bViewDirty = false;
    m_bInvViewDirty = true;
  }
  return m_View;
}

const XMatrix4& XCamera::GetInvView() {
  // This call must come first: if it rebuilds the view, it raises the flag tested next.
  const XMatrix4& view = GetView();
  if (m_bInvViewDirty) {
    m_InvView.InverseFull(view);
    m_bInvViewDirty = false;
  }
  return m_InvView;
}

ZRESULT XCamera::SetView(const XMatrix4* pView) {
  ZYM_ASSERT(pView != nullptr);
  m_View = *pView;
  m_bInvViewDirty = true;
  return ZYM_OK;
}

const XMatrix43& XCamera::GetInvProjection() {
  if (m_bInvProjectionDirty) {
    XMatrix43 projection;
    projection.SetFromMatrix(m_Projection);
    m_InvProjection.Inverse(projection);
    m_bInvProjectionDirty = false;
  }
  return m_InvProjection;
}

ZRESULT XCamera::SetFrustum(const XFrustum* pFrustum) {
  ZYM_ASSERT(pFrustum != nullptr);
  m_Frustum = *pFrustum;
  CalcProjectionMatrix();
  return ZYM_OK;
}

ZRESULT XCamera::SetPosition(const XVector3& position) {
  m_Position = position;
  m_bViewDirty = true;
  m_bInvViewDirty = true;
  return ZYM_OK;
}

ZRESULT XCamera::SetLookAt(const XVector3& lookAt) {
  m_LookAt = lookAt;
  m_bViewDirty = true;
  m_bInvViewDirty = true;
  return ZYM_OK;
}

ZRESULT XCamera::SetViewUp(const XVector3& up) {
  m_ViewUp = up;
  m_bViewDirty = true;
  m_bInvViewDirty = true;
  return ZYM_OK;
}

ZRESULT XCamera::SetFromSceneCamera(XSceneCamera* pCamera, XContainer* pParent, IXScene* pScene) {
  ZYM_ASSERT(pCamera != nullptr && pScene != nullptr);
  // Aperture in inches, focal length in millimetres: half the film gate
  // over the focal length is the extent at unit distance.
  const float focal = pCamera->GetFocalLength();
  const float hx = pCamera->GetAperture().x * 25.4f * 0.5f;
  const float hy = pCamera->GetAperture().y * 25.4f * 0.5f;
  // An aperture of 1 inch with a focal length of 25.4 mm gives hx = 12.7 and side extents of -0.5
  // and 0.5.
  m_Frustum.Left = -hx / focal;
  m_Frustum.Right = hx / focal;
  m_Frustum.Top = -hy / focal;
  m_Frustum.Bottom = hy / focal;
  m_Frustum.Front = pCamera->GetNearClip();
  m_Frustum.Back = pCamera->GetFarClip();
  m_Frustum.Parallel = false;
  CalcProjectionMatrix();

  XMatrix43* pWorld = nullptr;
  pScene->UpdateCamera(pCamera, pParent, &pWorld);
  ZYM_ASSERT(pWorld != nullptr);
  const XMatrix4 world = {pWorld->m11, pWorld->m12, pWorld->m13, 0.0f, pWorld->m21, pWorld->m22, pWorld->m23, 0.0f,
                          pWorld->m31, pWorld->m32, pWorld->m33, 0.0f, pWorld->m41, pWorld->m42, pWorld->m43, 1.0f};
  // The world matrix places the camera in the scene, so its inverse is the view. Clearing the view
  // flag keeps GetView from replacing it with one built from the position, look-at point and up
  // vector, which this method leaves unchanged.
  m_View.InverseAffine(world);
  m_bViewDirty = false;
  m_bInvViewDirty = true;
  return ZYM_OK;
}

ZRESULT XCamera::WorldToScreen(XVector3& in, XVector3& out) {
  XMatrix43 view, projection;
  view.SetFromMatrix(GetView());
  projection.SetFromMatrix(m_Projection);
  // The intermediate point has its own variable, so in and out may be the same vector.
  XVector3 eye;
  eye.Transform(in, view);
  out.Transform(eye, projection);
  if (out.z != 0.0f) {
    out.x /= out.z;
    out.y /= out.z;
  }
  return ZYM_OK;
}

ZRESULT XCamera::ScreenToWorld(XVector3& in, XVector3& out) {
  XMatrix43 invView;
  invView.SetFromMatrix(GetInvView());
  XVector3 eye;
  eye.Transform(in, GetInvProjection());
  out.Transform(eye, invView);
  return ZYM_OK;
}
