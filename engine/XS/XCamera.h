// XCamera: the engine's render camera. It keeps a view matrix, built lazily
// from a position, a look-at point and an up vector (or set directly), and a
// projection built from a frustum whose side extents are measured at unit
// distance from the eye, with cached inverses of both. The cull-sort action
// reads its view, projection and frustum; the render manager keeps one per
// scene. A plain engine object, created through CLSID_XCamera.
#pragma once

#include "XBase/ZymObject.h"
#include "XS/IXCamera.h"

ZYM_DECLARE_CLASS(XCamera);

class XCamera : public IXCamera, public ZymObjectBase {
  ZYM_CLASS(XCamera);

 public:
  // Identity view and projection; frustum Left, Right, Top, Bottom -1,
  // Front 1, Back 300, perspective; position (0, 0, 0), look-at (0, 0, -1),
  // up (0, 1, 0); the view and both inverses are due for rebuilding.
  XCamera();

  IXCamera* Clone() override { return nullptr; }
  const XMatrix4& GetView() override;
  const XMatrix4& GetInvView() override;
  ZRESULT SetView(const XMatrix4* pView) override;
  const XMatrix4& GetProjection() override { return m_Projection; }
  const XMatrix43& GetInvProjection() override;
  const XFrustum& GetFrustum() override { return m_Frustum; }
  ZRESULT SetFrustum(const XFrustum* pFrustum) override;
  ZRESULT SetPosition(const XVector3& position) override;
  ZRESULT SetLookAt(const XVector3& lookAt) override;
  ZRESULT SetViewUp(const XVector3& up) override;
  const XVector3& GetPosition() override { return m_Position; }
  const XVector3& GetLookAt() override { return m_LookAt; }
  const XVector3& GetViewUp() override { return m_ViewUp; }
  // The scene must know the node: a missing world matrix is an invariant
  // violation. The node's FocalLength must not be 0.
  ZRESULT SetFromSceneCamera(XSceneCamera* pCamera, XContainer* pParent, IXScene* pScene) override;
  ZRESULT ScreenToWorld(XVector3& in, XVector3& out) override;
  // A point whose projected depth is 0 keeps its undivided x and y.
  ZRESULT WorldToScreen(XVector3& in, XVector3& out) override;

  // The camera's unit axes: right, up and back (from the look-at point
  // towards the eye). An up vector along the viewing direction is replaced
  // by the world y axis, or the world z axis when that is along it too.
  void GetBases(XVector3& right, XVector3& up, XVector3& back) const;

 private:
  // Writes the upper 3x3 and the translation of the view from the bases;
  // the fourth column keeps what it holds.
  void CalcViewMatrix();
  // Rebuilds the projection from the frustum, orthographic or perspective.
  void CalcProjectionMatrix();

  XMatrix4 m_View;
  XMatrix4 m_InvView;
  XMatrix4 m_Projection;
  XMatrix43 m_InvProjection;
  XFrustum m_Frustum;
  XVector3 m_Position;
  XVector3 m_LookAt;
  XVector3 m_ViewUp;
  bool m_bViewDirty = true;
  bool m_bInvViewDirty = true;
  bool m_bInvProjectionDirty = true;
};
