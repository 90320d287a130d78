// The primitive types: booleans, integers, floats, strings, enumerations,
// bit fields, pointers and interface references. Each is one static type
// object XBase::<Name>TypeInfo::c_class that writes and reads arrays of its
// values through the object streams, turns a value into text, parses it
// back and prints it to a text stream. The family shares this header: every
// class is a few overrides of PrimitiveTypeInfo.
#pragma once

#include "XBase/TypeInfo.h"

namespace XBase {

ZYM_DECLARE_GUID(GUID_Void);
ZYM_DECLARE_GUID(GUID_Boolean);
ZYM_DECLARE_GUID(GUID_Int8);
ZYM_DECLARE_GUID(GUID_Uint8);
ZYM_DECLARE_GUID(GUID_Int16);
ZYM_DECLARE_GUID(GUID_Uint16);
ZYM_DECLARE_GUID(GUID_Int32);
ZYM_DECLARE_GUID(GUID_Uint32);
ZYM_DECLARE_GUID(GUID_Int64);
ZYM_DECLARE_GUID(GUID_Uint64);
ZYM_DECLARE_GUID(GUID_Float32);
ZYM_DECLARE_GUID(GUID_Float64);
ZYM_DECLARE_GUID(GUID_String);
ZYM_DECLARE_GUID(GUID_Pointer);
ZYM_DECLARE_GUID(GUID_Enum);
ZYM_DECLARE_GUID(GUID_Interface);
ZYM_DECLARE_GUID(GUID_Bitfield32);
ZYM_DECLARE_GUID(GUID_Bitfield64);

// Type codes of the primitive types (bits 6 to 10 of the flags).
enum PrimitiveTypeCodeEnum : uint32_t {
  kTypeCode_Void = 0,
  kTypeCode_Boolean = 1,
  kTypeCode_Int8 = 3,
  kTypeCode_Uint8 = 4,
  kTypeCode_Int16 = 5,
  kTypeCode_Uint16 = 6,
  kTypeCode_Int32 = 7,
  kTypeCode_Uint32 = 8,
  kTypeCode_Int64 = 9,
  kTypeCode_Uint64 = 10,
  kTypeCode_Float32 = 11,
  kTypeCode_Float64 = 12,
  kTypeCode_String = 15,
  kTypeCode_Pointer = 21,
  kTypeCode_Enum = 22,
  kTypeCode_Interface = 23,
  kTypeCode_Bitfield32 = 25,
  kTypeCode_Bitfield64 = 26,
};

class PrimitiveTypeInfo : public TypeInfo {
 public:
  explicit PrimitiveTypeInfo(const TypeInfoData* pInfo) : m_pInfo(pInfo) {}
  const TypeInfoData* GetInfoData() const override { return m_pInfo; }
  // Prints one value to a text stream; an invariant violation unless the
  // type supports it.
  virtual void Print(XTextStream* pStream, const void* pValue, const void* pContext);

