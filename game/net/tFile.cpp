/*
 * Holds a file record and the next file of a list by reference, and answers an open request by
 * moving on to the open step if the record has been stocked.
 */
#include "net/tFile.h"

#include "net/tFileInfo.h"
#include "net/tRealm.h"

namespace net {

namespace {
tRealm l_fileRealm("net::tFile");
}  // namespace

tFile* tFile::Create(const hGamer& owner, tFileInfo* pInfo) { return new (std::nothrow) tFile(owner, pInfo); }

tFile::tFile(const hGamer& owner, tFileInfo* pInfo) : tCommunityTask(l_fileRealm), m_owner(owner), m_pInfo(pInfo) {
  if (m_pInfo) m_pInfo->IncRef();
}

tFile::~tFile() {
  if (m_pInfo) m_pInfo->DecRef();
  if (m_pNext) m_pNext->DecRef();
}

bool tFile::IsKindOf(eClassId id) const { return id == kClass_File || tObject::IsKindOf(id); }

void tFile::OnOpenRequest() {
  // Without a stocked record neither the state nor the step is set, so this request does not lead
  // to Update_Open.
  if (!m_pInfo || !m_pInfo->HasStored()) return;
  SetStates(kState_Open);
  SetStep(&tFile::Update_Open);
}

void tFile::SetNext(tFile* pNext) {
  if (pNext) pNext->IncRef();
  tFile* pOld = m_pNext;
  m_pNext = pNext;
  if (pOld) pOld->DecRef();
}

}  // namespace net
