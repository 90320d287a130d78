// Vertex normals as three signed 16-bit integers per vertex, with no scale
// of their own (the derived class carries a fixed-point convention).
#pragma once

#include "XCtr/ZymArray.h"
#include "XMath/XVector3s.h"
#include "XS/XNormalSet.h"

ZYM_DECLARE_CLASS(XNormal3sSet);

class XNormal3sSet : public XNormalSet {
  ZYM_CONTAINER(XNormal3sSet);

 public:
  explicit XNormal3sSet(uint32_t id = c_class.GetId()) : XNormalSet(id) {}

  ZymMF<XVector3s>& GetNormal() { return m_Normal; }
  const ZymMF<XVector3s>& GetNormal() const { return m_Normal; }

 private:
  ZymMF<XVector3s> m_Normal{kZymMem_Mem2};
};
