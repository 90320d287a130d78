// Skin weights. In this plain form every vertex has one weight per matrix of
// the current skin, in matrix order; WeightCount is the number of weights
// per vertex that the palette form uses.
#pragma once

#include <cstdint>

#include "XCtr/XFieldDescriptor.h"
#include "XCtr/ZymArray.h"
#include "XS/XVertexDataSet.h"

ZYM_DECLARE_CLASS(XWeightSet);
// References to this class (and its derived classes) in field descriptors.
ZYM_DECLARE_SUBTYPE(XWeightSet);

class XWeightSet : public XVertexDataSet {
  ZYM_CONTAINER(XWeightSet);

 public:
  explicit XWeightSet(uint32_t id = c_class.GetId()) : XVertexDataSet(id) {}

  uint16_t GetWeightCount() const { return m_nWeightCount; }
  XWeightSet* SetWeightCount(uint16_t value) {
    m_nWeightCount = value;
    return this;
  }
  ZymMF<float>& GetWeight() { return m_Weight; }
  const ZymMF<float>& GetWeight() const { return m_Weight; }

 private:
  uint16_t m_nWeightCount = 0;
  ZymMF<float> m_Weight;
};
