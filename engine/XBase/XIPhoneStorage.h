// The host file storage: opens files of the host system below a base path
// as streams (XIPhoneStream) and sub-folders as storages of its own kind.
// It knows nothing of mapped prefixes; the search-path storage resolves them.
// A file read under another spelling of its name is found as on a Mac's
// disk.
#pragma once

#include "XBase/IXStorage.h"
#include "XBase/XString.h"
#include "XBase/ZymObject.h"

ZYM_DECLARE_CLASS(XIPhoneStorage);

// The two candidate base paths of GetBasePath.
extern const char* g_DiscPath;
extern const char* g_HostPath;

class XIPhoneStorage : public IXStorage, public ZymObjectBase {
  ZYM_CLASS(XIPhoneStorage);

 public:
  // The root storage has an empty base path.
  explicit XIPhoneStorage(const char* pBasePath = "");
  ~XIPhoneStorage() override;

  ZRESULT CreateStream(const char* pName, uint32_t mode, IXStream** ppStream) override;
  ZRESULT OpenStream(const char* pName, uint32_t mode, IXStream** ppStream) override;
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

  // Kept for the disc variant of the storage; does nothing here.
  virtual void UseDisc(bool bUseDisc);
  virtual const char* GetBasePath();
  virtual bool IsMappingEnabled();

  // The path itself when its file exists; else the path of the file in the
  // same folder whose name matches ignoring case; empty when there is none.
  // Reads open what it finds, so a file asked for in another spelling is
  // found as on a Mac's disk.
  static XString FindNameIgnoringCase(const char* pPath);

 private:
  XString m_basePath;
  uint8_t m_bUseDisc = 0;
  XStorageObserverFn m_pOpenObserver = nullptr;
  XStorageObserverFn m_pCloseObserver = nullptr;
};
