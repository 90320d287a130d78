// Whether the alpha of vertex colours is ignored.
#pragma once

#include "XS/XAttribute.h"

ZYM_DECLARE_CLASS(XIgnoreVertexAlpha);

class XIgnoreVertexAlpha : public XAttribute {
  ZYM_CONTAINER(XIgnoreVertexAlpha);

 public:
  explicit XIgnoreVertexAlpha(uint32_t id = c_class.GetId()) : XAttribute(id) {}

  bool GetEnable() const { return m_bEnable; }
  // Marks the attribute as changed on every call, even for an equal value, because the old value
  // is not compared first.
  void SetEnable(bool value) {
    m_bEnable = value;
    MarkChanged();
  }

 private:
  bool m_bEnable = false;
};
