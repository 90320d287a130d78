// Storages open named streams and sub-storages. Paths may begin with a
// mapped prefix such as "common:/" that a search-path storage resolves.
#pragma once

#include "XBase/IXStream.h"

class XString;
class IXStorageEnum;

ZYM_DECLARE_GUID(IID_IXStorage);
ZYM_DECLARE_GUID(IID_IXStorageEnum);
ZYM_DECLARE_GUID(IID_IXMultiStorage);

// Called with the path of a stream when it is opened or closed.
typedef void (*XStorageObserverFn)(const char* pPath);

class IXStorage : public IUnknown {
 public:
  virtual ZRESULT CreateStream(const char* pName, uint32_t mode, IXStream** ppStream) = 0;
  virtual ZRESULT OpenStream(const char* pName, uint32_t mode, IXStream** ppStream) = 0;
  virtual ZRESULT CreateStorage(const char* pName, uint32_t mode, IXStorage** ppStorage) = 0;
  virtual ZRESULT OpenStorage(const char* pName, uint32_t mode, IXStorage** ppStorage) = 0;
  virtual ZRESULT EnumElements(IXStorageEnum** ppEnum) = 0;
  virtual ZRESULT Stat(XStreamStats* pStats) = 0;
  virtual ZRESULT EnableLafMode(bool bEnable) = 0;
  virtual ZRESULT SetLafStream(const char* pName) = 0;
  virtual ZRESULT InsertMappedPath(const char* pPrefix, const char* pTarget, IXStorage* pStorage) = 0;
  virtual ZRESULT RemoveMappedPath(const char* pPrefix) = 0;
  virtual ZRESULT MapPath(const char* pPath, XString* pResult, IXStorage** ppStorage) = 0;
  virtual ZRESULT SetObservers(XStorageObserverFn pOpen, XStorageObserverFn pClose) = 0;

 protected:
  ~IXStorage() = default;
};

// Walks the elements of a storage: each record gives an element's size, its
// name and its kind (2 for a stream).
class IXStorageEnum : public IUnknown {
 public:
  virtual ZRESULT Next(XStreamStats* pRecords, uint32_t count, uint32_t* pFetched) = 0;
  virtual ZRESULT Skip(uint32_t count) = 0;
  virtual ZRESULT Reset() = 0;

 protected:
  ~IXStorageEnum() = default;
};

// A storage that searches an ordered list of storages in turn and writes to
// a default write storage.
class IXMultiStorage : public IXStorage {
 public:
  virtual ZRESULT AddStorage(IXStorage* pStorage) = 0;
  virtual ZRESULT AddStorageFirst(IXStorage* pStorage) = 0;
  virtual ZRESULT SetDefaultWriteStorage(IXStorage* pStorage) = 0;
  virtual uint32_t GetStorageCount() = 0;
  virtual IXStorage* GetStorageIndex(uint32_t index) = 0;
  virtual ZRESULT RemoveStorage(IXStorage* pStorage) = 0;

 protected:
  ~IXMultiStorage() = default;
};
