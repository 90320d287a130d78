// A screen-effect shape that stands for a bloom pass. It adds nothing to
// the shape; the graph actions visit it as a plain shape.
#pragma once

#include "XS/XShape.h"

ZYM_DECLARE_CLASS(XBloomShape);

class XBloomShape : public XShape {
  ZYM_CONTAINER(XBloomShape);

 public:
  explicit XBloomShape(uint32_t id = c_class.GetId()) : XShape(id) {}
};
