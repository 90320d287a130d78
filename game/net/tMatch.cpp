/*
 * Makes matches as data pages whose data is allocated once the object exists, and chains them by
 * reference.
 */
#include "net/tMatch.h"

#include <new>

namespace net {

tMatch* tMatch::Create(tDataDesc* pDesc) {
  if (!pDesc) return nullptr;
  tMatch* pMatch = new (std::nothrow) tMatch(pDesc);
  if (pMatch) pMatch->AllocateData();
  return pMatch;
}

tMatch::tMatch(tDataDesc* pDesc) : tDataPage(pDesc) {}

// Releases the successor, which may destroy it in turn and so run down the chain.
tMatch::~tMatch() { SetNext(nullptr); }

bool tMatch::IsKindOf(eClassId id) const { return id == kClass_Match || tDataPage::IsKindOf(id); }

void tMatch::SetNext(tMatch* pNext) {
  // Referenced first, so linking the same match again cannot destroy it.
  if (pNext) pNext->IncRef();
  tMatch* pOld = m_pNext;
  m_pNext = pNext;
  if (pOld) pOld->DecRef();
}

}  // namespace net
