/*
 * Runs the invitations of one list entry as small step machines. A public call passes the
 * operation guard and sets an Init step; the next update moves on to a Wait step, and the one
 * after either returns to Update_Open with the flags adjusted or starts the clean-up. The
 * invitation flags share the state word with the state bits, so the operations here start with
 * bKeepFlags set.
 */
#include "net/tBuddy.h"

#include "net/tRealm.h"
#include "net/tString.h"

namespace net {

namespace {
tRealm l_buddyRealm("net::tBuddy");
}  // namespace

tBuddy* tBuddy::Create(tString* pName, uint32_t flags) { return new (std::nothrow) tBuddy(pName, flags); }

tBuddy::tBuddy(tString* pName, uint32_t flags) : tCommunityTask(l_buddyRealm), m_pName(pName) {
  if (m_pName) m_pName->IncRef();
  // Bits under kStateMask are dropped from the argument, so a caller can add flags but not alter
  // the starting state.
  SetStates(GetStates() | (flags & ~kStateMask));
  SetDebugName("buddy::%s", m_pName ? m_pName->GetText() : "");
}

tBuddy::~tBuddy() {
  SetNext(nullptr);
  if (m_pName) m_pName->DecRef();
}

bool tBuddy::IsKindOf(eClassId id) const { return id == kClass_Buddy || tObject::IsKindOf(id); }

bool tBuddy::HandleMessage(bdLobbyMessage*) { return false; }

void tBuddy::SetNext(tBuddy* pNext) {
  // The new reference is taken before the old one is dropped, because releasing the old entry can
  // free it and, through its destructor, the chain behind it that pNext may belong to.
  if (pNext) pNext->IncRef();
  tBuddy* pOld = m_pNext;
  m_pNext = pNext;
  if (pOld) pOld->DecRef();
}

void tBuddy::CleanMinvites() { SetStates(GetStates() & ~kFlag_SentMinvite); }

void tBuddy::AcceptBinvite() { StartOperation("AcceptBinvite", kNeed_Open, &tBuddy::Update_Init_Baccept, true); }

void tBuddy::RejectBinvite() {
  if (IsInState(kFlag_Accepted))
    StartOperation("RejectBinvite", kNeed_Open, &tBuddy::Update_Init_Bremove, true);
  else
    StartOperation("RejectBinvite", kNeed_Open, &tBuddy::Update_Init_Breject, true);
}

void tBuddy::RevokeBinvite() {
  if (IsInState(kFlag_Accepted))
    StartOperation("RevokeBinvite", kNeed_Open, &tBuddy::Update_Init_Bremove, true);
  else
    StartOperation("RevokeBinvite", kNeed_Open, &tBuddy::Update_Init_Brevoke, true);
}

void tBuddy::CreateMinvite() { StartOperation("CreateMinvite", kNeed_Open, &tBuddy::Update_Init_Mcreate, true); }

void tBuddy::AcceptMinvite() { StartOperation("AcceptMinvite", kNeed_Open, &tBuddy::Update_Init_Manswer, true); }

void tBuddy::RejectMinvite() { StartOperation("RejectMinvite", kNeed_Open, &tBuddy::Update_Init_Manswer, true); }

// A buddy made from an invitation (sent, received or accepted) opens at
// once; a new one sends its invitation first.
void tBuddy::OnOpenRequest() {
  if (IsInState(kFlag_SentBinvite | kFlag_GotBinvite | kFlag_Accepted)) {
    // SentMinvite is left out, so one passed to the constructor does not survive opening on this
    // path.
    const uint32_t kept = GetStates() & (kFlag_Online | kFlag_SentBinvite | kFlag_GotBinvite | kFlag_Accepted);
    SetStates(kState_Open | kept);
    SetStep(&tBuddy::Update_Open);
    return;
  }
  SetStep(&tBuddy::Update_Init_Binvite);
}

void tBuddy::Update_Init_Binvite() { SetStep(&tBuddy::Update_Wait_Binvite); }

void tBuddy::Update_Wait_Binvite() {
  FinishOperation(kFlag_SentBinvite);
  SetStep(&tBuddy::Update_Open);
}

void tBuddy::Update_Init_Baccept() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  SetStep(&tBuddy::Update_Wait_Baccept);
}

void tBuddy::Update_Wait_Baccept() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  // SentBinvite is swapped for Accepted: flags 0x600 become 0xC00, with GotBinvite (0x400)
  // untouched.
  FinishOperation(kFlag_Accepted, kFlag_SentBinvite);
  SetStep(&tBuddy::Update_Open);
}

void tBuddy::Update_Init_Breject() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  SetStep(&tBuddy::Update_Wait_Bend);
}

void tBuddy::Update_Init_Brevoke() { SetStep(&tBuddy::Update_Wait_Bend); }

void tBuddy::Update_Init_Bremove() { SetStep(&tBuddy::Update_Wait_Bend); }

// The clean-up step at the following update closes the entry, and the list's StepEntries then
// unlinks it.
void tBuddy::Update_Wait_Bend() { BeginCleanUp(kResult_Success); }

void tBuddy::Update_Init_Mcreate() { SetStep(&tBuddy::Update_Wait_Mcreate); }

void tBuddy::Update_Wait_Mcreate() {
  FinishOperation(kFlag_SentMinvite);
  SetStep(&tBuddy::Update_Open);
}

void tBuddy::Update_Init_Manswer() { SetStep(&tBuddy::Update_Wait_Manswer); }

void tBuddy::Update_Wait_Manswer() {
  FinishOperation();
  SetStep(&tBuddy::Update_Open);
}

}  // namespace net
