// Value types: small records of typed fields (the colours, vectors,
// matrices and bounds of the math types), described by a registration
// record that lists the fields. Values are written and read field by field
// in one section per value, printed as "(name = text, ...)" and never
// parsed from text.
#pragma once

#include <vector>

#include "XBase/ValueTypeFieldInfo.h"

class XTypeConverter;

namespace XBase {

class ValueTypeInfo : public TypeInfo {
 public:
  // Bits of the flags computed on first use.
  enum : uint32_t { kFlagPacked = 0x1, kFlagOneType = 0x2, kFlagComputed = 0x4 };

  explicit ValueTypeInfo(const ValueTypeInfoData* pInfo) : m_pInfo(pInfo) {}
  ~ValueTypeInfo() override = default;

  const TypeInfoData* GetInfoData() const override { return m_pInfo; }
  MemberInfo* const* GetFields(uint32_t* pCount) override;
  uint32_t GetFieldCount() const override { return m_pInfo->m_nFieldCount; }
  ZRESULT Write(IXObjectOutputStream* pStream, const void* pValues, const char* pName, uint32_t count,
                const void* pContext) override;
  ZRESULT Read(IXObjectInputStream* pStream, void* pValues, const char* pName, uint32_t count,
               const void* pContext) override;
  ZRESULT ToString(XString* pOut, const void* pValue, const StringConvertParams* pParams,
                   const void* pContext) override;

  // The field layout flags: one type when every field has the first field's
  // type, packed when field i starts at the first field's offset plus i
  // times the first field's size. A value type without fields is an
  // invariant violation.
  uint32_t GetFlags();
  bool IsPacked() { return (GetFlags() & kFlagPacked) != 0; }
  bool IsOneType() { return (GetFlags() & kFlagOneType) != 0; }

  // The "ValueType" module: keeps the type converter singleton, which
  // ToString asks for a text conversion first.
  static ZRESULT InitModule();
  static ZRESULT CleanupModule();
  static XTypeConverter* GetConverter() { return c_pConverter; }

 private:
  const ValueTypeInfoData* m_pInfo;
  uint32_t m_nFlags = 0;
  std::vector<ValueTypeFieldInfo> m_fieldInfos;
  std::vector<MemberInfo*> m_fields;

  static XTypeConverter* c_pConverter;
};

}  // namespace XBase
