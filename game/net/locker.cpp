/*
 * Keeps an enabled flag and a holder for each service in a fixed table. Every function goes
 * through Find, whose null for an index such as -1 or 10 becomes false, null or no action.
 */
#include "net/locker.h"

namespace net {
namespace locker {

namespace {
struct Entry {
  bool m_bEnabled;
  // Compared by address only; no reference is taken, so the lock does not keep its holder alive.
  const tObject* m_pHolder;
};
Entry l_locks[kService_Count] = {};

Entry* Find(int32_t service) { return service >= 0 && service < kService_Count ? &l_locks[service] : nullptr; }
}  // namespace

bool IsEnabled(int32_t service) {
  const Entry* pLock = Find(service);
  return pLock && pLock->m_bEnabled;
}

void Enable(int32_t service) {
  if (Entry* pLock = Find(service)) pLock->m_bEnabled = true;
}

void Disable(int32_t service) {
  // Clearing both fields together means a service enabled again starts out free.
  if (Entry* pLock = Find(service)) *pLock = {false, nullptr};
}

bool Lock(int32_t service, const tObject* pObject) {
  Entry* pLock = Find(service);
  if (!pLock || !pObject) return false;
  if (!pLock->m_bEnabled) return pLock->m_pHolder == pObject;
  // Locks are not counted: the holder may lock again and get true, yet a single Free releases the
  // service.
  if (pLock->m_pHolder) return pLock->m_pHolder == pObject;
  pLock->m_pHolder = pObject;
  return true;
}

bool Free(int32_t service, const tObject* pObject) {
  Entry* pLock = Find(service);
  if (!pLock || !pObject || pLock->m_pHolder != pObject) return false;
  pLock->m_pHolder = nullptr;
  return true;
}

const tObject* GetHolder(int32_t service) {
  const Entry* pLock = Find(service);
  return pLock ? pLock->m_pHolder : nullptr;
}

}  // namespace locker
}  // namespace net
