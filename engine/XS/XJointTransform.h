// A skeletal joint: its rotation is the joint's axis rotation, then the
// animated rotation, then the joint orientation, scaled first and
// translated last (see ZymUpdateTransform). Bones below joints take their
// skinning matrices from the accumulated joint matrices.
#pragma once

#include "XS/XTransform.h"

ZYM_DECLARE_CLASS(XJointTransform);

class XJointTransform : public XTransform {
  ZYM_CONTAINER(XJointTransform);

 public:
  explicit XJointTransform(uint32_t id = c_class.GetId()) : XTransform(id) {}

  // Euler angles in radians, applied in the order XYZ.
  const XVector3& GetRotateAxis() const { return m_RotateAxis; }
  void SetRotateAxis(const XVector3& v) {
    m_RotateAxis = v;
    MarkChanged();
  }
  // Euler angles in radians, applied in the order XYZ.
  const XVector3& GetJointOrientation() const { return m_JointOrientation; }
  void SetJointOrientation(const XVector3& v) {
    m_JointOrientation = v;
    MarkChanged();
  }

 private:
  XVector3 m_RotateAxis = {0.0f, 0.0f, 0.0f};
  XVector3 m_JointOrientation = {0.0f, 0.0f, 0.0f};
};
