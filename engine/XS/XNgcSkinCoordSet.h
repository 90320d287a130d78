// Skinned vertex positions in the flat float layout of another platform.
// The floats are stored and returned unchanged; nothing here draws them.
#pragma once

#include "XCtr/ZymArray.h"
#include "XS/XCoordSet.h"

ZYM_DECLARE_CLASS(XNgcSkinCoordSet);

class XNgcSkinCoordSet : public XCoordSet {
  ZYM_CONTAINER(XNgcSkinCoordSet);

 public:
  explicit XNgcSkinCoordSet(uint32_t id = c_class.GetId()) : XCoordSet(id) {}

  ZymMF<float>& GetCoord() { return m_Coord; }
  const ZymMF<float>& GetCoord() const { return m_Coord; }

 private:
  ZymMF<float> m_Coord{kZymMem_Mem2};
};
