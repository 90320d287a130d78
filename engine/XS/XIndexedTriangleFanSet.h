// Indexed triangle fans: PrimitiveCount fans, fan i taking FanLength[i]
// consecutive indices right after those of fan i - 1.
#pragma once

#include <cstdint>

#include "XCtr/ZymArray.h"
#include "XS/XIndexedGeoSet.h"

ZYM_DECLARE_CLASS(XIndexedTriangleFanSet);

class XIndexedTriangleFanSet : public XIndexedGeoSet {
  ZYM_CONTAINER(XIndexedTriangleFanSet);

 public:
  explicit XIndexedTriangleFanSet(uint32_t id = c_class.GetId()) : XIndexedGeoSet(id) {}

  ZymMF<uint16_t>& GetFanLength() { return m_FanLength; }
  const ZymMF<uint16_t>& GetFanLength() const { return m_FanLength; }

  // Whether there is one length per fan (PrimitiveCount of them); the
  // drawing reports a set that breaks this.
  bool IsFanCountValid() const { return m_FanLength.GetCount() == GetPrimitiveCount(); }
  // The indices that all fans use together.
  uint64_t GetIndexCount() const { return SumLengths(m_FanLength, m_FanLength.GetCount()); }
  // Fan i's first index (right after fan i - 1) and its number of indices; false
  // when there is no fan i.
  bool GetFanRange(uint32_t i, uint64_t* pFirst, uint32_t* pCount) const {
    return GetLengthRange(m_FanLength, i, pFirst, pCount);
  }

 private:
  ZymMF<uint16_t> m_FanLength;
};
