// Vertex normals as three 32-bit floats (x, y, z) per vertex.
#pragma once

#include "XCtr/ZymArray.h"
#include "XMath/XVector3.h"
#include "XS/XNormalSet.h"

ZYM_DECLARE_CLASS(XNormal3fSet);

class XNormal3fSet : public XNormalSet {
  ZYM_CONTAINER(XNormal3fSet);

 public:
  explicit XNormal3fSet(uint32_t id = c_class.GetId()) : XNormalSet(id) {}

  ZymMF<XVector3>& GetNormal() { return m_Normal; }
  const ZymMF<XVector3>& GetNormal() const { return m_Normal; }

 private:
  ZymMF<XVector3> m_Normal{kZymMem_Mem2};
};
