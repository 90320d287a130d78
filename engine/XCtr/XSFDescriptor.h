// Single-value field descriptors (XSF<Type>Descriptor) for the primitive
// types: booleans, integers, floats, enumerations, strings, container
// references, untyped pointers and 64-bit bit fields. Archives read and
// write the value directly at the field's offset; copying, parsing and
// component setting go through the class's getter and setter so that
// classes can react to changes. The family shares this header: the numeric
// kinds are one template over a traits class, strings and container
// references have classes of their own.
#pragma once

#include <type_traits>

#include "XBase/PrimitiveTypeInfo.h"
#include "XBase/XString.h"
#include "XCtr/ContainerTypeInfo.h"
#include "XCtr/XFieldDescriptor.h"
#include "XCtr/ZymFieldAccess.h"

template <class T>
class ZymPtr;

// Base of the single-value descriptors: the value's address and the text
// parser.
class XSFDescriptor : public XFieldDescriptor {
 public:
  using XFieldDescriptor::Write;

  // The address of the value in the container; neither calls an accessor
  // nor marks the container changed.
  virtual const void* ReadField(const XContainer* pContainer) const;
  virtual void* EditField(XContainer* pContainer) const;
  // Sets the field from its text form through the setter; not supported
  // (an invariant violation) unless the kind overrides it.
  virtual ZRESULT Parse(const char* pText, XContainer* pContainer) const;

 protected:
  // The value's address; obsolete fields have no storage.
  const char* ValueAddress(const XContainer* pContainer) const;
  char* ValueAddress(XContainer* pContainer) const;

  // The part of an info record that every kind fills alike; the kind adds
  // its accessors (and default).
  template <class Info>
  static Info MakeFieldInfo(const char* pName, uint16_t offset, uint32_t id, uint32_t flags, TypeInfo* pType,
                            const XBase::AttributeSpec* pAttributes, const XFieldSubType* pSubType) {
    ZYM_ASSERT(id <= 0xFF);
    Info info = {};
    info.m_pName = pName;
    info.m_nOffset = offset;
    info.m_nId = (uint8_t)id;
    info.m_nFlags = (uint8_t)flags;
    info.m_pType = pType;
    info.m_pSubType = pSubType;
    info.m_pAttributes = pAttributes;
    return info;
  }
  // The record of an obsolete field: no storage, no accessors.
  template <class Info>
  static Info MakeObsoleteFieldInfo(const char* pName, uint32_t id, uint32_t flags, TypeInfo* pType,
                                    const XBase::AttributeSpec* pAttributes, const XFieldSubType* pSubType) {
    ZYM_ASSERT(flags & kFieldFlag_Obsolete);
    return MakeFieldInfo<Info>(pName, 0, id, flags, pType, pAttributes, pSubType);
  }

  // The source descriptor of a copy: a single value of this descriptor's
  // type, and so of the same kind D.
  template <class D>
  const D* CopySource(const XFieldDescriptor* pSourceDesc) const {
    ZYM_ASSERT(pSourceDesc != nullptr && !pSourceDesc->IsArray() && !pSourceDesc->IsObsolete());
    ZYM_ASSERT(pSourceDesc->GetType() == GetType());
    return static_cast<const D*>(pSourceDesc);
  }

  // Without a container, or for an obsolete field, writes the text that
  // stands for the missing value and returns true.
  bool WriteMissingValue(XTextStream& stream, const XContainer* pContainer) const;
};

// Truncation of a float toward zero to 32 bits; values outside the range
// (and NaN) give 0x80000000, as the processor's conversion does.
int32_t ZymTruncateToInt32(float value);

// ---- Traits of the numeric kinds

struct XSFBoolTraits {
  using ValueType = bool;
  static XBase::PrimitiveTypeInfo* Type() { return &XBase::BooleanTypeInfo::c_class; }
  static constexpr bool kComponents = true;
  static ValueType FromFloat(float f) { return f >= 0.5f; }
  template <class M>
  static constexpr bool kAccepts = std::is_same_v<M, bool>;
};

// Integers take the truncated float's low bits.
template <class T, class TypeInfoClass>
struct XSFIntegerTraits {
  using ValueType = T;
  static XBase::PrimitiveTypeInfo* Type() { return &TypeInfoClass::c_class; }
  static constexpr bool kComponents = true;
  static ValueType FromFloat(float f) { return (ValueType)(uint32_t)ZymTruncateToInt32(f); }
  template <class M>
  static constexpr bool kAccepts = std::is_same_v<M, T>;
};
using XSFInt8Traits = XSFIntegerTraits<int8_t, XBase::Int8TypeInfo>;
using XSFUint8Traits = XSFIntegerTraits<uint8_t, XBase::Uint8TypeInfo>;
using XSFInt16Traits = XSFIntegerTraits<int16_t, XBase::Int16TypeInfo>;
using XSFUint16Traits = XSFIntegerTraits<uint16_t, XBase::Uint16TypeInfo>;
using XSFInt32Traits = XSFIntegerTraits<int32_t, XBase::Int32TypeInfo>;
using XSFUint32Traits = XSFIntegerTraits<uint32_t, XBase::Uint32TypeInfo>;

