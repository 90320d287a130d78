// A matrix core that also stores a rotation quaternion. The traversals use
// only its Matrix; the quaternion and its changed flag are kept for
// whoever sets them, and nothing turns the quaternion into the matrix.
#pragma once

#include "XMath/XQuat.h"
#include "XS/XMatrix.h"

ZYM_DECLARE_CLASS(XQuatTransform);

class XQuatTransform : public XMatrix {
  ZYM_CONTAINER(XQuatTransform);

 public:
  explicit XQuatTransform(uint32_t id = c_class.GetId()) : XMatrix(id) {}

  const XQuat& GetQuat() const { return m_Quat; }
  // Copies the quaternion and sets the quaternion-changed flag; the
  // container's changed bit is not touched.
  void SetQuat(const XQuat& q) {
    m_Quat = q;
    m_bQuatChanged = true;
  }
  bool IsQuatChanged() const { return m_bQuatChanged; }

 private:
  XQuat m_Quat = XQuat::Identity;
  // Not a field: set at construction and by SetQuat.
  bool m_bQuatChanged = true;
};
