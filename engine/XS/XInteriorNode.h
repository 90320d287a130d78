// A node with an ordered list of children; the graph actions visit the
// children in array order.
#pragma once

#include "XCtr/ZymArray.h"
#include "XS/XNode.h"

ZYM_DECLARE_CLASS(XInteriorNode);

class XInteriorNode : public XNode {
  ZYM_CONTAINER(XInteriorNode);

 public:
  explicit XInteriorNode(uint32_t id = c_class.GetId()) : XNode(id) {}

  // Edited through the copy-on-write array operations (Append, Set,
  // Remove), which keep one reference per child.
  ZymMF<XNode*>& GetChildren() { return m_Children; }
  const ZymMF<XNode*>& GetChildren() const { return m_Children; }

 private:
  ZymMF<XNode*> m_Children;
};
