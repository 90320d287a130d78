// Indexed lines: each of the PrimitiveCount lines joins the vertices that
// the next two indices name, from index 0.
#pragma once

#include <cstdint>

#include "XS/XIndexedGeoSet.h"

ZYM_DECLARE_CLASS(XIndexedLineSet);

class XIndexedLineSet : public XIndexedGeoSet {
  ZYM_CONTAINER(XIndexedLineSet);

 public:
  explicit XIndexedLineSet(uint32_t id = c_class.GetId()) : XIndexedGeoSet(id) {}

  // The indices that the lines use: 2 * PrimitiveCount consecutive ones from
  // the first.
  uint64_t GetIndexCount() const { return 2u * (uint64_t)GetPrimitiveCount(); }
};
