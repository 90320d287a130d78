/*
 * Holds one clan's members and runs its creation, loading, leaving and change of owner as steps.
 * Opening picks the create or load path by id, while the ownership calls share StartOwnership,
 * which records the new owner's id only once the guard lets the operation start. Update steps the
 * members before the clan itself. Loading by id and leaving end in clean-up; creating and changing
 * the owner return to Update_Open.
 */
#include "net/tClan.h"

#include "net/tCrony.h"
#include "net/tRealm.h"
#include "net/tScope.h"
#include "net/tString.h"

namespace net {

namespace {
tRealm l_clanRealm("net::tClan");
}  // namespace

tClan* tClan::Make(tString* pName, uint64_t id) { return new (std::nothrow) tClan(pName, id); }

tClan::tClan(tString* pName, uint64_t id) : tCommunityTask(l_clanRealm), m_id(id), m_pName(pName) {
  if (m_pName) m_pName->IncRef();
}

tClan::~tClan() {
  SetNext(nullptr);
  ReleaseEntries(m_pMembers);
  if (m_pName) m_pName->DecRef();
}

bool tClan::IsKindOf(eClassId id) const { return id == kClass_Clan || tObject::IsKindOf(id); }

bool tClan::HandleMessage(bdLobbyMessage*) { return false; }

void tClan::Update() {
  StepEntries(m_pMembers);
  tCommunityTask::Update();
}

tCrony* tClan::Create(tString*, int32_t, uint32_t, uint64_t) { return nullptr; }

void tClan::Insert(tCrony* pMember) {
  if (pMember) PushEntry(m_pMembers, pMember);
}

bool tClan::HasMember(tString* pName) const {
  if (!pName) return false;
  for (const tCrony* p = m_pMembers; p; p = p->GetNext())
    if (p->GetName() && *p->GetName() == *pName) return true;
  return false;
}

void tClan::CleanMinvites() {
  for (tCrony* p = m_pMembers; p; p = p->GetNext()) p->CleanMinvites();
}

void tClan::SetNext(tClan* pNext) {
  if (pNext) pNext->IncRef();
  tClan* pOld = m_pNext;
  m_pNext = pNext;
  if (pOld) pOld->DecRef();
}

bool tClan::StartOwnership(const char* pFunction, uint64_t newOwner, void (tClan::*first)()) {
  // A refused call leaves m_newOwner as it was. A started one overwrites it, so Leave after
  // SetOwner(7) turns the 7 back into 0.
  if (!StartOperation(pFunction, kNeed_NotUnstable, first)) return false;
  m_newOwner = newOwner;
  return true;
}

void tClan::Leave() { StartOwnership("Leave", 0, &tClan::Update_Init_Leave); }

void tClan::SetOwnerAndLeave(uint64_t memberId) {
  StartOwnership("SetOwnerAndLeave", memberId, &tClan::Update_Init_Leave);
}

void tClan::SetOwner(uint64_t memberId) { StartOwnership("SetOwner", memberId, &tClan::Update_Init_SetOwner); }

void tClan::OnOpenRequest() { SetStep(m_id == 0 ? &tClan::Update_Init_Create : &tClan::Update_Init_Load1); }

void tClan::Update_Init_Create() { SetStep(&tClan::Update_Wait_Create); }

void tClan::Update_Wait_Create() {
  FinishOperation();
  SetStep(&tClan::Update_Open);
}

void tClan::Update_Init_Load1() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  SetStep(&tClan::Update_Wait_Load1);
}

// Without a server no clan is found by its id: the load ends failed
// instead of waiting for ever.
void tClan::Update_Wait_Load1() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  tScope scope(this, l_clanRealm, "Update_Wait_Load1");
  // The cast matches %llu on platforms where uint64_t is unsigned long.
  scope.Fail("clan %llu not found\n", (unsigned long long)m_id);
  BeginCleanUp(kResult_ServerNotFound);
}

// No kill test is needed in the leaving steps, since they end in the same clean-up with
// kResult_Success.
void tClan::Update_Init_Leave() { SetStep(&tClan::Update_Wait_Leave); }

void tClan::Update_Wait_Leave() { BeginCleanUp(kResult_Success); }

void tClan::Update_Init_SetOwner() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  SetStep(&tClan::Update_Wait_SetOwner);
}

void tClan::Update_Wait_SetOwner() {
  // A kill request has to be answered before the state word is set below: SetStates replaces the
  // whole word and would erase the request, whereas FinishOperation keeps it.
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  SetStates(kState_Open);
  SetStep(&tClan::Update_Open);
}

}  // namespace net
