#include "Xrm/BundleListEntry.h"

BundleListEntry::~BundleListEntry() {
  for (uint32_t i = 0; i < m_nCount; ++i)
    if (m_pDescriptors[i]) m_pDescriptors[i]->UnLoad();
  delete[] m_pDescriptors;
  // The entries behind go one by one rather than by recursion.
  BundleListEntry* pNext = m_pNext;
  m_pNext = nullptr;
  while (pNext) {
    BundleListEntry* p = pNext;
    pNext = p->m_pNext;
    p->m_pNext = nullptr;
    delete p;
  }
}
