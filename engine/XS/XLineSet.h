// Separate lines: each of the PrimitiveCount lines takes the next two
// vertices, from vertex 0.
#pragma once

#include <cstdint>

#include "XS/XGeoSet.h"

ZYM_DECLARE_CLASS(XLineSet);

class XLineSet : public XGeoSet {
  ZYM_CONTAINER(XLineSet);

 public:
  explicit XLineSet(uint32_t id = c_class.GetId()) : XGeoSet(id) {}

  // The vertices that the lines use: 2 * PrimitiveCount consecutive ones from
  // the first.
  uint64_t GetVertexCount() const { return 2u * (uint64_t)GetPrimitiveCount(); }
};
