// The camera node that a scene exports: a lens of FocalLength millimetres
// over a film gate of Aperture inches (width, height), drawing between
// NearClip and FarClip. The scene-gathering action collects the cameras of
// a graph with their world matrices; a render camera set from one takes
// its frustum from these values and its view from the node's world matrix.
// FocalLength must be set (non-zero) before a camera is set from the node.
#pragma once

#include "XMath/XVector2.h"
#include "XS/XNode.h"

ZYM_DECLARE_CLASS(XSceneCamera);

class XSceneCamera : public XNode {
  ZYM_CONTAINER(XSceneCamera);

 public:
  explicit XSceneCamera(uint32_t id = c_class.GetId()) : XNode(id) {}

  float GetFocalLength() const { return m_fFocalLength; }
  void SetFocalLength(float value) { m_fFocalLength = value; }
  float GetNearClip() const { return m_fNearClip; }
  void SetNearClip(float value) { m_fNearClip = value; }
  float GetFarClip() const { return m_fFarClip; }
  void SetFarClip(float value) { m_fFarClip = value; }
  const XVector2f& GetAperture() const { return m_Aperture; }
  void SetAperture(const XVector2f& value) { m_Aperture = value; }

 private:
  float m_fFocalLength = 0.0f;
  float m_fNearClip = 0.0f;
  float m_fFarClip = 0.0f;
  XVector2f m_Aperture = {0.0f, 0.0f};
};
