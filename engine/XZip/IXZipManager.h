// The zip manager's interface: opens zip archives, from a path or from any
// byte stream, as read-only storages.
#pragma once

#include "XBase/IXStorage.h"

class ZymClass;

class IXZipManager : public IUnknown {
 public:
  // Opens the file at pPath for reading and reads it as an archive.
  virtual ZRESULT OpenArchive(const char* pPath, IXStorage** ppStorage) = 0;
  // Reads the archive from pStream, which the archive keeps.
  virtual ZRESULT OpenArchive(IXStream* pStream, IXStorage** ppStorage) = 0;
  virtual ZymClass* GetClass() = 0;

 protected:
  ~IXZipManager() = default;
};
