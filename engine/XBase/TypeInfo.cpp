/*
 * Numbers type objects as they are constructed and supplies the default operations, which all end
 * in an assertion failure. A subclass overrides those its values support, so a call that lands
 * here means the type lacks that operation.
 */
#include "XBase/TypeInfo.h"

namespace {
// Constant-initialised so that type objects built during static
// construction can draw from it in any order.
uint16_t s_nLastTypeId = 0;
}  // namespace

ZRESULT MemberInfo::QueryInterface(const _GUID&, void** ppv) {
  if (ppv) *ppv = nullptr;
  return ZYM_E_NOTIMPL;
}

TypeInfo::TypeInfo() {
  ++s_nLastTypeId;
  // The first object gets 1 and the 65535th gets 65535; one more wraps the 16-bit counter to 0,
  // which fails here.
  ZYM_ASSERT(s_nLastTypeId != 0);
  m_nTypeId = s_nLastTypeId;
}

TypeInfo::~TypeInfo() = default;

// The bodies using this return no value, so ZymAssertFailed must not return. Being a macro, it
// reports the line of the operation that was called.
#define ZYM_UNSUPPORTED() ZymAssertFailed("operation not supported by this type", __FILE__, __LINE__)

MemberInfo* const* TypeInfo::GetFields(uint32_t*) { ZYM_UNSUPPORTED(); }
uint32_t TypeInfo::GetFieldCount() const { ZYM_UNSUPPORTED(); }
MemberInfo* const* TypeInfo::GetInterfaces(uint32_t*) { ZYM_UNSUPPORTED(); }
uint32_t TypeInfo::GetInterfaceCount() const { ZYM_UNSUPPORTED(); }
MemberInfo* const* TypeInfo::GetMembers(uint32_t*) { ZYM_UNSUPPORTED(); }
uint32_t TypeInfo::GetMemberCount() const { ZYM_UNSUPPORTED(); }
MemberInfo* const* TypeInfo::GetMethods(uint32_t*) { ZYM_UNSUPPORTED(); }
uint32_t TypeInfo::GetMethodCount() const { ZYM_UNSUPPORTED(); }
ZRESULT TypeInfo::Write(IXObjectOutputStream*, const void*, const char*, uint32_t, const void*) { ZYM_UNSUPPORTED(); }
ZRESULT TypeInfo::Read(IXObjectInputStream*, void*, const char*, uint32_t, const void*) { ZYM_UNSUPPORTED(); }
ZRESULT TypeInfo::ToString(XString*, const void*, const StringConvertParams*, const void*) { ZYM_UNSUPPORTED(); }
ZRESULT TypeInfo::Parse(void*, const char*, const void*) { ZYM_UNSUPPORTED(); }
ZRESULT TypeInfo::Copy(void*, const void*, const void*) { ZYM_UNSUPPORTED(); }
ZRESULT TypeInfo::Destroy(void*, const void*) { ZYM_UNSUPPORTED(); }
