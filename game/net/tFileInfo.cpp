/*
 * Keeps a file's stored bytes and chains records by reference, unwinding the chain in a loop on
 * destruction.
 */
#include "net/tFileInfo.h"

namespace net {

tFileInfo* tFileInfo::Create(const hString& name, uint64_t id) { return new (std::nothrow) tFileInfo(name, id); }

tFileInfo::~tFileInfo() {
  // A long list is let go record by record rather than by recursion.
  tFileInfo* pNext = m_pNext;
  m_pNext = nullptr;
  // A count of 1 means this chain is the sole holder; a record held elsewhere ends the loop and
  // keeps its successors.
  while (pNext && pNext->GetRefs() == 1) {
    tFileInfo* pAfter = pNext->m_pNext;
    pNext->m_pNext = nullptr;
    pNext->DecRef();
    pNext = pAfter;
  }
  if (pNext) pNext->DecRef();
}

void tFileInfo::SetStored(const void* pData, uint32_t size, uint32_t time) {
  const uint8_t* p = static_cast<const uint8_t*>(pData);
  // A null pointer gives an empty range whatever the size, yet the record still counts as stored.
  m_stored.assign(p, p ? p + size : p);
  m_storedTime = time;
  m_bStored = true;
}

void tFileInfo::SetNext(tFileInfo* pNext) {
  if (pNext) pNext->IncRef();
  tFileInfo* pOld = m_pNext;
  m_pNext = pNext;
  if (pOld) pOld->DecRef();
}

}  // namespace net
