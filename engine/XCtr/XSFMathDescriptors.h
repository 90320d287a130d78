// Single-value field descriptors of the math value types (vectors,
// colours, quaternions, bounding volumes, matrices). They behave like the
// single-value descriptors of the primitive types, written and read as one
// section of the type's components, and SetFieldComponents can set any
// subset of a value's components: that is how animation channels drive
// single components of a field. The getter returns a pointer to (or a
// reference to) the stored value, the setter takes one.
#pragma once

#include <type_traits>

#include "XCtr/XSFDescriptor.h"
#include "XMath/MathTypes.h"
#include "XMath/XBoundBox.h"
#include "XMath/XBoundSphere.h"
#include "XMath/XColor4f.h"
#include "XMath/XColor4ub.h"
#include "XMath/XMatrix3.h"
#include "XMath/XMatrix4.h"
#include "XMath/XMatrix43.h"
#include "XMath/XQuat.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "XMath/XVector4.h"

// A math value type: its value struct, type object and number of float
// (or, for byte colours, byte) components in memory order.
template <class T, class TypeInfoClass, uint32_t Components, bool Bytes = false>
struct XSFMathTraits {
  using ValueType = T;
  static TypeInfo* Type() { return &TypeInfoClass::c_class; }
  static constexpr uint32_t kComponents = Components;
  static constexpr bool kBytes = Bytes;
  static_assert(sizeof(T) == Components * (Bytes ? 1 : sizeof(float)), "components fill the value");
};

template <class Traits>
class XSFMathDescriptor final : public XSFDescriptor {
 public:
  using ValueType = typename Traits::ValueType;
  using Getter = const ValueType* (*)(const XContainer*);
  using Setter = void (*)(XContainer*, const ValueType*);

  struct FieldInfo : XFieldDescriptor::FieldInfo {
    Getter m_pGetter;
    Setter m_pSetter;
  };

  static XSFMathDescriptor* CreateInstance() { return new XSFMathDescriptor; }
  static XSFMathDescriptor* Initialize(XContainerClass* pClass, const FieldInfo* pInfo);

  // Get returns a reference or pointer to the stored value; Set takes the
  // value by reference, pointer or value.
  template <auto Member, auto Get, auto Set>
  static FieldInfo MakeInfo(const char* pName, uint32_t id, uint32_t flags, const XBase::AttributeSpec* pAttributes) {
    using M = typename ZymMemberData<decltype(Member)>::Type;
    static_assert(std::is_same_v<M, ValueType>, "the member's type does not match the field descriptor");
    using R = typename ZymMemberFn<decltype(Get)>::Result;
    static_assert(std::is_reference_v<R> || std::is_pointer_v<R>, "math getters return a reference or a pointer");
    FieldInfo info =
        MakeFieldInfo<FieldInfo>(pName, ZymFieldOffset(Member), id, flags, Traits::Type(), pAttributes, nullptr);
    info.m_pGetter = &GetThunk<Get>;
    info.m_pSetter = &SetThunk<Set>;
    return info;
  }
  static FieldInfo MakeObsoleteInfo(const char* pName, uint32_t id, uint32_t flags,
                                    const XBase::AttributeSpec* pAttributes, const XFieldSubType* pSubType = nullptr);

  using XSFDescriptor::Write;
  ZRESULT CopyField(XContainer* pDest, const XContainer* pSource, const XFieldDescriptor* pSourceDesc) const override;
  int32_t Compare(const XContainer* pA, const XContainer* pB) const override;
  // Components whose mask bit is clear are taken from the current value and
  // written back into the caller's array (float types); a full mask hands
  // the array to the setter without calling the getter.
  void SetFieldComponents(XContainer* pContainer, uint32_t mask, float* pValues) const override;
  void Write(XTextStream& stream, const XContainer* pContainer) const override;
  ZRESULT DoWrite(IXObjectOutputStream* pStream, XContainer* pContainer) const override;
  ZRESULT DoRead(IXObjectInputStream* pStream, XContainer* pContainer) const override;