struct XSFFloat32Traits {
  using ValueType = float;
  static XBase::PrimitiveTypeInfo* Type() { return &XBase::Float32TypeInfo::c_class; }
  static constexpr bool kComponents = true;
  static ValueType FromFloat(float f) { return f; }
  template <class M>
  static constexpr bool kAccepts = std::is_same_v<M, float>;
};

// An enumeration: a 32-bit value (a C++ enumeration of that size or an
// unsigned number in the class), printed and parsed by its value names.
struct XSFEnumTraits {
  using ValueType = uint32_t;
  static XBase::PrimitiveTypeInfo* Type() { return &XBase::EnumTypeInfo::c_class; }
  static constexpr bool kComponents = true;
  // Below 0 gives 0, 2^32 or more the largest value (NaN gives 0).
  static ValueType FromFloat(float f) {
    if (!(f > 0.0f)) return 0;
    if (f >= 4294967296.0f) return 0xFFFFFFFFu;
    return (ValueType)f;
  }
  template <class M>
  static constexpr bool kAccepts = sizeof(M) == 4 && (std::is_enum_v<M> || std::is_integral_v<M>);
};

// An untyped pointer (a data or function pointer); archives hold 0 for it.
struct XSFPointerTraits {
  using ValueType = void*;
  static XBase::PrimitiveTypeInfo* Type() { return &XBase::PointerTypeInfo::c_class; }
  static constexpr bool kComponents = false;
  static ValueType FromFloat(float) { return nullptr; }
  template <class M>
  static constexpr bool kAccepts = std::is_pointer_v<M> && sizeof(M) == sizeof(void*);
};

// A set of 64 bits.
struct XSFBitfield64Traits {
  using ValueType = uint64_t;
  static XBase::PrimitiveTypeInfo* Type() { return &XBase::Bitfield64TypeInfo::c_class; }
  static constexpr bool kComponents = false;
  static ValueType FromFloat(float) { return 0; }
  template <class M>
  static constexpr bool kAccepts = sizeof(M) == 8 && (std::is_enum_v<M> || std::is_integral_v<M>);
};

// ---- The numeric kinds

template <class Traits>
class XSFScalarDescriptor final : public XSFDescriptor {
 public:
  using ValueType = typename Traits::ValueType;
  using Getter = ValueType (*)(const XContainer*);
  using Setter = void (*)(XContainer*, ValueType);

  struct FieldInfo : XFieldDescriptor::FieldInfo {
    Getter m_pGetter;
    Setter m_pSetter;
    // The declared default (the constructor sets the same value).
    ValueType m_default;
  };

  static XSFScalarDescriptor* CreateInstance() { return new XSFScalarDescriptor; }
  // Creates the descriptor for the record and appends it to the class.
  static XSFScalarDescriptor* Initialize(XContainerClass* pClass, const FieldInfo* pInfo);

  // The record of a field stored in Member, read with Get and written with
  // Set (member functions of the container class).
  template <auto Member, auto Get, auto Set, class D = ValueType>
  static FieldInfo MakeInfo(const char* pName, uint32_t id, uint32_t flags, const XBase::AttributeSpec* pAttributes,
                            D defaultValue = D(), const XFieldSubType* pSubType = nullptr) {
    using M = typename ZymMemberData<decltype(Member)>::Type;
    static_assert(Traits::template kAccepts<M>, "the member's type does not match the field descriptor");
    FieldInfo info =
        MakeFieldInfo<FieldInfo>(pName, ZymFieldOffset(Member), id, flags, Traits::Type(), pAttributes, pSubType);
    info.m_pGetter = &ZymCallGetter<Get, ValueType>;
    info.m_pSetter = &ZymCallSetter<Set, ValueType>;
    info.m_default = ZymFieldCast<ValueType>(defaultValue);
    return info;
  }
  // The record of an obsolete field: no storage, no accessors.
  static FieldInfo MakeObsoleteInfo(const char* pName, uint32_t id, uint32_t flags,
                                    const XBase::AttributeSpec* pAttributes, const XFieldSubType* pSubType = nullptr);

  ValueType GetDefault() const { return m_default; }

