// The size of drawn points in pixels.
#pragma once

#include "XS/XAttribute.h"

ZYM_DECLARE_CLASS(XPointSize);

class XPointSize : public XAttribute {
  ZYM_CONTAINER(XPointSize);

 public:
  explicit XPointSize(uint32_t id = c_class.GetId()) : XAttribute(id) {}

  float GetPointSize() const { return m_fPointSize; }
  // Stores the value as given, without a range check, and marks the attribute changed even if the
  // size is the same.
  void SetPointSize(float value) {
    m_fPointSize = value;
    MarkChanged();
  }

 private:
  float m_fPointSize = 1.0f;
};
