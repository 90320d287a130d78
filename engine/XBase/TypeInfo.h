// Type objects: the static description of a class, primitive type or value
// type (name, size, GUID, version) and the operations that write, read,
// print and parse values of the type.
#pragma once

#include "XBase/IUnknown.h"

struct XUnit;
class XString;
class XTextStream;
class IXObjectOutputStream;
class IXObjectInputStream;
class TypeInfo;

// Kinds of type held in bits 3 to 5 of the registration flags.
enum TypeKindEnum : uint16_t { kTypeKind_Class = 0, kTypeKind_Value = 2, kTypeKind_Primitive = 3 };

// Registration flags of a primitive or value type: 3 in bits 0 to 2, the
// kind in bits 3 to 5, the type code in bits 6 to 10 and 28 in bits 11 to 15.
constexpr uint16_t ZymTypeFlags(TypeKindEnum kind, uint32_t code) {
  return (uint16_t)(3u | ((uint32_t)kind << 3) | ((code & 0x1F) << 6) | (28u << 11));
}

// One field of a value type: its name, a reserved word (0), its byte offset
// inside the value and its type.
struct ValueTypeFieldData {
  const char* m_pName;
  uint16_t m_nReserved;
  uint16_t m_nOffset;
  TypeInfo* m_pType;
};

// The constant registration record of a class or type. Value types also
// fill the field count and the field records; several value types may share
// one field array and use its first entries.
struct TypeInfoData {
  const char* m_pName;
  uint16_t m_nFlags;
  uint16_t m_nSize;
  const _GUID* m_pGuid;
  XUnit* m_pUnit;
  uint8_t m_nAlignment;
  uint8_t m_nVersion;
  uint8_t m_nFieldCount = 0;
  const ValueTypeFieldData* m_pFields = nullptr;
};
typedef TypeInfoData ValueTypeInfoData;

// Options of the conversion of a value to text; no option is defined yet,
// every type formats its values in its one fixed form.
struct StringConvertParams {};

// Base of every type object and field record. Type objects are static and
// not counted.
class MemberInfo : public IXTypedObject {
 public:
  ZRESULT QueryInterface(const _GUID& iid, void** ppv) override;
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }
  ZymClass* GetClass() override { return nullptr; }
  virtual const TypeInfoData* GetInfoData() const = 0;
  const char* GetName() const { return GetInfoData()->m_pName; }

 protected:
  ~MemberInfo() = default;
};

class TypeInfo : public MemberInfo {
 public:
  TypeInfo();
  virtual ~TypeInfo();

  // Each operation below is an invariant violation unless a subclass
  // supports it. Values are arrays of count elements of GetSize() bytes;
  // the context is type-specific (the value names of an enumeration).
  virtual MemberInfo* const* GetFields(uint32_t* pCount);
  virtual uint32_t GetFieldCount() const;
  virtual MemberInfo* const* GetInterfaces(uint32_t* pCount);
  virtual uint32_t GetInterfaceCount() const;
  virtual MemberInfo* const* GetMembers(uint32_t* pCount);
  virtual uint32_t GetMemberCount() const;
  virtual MemberInfo* const* GetMethods(uint32_t* pCount);
  virtual uint32_t GetMethodCount() const;
  virtual ZRESULT Write(IXObjectOutputStream* pStream, const void* pValues, const char* pName, uint32_t count,
                        const void* pContext);
  virtual ZRESULT Read(IXObjectInputStream* pStream, void* pValues, const char* pName, uint32_t count,
                       const void* pContext);
  virtual ZRESULT ToString(XString* pOut, const void* pValue, const StringConvertParams* pParams, const void* pContext);
  virtual ZRESULT Parse(void* pOut, const char* pText, const void* pContext);
  virtual ZRESULT Copy(void* pDest, const void* pSource, const void* pContext);
  virtual ZRESULT Destroy(void* pValue, const void* pContext);

  uint32_t GetVersion() const { return GetInfoData()->m_nVersion; }
  uint32_t GetAlignment() const { return GetInfoData()->m_nAlignment; }
  uint32_t GetSize() const { return GetInfoData()->m_nSize; }
  uint32_t GetTypeCode() const { return (GetInfoData()->m_nFlags >> 6) & 0x1F; }
  uint32_t GetKind() const { return (GetInfoData()->m_nFlags >> 3) & 0x7; }
  bool IsValueType() const { return GetKind() == kTypeKind_Value; }
  bool IsPrimitive() const { return GetKind() == kTypeKind_Primitive; }
  const _GUID* GetGuid() const { return GetInfoData()->m_pGuid; }
  uint16_t GetTypeId() const { return m_nTypeId; }

 protected:
  uint16_t m_nTypeId;
};

// The type objects of the base unit live in namespace XBase.
namespace XBase {
using ::MemberInfo;
using ::TypeInfo;
using ::TypeInfoData;
}  // namespace XBase
