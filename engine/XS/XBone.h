// A bone of a skinned model. The cull-sort overwrites Transform with
// PoseMatrix times the current matrix before visiting the bone's children,
// so Transform is the bone's skinning matrix for the frame being culled;
// skinned shapes read it through their bone palette. Affine is stored and
// archived only.
#pragma once

#include "XMath/XMatrix4.h"
#include "XS/XInteriorNode.h"

ZYM_DECLARE_CLASS(XBone);

class XBone : public XInteriorNode {
  ZYM_CONTAINER(XBone);

 public:
  explicit XBone(uint32_t id = c_class.GetId()) : XInteriorNode(id) {}

  const XMatrix4& GetPoseMatrix() const { return m_PoseMatrix; }
  void SetPoseMatrix(const XMatrix4& m) { m_PoseMatrix = m; }
  const XMatrix4& GetTransform() const { return m_Transform; }
  void SetTransform(const XMatrix4& m) { m_Transform = m; }
  bool GetAffine() const { return m_bAffine; }
  void SetAffine(bool bAffine) { m_bAffine = bAffine; }

 private:
  XMatrix4 m_PoseMatrix = XMatrix4::Identity;
  XMatrix4 m_Transform = XMatrix4::Identity;
  bool m_bAffine = false;
};
