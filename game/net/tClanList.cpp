/*
 * Keeps a gamer's clans in a linked list, steps them and finds the clan that holds a given member.
 * Create links and opens a clan, and later updates drive it and unlink it once closed; both
 * changes raise the revision. Unlike a buddy list, this one winds down by killing its entries and
 * waiting for them to go.
 */
#include "net/tClanList.h"

#include "net/tClan.h"
#include "net/tRealm.h"
#include "net/tRetry.h"
#include "net/tScope.h"
#include "net/tString.h"

namespace net {

namespace {
tRealm l_clanListRealm("net::tClanList");

tRetry& ClanListGate() {
  static tRetry s_gate(1000);
  return s_gate;
}
}  // namespace

tClanList* tClanList::Make(tString* pGamerName) { return new (std::nothrow) tClanList(pGamerName); }

tClanList::tClanList(tString* pGamerName) : tCommunityTask(l_clanListRealm) {
  SetDebugName("net::clanlist[%s]", pGamerName ? pGamerName->GetText() : "");
}

tClanList::~tClanList() { ReleaseEntries(m_pHead); }

bool tClanList::IsKindOf(eClassId id) const { return id == kClass_ClanList || tObject::IsKindOf(id); }

void tClanList::Update() {
  m_revision += StepEntries(m_pHead);
  tCommunityTask::Update();
}

tClan* tClanList::Create(tString* pName, uint64_t id) {
  if (IsInState(kState_Dead)) return nullptr;
  tScope scope(this, l_clanListRealm, "Create");
  if (!IsInState(kState_Open)) {
    scope.Fail("invalid action\n");
    BeginCleanUp(kResult_InvalidAction);
    return nullptr;
  }
  if (!pName) {
    scope.Warn("no clan name\n");
    return nullptr;
  }
  tClan* pClan = tClan::Make(pName, id);
  if (!pClan) {
    BeginCleanUp(scope.Trap(kResult_OutOfMemory));
    return nullptr;
  }
  PushEntry(m_pHead, pClan);
  pClan->Open();
  ++m_revision;
  return pClan;
}

void tClanList::CleanMinvites() {
  for (tClan* p = m_pHead; p; p = p->GetNext()) p->CleanMinvites();
}

// The newest clan is tried first, as Create pushes at the head. A null name gives null, since
// HasMember refuses it.
const tClan* tClanList::FindMemberClan(tString* pName) const {
  for (const tClan* p = m_pHead; p; p = p->GetNext())
    if (p->HasMember(pName)) return p;
  return nullptr;
}

void tClanList::OnOpenRequest() { SetStep(&tClanList::Update_Init_Load); }

void tClanList::Update_Init_Load() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  if (ClanListGate().IsRetry()) SetStep(&tClanList::Update_Wait_Load);
}

// A kill request that came while loading stays for the open step.
void tClanList::Update_Wait_Load() {
  FinishOperation();
  SetStep(&tClanList::Update_Open);
}

void tClanList::Update_CleanUp1() {
  // Repeated at each update of the clean-up. StepEntries has already run in the same update, so
  // the head is null here once the last clan has closed, and a list that was empty ends on the
  // first pass.
  for (tClan* p = m_pHead; p; p = p->GetNext()) p->Kill();
  if (!m_pHead) EndCleanUp();
}

}  // namespace net
