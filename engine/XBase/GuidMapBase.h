// Ordered map keyed by a pointer to a GUID and compared by the 16 bytes the
// key points to; the key must stay valid while its entry exists.
#pragma once

#include <vector>

#include "XBase/ZymBase.h"

class GuidMapBase {
 public:
  ZRESULT Find(const _GUID& key, void** ppValue) const;
  // Sets or overwrites the entry.
  void Set(const _GUID* pKey, void* pValue);
  ZRESULT Erase(const _GUID& key);
  uint32_t GetCount() const { return (uint32_t)m_entries.size(); }
  void* GetAt(uint32_t index) const { return index < m_entries.size() ? m_entries[index].pValue : nullptr; }
  const _GUID* GetKeyAt(uint32_t index) const { return index < m_entries.size() ? m_entries[index].pKey : nullptr; }
  void Clear() { m_entries.clear(); }
  void Swap(GuidMapBase& other) { m_entries.swap(other.m_entries); }

 private:
  struct Entry {
    const _GUID* pKey;
    void* pValue;
  };
  // Index of the first entry not below key.
  size_t LowerBound(const _GUID& key) const;

  std::vector<Entry> m_entries;
};
