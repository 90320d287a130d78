// net::hFile: the handle of a file task: a file loaded from the service
// root's storage (the gamer forms come with the gamer's class). There is
// no community server, so a storage finds no file and the handle stays
// empty: not busy, dead, no data and size 0.
#pragma once

#include <cstdint>

#include "net/hString.h"
#include "net/hTask.h"
#include "net/tFile.h"

namespace net {

class hMatron;

class hFile : public hTaskOf<tFile> {
 public:
  hFile() = default;
  explicit hFile(tFile* pFile) : hTaskOf<tFile>(pFile) {}

  // Releases what the handle held, then loads the named file from the
  // service root's storage; empty when the root handle is empty, the root
  // has no storage or the storage gives no file.
  void Init(const hMatron& root, const hString& name);

  // Fixed in this system, also for a held file: no data, size 0, time 0.
  const void* GetData() const { return nullptr; }
  uint32_t GetSize() const { return 0; }
  uint32_t GetLastModificationTime() const { return 0; }
};

}  // namespace net
