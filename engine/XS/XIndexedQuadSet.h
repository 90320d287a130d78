// Indexed quads. Their data are stored and returned unchanged; this
// platform's drawing has no method of its own for them.
#pragma once

#include "XS/XIndexedGeoSet.h"

ZYM_DECLARE_CLASS(XIndexedQuadSet);

class XIndexedQuadSet : public XIndexedGeoSet {
  ZYM_CONTAINER(XIndexedQuadSet);

 public:
  explicit XIndexedQuadSet(uint32_t id = c_class.GetId()) : XIndexedGeoSet(id) {}
};
