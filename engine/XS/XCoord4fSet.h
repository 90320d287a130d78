// Vertex positions as four 32-bit floats per vertex (the drawing uses x, y
// and z). Skinned is a run-time array beside them that is never written to
// or read from an archive.
#pragma once

#include "XCtr/ZymArray.h"
#include "XMath/XVector4.h"
#include "XS/XCoordSet.h"

ZYM_DECLARE_CLASS(XCoord4fSet);

class XCoord4fSet : public XCoordSet {
  ZYM_CONTAINER(XCoord4fSet);

 public:
  explicit XCoord4fSet(uint32_t id = c_class.GetId()) : XCoordSet(id) {}

  ZymMF<XCoord4f>& GetCoord() { return m_Coord; }
  const ZymMF<XCoord4f>& GetCoord() const { return m_Coord; }
  ZymMF<XCoord4f>& GetSkinned() { return m_Skinned; }
  const ZymMF<XCoord4f>& GetSkinned() const { return m_Skinned; }

 private:
  ZymMF<XCoord4f> m_Coord{kZymMem_Mem2};
  ZymMF<XCoord4f> m_Skinned;
};
