// A zip archive standing in for the folder it lies in, for a search-path
// storage: a path under that folder opens the entry named by the rest of
// the path (packed data keeps the layout it has loose on disk). Put after
// the host's files in the search list, a loose file in the folder is found
// before the packed one. Read-only; as the last storage of a search it
// reports a path it cannot open, as the host storage does.
#pragma once

#include <string>

#include "XBase/IXStorage.h"
#include "XBase/XString.h"
#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"

ZYM_DECLARE_CLASS(XZipMount);

class XZipMount : public IXStorage, public ZymObjectBase {
  ZYM_CLASS(XZipMount);

 public:
  XZipMount() = default;
  ~XZipMount() override;

  // Opens the archive at pPath (through the default storage, without its
  // search: the path is taken as it is) and mounts it at the folder that
  // holds it. *ppMount is null on failure, with the archive's status.
  static ZRESULT Mount(const char* pPath, IXStorage** ppMount);

  // The archive stands in for pFolder (slashes of either kind; a missing
  // trailing slash is added). Fails without an archive or a folder.
  ZRESULT Attach(IXStorage* pArchive, const char* pFolder);

  // The entry named by the path's rest under the folder; 0x80004005 for a
  // path outside the folder or not in the archive, 0x80004001 for a mode
  // other than read.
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

  const XString& GetFolder() const { return m_folder; }
  IXStorage* GetArchive() const { return m_pArchive.Get(); }

 private:
  // The path's rest under the folder, or null when it lies elsewhere.
  const char* Inside(const std::string& path) const;

  ZymPtr<IXStorage> m_pArchive;
  // Normalised (single forward slashes) and ending in "/".
  XString m_folder;
};
