// The expanded animation flags of a mesh resource, one 32-bit word.
#pragma once

#include "XCtr/XContainer.h"

ZYM_DECLARE_CLASS(XExpandedAnimInfo);

class XExpandedAnimInfo : public XContainer {
  ZYM_CONTAINER(XExpandedAnimInfo);

 public:
  explicit XExpandedAnimInfo(uint32_t id = c_class.GetId()) : XContainer(id) {}

  uint32_t GetFlags() const { return m_nFlags; }
  void SetFlags(uint32_t value) { m_nFlags = value; }

 private:
  uint32_t m_nFlags = 0;
};
