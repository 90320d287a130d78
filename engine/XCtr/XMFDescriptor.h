// Array field descriptors (XMF<Type>Descriptor). An array field is a
// ZymMF<T> member: a pointer to a shared, copy-on-write array (see
// XCtr/ZymArray.h). The descriptors share every operation and differ only
// in the element type of their info record: copying a field shares the
// source's array, archives hold the count followed by the elements (one
// block for one-byte elements), and edits go through ZymEditMF.
#pragma once

#include <type_traits>

#include "XBase/PrimitiveTypeInfo.h"
#include "XBase/XString.h"
#include "XCtr/ContainerTypeInfo.h"
#include "XCtr/XFieldDescriptor.h"
#include "XCtr/ZymArray.h"
#include "XCtr/ZymFieldAccess.h"
#include "XMath/MathTypes.h"
#include "XMath/XColor4f.h"
#include "XMath/XColor4ub.h"
#include "XMath/XMatrix4.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "XMath/XVector4.h"

class XMFDescriptor : public XFieldDescriptor {
 public:
  using XFieldDescriptor::Write;

  // Both containers share the source's array afterwards.
  ZRESULT CopyField(XContainer* pDest, const XContainer* pSource, const XFieldDescriptor* pSourceDesc) const override;
  // 1 when both arrays have the same count and the same element bytes.
  int32_t Compare(const XContainer* pA, const XContainer* pB) const override;
  // Arrays have no float components (an invariant violation).
  void SetFieldComponents(XContainer* pContainer, uint32_t mask, float* pValues) const override;
  // "<type>[<count>] { e0, e1 }".
  void Write(XTextStream& stream, const XContainer* pContainer) const override;
  // The count, then the elements.
  ZRESULT DoWrite(IXObjectOutputStream* pStream, XContainer* pContainer) const override;
  // A stored count of 0 leaves the field as it is. Without a container the
  // stored array is read and dropped.
  ZRESULT DoRead(IXObjectInputStream* pStream, XContainer* pContainer) const override;

  // The count and the elements, read-only.
  virtual const void* ReadField(const XContainer* pContainer, uint32_t* pCount) const;
  // ZymEditMF on the field.
  virtual void* EditField(XContainer* pContainer, uint32_t count, uint32_t flags, uint32_t* pPrevious) const;

  uint32_t GetElementSize() const { return GetType()->GetSize(); }
  // The array kind of the element type.
  ZymArrayKind GetKind() const;
  // The array in the field.
  ZymArray* GetArray(const XContainer* pContainer) const;

  // Most element bytes an archive may ask an array field to hold.
  static constexpr uint32_t kMaxReadBytes = 0x7FFFFFFFu;

 protected:
  static void InitializeArray(XMFDescriptor* pDescriptor, XContainerClass* pClass, const FieldInfo* pInfo);
  static FieldInfo MakeArrayInfo(const char* pName, uint32_t offset, uint32_t id, uint32_t flags, TypeInfo* pType,
                                 const XBase::AttributeSpec* pAttributes, const XFieldSubType* pSubType);

 private:
  // Reads n elements into the array field.
  ZRESULT ReadElements(IXObjectInputStream* pStream, ZymArray** ppField, uint32_t count) const;
};

// The element type of a ZymMF member.
template <class M>
struct ZymMFElement {
  static constexpr bool kIsArrayField = false;
};
template <class E>
struct ZymMFElement<ZymMF<E>> {
  static constexpr bool kIsArrayField = true;
  using Type = E;
};

// An element type stored exactly as E.
template <class E, class TypeInfoClass>
struct XMFExactTraits {
  static TypeInfo* Type() { return &TypeInfoClass::c_class; }
  template <class M>
  static constexpr bool kAccepts = std::is_same_v<M, E>;
};

// A value type stored as any plain struct of its size.
template <class TypeInfoClass, uint32_t Size>
struct XMFValueTraits {
  static TypeInfo* Type() { return &TypeInfoClass::c_class; }
  template <class M>
  static constexpr bool kAccepts = sizeof(M) == Size&& std::is_trivially_copyable_v<M> && !std::is_pointer_v<M>;
};

// Container references: pointers to a container class.
struct XMFCtrTraits {
  static TypeInfo* Type() { return &XCtr::ContainerTypeInfo::c_class; }
  template <class M>
  static constexpr bool kAccepts = std::is_pointer_v<M>&& std::is_base_of_v<XContainer, std::remove_pointer_t<M>>;
};

// Untyped pointers, held as null in archives.
struct XMFPointerTraits {
  static TypeInfo* Type() { return &XBase::PointerTypeInfo::c_class; }
  template <class M>
  static constexpr bool kAccepts = std::is_pointer_v<M> && !std::is_class_v<std::remove_pointer_t<M>>;
};

template <class Traits>
class XMFTypedDescriptor final : public XMFDescriptor {
 public:
  static XMFTypedDescriptor* CreateInstance() { return new XMFTypedDescriptor; }
  static XMFTypedDescriptor* Initialize(XContainerClass* pClass, const FieldInfo* pInfo) {
    XMFTypedDescriptor* p = CreateInstance();
    InitializeArray(p, pClass, pInfo);
    return p;
  }

