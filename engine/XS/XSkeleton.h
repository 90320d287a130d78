// A node holding a skeleton as parallel per-joint arrays: joint transforms,
// parent indices, names, pose matrices and world transforms. It is stored
// and archived; no traversal reads the arrays.
#pragma once

#include "XBase/XString.h"
#include "XCtr/ZymArray.h"
#include "XMath/XMatrix4.h"
#include "XS/XNode.h"

ZYM_DECLARE_CLASS(XSkeleton);

class XSkeleton : public XNode {
  ZYM_CONTAINER(XSkeleton);

 public:
  explicit XSkeleton(uint32_t id = c_class.GetId()) : XNode(id) {}

  ZymMF<XMatrix4>& GetJointTransforms() { return m_JointTransforms; }
  const ZymMF<XMatrix4>& GetJointTransforms() const { return m_JointTransforms; }
  ZymMF<uint8_t>& GetParentTransforms() { return m_ParentTransforms; }
  const ZymMF<uint8_t>& GetParentTransforms() const { return m_ParentTransforms; }
  ZymMF<XString>& GetJointNames() { return m_JointNames; }
  const ZymMF<XString>& GetJointNames() const { return m_JointNames; }
  ZymMF<XMatrix4>& GetPoseMatrices() { return m_PoseMatrices; }
  const ZymMF<XMatrix4>& GetPoseMatrices() const { return m_PoseMatrices; }
  ZymMF<XMatrix4>& GetTransforms() { return m_Transforms; }
  const ZymMF<XMatrix4>& GetTransforms() const { return m_Transforms; }

 private:
  ZymMF<XMatrix4> m_JointTransforms;
  ZymMF<uint8_t> m_ParentTransforms;
  ZymMF<XString> m_JointNames;
  ZymMF<XMatrix4> m_PoseMatrices;
  ZymMF<XMatrix4> m_Transforms;
};
