// Polygon offset: a constant depth offset and one scaled by the polygon's
// depth slope.
#pragma once

#include "XS/XAttribute.h"

ZYM_DECLARE_CLASS(XPolygonOffset);

class XPolygonOffset : public XAttribute {
  ZYM_CONTAINER(XPolygonOffset);

 public:
  explicit XPolygonOffset(uint32_t id = c_class.GetId()) : XAttribute(id) {}

  float GetZOffset() const { return m_fZOffset; }
  void SetZOffset(float value) {
    m_fZOffset = value;
    MarkChanged();
  }
  float GetZSlopeScale() const { return m_fZSlopeScale; }
  void SetZSlopeScale(float value) {
    m_fZSlopeScale = value;
    MarkChanged();
  }

 private:
  float m_fZOffset = 0.0f;
  float m_fZSlopeScale = 0.0f;
};
