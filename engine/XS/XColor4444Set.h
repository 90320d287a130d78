// Vertex colours packed into one 16-bit word per vertex: four 4-bit
// channels, alpha in bits 12 to 15.
#pragma once

#include <cstdint>

#include "XCtr/ZymArray.h"
#include "XS/XColorSet.h"

ZYM_DECLARE_CLASS(XColor4444Set);

class XColor4444Set : public XColorSet {
  ZYM_CONTAINER(XColor4444Set);

 public:
  explicit XColor4444Set(uint32_t id = c_class.GetId()) : XColorSet(id) {}

  ZymMF<uint16_t>& GetColor() { return m_Color; }
  const ZymMF<uint16_t>& GetColor() const { return m_Color; }

 private:
  ZymMF<uint16_t> m_Color{kZymMem_Mem2};
};
