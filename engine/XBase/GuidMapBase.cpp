/*
 * Keeps a vector of key-pointer and value pairs sorted by the GUIDs the keys point to, so that
 * lookup, insertion and removal all start from the same binary search. Changing a GUID behind a
 * stored pointer would break that order.
 */
#include "XBase/GuidMapBase.h"

size_t GuidMapBase::LowerBound(const _GUID& key) const {
  size_t lo = 0, hi = m_entries.size();
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (*m_entries[mid].pKey < key)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

ZRESULT GuidMapBase::Find(const _GUID& key, void** ppValue) const {
  size_t i = LowerBound(key);
  if (i == m_entries.size() || *m_entries[i].pKey != key) return ZYM_E_FAIL;
  if (ppValue) *ppValue = m_entries[i].pValue;
  return ZYM_OK;
}

void GuidMapBase::Set(const _GUID* pKey, void* pValue) {
  size_t i = LowerBound(*pKey);
  // An equal GUID replaces the stored key pointer too, so the caller's new pointer must now stay
  // valid.
  if (i < m_entries.size() && *m_entries[i].pKey == *pKey)
    m_entries[i] = {pKey, pValue};
  else
    m_entries.insert(m_entries.begin() + (ptrdiff_t)i, Entry{pKey, pValue});
}

ZRESULT GuidMapBase::Erase(const _GUID& key) {
  size_t i = LowerBound(key);
  if (i == m_entries.size() || *m_entries[i].pKey != key) return ZYM_E_FAIL;
  m_entries.erase(m_entries.begin() + (ptrdiff_t)i);
  return ZYM_OK;
}
