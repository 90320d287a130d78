/*
 * Presents an ordered list of storages as one and returns the first successful open. OpenStream
 * goes furthest: it offers the request to the replay stream, maps the name through m_discHelp,
 * tries the storage the mapping names, then the default write storage for writing modes, and last
 * the list. The other open and create calls go through TryEach with the name as given. List order
 * is search priority, and the list holds one reference to each storage from its adding until its
 * removal or the destructor.
 */
#include "XBase/XMultiStorage.h"

#include <algorithm>

#include "XBase/XBaseUnit.h"
#include "XBase/ZymDefaultStorage.h"

ZYM_DEFINE_CLASS(XMultiStorage, XMultiStorage, XBase, kCategory_Object, 0x5D315C93, 0x52CB, 0x4DF8, 0x8BA4,
                 0x92A6D294A4D7);
ZYM_INTERFACE_MAP(XMultiStorage, ZYM_INTERFACE(IXMultiStorage), ZYM_INTERFACE(IXStorage));

namespace {

bool IsWritingMode(uint32_t mode) { return (mode & (kXStreamWrite | kXStreamAppend)) != 0; }

}  // namespace

XMultiStorage::~XMultiStorage() {
  for (IXStorage* pStorage : m_storages) pStorage->Release();
  m_storages.clear();
  m_pDefaultWriteStorage = nullptr;
}

// Compares pointers, so two storages over the same folder count as different.
bool XMultiStorage::Contains(IXStorage* pStorage) const {
  return std::find(m_storages.begin(), m_storages.end(), pStorage) != m_storages.end();
}

ZRESULT XMultiStorage::OpenStream(const char* pName, uint32_t mode, IXStream** ppStream) {
  ZYM_ASSERT(ppStream != nullptr);
  *ppStream = nullptr;
  // When the replay stream serves the request, neither the mapping nor the list is consulted.
  if (m_discHelp.OpenLafStream(pName, mode, ppStream)) return ZYM_OK;

  XString mapped;
  IXStorage* pMappedStorage = nullptr;
  ZRESULT r = m_discHelp.MapPath(pName, &mapped, &pMappedStorage);
  // A refused mapping ends the open; the unmapped name is not tried instead.
  if (r < 0) return r;
  if (pMappedStorage) {
    r = pMappedStorage->OpenStream(mapped.c_str(), mode, ppStream);
    if (r >= 0) return r;
    // The search goes on through the list with the folder mapping.
    r = m_discHelp.MapPath(pName, &mapped, nullptr);
    if (r < 0) return r;
  }

  // Misses are normal while searching, so they are kept quiet. The setting outlives this call, so
  // every way out below must have turned the warnings on again.
  ZymSuppressFileOpenWarnings(true);
  ZRESULT last = ZYM_E_FAIL;
  if (m_pDefaultWriteStorage && IsWritingMode(mode)) {
    // This storage is also in the list, so after a failure here it is tried once more in its turn.
    last = m_pDefaultWriteStorage->OpenStream(mapped.c_str(), mode, ppStream);
    if (last >= 0) {
      ZymSuppressFileOpenWarnings(false);
      return last;
    }
  }
  size_t count = m_storages.size();
  // With an empty list the result is the write storage's failure, or ZYM_E_FAIL if none was tried.
  if (count == 0) {
    ZymSuppressFileOpenWarnings(false);
    return last;
  }
  for (size_t i = 0; i < count; ++i) {
    // With three storages the first two fail silently and only the third may log that the file is
    // missing.
    bool isLast = i + 1 == count;
    // Only the last attempt may report its failure.
    if (isLast) ZymSuppressFileOpenWarnings(false);
    last = m_storages[i]->OpenStream(mapped.c_str(), mode, ppStream);
    if (last >= 0) {
      if (!isLast) ZymSuppressFileOpenWarnings(false);
      return last;
    }
  }
  return last;
}

// The search shared by CreateStream, CreateStorage and OpenStorage; open makes the actual call on
// one storage. Unlike OpenStream it maps no name and leaves the file warnings as they are.
template <class T, class Fn>
ZRESULT XMultiStorage::TryEach(const char* pName, uint32_t mode, T** ppOut, Fn open) {
  ZYM_ASSERT(ppOut != nullptr);
  *ppOut = nullptr;
  ZRESULT last = ZYM_E_FAIL;
  if (m_pDefaultWriteStorage && IsWritingMode(mode)) {
    last = open(m_pDefaultWriteStorage.Get(), pName, mode, ppOut);
    if (last >= 0) return last;
  }
  for (IXStorage* pStorage : m_storages) {
    last = open(pStorage, pName, mode, ppOut);
    // Success is judged by the code alone, so a storage that reports success without a result also
    // ends the search.
    if (last >= 0) return last;
  }
  // The caller sees the failure of the last storage tried; earlier codes are dropped.
  return last;
}

ZRESULT XMultiStorage::CreateStream(const char* pName, uint32_t mode, IXStream** ppStream) {
  return TryEach(pName, mode, ppStream,
                 [](IXStorage* s, const char* n, uint32_t m, IXStream** pp) { return s->CreateStream(n, m, pp); });
}

