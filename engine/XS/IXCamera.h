// The interface of the engine's render camera: a view matrix (set directly
// or built from a position, a look-at point and an up vector), a
// projection built from a frustum, their inverses, and conversions between
// world space and normalised screen space.
#pragma once

#include "XBase/IUnknown.h"
#include "XMath/XFrustum.h"
#include "XMath/XMatrix4.h"
#include "XMath/XMatrix43.h"
#include "XMath/XVector3.h"

class IXScene;
class XContainer;
class XSceneCamera;

ZYM_DECLARE_GUID(IID_IXCamera);

class IXCamera : public IUnknown {
 public:
  // Cameras are not cloned: always null.
  virtual IXCamera* Clone() = 0;
  // The view, rebuilt first when position, look-at or up changed.
  virtual const XMatrix4& GetView() = 0;
  // The full inverse of the view, recomputed when the view changed.
  virtual const XMatrix4& GetInvView() = 0;
  // Stores the view as given. A position, look-at or up change not yet
  // read through GetView still rebuilds the view at the next GetView.
  virtual ZRESULT SetView(const XMatrix4* pView) = 0;
  virtual const XMatrix4& GetProjection() = 0;
  // The inverse of the projection's 4x3 part, recomputed when the
  // projection changed.
  virtual const XMatrix43& GetInvProjection() = 0;
  virtual const XFrustum& GetFrustum() = 0;
  // Copies the frustum and rebuilds the projection.
  virtual ZRESULT SetFrustum(const XFrustum* pFrustum) = 0;
  virtual ZRESULT SetPosition(const XVector3& position) = 0;
  virtual ZRESULT SetLookAt(const XVector3& lookAt) = 0;
  virtual ZRESULT SetViewUp(const XVector3& up) = 0;
  virtual const XVector3& GetPosition() = 0;
  virtual const XVector3& GetLookAt() = 0;
  virtual const XVector3& GetViewUp() = 0;
  // Takes the frustum from the camera node's lens and the view from the
  // node's world matrix as the scene reports it.
  virtual ZRESULT SetFromSceneCamera(XSceneCamera* pCamera, XContainer* pParent, IXScene* pScene) = 0;
  // Normalised screen coordinates back through the inverse projection and
  // the inverse view (no perspective division).
  virtual ZRESULT ScreenToWorld(XVector3& in, XVector3& out) = 0;
  // World coordinates through the view and the projection, x and y divided
  // by the projected depth.
  virtual ZRESULT WorldToScreen(XVector3& in, XVector3& out) = 0;
  virtual ZymClass* GetClass() = 0;

 protected:
  ~IXCamera() = default;
};