 private:
  const TypeInfoData* m_pInfo;
};

// What every primitive type class starts with: its registration record,
// its type object and the constructor that subclasses sharing its
// operations build on.
#define ZYM_PRIMITIVE_TYPE_(Name, Base)                 \
 public:                                                \
  static const TypeInfoData c_typeinfodata;             \
  static Name##TypeInfo c_class;                        \
  Name##TypeInfo() : Name##TypeInfo(&c_typeinfodata) {} \
                                                        \
 protected:                                             \
  explicit Name##TypeInfo(const TypeInfoData* pInfo) : Base(pInfo) {}

// The operations a primitive type overrides.
#define ZYM_PRIMITIVE_OPERATIONS_                                                                                    \
 public:                                                                                                             \
  ZRESULT Write(IXObjectOutputStream* pStream, const void* pValues, const char* pName, uint32_t count,               \
                const void* pContext) override;                                                                      \
  ZRESULT Read(IXObjectInputStream* pStream, void* pValues, const char* pName, uint32_t count, const void* pContext) \
      override;                                                                                                      \
  ZRESULT ToString(XString* pOut, const void* pValue, const StringConvertParams* pParams, const void* pContext)      \
      override;                                                                                                      \
  ZRESULT Parse(void* pOut, const char* pText, const void* pContext) override;                                       \
  void Print(XTextStream* pStream, const void* pValue, const void* pContext) override

// "Void": no value at all.
class VoidTypeInfo : public PrimitiveTypeInfo {
  ZYM_PRIMITIVE_TYPE_(Void, PrimitiveTypeInfo);
  ZYM_PRIMITIVE_OPERATIONS_;
};

// "Boolean": one byte, 0 or 1.
class BooleanTypeInfo : public PrimitiveTypeInfo {
  ZYM_PRIMITIVE_TYPE_(Boolean, PrimitiveTypeInfo);
  ZYM_PRIMITIVE_OPERATIONS_;
};

class Int8TypeInfo : public PrimitiveTypeInfo {
  ZYM_PRIMITIVE_TYPE_(Int8, PrimitiveTypeInfo);
  ZYM_PRIMITIVE_OPERATIONS_;
};

class Uint8TypeInfo : public PrimitiveTypeInfo {
  ZYM_PRIMITIVE_TYPE_(Uint8, PrimitiveTypeInfo);
  ZYM_PRIMITIVE_OPERATIONS_;
};

class Int16TypeInfo : public PrimitiveTypeInfo {
  ZYM_PRIMITIVE_TYPE_(Int16, PrimitiveTypeInfo);
  ZYM_PRIMITIVE_OPERATIONS_;
};

class Uint16TypeInfo : public PrimitiveTypeInfo {
  ZYM_PRIMITIVE_TYPE_(Uint16, PrimitiveTypeInfo);
  ZYM_PRIMITIVE_OPERATIONS_;
};

class Int32TypeInfo : public PrimitiveTypeInfo {
  ZYM_PRIMITIVE_TYPE_(Int32, PrimitiveTypeInfo);
  ZYM_PRIMITIVE_OPERATIONS_;
};

class Uint32TypeInfo : public PrimitiveTypeInfo {
  ZYM_PRIMITIVE_TYPE_(Uint32, PrimitiveTypeInfo);
  ZYM_PRIMITIVE_OPERATIONS_;
};

// "Bitfield32": the operations of "Uint32".
class Bitfield32TypeInfo : public Uint32TypeInfo {
  ZYM_PRIMITIVE_TYPE_(Bitfield32, Uint32TypeInfo);
};

// "Enum": an unsigned 32-bit index into the null-terminated table of value
// names that Parse and Print take as their context. The names are printed
// and parsed without the prefix that all of them share.
class EnumTypeInfo : public Uint32TypeInfo {
  ZYM_PRIMITIVE_TYPE_(Enum, Uint32TypeInfo);

 public:
  // Length of the longest prefix common to all names (at most the first
  // name's length); an empty table is an invariant violation.
  static uint32_t GetPrefixLength(const char* const* ppNames);
  ZRESULT ToString(XString* pOut, const void* pValue, const StringConvertParams* pParams,
                   const void* pContext) override;
  ZRESULT Parse(void* pOut, const char* pText, const void* pContext) override;
  void Print(XTextStream* pStream, const void* pValue, const void* pContext) override;
};

class Int64TypeInfo : public PrimitiveTypeInfo {
  ZYM_PRIMITIVE_TYPE_(Int64, PrimitiveTypeInfo);
  ZYM_PRIMITIVE_OPERATIONS_;
};

class Uint64TypeInfo : public PrimitiveTypeInfo {
  ZYM_PRIMITIVE_TYPE_(Uint64, PrimitiveTypeInfo);
  ZYM_PRIMITIVE_OPERATIONS_;
};

// "Bitfield64": the operations of "Uint64".
class Bitfield64TypeInfo : public Uint64TypeInfo {
  ZYM_PRIMITIVE_TYPE_(Bitfield64, Uint64TypeInfo);
};

class Float32TypeInfo : public PrimitiveTypeInfo {
  ZYM_PRIMITIVE_TYPE_(Float32, PrimitiveTypeInfo);
  ZYM_PRIMITIVE_OPERATIONS_;
};

class Float64TypeInfo : public PrimitiveTypeInfo {
  ZYM_PRIMITIVE_TYPE_(Float64, PrimitiveTypeInfo);
  ZYM_PRIMITIVE_OPERATIONS_;
};

// "String": an XString.
class StringTypeInfo : public PrimitiveTypeInfo {
  ZYM_PRIMITIVE_TYPE_(String, PrimitiveTypeInfo);
  ZYM_PRIMITIVE_OPERATIONS_;
};

// "Pointer": a plain pointer, never archived (written as 0).
class PointerTypeInfo : public PrimitiveTypeInfo {
  ZYM_PRIMITIVE_TYPE_(Pointer, PrimitiveTypeInfo);
  ZYM_PRIMITIVE_OPERATIONS_;
};

// "Interface": an IUnknown* archived as an object reference.
class InterfaceTypeInfo : public PrimitiveTypeInfo {
  ZYM_PRIMITIVE_TYPE_(Interface, PrimitiveTypeInfo);
  ZYM_PRIMITIVE_OPERATIONS_;
};

#undef ZYM_PRIMITIVE_OPERATIONS_
#undef ZYM_PRIMITIVE_TYPE_

}  // namespace XBase
