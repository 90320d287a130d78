/*
 * Counts the users of a diagnostics table entry by object lifetime.
 */
#include "net/tRealm.h"

namespace net {

tRealm::tRealm(const char* pName) : m_realm(tDebug::FindOrAddRealm(pName)) { ++m_realm->m_refs; }

tRealm::~tRealm() {
  NET_ASSERT(0 < m_realm->m_refs);
  --m_realm->m_refs;
}

}  // namespace net
