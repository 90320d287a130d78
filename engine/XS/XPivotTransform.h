// A transform that rotates about a pivot point: its matrix translates by
// minus RotatePivot, rotates, translates back, then scales and translates
// (see ZymUpdateTransform). ScalePivot is stored and archived but takes no
// part in the matrix.
#pragma once

#include "XS/XTransform.h"

ZYM_DECLARE_CLASS(XPivotTransform);

class XPivotTransform : public XTransform {
  ZYM_CONTAINER(XPivotTransform);

 public:
  explicit XPivotTransform(uint32_t id = c_class.GetId()) : XTransform(id) {}

  const XVector3& GetRotatePivot() const { return m_RotatePivot; }
  void SetRotatePivot(const XVector3& v) {
    m_RotatePivot = v;
    MarkChanged();
  }
  const XVector3& GetScalePivot() const { return m_ScalePivot; }
  void SetScalePivot(const XVector3& v) {
    m_ScalePivot = v;
    MarkChanged();
  }

 private:
  XVector3 m_RotatePivot = {0.0f, 0.0f, 0.0f};
  XVector3 m_ScalePivot = {0.0f, 0.0f, 0.0f};
};