ZRESULT XMultiStorage::CreateStorage(const char* pName, uint32_t mode, IXStorage** ppStorage) {
  return TryEach(pName, mode, ppStorage,
                 [](IXStorage* s, const char* n, uint32_t m, IXStorage** pp) { return s->CreateStorage(n, m, pp); });
}

ZRESULT XMultiStorage::OpenStorage(const char* pName, uint32_t mode, IXStorage** ppStorage) {
  return TryEach(pName, mode, ppStorage,
                 [](IXStorage* s, const char* n, uint32_t m, IXStorage** pp) { return s->OpenStorage(n, m, pp); });
}

ZRESULT XMultiStorage::EnumElements(IXStorageEnum** ppEnum) {
  if (ppEnum) *ppEnum = nullptr;
  return ZYM_E_NOTIMPL;
}

ZRESULT XMultiStorage::Stat(XStreamStats*) { return ZYM_E_NOTIMPL; }

ZRESULT XMultiStorage::EnableLafMode(bool bEnable) {
  m_discHelp.EnableLafMode(bEnable);
  return ZYM_OK;
}

ZRESULT XMultiStorage::SetLafStream(const char* pName) {
  if (!pName) {
    m_discHelp.SetLafStream(nullptr);
    return ZYM_OK;
  }
  ZymPtr<IXStream> pStream;
  // A file that cannot be opened leaves the current replay stream in place and still reports
  // success. The open goes through this class's own OpenStream, so mapped names work.
  if (OpenStream(pName, kXStreamRead, &pStream) < 0) return ZYM_OK;
  m_discHelp.SetLafStream(pStream);
  return ZYM_OK;
}

ZRESULT XMultiStorage::InsertMappedPath(const char* pPrefix, const char* pTarget, IXStorage* pStorage) {
  m_discHelp.InsertMappedPath(pPrefix, pTarget, pStorage);
  return ZYM_OK;
}

ZRESULT XMultiStorage::RemoveMappedPath(const char* pPrefix) {
  m_discHelp.RemoveMappedPath(pPrefix);
  return ZYM_OK;
}

ZRESULT XMultiStorage::MapPath(const char* pPath, XString* pResult, IXStorage** ppStorage) {
  // A refused mapping (a path leaving its folder) is passed on.
  ZRESULT r = m_discHelp.MapPath(pPath, pResult, ppStorage);
  return r < 0 ? r : ZYM_OK;
}

ZRESULT XMultiStorage::SetObservers(XStorageObserverFn pOpen, XStorageObserverFn pClose) {
  // The pair is kept as well as passed on, because AddStorage gives it to storages that join
  // later.
  m_pOpenObserver = pOpen;
  m_pCloseObserver = pClose;
  for (IXStorage* pStorage : m_storages) pStorage->SetObservers(pOpen, pClose);
  return ZYM_OK;
}

ZRESULT XMultiStorage::AddStorage(IXStorage* pStorage) {
  // Refusing duplicates keeps one reference per storage, which the single Release in RemoveStorage
  // or the destructor balances.
  if (!pStorage || Contains(pStorage)) return ZYM_E_FAIL;
  pStorage->AddRef();
  m_storages.push_back(pStorage);
  pStorage->SetObservers(m_pOpenObserver, m_pCloseObserver);
  return ZYM_OK;
}

ZRESULT XMultiStorage::AddStorageFirst(IXStorage* pStorage) {
  if (!pStorage || Contains(pStorage)) return ZYM_E_FAIL;
  pStorage->AddRef();
  // Placed at the front, its files win over files of the same name in the other storages.
  m_storages.insert(m_storages.begin(), pStorage);
  return ZYM_OK;
}

ZRESULT XMultiStorage::SetDefaultWriteStorage(IXStorage* pStorage) {
  // The write storage must already be in the list; null clears the choice.
  if (pStorage && !Contains(pStorage)) return ZYM_E_FAIL;
  m_pDefaultWriteStorage = pStorage;
  return ZYM_OK;
}

uint32_t XMultiStorage::GetStorageCount() { return (uint32_t)m_storages.size(); }

// The index must be below GetStorageCount. No reference is added for the caller, so the pointer is
// sure to be valid only while the storage stays in the list.
IXStorage* XMultiStorage::GetStorageIndex(uint32_t index) {
  ZYM_ASSERT(index < m_storages.size());
  return m_storages[index];
}

ZRESULT XMultiStorage::RemoveStorage(IXStorage* pStorage) {
  auto it = std::find(m_storages.begin(), m_storages.end(), pStorage);
  if (!pStorage || it == m_storages.end()) return ZYM_E_FAIL;
  m_storages.erase(it);
  // Clearing the choice keeps the rule that the write storage is a member of the list.
  if (m_pDefaultWriteStorage.Get() == pStorage) m_pDefaultWriteStorage = nullptr;
  // Released last, since this may destroy the storage and nothing may still point to it from here.
  pStorage->Release();
  return ZYM_OK;
}
