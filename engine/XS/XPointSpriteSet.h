// A geo-set of points with a size per point (PointSizeArray). The OpenGL
// back end has no drawing of its own for it; it is stored and archived
// only.
#pragma once

#include "XCtr/ZymArray.h"
#include "XS/XGeoSet.h"

ZYM_DECLARE_CLASS(XPointSpriteSet);

class XPointSpriteSet : public XGeoSet {
  ZYM_CONTAINER(XPointSpriteSet);

 public:
  explicit XPointSpriteSet(uint32_t id = c_class.GetId()) : XGeoSet(id) {}

  ZymMF<float>& GetPointSizeArray() { return m_PointSizeArray; }
  const ZymMF<float>& GetPointSizeArray() const { return m_PointSizeArray; }

 private:
  ZymMF<float> m_PointSizeArray;
};
