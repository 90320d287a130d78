// A display-list entry whose Matrix is the projection of the shapes that
// follow it; the draw action loads it as the current camera's projection.
#pragma once

#include "XS/XMatrixEntry.h"

ZYM_DECLARE_CLASS(XProjectionMatrixEntry);

class XProjectionMatrixEntry : public XMatrixEntry {
  ZYM_CONTAINER(XProjectionMatrixEntry);

 public:
  explicit XProjectionMatrixEntry(uint32_t id = c_class.GetId()) : XMatrixEntry(id) {}
};
