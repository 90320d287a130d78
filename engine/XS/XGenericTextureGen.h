// A texture-matrix generator without data of its own: its matrix is
// stored and archived like XTextureMatrix's, and the OpenGL back end
// applies nothing for it.
#pragma once

#include "XS/XTextureMatrix.h"

ZYM_DECLARE_CLASS(XGenericTextureGen);

class XGenericTextureGen : public XTextureMatrix {
  ZYM_CONTAINER(XGenericTextureGen);

 public:
  explicit XGenericTextureGen(uint32_t id = c_class.GetId()) : XTextureMatrix(id) {}
};
