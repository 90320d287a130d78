// Short vertex positions with a per-axis float scale: the position an
// element stands for is, per axis, the integer times the x, y or z component
// of Scale divided by 32768 (the w component is not used). The bound action
// and every other consumer decode them this way.
#pragma once

#include "XMath/XVector3.h"
#include "XMath/XVector3s.h"
#include "XMath/XVector4.h"
#include "XS/XCoord3sSet.h"

ZYM_DECLARE_CLASS(XCoord3sSet_4fScale);

class XCoord3sSet_4fScale : public XCoord3sSet {
  ZYM_CONTAINER(XCoord3sSet_4fScale);

 public:
  explicit XCoord3sSet_4fScale(uint32_t id = c_class.GetId()) : XCoord3sSet(id) {}

  const XCoord4f& GetScale() const { return m_Scale; }
  // Copies the value; the pointer must not be null.
  XCoord3sSet_4fScale* SetScale(const XCoord4f* pValue) {
    ZYM_ASSERT(pValue != nullptr);
    m_Scale = *pValue;
    return this;
  }

  // The position that a stored element stands for.
  XVector3 Decode(const XVector3s& element) const;

 private:
  XCoord4f m_Scale = {0.0f, 0.0f, 0.0f, 0.0f};
};
