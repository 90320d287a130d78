// A screen-effect shape that stands for a depth-of-focus blur. It adds
// nothing to the shape; the graph actions visit it as a plain shape.
#pragma once

#include "XS/XShape.h"

ZYM_DECLARE_CLASS(XFocusBlurShape);

class XFocusBlurShape : public XShape {
  ZYM_CONTAINER(XFocusBlurShape);

 public:
  explicit XFocusBlurShape(uint32_t id = c_class.GetId()) : XShape(id) {}
};
