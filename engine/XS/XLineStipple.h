// Line stipple: the 16-bit on/off pattern of drawn lines and how many
// pixels each pattern bit covers. The default pattern is solid.
#pragma once

#include "XS/XAttribute.h"

ZYM_DECLARE_CLASS(XLineStipple);

class XLineStipple : public XAttribute {
  ZYM_CONTAINER(XLineStipple);

 public:
  explicit XLineStipple(uint32_t id = c_class.GetId()) : XAttribute(id) {}

  uint16_t GetRepeatFactor() const { return m_nRepeatFactor; }
  void SetRepeatFactor(uint16_t value) {
    m_nRepeatFactor = value;
    MarkChanged();
  }
  uint16_t GetPattern() const { return m_nPattern; }
  void SetPattern(uint16_t value) {
    m_nPattern = value;
    MarkChanged();
  }

 private:
  uint16_t m_nRepeatFactor = 1;
  uint16_t m_nPattern = 0xFFFF;
};
