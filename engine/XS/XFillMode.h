// Polygon filling: points, wire frame or solid.
#pragma once

#include "XS/XAttribute.h"

ZYM_DECLARE_CLASS(XFillMode);

class XFillMode : public XAttribute {
  ZYM_CONTAINER(XFillMode);

 public:
  explicit XFillMode(uint32_t id = c_class.GetId()) : XAttribute(id) {}

  FillMode GetFillMode() const { return m_eFillMode; }
  // Marks the attribute as changed on every call, even when the new value equals the old one,
  // since no comparison is made.
  void SetFillMode(FillMode value) {
    m_eFillMode = value;
    MarkChanged();
  }

 private:
  FillMode m_eFillMode = kFillModeSolid;
};