  using XSFDescriptor::Write;
  ZRESULT CopyField(XContainer* pDest, const XContainer* pSource, const XFieldDescriptor* pSourceDesc) const override;
  int32_t Compare(const XContainer* pA, const XContainer* pB) const override;
  void SetFieldComponents(XContainer* pContainer, uint32_t mask, float* pValues) const override;
  void Write(XTextStream& stream, const XContainer* pContainer) const override;
  ZRESULT DoWrite(IXObjectOutputStream* pStream, XContainer* pContainer) const override;
  ZRESULT DoRead(IXObjectInputStream* pStream, XContainer* pContainer) const override;
  ZRESULT Parse(const char* pText, XContainer* pContainer) const override;

 private:
  ValueType m_default = ValueType();
  Getter m_pGetter = nullptr;
  Setter m_pSetter = nullptr;
};

extern template class XSFScalarDescriptor<XSFBoolTraits>;
extern template class XSFScalarDescriptor<XSFInt8Traits>;
extern template class XSFScalarDescriptor<XSFUint8Traits>;
extern template class XSFScalarDescriptor<XSFInt16Traits>;
extern template class XSFScalarDescriptor<XSFUint16Traits>;
extern template class XSFScalarDescriptor<XSFInt32Traits>;
extern template class XSFScalarDescriptor<XSFUint32Traits>;
extern template class XSFScalarDescriptor<XSFFloat32Traits>;
extern template class XSFScalarDescriptor<XSFEnumTraits>;
extern template class XSFScalarDescriptor<XSFPointerTraits>;
extern template class XSFScalarDescriptor<XSFBitfield64Traits>;

using XSFBoolDescriptor = XSFScalarDescriptor<XSFBoolTraits>;
using XSFInt8Descriptor = XSFScalarDescriptor<XSFInt8Traits>;
using XSFUint8Descriptor = XSFScalarDescriptor<XSFUint8Traits>;
using XSFInt16Descriptor = XSFScalarDescriptor<XSFInt16Traits>;
using XSFUint16Descriptor = XSFScalarDescriptor<XSFUint16Traits>;
using XSFInt32Descriptor = XSFScalarDescriptor<XSFInt32Traits>;
using XSFUint32Descriptor = XSFScalarDescriptor<XSFUint32Traits>;
using XSFFloat32Descriptor = XSFScalarDescriptor<XSFFloat32Traits>;
using XSFEnumDescriptor = XSFScalarDescriptor<XSFEnumTraits>;
using XSFPointerDescriptor = XSFScalarDescriptor<XSFPointerTraits>;
using XSFBitfield64Descriptor = XSFScalarDescriptor<XSFBitfield64Traits>;

// ---- Strings

class XSFStringDescriptor final : public XSFDescriptor {
 public:
  using Getter = const XString& (*)(const XContainer*);
  using Setter = void (*)(XContainer*, const XString&);

  struct FieldInfo : XFieldDescriptor::FieldInfo {
    Getter m_pGetter;
    Setter m_pSetter;
  };

  static XSFStringDescriptor* CreateInstance() { return new XSFStringDescriptor; }
  static XSFStringDescriptor* Initialize(XContainerClass* pClass, const FieldInfo* pInfo);

  // The getter must return a reference to the stored string.
  template <auto Member, auto Get, auto Set>
  static FieldInfo MakeInfo(const char* pName, uint32_t id, uint32_t flags, const XBase::AttributeSpec* pAttributes) {
    using M = typename ZymMemberData<decltype(Member)>::Type;
    static_assert(std::is_same_v<M, XString>, "string fields are XString members");
    static_assert(std::is_reference_v<typename ZymMemberFn<decltype(Get)>::Result>,
                  "string getters return a reference");
    FieldInfo info = MakeFieldInfo<FieldInfo>(pName, ZymFieldOffset(Member), id, flags, &XBase::StringTypeInfo::c_class,
                                              pAttributes, nullptr);
    info.m_pGetter = &GetThunk<Get>;
    info.m_pSetter = &SetThunk<Set>;
    return info;
  }
  static FieldInfo MakeObsoleteInfo(const char* pName, uint32_t id, uint32_t flags,
                                    const XBase::AttributeSpec* pAttributes, const XFieldSubType* pSubType = nullptr);

  const XString& GetDefault() const { return m_default; }

  using XSFDescriptor::Write;
  ZRESULT CopyField(XContainer* pDest, const XContainer* pSource, const XFieldDescriptor* pSourceDesc) const override;
  int32_t Compare(const XContainer* pA, const XContainer* pB) const override;
  void SetFieldComponents(XContainer* pContainer, uint32_t mask, float* pValues) const override;
  void Write(XTextStream& stream, const XContainer* pContainer) const override;
  ZRESULT DoWrite(IXObjectOutputStream* pStream, XContainer* pContainer) const override;
  ZRESULT DoRead(IXObjectInputStream* pStream, XContainer* pContainer) const override;
  ZRESULT Parse(const char* pText, XContainer* pContainer) const override;

