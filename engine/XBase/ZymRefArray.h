// Array of counted interface pointers: each element holds one reference or
// null; capacity grows in doubling steps (4, 8, 16, ...), at most 65,535
// elements.
#pragma once

#include "XBase/IUnknown.h"
#include "XBase/ZymMemory.h"

template <class T>
class ZymRefArray {
 public:
  ZymRefArray() = default;
  ZymRefArray(const ZymRefArray& o) { *this = o; }
  ZymRefArray& operator=(const ZymRefArray& o) {
    if (this == &o) return *this;
    SetSize(o.m_nCount);
    for (uint32_t i = 0; i < o.m_nCount; ++i) Assign(i, o.m_pData[i]);
    return *this;
  }
  ~ZymRefArray() { ReleaseData(); }

  uint32_t GetCount() const { return m_nCount; }
  uint32_t size() const { return m_nCount; }
  uint32_t GetCapacity() const { return m_nCapacity; }
  uint32_t GetGrowthStep() const { return m_nStep == 0 ? 0x10000u : m_nStep; }
  T* operator[](uint32_t i) const { return m_pData[i]; }
  T* GetAt(uint32_t i) const { return m_pData[i]; }
  // Replaces element i, adding a reference to the new pointer first.
  void Assign(uint32_t i, T* p) {
    ZYM_ASSERT(i < m_nCapacity);
    if (p) p->AddRef();
    T* pOld = m_pData[i];
    m_pData[i] = p;
    if (pOld) pOld->Release();
  }

  void SetSize(uint32_t n) {
    ZYM_ASSERT(n <= 0xFFFF);
    if (n <= m_nCapacity) {
      for (uint32_t i = n; i < m_nCount; ++i) Assign(i, nullptr);
      m_nCount = n;
      return;
    }
    T** pNew = static_cast<T**>(zyMemAlloc(sizeof(T*) * n, nullptr));
    // The array cannot carry on without its storage.
    if (!pNew) zyMemOutOfResource(kOutOfMemory);
    ZYM_ASSERT(pNew != nullptr);
    for (uint32_t i = 0; i < n; ++i) pNew[i] = nullptr;
    for (uint32_t i = 0; i < m_nCount; ++i) {
      pNew[i] = m_pData[i];
      if (pNew[i]) pNew[i]->AddRef();
    }
    for (uint32_t i = m_nCount; i-- > 0;)
      if (m_pData[i]) m_pData[i]->Release();
    zyMemFree(m_pData);
    m_pData = pNew;
    m_nCount = n;
    m_nCapacity = (uint16_t)n;
  }

  void Grow(uint32_t needed) {
    if (m_nCapacity >= needed) return;
    uint32_t step = GetGrowthStep();
    ZYM_ASSERT(m_nCapacity != 0xFFFF);
    ZYM_ASSERT((step & (step - 1)) == 0);
    // The capped capacity must still hold what is needed.
    ZYM_ASSERT(needed <= 0xFFFF);
    uint32_t cap = (needed + step) & ~(step - 1);
    if (cap > 0xFFFF) cap = 0xFFFF;
    uint32_t count = m_nCount;
    SetSize(cap);
    m_nCount = count;
    m_nStep = (uint16_t)(m_nStep * 2);
  }

  T** Insert(uint32_t pos, T* p) {
    ZYM_ASSERT(pos <= m_nCount);
    Grow(m_nCount + 1);
    for (uint32_t i = m_nCount; i > pos; --i) m_pData[i] = m_pData[i - 1];
    m_pData[pos] = nullptr;
    Assign(pos, p);
    ++m_nCount;
    return &m_pData[pos];
  }

  void Erase(uint32_t first, uint32_t last) {
    ZYM_ASSERT(first <= last && last <= m_nCount);
    for (uint32_t i = first; i < last; ++i) Assign(i, nullptr);
    uint32_t n = last - first;
    // The references move with the pointers; only the vacated slots at the
    // end are cleared (none for an empty range).
    for (uint32_t i = last; i < m_nCount; ++i) m_pData[i - n] = m_pData[i];
    for (uint32_t i = m_nCount - n; i < m_nCount; ++i) m_pData[i] = nullptr;
    m_nCount -= n;
  }

  void push_back(T* p) {
    Grow(m_nCount + 1);
    Assign(m_nCount, p);
    ++m_nCount;
  }

  void ReleaseData() {
    for (uint32_t i = m_nCount; i-- > 0;)
      if (m_pData[i]) m_pData[i]->Release();
    zyMemFree(m_pData);
    m_pData = nullptr;
    m_nCount = 0;
    m_nCapacity = 0;
    m_nStep = 4;
  }

 private:
  uint32_t m_nCount = 0;
  uint16_t m_nCapacity = 0;
  uint16_t m_nStep = 4;
  T** m_pData = nullptr;
};

typedef ZymRefArray<IUnknown> ZymRefArrayBase;
