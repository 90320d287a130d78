// A sprite set whose quads lie in the plane spanned by PlaneXAxis (along
// which a sprite extends by its x half-size) and PlaneYAxis (its y
// half-size). Both axes are transient: a set read from an archive has zero
// axes until code sets them.
#pragma once

#include "XMath/XVector3.h"
#include "XS/XSpriteSet.h"

ZYM_DECLARE_CLASS(XPlaneAlignedSpriteSet);

class XPlaneAlignedSpriteSet : public XSpriteSet {
  ZYM_CONTAINER(XPlaneAlignedSpriteSet);

 public:
  explicit XPlaneAlignedSpriteSet(uint32_t id = c_class.GetId()) : XSpriteSet(id) {}

  const XVector3& GetPlaneXAxis() const { return m_PlaneXAxis; }
  void SetPlaneXAxis(const XVector3& axis) { m_PlaneXAxis = axis; }
  const XVector3& GetPlaneYAxis() const { return m_PlaneYAxis; }
  void SetPlaneYAxis(const XVector3& axis) { m_PlaneYAxis = axis; }

 private:
  XVector3 m_PlaneXAxis = {0.0f, 0.0f, 0.0f};
  XVector3 m_PlaneYAxis = {0.0f, 0.0f, 0.0f};
};
