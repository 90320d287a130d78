#include "net/hFile.h"

#include "net/tMatron.h"
#include "net/tStorage.h"

namespace net {

void hFile::Init(const hMatron& root, const hString& name) {
  Done();
  tStorage* pStorage = root.GetStorage();
  if (!pStorage) return;
  // Load hands over a reference of its own, which the handle takes over.
  tFile* pFile = pStorage->Load(name);
  if (!pFile) return;
  Reset(pFile);
  pFile->DecRef();
}

}  // namespace net
