// The base of the texture-coordinate generators that a texture stage may
// carry. It holds no data; the subclasses say how the coordinates of the
// stage's texture unit are transformed (XTextureMatrix and its subclasses).
// The OpenGL back end applies nothing for a plain generator.
#pragma once

#include "XCtr/XContainer.h"
#include "XCtr/XFieldDescriptor.h"

ZYM_DECLARE_CLASS(XTextureGen);

// The sub-type of fields that reference a XTextureGen.
ZYM_DECLARE_SUBTYPE(XTextureGen);

class XTextureGen : public XContainer {
  ZYM_CONTAINER(XTextureGen);

 public:
  explicit XTextureGen(uint32_t id = c_class.GetId()) : XContainer(id) {}
};
