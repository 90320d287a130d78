// Vertex colours as four unsigned bytes (red, green, blue, alpha) per
// vertex.
#pragma once

#include "XCtr/ZymArray.h"
#include "XMath/XColor4ub.h"
#include "XS/XColorSet.h"

ZYM_DECLARE_CLASS(XColor4ubSet);

class XColor4ubSet : public XColorSet {
  ZYM_CONTAINER(XColor4ubSet);

 public:
  explicit XColor4ubSet(uint32_t id = c_class.GetId()) : XColorSet(id) {}

  ZymMF<XColor4ub>& GetColor() { return m_Color; }
  const ZymMF<XColor4ub>& GetColor() const { return m_Color; }

 private:
  ZymMF<XColor4ub> m_Color{kZymMem_Mem2};
};
