// Vertex positions as three signed 16-bit integers (x, y, z) per vertex.
// This class applies no scale: the integers are the coordinates. The derived
// classes carry a scale convention of their own.
#pragma once

#include "XCtr/ZymArray.h"
#include "XMath/XVector3s.h"
#include "XS/XCoordSet.h"

ZYM_DECLARE_CLASS(XCoord3sSet);

class XCoord3sSet : public XCoordSet {
  ZYM_CONTAINER(XCoord3sSet);

 public:
  explicit XCoord3sSet(uint32_t id = c_class.GetId()) : XCoordSet(id) {}

  ZymMF<XVector3s>& GetCoord() { return m_Coord; }
  const ZymMF<XVector3s>& GetCoord() const { return m_Coord; }

 private:
  ZymMF<XVector3s> m_Coord{kZymMem_Mem2};
};
