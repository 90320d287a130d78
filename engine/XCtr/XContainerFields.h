// The field table of a container class: one line per field in the class's
// source, in field order. The table defines the class's init hook, which
// registers each field's descriptor with the next field id (a class's
// first id follows the fields of its bases) and completes the class.
//
//   ZYM_FIELD_SCHEMA(SortKey, 2);    // l_SortKey_AttributeSpecs
//   ZYM_FIELD_OBSOLETE(OldMode, 2);  // l_OldMode_AttributeSpecs
//   ZYM_CONTAINER_FIELDS(XFoo,
//       ZYM_FIELD(Flags, m_nFlags, XSFUint32Descriptor, 0x08, nullptr, GetFlags, SetFlags, 0),
//       ZYM_FIELD(Mode, m_eMode, XSFEnumDescriptor, 0x08, nullptr, GetMode, SetMode, kModeA, &g_SubType_Mode),
//       ZYM_FIELD(Core, m_pCore, XSFCtrDescriptor, 0x08, nullptr, GetCore, SetCore, &g_SubType_XCore),
//       ZYM_FIELD(Bounds, m_Bounds, XSFBoundSphereDescriptor, 0x08, nullptr, GetBounds, SetBounds),
//       ZYM_FIELD(SortKey, m_nSortKey, XSFUint32Descriptor, 0x08, l_SortKey_AttributeSpecs, GetSortKey, SetSortKey),
//       ZYM_ARRAY_FIELD(Children, m_Children, XMFCtrDescriptor, 0x09, nullptr, &g_SubType_XNode),
//       ZYM_OBSOLETE_FIELD(OldMode, XSFInt32Descriptor, 0x28, l_OldMode_AttributeSpecs));
//
// ZYM_FIELD takes the field's name, its member, its descriptor type, its
// flags, its attribute list (or null), its getter and setter (member
// functions of the class, not overloaded) and what the descriptor kind
// adds: the default for numbers and enumerations, then the sub-type for
// enumerations and container references. Array fields (ZymMF members) have
// no accessors; obsolete fields have no member.
#pragma once

#include <initializer_list>

#include "XCtr/XContainer.h"
#include "XCtr/XMFDescriptor.h"
#include "XCtr/XSFDescriptor.h"
#include "XCtr/XSFMathDescriptors.h"

// Registers one field under the given id.
typedef void (*ZymFieldRegistrationFn)(XContainerClass* pClass, uint32_t id);

// The body of a container class's init hook: registers the fields in order
// with ids following those of the base classes, then completes the class
// (XContainerClass::OnClassInit).
ZRESULT ZymInitContainerFields(ZymClass* pClass, XContainerClass* pOwnClass,
                               std::initializer_list<ZymFieldRegistrationFn> fields);

#define ZYM_CONTAINER_FIELDS(Class, ...)                                   \
  ZRESULT Class::InitClass(ZymClass* pClass) {                             \
    using ZymThisClass = Class;                                            \
    static_assert(sizeof(ZymThisClass) > 0, "");                           \
    return ZymInitContainerFields(pClass, &Class::c_class, {__VA_ARGS__}); \
  }                                                                        \
  static_assert(true, "")

#define ZYM_FIELD(Name, Member, Desc, Flags, Attributes, Getter, Setter, ...)                \
  +[](XContainerClass* pZymClass, uint32_t nZymId) {                                         \
    static const Desc::FieldInfo FieldInfo_##Name =                                          \
        Desc::MakeInfo<&ZymThisClass::Member, &ZymThisClass::Getter, &ZymThisClass::Setter>( \
            #Name, nZymId, Flags, Attributes __VA_OPT__(, ) __VA_ARGS__);                    \
    Desc::Initialize(pZymClass, &FieldInfo_##Name);                                          \
  }

#define ZYM_ARRAY_FIELD(Name, Member, Desc, Flags, Attributes, ...)                                         \
  +[](XContainerClass* pZymClass, uint32_t nZymId) {                                                        \
    static const Desc::FieldInfo FieldInfo_##Name =                                                         \
        Desc::MakeInfo<&ZymThisClass::Member>(#Name, nZymId, Flags, Attributes __VA_OPT__(, ) __VA_ARGS__); \
    Desc::Initialize(pZymClass, &FieldInfo_##Name);                                                         \
  }

#define ZYM_OBSOLETE_FIELD(Name, Desc, Flags, Attributes, ...)                               \
  +[](XContainerClass* pZymClass, uint32_t nZymId) {                                         \
    static const Desc::FieldInfo FieldInfo_##Name =                                          \
        Desc::MakeObsoleteInfo(#Name, nZymId, Flags, Attributes __VA_OPT__(, ) __VA_ARGS__); \
    Desc::Initialize(pZymClass, &FieldInfo_##Name);                                          \
  }
