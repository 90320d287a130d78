// Points: each of the PrimitiveCount points is one vertex, taken in order
// from vertex 0.
#pragma once

#include <cstdint>

#include "XS/XGeoSet.h"

ZYM_DECLARE_CLASS(XPointSet);

class XPointSet : public XGeoSet {
  ZYM_CONTAINER(XPointSet);

 public:
  explicit XPointSet(uint32_t id = c_class.GetId()) : XGeoSet(id) {}

  // The vertices that the points use: PrimitiveCount consecutive ones from
  // the first.
  uint64_t GetVertexCount() const { return (uint64_t)GetPrimitiveCount(); }
};
