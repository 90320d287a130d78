/*
 * Turns a load from storage, or a save to it, into a held file task, and reads the stored bytes,
 * size and time through the file's info record. Both loading forms differ only in where the
 * storage comes from and share Load.
 */
#include "net/hFile.h"

#include "net/hGamer.h"
#include "net/tFileInfo.h"
#include "net/tGamer.h"
#include "net/tMatron.h"
#include "net/tStorage.h"

namespace net {

void hFile::Init(const hMatron& root, const hString& name) {
  Done();
  Load(root.GetStorage(), name);
}

void hFile::Init(const hGamer& gamer, const hString& name) {
  Done();
  Load(gamer.Get() ? gamer.Get()->GetStorage() : nullptr, name);
}

void hFile::Init(const hGamer& gamer, const hString& name, const void* pData, uint32_t size) {
  Done();
  tStorage* pStorage = gamer.Get() ? gamer.Get()->GetStorage() : nullptr;
  if (!pStorage) return;
  tFile* pFile = pStorage->Save(name, pData, size);
  if (!pFile) return;
  Reset(pFile);
  // Drops the reference that came with the saved file, as Load does. Reset must come first, or the
  // file could be freed before the handle holds it.
  pFile->DecRef();
}

const void* hFile::GetData() const {
  // Two things can be missing, the file and its info record, and either one gives the null result.
  const tFileInfo* pInfo = Get() ? Get()->GetInfo() : nullptr;
  return pInfo ? pInfo->GetStoredData() : nullptr;
}

uint32_t hFile::GetSize() const {
  const tFileInfo* pInfo = Get() ? Get()->GetInfo() : nullptr;
  return pInfo ? pInfo->GetStoredSize() : 0;
}

uint32_t hFile::GetLastModificationTime() const {
  const tFileInfo* pInfo = Get() ? Get()->GetInfo() : nullptr;
  return pInfo ? pInfo->GetStoredTime() : 0;
}

void hFile::Load(tStorage* pStorage, const hString& name) {
  if (!pStorage) return;
  // Load hands over a reference of its own, which the handle takes over.
  tFile* pFile = pStorage->Load(name);
  if (!pFile) return;
  Reset(pFile);
  pFile->DecRef();
}

}  // namespace net
