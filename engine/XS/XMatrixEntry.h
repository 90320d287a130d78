// A display-list entry that carries the model matrix of the shapes that
// follow it, and which of the six frustum planes those shapes may cross
// (63: all six, 0: none). The cull-sort makes them from pools; the draw
// action loads Matrix as the current model matrix.
#pragma once

#include <cstdint>

#include "XCtr/XContainer.h"
#include "XMath/XMatrix4.h"

ZYM_DECLARE_CLASS(XMatrixEntry);

class XMatrixEntry : public XContainer {
  ZYM_CONTAINER(XMatrixEntry);

 public:
  explicit XMatrixEntry(uint32_t id = c_class.GetId()) : XContainer(id) {}

  uint16_t GetFrustumIntersectionMask() const { return m_nFrustumIntersectionMask; }
  void SetFrustumIntersectionMask(uint16_t value) { m_nFrustumIntersectionMask = value; }
  const XMatrix4& GetMatrix() const { return m_Matrix; }
  void SetMatrix(const XMatrix4& value) { m_Matrix = value; }

 private:
  // The cull-sort writes both before the entry is used; they start zeroed
  // so that an entry written before then holds no stray bytes.
  uint16_t m_nFrustumIntersectionMask = 0;
  XMatrix4 m_Matrix = {};
};
