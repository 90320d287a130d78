/*
 * Runs the clan invitation of one member as Init and Wait steps that change flags in the state
 * word. The invitation and rank calls go through Start, which insists on an open member, and then
 * follow one of two paths: the accept path returns to Update_Open, the end path goes to clean-up.
 * Opening goes through the invitation steps first unless the member is already known.
 */
#include "net/tCrony.h"

#include "net/tRealm.h"
#include "net/tString.h"

namespace net {

namespace {
tRealm l_cronyRealm("net::tCrony");
}  // namespace

tCrony* tCrony::Create(tString* pName, eMembership membership, uint32_t flags, uint64_t gamerId, uint64_t other) {
  return new (std::nothrow) tCrony(pName, membership, flags, gamerId, other);
}

tCrony::tCrony(tString* pName, eMembership membership, uint32_t flags, uint64_t gamerId, uint64_t other)
    : tCommunityTask(l_cronyRealm), m_pName(pName), m_gamerId(gamerId), m_other(other), m_membership(membership) {
  if (m_pName) m_pName->IncRef();
  // Just these four flags are taken from the argument; other bits, state bits among them, are
  // ignored.
  SetStates(GetStates() | (flags & (kFlag_Online | kFlag_SentCinvite | kFlag_Accepted | kFlag_SentMinvite)));
}

tCrony::~tCrony() {
  SetNext(nullptr);
  if (m_pName) m_pName->DecRef();
}

void tCrony::SetNext(tCrony* pNext) {
  if (pNext) pNext->IncRef();
  tCrony* pOld = m_pNext;
  m_pNext = pNext;
  if (pOld) pOld->DecRef();
}

void tCrony::CleanMinvites() { SetStates(GetStates() & ~kFlag_SentMinvite); }

void tCrony::Start(const char* pFunction, void (tCrony::*first)()) {
  // A dead member is stopped here with the invalid-action message, so it does not reach the guard,
  // which would mark it failed.
  if (!IsInState(kState_Open)) {
    WriteInvalidAction(GetRealm(), pFunction);
    BeginCleanUp(kResult_InvalidAction);
    return;
  }
  StartOperation(pFunction, kNeed_Open, first, true);
}

void tCrony::AcceptCinvite() { Start("AcceptCinvite", &tCrony::Update_Init_Caccept); }
// Promote and Demote reuse the accept steps, so both finish with Accepted set and SentCinvite
// cleared.
void tCrony::Promote() { Start("Promote", &tCrony::Update_Init_Caccept); }
void tCrony::Demote() { Start("Demote", &tCrony::Update_Init_Caccept); }
void tCrony::RejectCinvite() { Start("RejectCinvite", &tCrony::Update_Init_End); }
void tCrony::RevokeCinvite() { Start("RevokeCinvite", &tCrony::Update_Init_End); }
void tCrony::RejectMinvite() { Start("RejectMinvite", &tCrony::Update_Init_End); }

// A member already known (not merely invited, or with a record of the
// service, or whose invitation went out) opens at once.
void tCrony::OnOpenRequest() {
  if (m_membership != kMembership_Invited || m_other != 0 || IsInState(kFlag_SentCinvite)) {
    // Online and SentMinvite are not carried over on this path.
    SetStates(kState_Open | (GetStates() & (kFlag_SentCinvite | kFlag_Accepted)));
    SetStep(&tCrony::Update_Open);
    return;
  }
  SetStep(&tCrony::Update_Init_Cinvite);
}

void tCrony::Update_Init_Cinvite() { SetStep(&tCrony::Update_Wait_Cinvite); }

void tCrony::Update_Wait_Cinvite() {
  FinishOperation(kFlag_SentCinvite);
  SetStep(&tCrony::Update_Open);
}

void tCrony::Update_Init_Caccept() { SetStep(&tCrony::Update_Wait_Caccept); }

void tCrony::Update_Wait_Caccept() {
  FinishOperation(kFlag_Accepted, kFlag_SentCinvite);
  SetStep(&tCrony::Update_Open);
}

void tCrony::Update_Init_End() { SetStep(&tCrony::Update_Wait_End); }

void tCrony::Update_Wait_End() { BeginCleanUp(kResult_Success); }

}  // namespace net