  // The record of an array field stored in Member, a ZymMF of the
  // descriptor's element type. The flags must include 0x01.
  template <auto Member>
  static FieldInfo MakeInfo(const char* pName, uint32_t id, uint32_t flags, const XBase::AttributeSpec* pAttributes,
                            const XFieldSubType* pSubType = nullptr) {
    using M = typename ZymMemberData<decltype(Member)>::Type;
    static_assert(ZymMFElement<M>::kIsArrayField, "array fields are ZymMF members");
    using E = typename ZymMFElement<M>::Type;
    static_assert(Traits::template kAccepts<E>, "the array's element type does not match the field descriptor");
    if constexpr (std::is_same_v<Traits, XMFCtrTraits>) ZYM_ASSERT(ZymIsContainerAtStart<std::remove_pointer_t<E>>());
    return MakeArrayInfo(pName, ZymFieldOffset(Member), id, flags, Traits::Type(), pAttributes, pSubType);
  }
  // The record of an obsolete array field: no storage.
  static FieldInfo MakeObsoleteInfo(const char* pName, uint32_t id, uint32_t flags,
                                    const XBase::AttributeSpec* pAttributes, const XFieldSubType* pSubType = nullptr) {
    ZYM_ASSERT(flags & kFieldFlag_Obsolete);
    return MakeArrayInfo(pName, 0, id, flags, Traits::Type(), pAttributes, pSubType);
  }
};

using XMFBoolDescriptor = XMFTypedDescriptor<XMFExactTraits<bool, XBase::BooleanTypeInfo>>;
using XMFUint8Descriptor = XMFTypedDescriptor<XMFExactTraits<uint8_t, XBase::Uint8TypeInfo>>;
using XMFInt16Descriptor = XMFTypedDescriptor<XMFExactTraits<int16_t, XBase::Int16TypeInfo>>;
using XMFUint16Descriptor = XMFTypedDescriptor<XMFExactTraits<uint16_t, XBase::Uint16TypeInfo>>;
using XMFInt32Descriptor = XMFTypedDescriptor<XMFExactTraits<int32_t, XBase::Int32TypeInfo>>;
using XMFUint32Descriptor = XMFTypedDescriptor<XMFExactTraits<uint32_t, XBase::Uint32TypeInfo>>;
using XMFFloat32Descriptor = XMFTypedDescriptor<XMFExactTraits<float, XBase::Float32TypeInfo>>;
using XMFStringDescriptor = XMFTypedDescriptor<XMFExactTraits<XString, XBase::StringTypeInfo>>;
using XMFCtrDescriptor = XMFTypedDescriptor<XMFCtrTraits>;
using XMFPointerDescriptor = XMFTypedDescriptor<XMFPointerTraits>;
using XMFVector2fDescriptor = XMFTypedDescriptor<XMFExactTraits<XVector2f, XMath::XVector2fTypeInfo>>;
using XMFVector3fDescriptor = XMFTypedDescriptor<XMFExactTraits<XVector3, XMath::XVector3fTypeInfo>>;
using XMFCoord2fDescriptor = XMFTypedDescriptor<XMFExactTraits<XCoord2f, XMath::XCoord2fTypeInfo>>;
using XMFCoord3fDescriptor = XMFTypedDescriptor<XMFExactTraits<XCoord3f, XMath::XCoord3fTypeInfo>>;
using XMFCoord4fDescriptor = XMFTypedDescriptor<XMFExactTraits<XCoord4f, XMath::XCoord4fTypeInfo>>;
using XMFCoord2sDescriptor = XMFTypedDescriptor<XMFValueTraits<XMath::XCoord2sTypeInfo, 4>>;
using XMFCoord3sDescriptor = XMFTypedDescriptor<XMFValueTraits<XMath::XCoord3sTypeInfo, 6>>;
using XMFCoord4sDescriptor = XMFTypedDescriptor<XMFValueTraits<XMath::XCoord4sTypeInfo, 8>>;
using XMFNormal3fDescriptor = XMFTypedDescriptor<XMFExactTraits<XVector3, XMath::XNormal3fTypeInfo>>;
using XMFNormal4fDescriptor = XMFTypedDescriptor<XMFExactTraits<XVector4, XMath::XNormal4fTypeInfo>>;
using XMFNormal3bDescriptor = XMFTypedDescriptor<XMFValueTraits<XMath::XNormal3bTypeInfo, 3>>;
using XMFNormal4bDescriptor = XMFTypedDescriptor<XMFValueTraits<XMath::XNormal4bTypeInfo, 4>>;
using XMFNormal3sDescriptor = XMFTypedDescriptor<XMFValueTraits<XMath::XNormal3sTypeInfo, 6>>;
using XMFColor4fDescriptor = XMFTypedDescriptor<XMFExactTraits<XColor4f, XMath::XColor4fTypeInfo>>;
using XMFColor4ubDescriptor = XMFTypedDescriptor<XMFExactTraits<XColor4ub, XMath::XColor4ubTypeInfo>>;
using XMFColor4444Descriptor = XMFTypedDescriptor<XMFValueTraits<XMath::XColor4444TypeInfo, 2>>;
using XMFMatrix4fDescriptor = XMFTypedDescriptor<XMFExactTraits<XMatrix4, XMath::XMatrix4fTypeInfo>>;
