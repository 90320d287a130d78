// Indexed triangle strips: PrimitiveCount strips, strip i taking
// StripLength[i] consecutive indices right after those of strip i - 1.
#pragma once

#include <cstdint>

#include "XCtr/ZymArray.h"
#include "XS/XIndexedGeoSet.h"

ZYM_DECLARE_CLASS(XIndexedTriangleStripSet);

class XIndexedTriangleStripSet : public XIndexedGeoSet {
  ZYM_CONTAINER(XIndexedTriangleStripSet);

 public:
  explicit XIndexedTriangleStripSet(uint32_t id = c_class.GetId()) : XIndexedGeoSet(id) {}

  ZymMF<uint16_t>& GetStripLength() { return m_StripLength; }
  const ZymMF<uint16_t>& GetStripLength() const { return m_StripLength; }

  // Whether there is one length per strip (PrimitiveCount of them); the
  // drawing reports a set that breaks this.
  bool IsStripCountValid() const { return m_StripLength.GetCount() == GetPrimitiveCount(); }
  // The indices that all strips use together.
  uint64_t GetIndexCount() const { return SumLengths(m_StripLength, m_StripLength.GetCount()); }
  // Strip i's first index (right after strip i - 1) and its number of indices; false
  // when there is no strip i.
  bool GetStripRange(uint32_t i, uint64_t* pFirst, uint32_t* pCount) const {
    return GetLengthRange(m_StripLength, i, pFirst, pCount);
  }

 private:
  ZymMF<uint16_t> m_StripLength;
};
