// A switch core with a 64-bit child mask. The standard traversal visits
// every child of the group whatever the mask holds; the mask is stored and
// archived for whoever wants it.
#pragma once

#include "XS/XCore.h"

ZYM_DECLARE_CLASS(XSwitch);

class XSwitch : public XCore {
  ZYM_CONTAINER(XSwitch);

 public:
  explicit XSwitch(uint32_t id = c_class.GetId()) : XCore(id) {}

  uint64_t GetChildMask() const { return m_nChildMask; }
  void SetChildMask(uint64_t mask) { m_nChildMask = mask; }

 private:
  uint64_t m_nChildMask = 0;
};
