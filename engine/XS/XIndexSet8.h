// Vertex indices as unsigned bytes. They are stored and returned unchanged;
// this platform's drawing does not read them.
#pragma once

#include <cstdint>

#include "XCtr/ZymArray.h"
#include "XS/XIndexArray.h"

ZYM_DECLARE_CLASS(XIndexSet8);

class XIndexSet8 : public XIndexArray {
  ZYM_CONTAINER(XIndexSet8);

 public:
  explicit XIndexSet8(uint32_t id = c_class.GetId()) : XIndexArray(id) {}

  ZymMF<uint8_t>& GetIndex() { return m_Index; }
  const ZymMF<uint8_t>& GetIndex() const { return m_Index; }

 private:
  ZymMF<uint8_t> m_Index{kZymMem_Mem2};
};
