// A core that visits the group's children only for actions whose traversal
// mask shares a bit with Mask. The default mask has every bit but bit 31
// set.
#pragma once

#include "XS/XCore.h"

ZYM_DECLARE_CLASS(XTraversalMask);

class XTraversalMask : public XCore {
  ZYM_CONTAINER(XTraversalMask);

 public:
  explicit XTraversalMask(uint32_t id = c_class.GetId()) : XCore(id) {}

  uint32_t GetMask() const { return m_nMask; }
  void SetMask(uint32_t mask) { m_nMask = mask; }

 private:
  uint32_t m_nMask = 0x7FFFFFFF;
};
