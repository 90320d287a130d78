// Shading: flat, smooth or Phong interpolation across polygons.
#pragma once

#include "XS/XAttribute.h"

ZYM_DECLARE_CLASS(XShadeMode);

class XShadeMode : public XAttribute {
  ZYM_CONTAINER(XShadeMode);

 public:
  explicit XShadeMode(uint32_t id = c_class.GetId()) : XAttribute(id) {}

  ShadeMode GetShadeMode() const { return m_eShadeMode; }
  // Marks the attribute changed on every call, even when the value is the one already held.
  void SetShadeMode(ShadeMode value) {
    m_eShadeMode = value;
    MarkChanged();
  }

 private:
  // Same default as the field's entry in the container table.
  ShadeMode m_eShadeMode = kShadeModeSmooth;
};
