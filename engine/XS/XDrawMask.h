// The colour write mask.
#pragma once

#include "XS/XAttribute.h"

ZYM_DECLARE_CLASS(XDrawMask);

class XDrawMask : public XAttribute {
  ZYM_CONTAINER(XDrawMask);

 public:
  explicit XDrawMask(uint32_t id = c_class.GetId()) : XAttribute(id) {}

  uint32_t GetMask() const { return m_nMask; }
  // Marks the attribute changed on every call, even when the new mask equals the old one.
  void SetMask(uint32_t value) {
    m_nMask = value;
    MarkChanged();
  }

 private:
  uint32_t m_nMask = 0;
};
