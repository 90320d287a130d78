// net::tFile: the task of one file being loaded from a storage. There is no
// community server, so a file task holds no data: once opened it stays busy
// until it is killed. Only a record that carries stored bytes (put there by
// tStorage::Stock) loads: its file opens at the next update.
#pragma once

#include "net/hGamer.h"
#include "net/tCommunityTask.h"

namespace net {

class tFileInfo;

class tFile final : public tCommunityTask {
 public:
  // Null when no memory is left.
  static tFile* Create(const hGamer& owner, tFileInfo* pInfo);
  ~tFile() override;

  bool IsKindOf(eClassId id) const override;

  tFileInfo* GetInfo() const { return m_pInfo; }
  // The next open file of the storage (a reference).
  tFile* GetNext() const { return m_pNext; }
  void SetNext(tFile* pNext);

 private:
  tFile(const hGamer& owner, tFileInfo* pInfo);
  void OnOpenRequest() override;

  hGamer m_owner;
  tFileInfo* m_pInfo;
  tFile* m_pNext = nullptr;
};

}  // namespace net
