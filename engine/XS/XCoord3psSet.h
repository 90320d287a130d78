// Short vertex positions with an origin and a per-axis scale stored beside
// them. Nothing in this engine decodes them: the origin and scale are
// stored and returned unchanged.
#pragma once

#include "XMath/XVector3.h"
#include "XS/XCoord3sSet.h"

ZYM_DECLARE_CLASS(XCoord3psSet);

class XCoord3psSet : public XCoord3sSet {
  ZYM_CONTAINER(XCoord3psSet);

 public:
  explicit XCoord3psSet(uint32_t id = c_class.GetId()) : XCoord3sSet(id) {}

  const XVector3& GetOrigin() const { return m_Origin; }
  // Copies the value; the pointer must not be null.
  XCoord3psSet* SetOrigin(const XVector3* pValue) {
    ZYM_ASSERT(pValue != nullptr);
    m_Origin = *pValue;
    return this;
  }
  const XVector3& GetScale() const { return m_Scale; }
  // Copies the value; the pointer must not be null.
  XCoord3psSet* SetScale(const XVector3* pValue) {
    ZYM_ASSERT(pValue != nullptr);
    m_Scale = *pValue;
    return this;
  }

 private:
  XVector3 m_Origin = {0.0f, 0.0f, 0.0f};
  XVector3 m_Scale = {0.0f, 0.0f, 0.0f};
};
