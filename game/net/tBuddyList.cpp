/*
 * Keeps a gamer's buddies in a linked list and steps them along with its own loading steps. Create
 * links and opens a buddy, Update drives it from then on and unlinks it once closed, and both
 * changes raise the revision. Clean-up does not kill the buddies; those still linked are released
 * by the destructor.
 */
#include "net/tBuddyList.h"

#include "net/tBuddy.h"
#include "net/tRealm.h"
#include "net/tRetry.h"
#include "net/tScope.h"
#include "net/tString.h"

namespace net {

namespace {
tRealm l_buddyListRealm("net::tBuddyList");

tRetry& BuddyListGate() {
  static tRetry s_gate(1000);
  return s_gate;
}
}  // namespace

tBuddyList* tBuddyList::Make(tString* pGamerName) { return new (std::nothrow) tBuddyList(pGamerName); }

tBuddyList::tBuddyList(tString* pGamerName) : tCommunityTask(l_buddyListRealm) {
  SetDebugName("net::buddylist[%s]", pGamerName ? pGamerName->GetText() : "");
}

// Just the head is released here; a buddy that is freed releases the next one, so an entry still
// held elsewhere keeps the rest of the chain alive.
tBuddyList::~tBuddyList() { ReleaseEntries(m_pHead); }

bool tBuddyList::IsKindOf(eClassId id) const { return id == kClass_BuddyList || tObject::IsKindOf(id); }

void tBuddyList::Update() {
  m_revision += StepEntries(m_pHead);
  tCommunityTask::Update();
}

tBuddy* tBuddyList::Create(tString* pName, uint32_t flags) {
  if (IsInState(kState_Dead)) return nullptr;
  tScope scope(this, l_buddyListRealm, "Create");
  if (!IsInState(kState_Open)) {
    scope.Fail("invalid action\n");
    BeginCleanUp(kResult_InvalidAction);
    return nullptr;
  }
  if (!pName) {
    scope.Warn("no buddy name\n");
    return nullptr;
  }
  tBuddy* pBuddy = tBuddy::Create(pName, flags);
  if (!pBuddy) {
    BeginCleanUp(scope.Trap(kResult_OutOfMemory));
    return nullptr;
  }
  PushEntry(m_pHead, pBuddy);
  pBuddy->Open();
  ++m_revision;
  return pBuddy;
}

bool tBuddyList::Holds(uint64_t id) const {
  for (tBuddy* p = m_pHead; p; p = p->GetNext())
    if (p->GetId() == id) return true;
  return false;
}

void tBuddyList::CleanMinvites() {
  for (tBuddy* p = m_pHead; p; p = p->GetNext()) p->CleanMinvites();
}

void tBuddyList::OnOpenRequest() { SetStep(&tBuddyList::Update_Init_Load1); }

void tBuddyList::Update_Init_Load1() {
  // Tested before the gate, so a killed list need not wait its turn; while the gate says no, this
  // step simply repeats at the next update.
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  if (BuddyListGate().IsRetry()) SetStep(&tBuddyList::Update_Wait_Load1);
}

void tBuddyList::Update_Wait_Load1() { SetStep(&tBuddyList::Update_Init_Load2); }

void tBuddyList::Update_Init_Load2() { SetStep(&tBuddyList::Update_Wait_Load2); }

// A kill request that came while loading stays for the open step.
void tBuddyList::Update_Wait_Load2() {
  FinishOperation();
  SetStep(&tBuddyList::Update_Open);
}

}  // namespace net
