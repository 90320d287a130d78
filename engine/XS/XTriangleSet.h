// Separate triangles: each of the PrimitiveCount triangles takes the next
// three vertices, from vertex 0.
#pragma once

#include <cstdint>

#include "XS/XGeoSet.h"

ZYM_DECLARE_CLASS(XTriangleSet);

class XTriangleSet : public XGeoSet {
  ZYM_CONTAINER(XTriangleSet);

 public:
  explicit XTriangleSet(uint32_t id = c_class.GetId()) : XGeoSet(id) {}

  // The vertices that the triangles use: 3 * PrimitiveCount consecutive ones from
  // the first.
  uint64_t GetVertexCount() const { return 3u * (uint64_t)GetPrimitiveCount(); }
};
