// The value-type descriptions of the math types: one static type object
// XMath::X<Name>TypeInfo::c_class per colour, coordinate, normal, vector,
// matrix, bounding volume, frustum, ray and quaternion layout, so that
// container fields and archives write, read and print these values
// component by component through the value-type base. Several types share
// one component list and use its first entries.
#pragma once

#include "XBase/ValueTypeInfo.h"

namespace XMath {

// Type code of every math value type (bits 6 to 10 of the flags).
constexpr uint32_t kTypeCode_MathValue = 29;

#define ZYM_MATH_TYPE_(Name)                                    \
  ZYM_DECLARE_GUID(GUID_##Name);                                \
  class X##Name##TypeInfo final : public XBase::ValueTypeInfo { \
   public:                                                      \
    static const ValueTypeInfoData c_typeinfodata;              \
    static X##Name##TypeInfo c_class;                           \
    X##Name##TypeInfo() : ValueTypeInfo(&c_typeinfodata) {}     \
  }

ZYM_MATH_TYPE_(Color1f);
ZYM_MATH_TYPE_(Color2f);
ZYM_MATH_TYPE_(Color3f);
ZYM_MATH_TYPE_(Color4f);
ZYM_MATH_TYPE_(Color1ub);
ZYM_MATH_TYPE_(Color2ub);
ZYM_MATH_TYPE_(Color3ub);
ZYM_MATH_TYPE_(Color4ub);
ZYM_MATH_TYPE_(Color4444);
ZYM_MATH_TYPE_(Color1555);
ZYM_MATH_TYPE_(Coord1f);
ZYM_MATH_TYPE_(Coord2f);
ZYM_MATH_TYPE_(Coord3f);
ZYM_MATH_TYPE_(Coord4f);
ZYM_MATH_TYPE_(Coord1s);
ZYM_MATH_TYPE_(Coord2s);
ZYM_MATH_TYPE_(Coord3s);
ZYM_MATH_TYPE_(Coord4s);
ZYM_MATH_TYPE_(Coord1b);
ZYM_MATH_TYPE_(Coord2b);
ZYM_MATH_TYPE_(Coord3b);
ZYM_MATH_TYPE_(Coord4b);
ZYM_MATH_TYPE_(Normal2f);
ZYM_MATH_TYPE_(Normal3f);
ZYM_MATH_TYPE_(Normal4f);
ZYM_MATH_TYPE_(Vector2f);
ZYM_MATH_TYPE_(Vector3f);
ZYM_MATH_TYPE_(Vector4f);
ZYM_MATH_TYPE_(Normal2s);
ZYM_MATH_TYPE_(Normal3s);
ZYM_MATH_TYPE_(Normal4s);
ZYM_MATH_TYPE_(Vector2s);
ZYM_MATH_TYPE_(Vector3s);
ZYM_MATH_TYPE_(Vector4s);
ZYM_MATH_TYPE_(Normal2b);
ZYM_MATH_TYPE_(Normal3b);
ZYM_MATH_TYPE_(Normal4b);
ZYM_MATH_TYPE_(Vector2b);
ZYM_MATH_TYPE_(Vector3b);
ZYM_MATH_TYPE_(Vector4b);
ZYM_MATH_TYPE_(Matrix3f);
ZYM_MATH_TYPE_(Matrix43f);
ZYM_MATH_TYPE_(Matrix4f);
ZYM_MATH_TYPE_(BoundSphere);
ZYM_MATH_TYPE_(BoundBox);
ZYM_MATH_TYPE_(Frustum);
ZYM_MATH_TYPE_(Ray);
ZYM_MATH_TYPE_(Quat);

#undef ZYM_MATH_TYPE_

}  // namespace XMath
