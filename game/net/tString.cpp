#include "net/tString.h"

#include <cstring>
#include <strings.h>

#include "net/tSetup.h"

namespace net {

tString* tString::Create(uint32_t size, const char* pText) {
  void* pBlock = nullptr;
  // Object and text share one block; the size is widened so that the
  // terminator never wraps the count.
  if (tSetup::InternalAlloc(&pBlock, sizeof(tString) + (size_t)size + 1) != 0 || !pBlock) return nullptr;
  tString* pString = new (pBlock) tString(size);
  char* pOut = reinterpret_cast<char*>(pString + 1);
  if (size != 0) std::memcpy(pOut, pText, size);
  pOut[size] = '\0';
  return pString;
}

bool tString::operator==(const tString& other) const {
  return m_size == other.m_size && strcasecmp(GetText(), other.GetText()) == 0;
}

bool tString::IsKindOf(eClassId id) const { return id == kClass_String || tObject::IsKindOf(id); }

void tString::OnFinalDecRef() {
  void* pBlock = this;
  this->~tString();
  tSetup::InternalFree(&pBlock);
}

}  // namespace net
