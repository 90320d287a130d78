// net::hFile: the handle of a file task: a file loaded from a gamer's or
// the service root's storage, or saved to a gamer's. There is no community
// server, so a storage finds no file and saves none, and the handle stays
// empty: not busy, dead, no data and size 0.
#pragma once

#include <cstdint>

#include "net/hString.h"
#include "net/hTask.h"
#include "net/tFile.h"

namespace net {

class hGamer;
class hMatron;
class tStorage;

class hFile : public hTaskOf<tFile> {
 public:
  hFile() = default;
  explicit hFile(tFile* pFile) : hTaskOf<tFile>(pFile) {}

  // Releases what the handle held, then loads the named file from the
  // service root's storage; empty when the root handle is empty, the root
  // has no storage or the storage gives no file.
  void Init(const hMatron& root, const hString& name);
  // The same from the gamer's storage (empty for an empty gamer handle or
  // a gamer without storage).
  void Init(const hGamer& gamer, const hString& name);
  // Saves the data under the name to the gamer's storage and holds the
  // file task it gives (none in this system: the handle stays empty).
  void Init(const hGamer& gamer, const hString& name, const void* pData, uint32_t size);

  // The held file's stored bytes, their size and modification time: no
  // data, size 0 and time 0 in this system, where no record carries any.
  const void* GetData() const;
  uint32_t GetSize() const;
  uint32_t GetLastModificationTime() const;

 private:
  // Holds the named file loaded from the storage (none for no storage).
  void Load(tStorage* pStorage, const hString& name);
};

}  // namespace net
