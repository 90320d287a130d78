// Triangle fans: PrimitiveCount fans, fan i taking FanLength[i] consecutive
// vertices right after those of fan i - 1.
#pragma once

#include <cstdint>

#include "XCtr/ZymArray.h"
#include "XS/XGeoSet.h"

ZYM_DECLARE_CLASS(XTriangleFanSet);

class XTriangleFanSet : public XGeoSet {
  ZYM_CONTAINER(XTriangleFanSet);

 public:
  explicit XTriangleFanSet(uint32_t id = c_class.GetId()) : XGeoSet(id) {}

  ZymMF<uint16_t>& GetFanLength() { return m_FanLength; }
  const ZymMF<uint16_t>& GetFanLength() const { return m_FanLength; }

  // Whether there is one length per fan (PrimitiveCount of them); the
  // drawing reports a set that breaks this.
  bool IsFanCountValid() const { return m_FanLength.GetCount() == GetPrimitiveCount(); }
  // The vertices that all fans use together.
  uint64_t GetVertexCount() const { return SumLengths(m_FanLength, m_FanLength.GetCount()); }
  // Fan i's first vertex (right after fan i - 1) and its number of vertices; false
  // when there is no fan i.
  bool GetFanRange(uint32_t i, uint64_t* pFirst, uint32_t* pCount) const {
    return GetLengthRange(m_FanLength, i, pFirst, pCount);
  }

 private:
  ZymMF<uint16_t> m_FanLength;
};
