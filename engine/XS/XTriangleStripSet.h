// Triangle strips: PrimitiveCount strips, strip i taking StripLength[i]
// consecutive vertices right after those of strip i - 1.
#pragma once

#include <cstdint>

#include "XCtr/XFieldDescriptor.h"
#include "XCtr/ZymArray.h"
#include "XS/XGeoSet.h"

ZYM_DECLARE_CLASS(XTriangleStripSet);

// The sub-type of fields that reference a XTriangleStripSet.
ZYM_DECLARE_SUBTYPE(XTriangleStripSet);

class XTriangleStripSet : public XGeoSet {
  ZYM_CONTAINER(XTriangleStripSet);

 public:
  explicit XTriangleStripSet(uint32_t id = c_class.GetId()) : XGeoSet(id) {}

  ZymMF<uint16_t>& GetStripLength() { return m_StripLength; }
  const ZymMF<uint16_t>& GetStripLength() const { return m_StripLength; }

  // Whether there is one length per strip (PrimitiveCount of them); the
  // drawing reports a set that breaks this.
  bool IsStripCountValid() const { return m_StripLength.GetCount() == GetPrimitiveCount(); }
  // The vertices that all strips use together.
  uint64_t GetVertexCount() const { return SumLengths(m_StripLength, m_StripLength.GetCount()); }
  // Strip i's first vertex (right after strip i - 1) and its number of vertices; false
  // when there is no strip i.
  bool GetStripRange(uint32_t i, uint64_t* pFirst, uint32_t* pCount) const {
    return GetLengthRange(m_StripLength, i, pFirst, pCount);
  }

 private:
  ZymMF<uint16_t> m_StripLength;
};
