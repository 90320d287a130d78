// Face culling: which faces of a polygon are not drawn.
#pragma once

#include "XS/XAttribute.h"

ZYM_DECLARE_CLASS(XCullFace);

class XCullFace : public XAttribute {
  ZYM_CONTAINER(XCullFace);

 public:
  explicit XCullFace(uint32_t id = c_class.GetId()) : XAttribute(id) {}

  CullMode GetCullMode() const { return m_eCullMode; }
  void SetCullMode(CullMode value) {
    m_eCullMode = value;
    MarkChanged();
  }

 private:
  CullMode m_eCullMode = kCullModeBack;
};
