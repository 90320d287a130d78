// Quads. Their data are stored and returned unchanged; this platform's
// drawing has no method of its own for them.
#pragma once

#include "XS/XGeoSet.h"

ZYM_DECLARE_CLASS(XQuadSet);

class XQuadSet : public XGeoSet {
  ZYM_CONTAINER(XQuadSet);

 public:
  explicit XQuadSet(uint32_t id = c_class.GetId()) : XGeoSet(id) {}
};
