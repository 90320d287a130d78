// A skinned shape: its geometry carries per-vertex bone indices and
// weights, and Bones is the palette those indices refer to (index n is
// entry n). The draw action makes Bones the current palette while it draws
// the shape.
#pragma once

#include "XCtr/ZymArray.h"
#include "XS/XBone.h"
#include "XS/XShape.h"

ZYM_DECLARE_CLASS(XSkinShape);

class XSkinShape : public XShape {
  ZYM_CONTAINER(XSkinShape);

 public:
  explicit XSkinShape(uint32_t id = c_class.GetId()) : XShape(id) {}

  ZymMF<XBone*>& GetBones() { return m_Bones; }
  const ZymMF<XBone*>& GetBones() const { return m_Bones; }

 private:
  ZymMF<XBone*> m_Bones;
};
