// An attachment point in a graph. The scene-gathering action registers
// every proxy with the scene, together with the chain of matrices above it,
// so that the scene can report the proxy's world matrix; resource instances
// hang child instances at proxies found by Name.
#pragma once

#include "XS/XNode.h"

ZYM_DECLARE_CLASS(XProxy);

class XProxy : public XNode {
  ZYM_CONTAINER(XProxy);

 public:
  explicit XProxy(uint32_t id = c_class.GetId()) : XNode(id) {}
};
