// net::tStorage: a named-file area on the community service: one per
// gamer, and the service root's global one. There is no community server:
// a storage lists no files, so loading any name finds nothing, saving makes
// nothing and removing any name finds nothing. Its update steps the files
// being loaded and drops the closed ones.
#pragma once

#include <cstdint>

#include "net/hGamer.h"
#include "net/tCommunityTask.h"

namespace net {

class tFile;
class tFileInfo;
class tString;

class tStorage final : public tCommunityTask {
 public:
  // A storage of the gamer (an empty handle for the service root's); null
  // when no memory is left.
  static tStorage* Create(const hGamer& owner);
  ~tStorage() override;

  // Steps every open file (dropping the closed ones, and the file record
  // of a closed file with id 0), then the storage's own step.
  void Update() override;

  // The first file record, or null.
  tFileInfo* GetHead() const { return m_pFiles; }
  // A new opened file task for the named file, with a reference for the
  // caller; null for a dead storage, an unknown name ("couldn't find file
  // '<name>'") or when no memory is left (the storage is then cleaned up
  // with kResult_OutOfMemory).
  tFile* Load(tString* pName);
  // Makes nothing: null.
  tFile* Save(tString* pName, const void* pData, uint32_t size);
  // A busy storage is cleaned up with kResult_InvalidAction; an unknown
  // name gives "file '<name>' not found"; a known one runs the removal
  // steps (the record stays).
  void Remove(tString* pName);

  const hGamer& GetOwner() const { return m_owner; }
  // Appends a file record of the name and id to the list, with the file's
  // bytes and modification time when pData is given (what a server's
  // listing would bring; nothing in this system does, tests use it); false
  // when no memory is left.
  bool Stock(const hString& name, uint64_t id, const void* pData = nullptr, uint32_t size = 0, uint32_t time = 0);

 private:
  explicit tStorage(const hGamer& owner);

  void OnOpenRequest() override;
  // The first record named so (lengths equal, case ignored), or null; the
  // removal cursor follows the search when bCursor is set.
  tFileInfo* Find(tString* pName, bool bCursor);
  // Takes the record out of the file list.
  void UnlinkInfo(tFileInfo* pInfo);

  void Update_Init_List();
  void Update_Wait_List();
  void Update_Init_Remove();
  void Update_Wait_Remove();

  hGamer m_owner;
  tFileInfo* m_pFiles = nullptr;
  tFile* m_pOpenFiles = nullptr;
  tFileInfo* m_pCursor = nullptr;
};

}  // namespace net
