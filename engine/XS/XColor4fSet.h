// Vertex colours as four 32-bit floats (red, green, blue, alpha) per
// vertex.
#pragma once

#include "XCtr/ZymArray.h"
#include "XMath/XColor4f.h"
#include "XS/XColorSet.h"

ZYM_DECLARE_CLASS(XColor4fSet);

class XColor4fSet : public XColorSet {
  ZYM_CONTAINER(XColor4fSet);

 public:
  explicit XColor4fSet(uint32_t id = c_class.GetId()) : XColorSet(id) {}

  ZymMF<XColor4f>& GetColor() { return m_Color; }
  const ZymMF<XColor4f>& GetColor() const { return m_Color; }

 private:
  ZymMF<XColor4f> m_Color{kZymMem_Mem2};
};
