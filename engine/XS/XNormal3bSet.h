// Vertex normals as three signed bytes per vertex, stored and returned
// unchanged (their decoding is left to the renderer that uses them).
#pragma once

#include "XCtr/ZymArray.h"
#include "XS/XNormalSet.h"
#include "XS/XVertexElements.h"

ZYM_DECLARE_CLASS(XNormal3bSet);

class XNormal3bSet : public XNormalSet {
  ZYM_CONTAINER(XNormal3bSet);

 public:
  explicit XNormal3bSet(uint32_t id = c_class.GetId()) : XNormalSet(id) {}

  ZymMF<XNormal3b>& GetNormal() { return m_Normal; }
  const ZymMF<XNormal3b>& GetNormal() const { return m_Normal; }

 private:
  ZymMF<XNormal3b> m_Normal{kZymMem_Mem2};
};
