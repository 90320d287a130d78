// The search-path storage that the system opens files through: an ordered
// list of storages searched in turn, a default storage for writing, and the
// path mapper that resolves mapped prefixes such as "common:/".
#pragma once

#include <vector>

#include "XBase/IXStorage.h"
#include "XBase/XDiscHelp.h"
#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"

ZYM_DECLARE_CLASS(XMultiStorage);

class XMultiStorage : public IXMultiStorage, public ZymObjectBase {
  ZYM_CLASS(XMultiStorage);

 public:
  XMultiStorage() = default;
  ~XMultiStorage() override;

  // Maps the path, tries a storage of the mapped prefix, then for a writing
  // mode the default write storage, then each listed storage in order. Only
  // the last storage tried may report a failure to open.
  ZRESULT OpenStream(const char* pName, uint32_t mode, IXStream** ppStream) override;
  ZRESULT CreateStream(const char* pName, uint32_t mode, IXStream** ppStream) override;
  ZRESULT CreateStorage(const char* pName, uint32_t mode, IXStorage** ppStorage) override;
  ZRESULT OpenStorage(const char* pName, uint32_t mode, IXStorage** ppStorage) override;
  ZRESULT EnumElements(IXStorageEnum** ppEnum) override;
  ZRESULT Stat(XStreamStats* pStats) override;
  ZRESULT EnableLafMode(bool bEnable) override;
  ZRESULT SetLafStream(const char* pName) override;
  ZRESULT InsertMappedPath(const char* pPrefix, const char* pTarget, IXStorage* pStorage) override;
  ZRESULT RemoveMappedPath(const char* pPrefix) override;
  ZRESULT MapPath(const char* pPath, XString* pResult, IXStorage** ppStorage) override;
  ZRESULT SetObservers(XStorageObserverFn pOpen, XStorageObserverFn pClose) override;

  ZRESULT AddStorage(IXStorage* pStorage) override;
  ZRESULT AddStorageFirst(IXStorage* pStorage) override;
  ZRESULT SetDefaultWriteStorage(IXStorage* pStorage) override;
  uint32_t GetStorageCount() override;
  IXStorage* GetStorageIndex(uint32_t index) override;
  ZRESULT RemoveStorage(IXStorage* pStorage) override;

 private:
  bool Contains(IXStorage* pStorage) const;
  // Tries the default write storage for a writing mode, then each listed
  // storage, with the unmapped name; the first success or the last failure.
  template <class T, class Fn>
  ZRESULT TryEach(const char* pName, uint32_t mode, T** ppOut, Fn open);

  std::vector<IXStorage*> m_storages;
  ZymPtr<IXStorage> m_pDefaultWriteStorage;
  XStorageObserverFn m_pOpenObserver = nullptr;
  XStorageObserverFn m_pCloseObserver = nullptr;
  XDiscHelp m_discHelp;
};
