// Indexed points: each of the PrimitiveCount points is the vertex that the
// next index names, from index 0.
#pragma once

#include <cstdint>

#include "XS/XIndexedGeoSet.h"

ZYM_DECLARE_CLASS(XIndexedPointSet);

class XIndexedPointSet : public XIndexedGeoSet {
  ZYM_CONTAINER(XIndexedPointSet);

 public:
  explicit XIndexedPointSet(uint32_t id = c_class.GetId()) : XIndexedGeoSet(id) {}

  // The indices that the points use: PrimitiveCount consecutive ones from
  // the first.
  uint64_t GetIndexCount() const { return (uint64_t)GetPrimitiveCount(); }
};
