// Triangle strips with bone indices, kept for another platform: the data are
// stored and returned unchanged, and this platform does not draw them.
#pragma once

#include <cstdint>

#include "XCtr/ZymArray.h"
#include "XS/XGeoSet.h"

ZYM_DECLARE_CLASS(XPS2SkinnedTriStripSet);

class XPS2SkinnedTriStripSet : public XGeoSet {
  ZYM_CONTAINER(XPS2SkinnedTriStripSet);

 public:
  explicit XPS2SkinnedTriStripSet(uint32_t id = c_class.GetId()) : XGeoSet(id) {}

  ZymMF<uint16_t>& GetBoneIndices() { return m_BoneIndices; }
  const ZymMF<uint16_t>& GetBoneIndices() const { return m_BoneIndices; }
  ZymMF<uint16_t>& GetStripLength() { return m_StripLength; }
  const ZymMF<uint16_t>& GetStripLength() const { return m_StripLength; }

 private:
  ZymMF<uint16_t> m_BoneIndices;
  ZymMF<uint16_t> m_StripLength;
};
