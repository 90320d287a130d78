// Vertex normals as four signed bytes per vertex, stored and returned
// unchanged (their decoding is left to the renderer that uses them).
#pragma once

#include "XCtr/ZymArray.h"
#include "XS/XNormalSet.h"
#include "XS/XVertexElements.h"

ZYM_DECLARE_CLASS(XNormal4bSet);

class XNormal4bSet : public XNormalSet {
  ZYM_CONTAINER(XNormal4bSet);

 public:
  explicit XNormal4bSet(uint32_t id = c_class.GetId()) : XNormalSet(id) {}

  ZymMF<XNormal4b>& GetNormal() { return m_Normal; }
  const ZymMF<XNormal4b>& GetNormal() const { return m_Normal; }

 private:
  ZymMF<XNormal4b> m_Normal{kZymMem_Mem2};
};
