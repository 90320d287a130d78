// Vertex positions as three 32-bit floats (x, y, z) per vertex, used as
// they are.
#pragma once

#include "XCtr/ZymArray.h"
#include "XMath/XVector3.h"
#include "XS/XCoordSet.h"

ZYM_DECLARE_CLASS(XCoord3fSet);

class XCoord3fSet : public XCoordSet {
  ZYM_CONTAINER(XCoord3fSet);

 public:
  explicit XCoord3fSet(uint32_t id = c_class.GetId()) : XCoordSet(id) {}

  ZymMF<XCoord3f>& GetCoord() { return m_Coord; }
  const ZymMF<XCoord3f>& GetCoord() const { return m_Coord; }

 private:
  ZymMF<XCoord3f> m_Coord{kZymMem_Mem2};
};
