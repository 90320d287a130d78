// The base of the cores: objects attached to a group that decide whether
// and how the group's children are visited (switches, selectors, matrices
// and transforms, detail levels, traversal masks). Cores are not nodes and
// never appear in a children array.
#pragma once

#include "XCtr/XContainer.h"

ZYM_DECLARE_CLASS(XCore);

class XCore : public XContainer {
  ZYM_CONTAINER(XCore);

 public:
  explicit XCore(uint32_t id = c_class.GetId()) : XContainer(id) {}
};
