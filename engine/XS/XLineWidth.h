// The width of drawn lines in pixels.
#pragma once

#include "XS/XAttribute.h"

ZYM_DECLARE_CLASS(XLineWidth);

class XLineWidth : public XAttribute {
  ZYM_CONTAINER(XLineWidth);

 public:
  explicit XLineWidth(uint32_t id = c_class.GetId()) : XAttribute(id) {}

  float GetLineWidth() const { return m_fLineWidth; }
  // Stores the width as given, without a range check, and marks the attribute changed even when
  // the value stays the same.
  void SetLineWidth(float value) {
    m_fLineWidth = value;
    MarkChanged();
  }

 private:
  float m_fLineWidth = 1.0f;
};
