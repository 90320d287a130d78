// A sprite set whose quads are built in view space, so that every sprite
// faces the viewer.
#pragma once

#include "XS/XSpriteSet.h"

ZYM_DECLARE_CLASS(XBillboardSpriteSet);

class XBillboardSpriteSet : public XSpriteSet {
  ZYM_CONTAINER(XBillboardSpriteSet);

 public:
  explicit XBillboardSpriteSet(uint32_t id = c_class.GetId()) : XSpriteSet(id) {}
};
