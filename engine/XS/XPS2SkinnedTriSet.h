// Triangles with bone indices, kept for another platform: the data are
// stored and returned unchanged, and this platform does not draw them.
#pragma once

#include <cstdint>

#include "XCtr/ZymArray.h"
#include "XS/XGeoSet.h"

ZYM_DECLARE_CLASS(XPS2SkinnedTriSet);

class XPS2SkinnedTriSet : public XGeoSet {
  ZYM_CONTAINER(XPS2SkinnedTriSet);

 public:
  explicit XPS2SkinnedTriSet(uint32_t id = c_class.GetId()) : XGeoSet(id) {}

  ZymMF<uint16_t>& GetBoneIndices() { return m_BoneIndices; }
  const ZymMF<uint16_t>& GetBoneIndices() const { return m_BoneIndices; }

 private:
  ZymMF<uint16_t> m_BoneIndices;
};
