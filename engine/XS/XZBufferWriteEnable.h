// Whether drawing writes depth values.
#pragma once

#include "XS/XAttribute.h"

ZYM_DECLARE_CLASS(XZBufferWriteEnable);

class XZBufferWriteEnable : public XAttribute {
  ZYM_CONTAINER(XZBufferWriteEnable);

 public:
  explicit XZBufferWriteEnable(uint32_t id = c_class.GetId()) : XAttribute(id) {}

  bool GetEnable() const { return m_bEnable; }
  // Marks the attribute changed on every call, even when the value stays the same, because old and
  // new are not compared.
  void SetEnable(bool value) {
    m_bEnable = value;
    MarkChanged();
  }

 private:
  bool m_bEnable = true;
};
