// Four-component short vertex positions with an origin and a scale stored
// beside them. Nothing in this engine decodes them: the origin and scale
// are stored and returned unchanged.
#pragma once

#include "XMath/XVector4.h"
#include "XS/XCoord4sSet.h"

ZYM_DECLARE_CLASS(XCoord4psSet);

class XCoord4psSet : public XCoord4sSet {
  ZYM_CONTAINER(XCoord4psSet);

 public:
  explicit XCoord4psSet(uint32_t id = c_class.GetId()) : XCoord4sSet(id) {}

  const XCoord4f& GetOrigin() const { return m_Origin; }
  // Copies the value; the pointer must not be null.
  XCoord4psSet* SetOrigin(const XCoord4f* pValue) {
    ZYM_ASSERT(pValue != nullptr);
    m_Origin = *pValue;
    return this;
  }
  const XVector4f& GetScale() const { return m_Scale; }
  // Copies the value; the pointer must not be null.
  XCoord4psSet* SetScale(const XVector4f* pValue) {
    ZYM_ASSERT(pValue != nullptr);
    m_Scale = *pValue;
    return this;
  }

 private:
  XCoord4f m_Origin = {0.0f, 0.0f, 0.0f, 0.0f};
  XVector4f m_Scale = {0.0f, 0.0f, 0.0f, 0.0f};
};
