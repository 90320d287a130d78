// A shape that marks the water's front layer in archived scenes. It adds no
// fields to the shape; it is registered so that archives holding it can be
// read, and no action has a handler of its own for it.
#pragma once

#include "XS/XShape.h"

ZYM_DECLARE_CLASS(XWaterFront);

class XWaterFront : public XShape {
  ZYM_CONTAINER(XWaterFront);

 public:
  explicit XWaterFront(uint32_t id = c_class.GetId()) : XShape(id) {}
};
