/*
 * Keeps a gamer's file entries and the files opened from them in two linked lists, and drives
 * listing and removal as steps. Stock appends entries, Load finds one by name and puts a new open
 * file at the head of the other list, and Update advances those files and drops the closed ones.
 * Each list head owns a reference to its first element, and the code relies on SetNext to hold the
 * one to each successor. Head changes therefore adjust references by hand, while changes further
 * down go through SetNext alone.
 */
#include "net/tStorage.h"

#include "net/tFile.h"
#include "net/tFileInfo.h"
#include "net/tRealm.h"
#include "net/tScope.h"
#include "net/tString.h"

namespace net {

namespace {
tRealm l_storageRealm("net::tStorage");
}  // namespace

tStorage* tStorage::Create(const hGamer& owner) { return new (std::nothrow) tStorage(owner); }

tStorage::tStorage(const hGamer& owner) : tCommunityTask(l_storageRealm), m_owner(owner) {}

tStorage::~tStorage() {
  if (m_pFiles) m_pFiles->DecRef();
  if (m_pOpenFiles) m_pOpenFiles->DecRef();
}

void tStorage::Update() {
  tFile* pPrevious = nullptr;
  tFile* pFile = m_pOpenFiles;
  while (pFile) {
    pFile->Update();
    // Read after the file's own update, so the walk goes on from the link as it stands then.
    tFile* pNext = pFile->GetNext();
    if (!pFile->IsInState(kState_Closed)) {
      pPrevious = pFile;
      pFile = pNext;
      continue;
    }
    // The closed file leaves the list: its predecessor (or the head) takes
    // over its successor. The file is held until it has been looked at.
    pFile->IncRef();
    // In a list A, B, C where B has closed, A is linked to C, pPrevious stays A and the walk goes
    // on at C.
    if (pPrevious) {
      pPrevious->SetNext(pNext);
    } else {
      // The new head gets its reference before the old one loses the list's.
      if (pNext) pNext->IncRef();
      m_pOpenFiles = pNext;
      pFile->DecRef();
    }
    // Needs the file alive, so it comes before the last DecRef below.
    if (tFileInfo* pInfo = pFile->GetInfo(); pInfo && pInfo->GetId() == 0) UnlinkInfo(pInfo);
    pFile->SetNext(nullptr);
    pFile->DecRef();
    pFile = pNext;
  }
  tCommunityTask::Update();
}

bool tStorage::Stock(const hString& name, uint64_t id, const void* pData, uint32_t size, uint32_t time) {
  tFileInfo* pInfo = tFileInfo::Create(name, id);
  if (!pInfo) return false;
  if (pData) pInfo->SetStored(pData, size, time);
  // Appending keeps the entries in the order they were stocked. Names are not compared, so of two
  // equal names Find returns the earlier entry.
  tFileInfo* pTail = m_pFiles;
  while (pTail && pTail->GetNext()) pTail = pTail->GetNext();
  if (pTail) {
    pTail->SetNext(pInfo);
  } else {
    pInfo->IncRef();
    m_pFiles = pInfo;
  }
  return true;
}

void tStorage::UnlinkInfo(tFileInfo* pInfo) {
  tFileInfo* pBefore = nullptr;
  for (tFileInfo* p = m_pFiles; p; pBefore = p, p = p->GetNext()) {
    if (p != pInfo) continue;
    // Keeps the cursor from pointing at an entry that is leaving the list.
    if (m_pCursor == p) m_pCursor = nullptr;
    tFileInfo* pAfter = p->GetNext();
    if (pBefore) {
      pBefore->SetNext(pAfter);
    } else {
      // The successor is referenced first, because releasing p may destroy it along with its link.
      if (pAfter) pAfter->IncRef();
      m_pFiles = pAfter;
      p->DecRef();
    }
    return;
  }
}

tFileInfo* tStorage::Find(tString* pName, bool bCursor) {
  if (!pName) return nullptr;
  for (tFileInfo* p = m_pFiles; p; p = p->GetNext()) {
    // The cursor follows the search: it rests on the match, or becomes null after a full walk
    // without one. A null name returns earlier and leaves it unchanged.
    if (bCursor) m_pCursor = p;
    const tString* pOther = p->GetName();
    if (pOther && *pOther == *pName) return p;
  }
  if (bCursor) m_pCursor = nullptr;
  return nullptr;
}

tFile* tStorage::Load(tString* pName) {
  tScope scope(this, l_storageRealm, "Load");
  if (IsInState(kState_Dead)) return nullptr;
  // Searches without the cursor, so a load during a removal does not move it.
  tFileInfo* pInfo = Find(pName, false);
  if (!pInfo) {
    scope.Warn("couldn't find file '%s'\n", pName ? pName->GetText() : "");
    return nullptr;
  }
  tFile* pFile = tFile::Create(m_owner, pInfo);
  if (!pFile) {
    // Running out of memory cleans up the whole storage, whereas an unknown name above only gives
    // a warning.
    BeginCleanUp(scope.Trap(kResult_OutOfMemory));
    return nullptr;
  }
  pFile->Open();
  // The new file takes hold of the old head before the list lets go of it; in the other order the
  // old head could be destroyed in between.
  pFile->SetNext(m_pOpenFiles);
  if (m_pOpenFiles) m_pOpenFiles->DecRef();
  pFile->IncRef();
  m_pOpenFiles = pFile;
  // A second reference, for the caller; the one above belongs to the list.
  pFile->IncRef();
  return pFile;
}

tFile* tStorage::Save(tString*, const void*, uint32_t) { return nullptr; }

void tStorage::Remove(tString* pName) {
  tScope scope(this, l_storageRealm, "Remove");
  // The state is unstable while a removal runs, so a second Remove before it finishes ends the
  // storage with kResult_InvalidAction.
  if (IsInState(kState_Unstable)) {
    scope.Fail("invalid action\n");
    BeginCleanUp(kResult_InvalidAction);
    return;
  }
  if (!Find(pName, true)) {
    scope.Warn("file '%s' not found\n", pName ? pName->GetText() : "");
    return;
  }
  SetStates(kState_Unstable);
  SetStep(&tStorage::Update_Init_Remove);
}

void tStorage::OnOpenRequest() { SetStep(&tStorage::Update_Init_List); }

// Steps of the list and the removal: without a server each passes on at
// the next update. A kill request while they run is answered at once, so
// that an owner winding down never waits on a storage that is still
// opening.
void tStorage::Update_Init_List() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  SetStep(&tStorage::Update_Wait_List);
}

void tStorage::Update_Wait_List() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  SetStates(kState_Open);
  SetStep(&tStorage::Update_Open);
}

void tStorage::Update_Init_Remove() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  SetStep(&tStorage::Update_Wait_Remove);
}

void tStorage::Update_Wait_Remove() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  // The search in Remove left the cursor on its match; it is cleared before the storage is open
  // again.
  m_pCursor = nullptr;
  SetStates(kState_Open);
  SetStep(&tStorage::Update_Open);
}

}  // namespace net
