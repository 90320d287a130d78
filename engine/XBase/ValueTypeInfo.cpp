/*
 * Moves value records to and from object streams and turns them into text by walking the constant
 * field table and handing each field to its own type at the field's offset. Write goes field by
 * field, and Read follows the same order unless the layout flags let it fetch everything as one
 * array. The flags and the field descriptions are computed on first use and kept. ToString first
 * asks the converter that InitModule holds until CleanupModule.
 */
#include "XBase/ValueTypeInfo.h"

#include "XBase/IXObjectInputStream.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/PrimitiveTypeInfo.h"
#include "XBase/Vezed.h"
#include "XBase/XAutoInit.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XString.h"
#include "XBase/XTypeConverter.h"

namespace XBase {

XTypeConverter* ValueTypeInfo::c_pConverter = nullptr;

ZRESULT ValueTypeInfo::InitModule() {
  XTypeConverter* pConverter = ZymGetSingleton<XTypeConverter>();
  if (!pConverter) return ZYM_E_FAIL;
  // The singleton lookup adds no reference, so one is taken here. It comes before the old one is
  // released, so that a repeated call with the same object cannot drop its last reference.
  pConverter->AddRef();
  if (c_pConverter) c_pConverter->Release();
  c_pConverter = pConverter;
  return ZYM_OK;
}

ZRESULT ValueTypeInfo::CleanupModule() {
  XTypeConverter* pConverter = c_pConverter;
  // Cleared before the release, so that nothing run by it can reach the converter through
  // c_pConverter.
  c_pConverter = nullptr;
  if (pConverter) pConverter->Release();
  return ZYM_OK;
}

ZYM_AUTO_INIT(s_valueTypeModule, XBase, "ValueType", &ValueTypeInfo::InitModule, &ValueTypeInfo::CleanupModule, 0);

MemberInfo* const* ValueTypeInfo::GetFields(uint32_t* pCount) {
  uint32_t n = m_pInfo->m_nFieldCount;
  if (m_fields.size() != n) {
    m_fieldInfos.clear();
    m_fieldInfos.reserve(n);
    for (uint32_t i = 0; i < n; ++i) m_fieldInfos.emplace_back(&m_pInfo->m_pFields[i]);
    m_fields.clear();
    // Pointers are taken only now that m_fieldInfos has its final size, as growth would move the
    // elements.
    for (ValueTypeFieldInfo& f : m_fieldInfos) m_fields.push_back(&f);
  }
  if (pCount) *pCount = n;
  return m_fields.data();
}

uint32_t ValueTypeInfo::GetFlags() {
  if (m_nFlags & kFlagComputed) return m_nFlags;
  uint32_t n = m_pInfo->m_nFieldCount;
  ZYM_ASSERT(n != 0 && m_pInfo->m_pFields != nullptr);
  const ValueTypeFieldData* pFields = m_pInfo->m_pFields;
  TypeInfo* pFirstType = pFields[0].m_pType;
  uint32_t size = pFirstType->GetSize();
  uint32_t flags = kFlagPacked | kFlagOneType;
  for (uint32_t i = 1; i < n; ++i) {
    if (pFields[i].m_pType != pFirstType) flags &= ~kFlagOneType;
    // With 4-byte fields, offsets 0, 4, 8 stay packed, while 0, 4, 12 do not: field 2 would have
    // to start at 8. Padding behind the last field goes unnoticed here.
    if (pFields[i].m_nOffset != pFields[0].m_nOffset + i * size) flags &= ~kFlagPacked;
  }
  // The extra bit tells a computed result with neither layout flag from one not computed yet.
  m_nFlags = flags | kFlagComputed;
  return m_nFlags;
}

ZRESULT ValueTypeInfo::Write(IXObjectOutputStream* pStream, const void* pValues, const char* pName, uint32_t count,
                             const void* pContext) {
  const ValueTypeFieldData* pFields = m_pInfo->m_pFields;
  const char* pValue = static_cast<const char*>(pValues);
  for (uint32_t v = 0; v < count; ++v, pValue += GetSize()) {
    ZRESULT r = pStream->BeginSection(pName, 0);
    if (r < 0) return r;
    for (uint32_t i = 0; i < m_pInfo->m_nFieldCount; ++i) {
      r = pFields[i].m_pType->Write(pStream, pValue + pFields[i].m_nOffset, pFields[i].m_pName, 1, pContext);
      if (r < 0) return r;
    }
    r = pStream->EndSection(pName);
    if (r < 0) return r;
  }
  return ZYM_OK;
}

ZRESULT ValueTypeInfo::Read(IXObjectInputStream* pStream, void* pValues, const char* pName, uint32_t count,
                            const void* pContext) {
  const ValueTypeFieldData* pFields = m_pInfo->m_pFields;
  uint32_t n = m_pInfo->m_nFieldCount;
  uint32_t both = kFlagPacked | kFlagOneType;
  if (!pStream->IsTagged() && (GetFlags() & both) == both) {
    // All fields of all values in one array read. Consecutive values form
    // one array only when the fields fill the whole value.
    TypeInfo* pType = pFields[0].m_pType;
    // Three 4-byte fields in a 12-byte value pass, so 5 values become one read of 15 elements. In
    // a 16-byte value the padding would shift every value after the first.
    if (count <= 1 || GetSize() == n * pType->GetSize()) {
      char* pFirst = pValues ? static_cast<char*>(pValues) + pFields[0].m_nOffset : nullptr;
      return pType->Read(pStream, pFirst, pFields[0].m_pName, count * n, pContext);
    }
  }
  // A null destination consumes the values without storing them.
  char* pValue = static_cast<char*>(pValues);
  for (uint32_t v = 0; v < count; ++v) {
    ZRESULT r = pStream->BeginSection(pName, 0);
    if (r < 0) return r;
    for (uint32_t i = 0; i < n; ++i) {
      r = pFields[i].m_pType->Read(pStream, pValue ? pValue + pFields[i].m_nOffset : nullptr, pFields[i].m_pName, 1,
                                   pContext);
      if (r < 0) return r;
    }
    r = pStream->EndSection(pName);
    if (r < 0) return r;
    if (pValue) pValue += GetSize();
  }
  return ZYM_OK;
}

ZRESULT ValueTypeInfo::ToString(XString* pOut, const void* pValue, const StringConvertParams* pParams,
                                const void* pContext) {
  TypeInfo* pString = &StringTypeInfo::c_class;
  if (c_pConverter && c_pConverter->CanConvert(this, pString))
    return c_pConverter->Convert(pValue, this, pOut, pString);
  const ValueTypeFieldData* pFields = m_pInfo->m_pFields;
  uint32_t n = m_pInfo->m_nFieldCount;
  // Built in a local, so a failing field leaves the caller's string untouched.
  XString text("(");
  for (uint32_t i = 0; i < n; ++i) {
    XString field;
    ZRESULT r = pFields[i].m_pType->ToString(&field, static_cast<const char*>(pValue) + pFields[i].m_nOffset, pParams,
                                             pContext);
    if (r < 0) return r;
    text += pFields[i].m_pName;
    text += " = ";
    text += field;
    // The last field closes the bracket, giving for example "(x = 1, y = 2)".
    text += i + 1 < n ? ", " : ")";
  }
  *pOut = text;
  return ZYM_OK;
}

}  // namespace XBase
