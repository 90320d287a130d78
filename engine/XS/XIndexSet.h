// Vertex indices as unsigned 16-bit integers: the index array that the
// drawing of indexed geo-sets reads.
#pragma once

#include <cstdint>

#include "XCtr/ZymArray.h"
#include "XS/XIndexArray.h"

ZYM_DECLARE_CLASS(XIndexSet);

class XIndexSet : public XIndexArray {
  ZYM_CONTAINER(XIndexSet);

 public:
  explicit XIndexSet(uint32_t id = c_class.GetId()) : XIndexArray(id) {}

  ZymMF<uint16_t>& GetIndex() { return m_Index; }
  const ZymMF<uint16_t>& GetIndex() const { return m_Index; }

 private:
  ZymMF<uint16_t> m_Index{kZymMem_Mem2};
};
