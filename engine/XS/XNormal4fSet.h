// Vertex normals as four 32-bit floats per vertex; the fourth component is
// stored and returned unchanged.
#pragma once

#include "XCtr/ZymArray.h"
#include "XMath/XVector4.h"
#include "XS/XNormalSet.h"

ZYM_DECLARE_CLASS(XNormal4fSet);

class XNormal4fSet : public XNormalSet {
  ZYM_CONTAINER(XNormal4fSet);

 public:
  explicit XNormal4fSet(uint32_t id = c_class.GetId()) : XNormalSet(id) {}

  ZymMF<XVector4>& GetNormal() { return m_Normal; }
  const ZymMF<XVector4>& GetNormal() const { return m_Normal; }

 private:
  ZymMF<XVector4> m_Normal{kZymMem_Mem2};
};
