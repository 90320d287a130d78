// A transform whose subtree faces the view plane: its matrix is built like
// any transform's, and when the cull-sort combines it with the current
// matrix the rotation part of the result is replaced by the diagonal of
// Scale, so the subtree keeps its position and size but not its
// orientation.
#pragma once

#include "XS/XTransform.h"

ZYM_DECLARE_CLASS(XViewPlaneAlignTransform);

class XViewPlaneAlignTransform : public XTransform {
  ZYM_CONTAINER(XViewPlaneAlignTransform);

 public:
  explicit XViewPlaneAlignTransform(uint32_t id = c_class.GetId()) : XTransform(id) {}
};
