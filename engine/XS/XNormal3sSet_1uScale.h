// Vertex normals as 16-bit fixed-point integers: the value an
// element stands for is each integer divided by 2^FractionalBits (0 uses the
// integers as they are). The bound action and every other consumer decode
// them this way.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "XMath/XVector3s.h"
#include "XS/XNormal3sSet.h"

ZYM_DECLARE_CLASS(XNormal3sSet_1uScale);

class XNormal3sSet_1uScale : public XNormal3sSet {
  ZYM_CONTAINER(XNormal3sSet_1uScale);

 public:
  explicit XNormal3sSet_1uScale(uint32_t id = c_class.GetId()) : XNormal3sSet(id) {}

  uint8_t GetFractionalBits() const { return m_nFractionalBits; }
  XNormal3sSet_1uScale* SetFractionalBits(uint8_t value) {
    m_nFractionalBits = value;
    return this;
  }

  // The value that a stored element stands for.
  XVector3 Decode(const XVector3s& element) const;

 private:
  uint8_t m_nFractionalBits = 0;
};