 private:
  template <auto Get>
  static const ValueType* GetThunk(const XContainer* pContainer) {
    using F = ZymMemberFn<decltype(Get)>;
    using C = typename F::Class;
    const C* p = static_cast<const C*>(pContainer);
    C* q = const_cast<C*>(p);
    if constexpr (std::is_pointer_v<typename F::Result>) {
      if constexpr (F::kConst)
        return (p->*Get)();
      else
        return (q->*Get)();
    } else {
      if constexpr (F::kConst)
        return &(p->*Get)();
      else
        return &(q->*Get)();
    }
  }
  template <auto Set>
  static void SetThunk(XContainer* pContainer, const ValueType* pValue) {
    using F = ZymMemberFn<decltype(Set)>;
    auto* p = static_cast<typename F::Class*>(pContainer);
    if constexpr (std::is_pointer_v<typename F::Arg>)
      (p->*Set)(pValue);
    else
      (p->*Set)(*pValue);
  }

  Getter m_pGetter = nullptr;
  Setter m_pSetter = nullptr;
};

using XSFVector2fTraits = XSFMathTraits<XVector2f, XMath::XVector2fTypeInfo, 2>;
using XSFVector3fTraits = XSFMathTraits<XVector3, XMath::XVector3fTypeInfo, 3>;
using XSFCoord3fTraits = XSFMathTraits<XVector3, XMath::XCoord3fTypeInfo, 3>;
using XSFVector4fTraits = XSFMathTraits<XVector4f, XMath::XVector4fTypeInfo, 4>;
using XSFCoord4fTraits = XSFMathTraits<XCoord4f, XMath::XCoord4fTypeInfo, 4>;
using XSFColor4fTraits = XSFMathTraits<XColor4f, XMath::XColor4fTypeInfo, 4>;
using XSFColor4ubTraits = XSFMathTraits<XColor4ub, XMath::XColor4ubTypeInfo, 4, true>;
using XSFQuatTraits = XSFMathTraits<XQuat, XMath::XQuatTypeInfo, 4>;
using XSFBoundSphereTraits = XSFMathTraits<XBoundSphere, XMath::XBoundSphereTypeInfo, 4>;
using XSFBoundBoxTraits = XSFMathTraits<XBoundBox, XMath::XBoundBoxTypeInfo, 6>;
using XSFMatrix3fTraits = XSFMathTraits<XMatrix3, XMath::XMatrix3fTypeInfo, 9>;
using XSFMatrix43fTraits = XSFMathTraits<XMatrix43, XMath::XMatrix43fTypeInfo, 12>;
using XSFMatrix4fTraits = XSFMathTraits<XMatrix4, XMath::XMatrix4fTypeInfo, 16>;

extern template class XSFMathDescriptor<XSFVector2fTraits>;
extern template class XSFMathDescriptor<XSFVector3fTraits>;
extern template class XSFMathDescriptor<XSFCoord3fTraits>;
extern template class XSFMathDescriptor<XSFVector4fTraits>;
extern template class XSFMathDescriptor<XSFCoord4fTraits>;
extern template class XSFMathDescriptor<XSFColor4fTraits>;
extern template class XSFMathDescriptor<XSFColor4ubTraits>;
extern template class XSFMathDescriptor<XSFQuatTraits>;
extern template class XSFMathDescriptor<XSFBoundSphereTraits>;
extern template class XSFMathDescriptor<XSFBoundBoxTraits>;
extern template class XSFMathDescriptor<XSFMatrix3fTraits>;
extern template class XSFMathDescriptor<XSFMatrix43fTraits>;
extern template class XSFMathDescriptor<XSFMatrix4fTraits>;

using XSFVector2fDescriptor = XSFMathDescriptor<XSFVector2fTraits>;
using XSFVector3fDescriptor = XSFMathDescriptor<XSFVector3fTraits>;
using XSFCoord3fDescriptor = XSFMathDescriptor<XSFCoord3fTraits>;
using XSFVector4fDescriptor = XSFMathDescriptor<XSFVector4fTraits>;
using XSFCoord4fDescriptor = XSFMathDescriptor<XSFCoord4fTraits>;
using XSFColor4fDescriptor = XSFMathDescriptor<XSFColor4fTraits>;
using XSFColor4ubDescriptor = XSFMathDescriptor<XSFColor4ubTraits>;
using XSFQuatDescriptor = XSFMathDescriptor<XSFQuatTraits>;
using XSFBoundSphereDescriptor = XSFMathDescriptor<XSFBoundSphereTraits>;
using XSFBoundBoxDescriptor = XSFMathDescriptor<XSFBoundBoxTraits>;
using XSFMatrix3fDescriptor = XSFMathDescriptor<XSFMatrix3fTraits>;
using XSFMatrix43fDescriptor = XSFMathDescriptor<XSFMatrix43fTraits>;
using XSFMatrix4fDescriptor = XSFMathDescriptor<XSFMatrix4fTraits>;
