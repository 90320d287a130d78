// Indexed triangles: each of the PrimitiveCount triangles takes the vertices
// that the next three indices name, from index 0.
#pragma once

#include <cstdint>

#include "XS/XIndexedGeoSet.h"

ZYM_DECLARE_CLASS(XIndexedTriangleSet);

class XIndexedTriangleSet : public XIndexedGeoSet {
  ZYM_CONTAINER(XIndexedTriangleSet);

 public:
  explicit XIndexedTriangleSet(uint32_t id = c_class.GetId()) : XIndexedGeoSet(id) {}

  // The indices that the triangles use: 3 * PrimitiveCount consecutive ones from
  // the first.
  uint64_t GetIndexCount() const { return 3u * (uint64_t)GetPrimitiveCount(); }
};
