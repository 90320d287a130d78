// One colour for every vertex of a geo-set (opaque white unless set): the
// drawing switches the colour array off and uses this colour instead.
#pragma once

#include "XMath/XColor4f.h"
#include "XS/XColorSet.h"

ZYM_DECLARE_CLASS(XConstColorSet);

class XConstColorSet : public XColorSet {
  ZYM_CONTAINER(XConstColorSet);

 public:
  explicit XConstColorSet(uint32_t id = c_class.GetId()) : XColorSet(id) {}

  const XColor4f& GetColor() const { return m_Color; }
  // Copies the value; the pointer must not be null.
  XConstColorSet* SetColor(const XColor4f* pValue) {
    ZYM_ASSERT(pValue != nullptr);
    m_Color = *pValue;
    return this;
  }

 private:
  XColor4f m_Color = {1.0f, 1.0f, 1.0f, 1.0f};
};
