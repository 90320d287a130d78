// A core holding a fixed 4 x 3 matrix (3 x 3 rotation and scale, then the
// translation row). The cull-sort multiplies it onto the current matrix for
// the group's subtree. Flags is stored and archived only.
#pragma once

#include "XMath/XMatrix43.h"
#include "XS/XCore.h"

ZYM_DECLARE_CLASS(XMatrix);

class XMatrix : public XCore {
  ZYM_CONTAINER(XMatrix);

 public:
  explicit XMatrix(uint32_t id = c_class.GetId()) : XCore(id) {}

  const XMatrix43& GetMatrix() const { return m_Matrix; }
  // Copies the matrix; the changed bit is left alone, so a transform whose
  // bit is set rebuilds the matrix at its next traversal.
  void SetMatrix(const XMatrix43& matrix) { m_Matrix = matrix; }
  uint32_t GetFlags() const { return m_nFlags; }
  void SetFlags(uint32_t flags) { m_nFlags = flags; }

 private:
  XMatrix43 m_Matrix = XMatrix43::Identity;
  uint32_t m_nFlags = 0;
};
