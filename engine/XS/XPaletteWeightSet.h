// Skin weights with palette indices: every vertex has WeightCount weights
// and as many palette indices, consecutive in Weight and Indices (vertex v's
// start at v * WeightCount). A skinned position is the sum over k of
// weight k times matrix[index k] applied to the position; a weight of
// exactly 0 after the first is skipped.
#pragma once

#include <cstdint>

#include "XCtr/ZymArray.h"
#include "XS/XWeightSet.h"

ZYM_DECLARE_CLASS(XPaletteWeightSet);

class XPaletteWeightSet : public XWeightSet {
  ZYM_CONTAINER(XPaletteWeightSet);

 public:
  explicit XPaletteWeightSet(uint32_t id = c_class.GetId()) : XWeightSet(id) {}

  ZymMF<uint8_t>& GetIndices() { return m_Indices; }
  const ZymMF<uint8_t>& GetIndices() const { return m_Indices; }

 private:
  ZymMF<uint8_t> m_Indices{kZymMem_Mem2};
};