 private:
  template <auto Get>
  static const XString& GetThunk(const XContainer* pContainer) {
    using F = ZymMemberFn<decltype(Get)>;
    using C = typename F::Class;
    const C* p = static_cast<const C*>(pContainer);
    if constexpr (F::kConst)
      return (p->*Get)();
    else
      return (const_cast<C*>(p)->*Get)();
  }
  template <auto Set>
  static void SetThunk(XContainer* pContainer, const XString& value) {
    (static_cast<typename ZymMemberFn<decltype(Set)>::Class*>(pContainer)->*Set)(value);
  }

  XString m_default;
  Getter m_pGetter = nullptr;
  Setter m_pSetter = nullptr;
};

// ---- Container references

// Whether a member can hold a counted container reference: a pointer to a
// container class, or a ZymPtr of one.
template <class M>
struct ZymContainerReferenceMember : std::false_type {};
template <class T>
struct ZymContainerReferenceMember<T*> : std::bool_constant<std::is_base_of_v<XContainer, T>> {
  using Class = T;
};
template <class T>
struct ZymContainerReferenceMember<ZymPtr<T>> : std::bool_constant<std::is_base_of_v<XContainer, T>> {
  using Class = T;
};

class XSFCtrDescriptor final : public XSFDescriptor {
 public:
  using Getter = XContainer* (*)(const XContainer*);
  using Setter = void (*)(XContainer*, XContainer*);

  struct FieldInfo : XFieldDescriptor::FieldInfo {
    Getter m_pGetter;
    Setter m_pSetter;
  };

  static XSFCtrDescriptor* CreateInstance() { return new XSFCtrDescriptor; }
  static XSFCtrDescriptor* Initialize(XContainerClass* pClass, const FieldInfo* pInfo);

  // The sub-type names the referenced class; an archive that refers to an
  // object of another class does not load.
  template <auto Member, auto Get, auto Set>
  static FieldInfo MakeInfo(const char* pName, uint32_t id, uint32_t flags, const XBase::AttributeSpec* pAttributes,
                            const XFieldSubType* pSubType = nullptr) {
    using M = typename ZymMemberData<decltype(Member)>::Type;
    static_assert(ZymContainerReferenceMember<M>::value, "container references are pointers to containers");
    static_assert(sizeof(M) == sizeof(XContainer*), "container references are one pointer");
    ZYM_ASSERT(ZymIsContainerAtStart<typename ZymContainerReferenceMember<M>::Class>());
    FieldInfo info = MakeFieldInfo<FieldInfo>(pName, ZymFieldOffset(Member), id, flags,
                                              &XCtr::ContainerTypeInfo::c_class, pAttributes, pSubType);
    info.m_pGetter = &ZymCallGetter<Get, XContainer*>;
    info.m_pSetter = &ZymCallSetter<Set, XContainer*>;
    return info;
  }
  static FieldInfo MakeObsoleteInfo(const char* pName, uint32_t id, uint32_t flags,
                                    const XBase::AttributeSpec* pAttributes, const XFieldSubType* pSubType = nullptr);

  using XSFDescriptor::Write;
  ZRESULT CopyField(XContainer* pDest, const XContainer* pSource, const XFieldDescriptor* pSourceDesc) const override;
  int32_t Compare(const XContainer* pA, const XContainer* pB) const override;
  void SetFieldComponents(XContainer* pContainer, uint32_t mask, float* pValues) const override;
  void Write(XTextStream& stream, const XContainer* pContainer) const override;
  ZRESULT DoWrite(IXObjectOutputStream* pStream, XContainer* pContainer) const override;
  ZRESULT DoRead(IXObjectInputStream* pStream, XContainer* pContainer) const override;
  ZRESULT Parse(const char* pText, XContainer* pContainer) const override;

  // The reference through the class's getter, and a new one stored through
  // its setter (not for obsolete fields).
  XContainer* GetValue(const XContainer* pContainer) const {
    ZYM_ASSERT(m_pGetter != nullptr);
    return m_pGetter(pContainer);
  }
  void SetValue(XContainer* pContainer, XContainer* pValue) const {
    ZYM_ASSERT(m_pSetter != nullptr);
    m_pSetter(pContainer, pValue);
  }

 private:
  Getter m_pGetter = nullptr;
  Setter m_pSetter = nullptr;
};
