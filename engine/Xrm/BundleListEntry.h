// One loaded bundle in the manager's bundle list: the name it was loaded
// with, the hash of that name, and one descriptor reference per item of the
// bundle in file order. The list is singly linked, newest first.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "Xrm/IXBaseResourceDescriptor.h"

struct BundleListEntry {
  BundleListEntry(const XString& name, uint32_t hash) : m_name(name), m_nHash(hash) {}
  // Unloads and releases the descriptors, then destroys the entries behind
  // this one. Unlink an entry (clear m_pNext) before destroying it alone.
  ~BundleListEntry();
  BundleListEntry(const BundleListEntry&) = delete;
  BundleListEntry& operator=(const BundleListEntry&) = delete;

  XString m_name;
  uint32_t m_nHash;
  ZymPtr<IXBaseResourceDescriptor>* m_pDescriptors = nullptr;
  uint32_t m_nCount = 0;
  BundleListEntry* m_pNext = nullptr;
};
