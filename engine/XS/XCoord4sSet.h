// Vertex positions as four signed 16-bit integers per vertex, with no scale
// of their own; the fourth component is stored and returned unchanged.
#pragma once

#include "XCtr/ZymArray.h"
#include "XS/XCoordSet.h"
#include "XS/XVertexElements.h"

ZYM_DECLARE_CLASS(XCoord4sSet);

class XCoord4sSet : public XCoordSet {
  ZYM_CONTAINER(XCoord4sSet);

 public:
  explicit XCoord4sSet(uint32_t id = c_class.GetId()) : XCoordSet(id) {}

  ZymMF<XCoord4s>& GetCoord() { return m_Coord; }
  const ZymMF<XCoord4s>& GetCoord() const { return m_Coord; }

 private:
  ZymMF<XCoord4s> m_Coord{kZymMem_Mem2};
};
