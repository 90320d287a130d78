/*
 * Implements the shared object base around a reference count that starts at 0: a new object
 * belongs to no one until the first IncRef, and the fall back to 0 ends it. Object memory goes
 * through the tSetup hooks, the debug name through the engine allocator.
 */
#include "net/tObject.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "XBase/ZymMemory.h"
#include "net/tDebug.h"
#include "net/tRealm.h"
#include "net/tSetup.h"

namespace net {

namespace {
tRealm l_objectRealm("net::tObject");
// The longest debug name kept.
constexpr size_t kDebugNameLimit = 1024;
}  // namespace

tObject::~tObject() {
  NET_ASSERT(m_refs == 0);
  zyMemFree(m_pDebugName);
}

bool tObject::IsKindOf(eClassId id) const { return id == kClass_Object; }

void tObject::OnFinalDecRef() { delete this; }

void tObject::IncRef() const {
  NET_ASSERT(m_refs >= 0 && m_refs != INT32_MAX);
  ++m_refs;
}

int32_t tObject::DecRef() const {
  NET_ASSERT(m_refs > 0);
  // The count is kept in a local because the object may be gone once OnFinalDecRef returns.
  const int32_t refs = --m_refs;
  if (refs == 0) const_cast<tObject*>(this)->OnFinalDecRef();
  return refs;
}

void tObject::SetDebugName(const char* pFormat, ...) {
  char text[kDebugNameLimit + 1];
  va_list args;
  va_start(args, pFormat);
  const int n = std::vsnprintf(text, sizeof text, pFormat, args);
  va_end(args);
  zyMemFree(m_pDebugName);
  m_pDebugName = nullptr;
  if (n <= 0) return;
  // vsnprintf returns the untruncated length, so the kept text is measured instead: 2000
  // characters give n 2000 but length 1024.
  const size_t length = std::strlen(text);
  // The name is a diagnostic aid: without memory the object stays unnamed.
  m_pDebugName = static_cast<char*>(zyMemAlloc(length + 1, nullptr));
  if (m_pDebugName) std::memcpy(m_pDebugName, text, length + 1);
}

const char* tObject::GetDebugName() const { return m_pDebugName ? m_pDebugName : "<unnamed>"; }

void* tObject::operator new(size_t size, const std::nothrow_t&) noexcept {
  // This form is noexcept, so returning null makes the new expression skip the constructor and
  // yield null.
  void* pBlock = nullptr;
  tSetup::InternalAlloc(&pBlock, size);
  return pBlock;
}

void tObject::operator delete(void* pBlock) noexcept { tSetup::InternalFree(&pBlock); }

void tObject::operator delete(void* pBlock, const std::nothrow_t&) noexcept { tSetup::InternalFree(&pBlock); }

}  // namespace net
