// A screen-effect shape that stands for switching the render target. It
// adds nothing to the shape; the graph actions visit it as a plain shape.
#pragma once

#include "XS/XShape.h"

ZYM_DECLARE_CLASS(XRenderSetTarget);

class XRenderSetTarget : public XShape {
  ZYM_CONTAINER(XRenderSetTarget);

 public:
  explicit XRenderSetTarget(uint32_t id = c_class.GetId()) : XShape(id) {}
};
