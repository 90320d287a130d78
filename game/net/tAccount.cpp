/*
 * Runs an account's sign-in, creation and password change as a task that moves from step to step.
 * SignIn opens the task at once; Create and SetPass each go through an Init step, which takes the
 * account service's lock, and a Wait step, which gives it back and opens the task. SignIn or
 * SetPass called while an operation is under way does not merely fail but starts the clean-up with
 * kResult_InvalidAction.
 */
#include "net/tAccount.h"

#include "net/locker.h"
#include "net/tRealm.h"
#include "net/tScope.h"
#include "net/tSetup.h"
#include "net/tString.h"
#include "steamservice/api/ILobbyService.h"

namespace net {

namespace {
tRealm l_accountRealm("net::tAccount");

void Hold(tString* pString) {
  if (pString) pString->IncRef();
}
void Release(tString* pString) {
  if (pString) pString->DecRef();
}
}  // namespace

tAccount* tAccount::Create(tString* pName, tString* pPassword) { return new (std::nothrow) tAccount(pName, pPassword); }

tAccount::tAccount(tString* pName, tString* pPassword)
    : tCommunityTask(l_accountRealm), m_pName(pName), m_pPassword(pPassword), m_pPrevious(pPassword) {
  // Each of the three fields has its own reference, so the password is counted twice here and the
  // destructor releases all three.
  Hold(m_pName);
  Hold(m_pPassword);
  Hold(m_pPrevious);
  SetDebugName("net::account[%s]", m_pName ? m_pName->GetText() : "");
}

tAccount::~tAccount() {
  locker::Free(locker::kService_Account, this);
  Release(m_pName);
  Release(m_pPassword);
  Release(m_pPrevious);
}

bool tAccount::IsKindOf(eClassId id) const { return id == kClass_Account || tObject::IsKindOf(id); }

uint64_t tAccount::GetId() const { return tSetup::IsValid() ? g_LobbyService->GetLocalPlayerID() : 0; }

void tAccount::BeginCleanUp(int32_t result) {
  if (IsInState(kState_CleanUp)) return;
  StartCleanUp(result);
}

void tAccount::Update_CleanUp1() {
  // A kill seen in a Wait step leaves before that step gives the lock back, so it is given back
  // here.
  locker::Free(locker::kService_Account, this);
  EndCleanUp();
}

void tAccount::SignIn() {
  if (IsInState(kState_Dead)) {
    SetStates(kState_Closed | kState_Failed | kState_Dead);
    return;
  }
  if (IsInState(kState_Unstable) || IsInState(kFlag_PassChanged)) {
    WriteInvalidAction(GetRealm(), "SignIn");
    BeginCleanUp(kResult_InvalidAction);
    return;
  }
  SetStates(kState_Open);
  SetStep(&tAccount::Update_Open);
}

void tAccount::Create() { StartOperation("Create", kNeed_Closed, &tAccount::Update_Init_Create); }

void tAccount::SetPass(tString* pPassword) {
  if (IsInState(kState_Dead)) {
    SetStates(kState_Closed | kState_Failed | kState_Dead);
    return;
  }
  if (IsInState(kState_Unstable)) {
    WriteInvalidAction(GetRealm(), "SetPass");
    BeginCleanUp(kResult_InvalidAction);
    return;
  }
  // Held before the release, in case the caller passes the very string that m_pPrevious keeps
  // alive. With previous A, password B and new C, A is released, B becomes previous under the
  // reference it already has, and C becomes the password.
  Hold(pPassword);
  Release(m_pPrevious);
  m_pPrevious = m_pPassword;
  m_pPassword = pPassword;
  SetStates(kState_Unstable);
  SetStep(&tAccount::Update_Init_Repass);
}

bool tAccount::TakeService() { return locker::Lock(locker::kService_Account, this); }

void tAccount::Update_Init_Create() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  // Without the lock the step stays set and tries again at the next update; the kill test above
  // lets a waiting task be closed.
  if (!TakeService()) return;
  tScope scope(this, l_accountRealm, "Update_Init_Create");
  scope.Info("creating account '%s'\n", m_pName ? m_pName->GetText() : "");
  SetStep(&tAccount::Update_Wait_Create);
}

void tAccount::Update_Wait_Create() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  locker::Free(locker::kService_Account, this);
  tScope scope(this, l_accountRealm, "Update_Wait_Create");
  scope.Info("account '%s' created\n", m_pName ? m_pName->GetText() : "");
  SetStates(kState_Open);
  SetStep(&tAccount::Update_Open);
}

void tAccount::Update_Init_Repass() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  if (!TakeService()) return;
  tScope scope(this, l_accountRealm, "Update_Init_Repass");
  scope.Info("changing password of '%s'\n", m_pName ? m_pName->GetText() : "");
  SetStep(&tAccount::Update_Wait_Repass);
}

void tAccount::Update_Wait_Repass() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  locker::Free(locker::kService_Account, this);
  tScope scope(this, l_accountRealm, "Update_Wait_Repass");
  scope.Info("account '%s' password changed\n", m_pName ? m_pName->GetText() : "");
  // While this flag is set, SignIn ends the task with kResult_InvalidAction, but another SetPass
  // is still accepted.
  SetStates(kState_Open | kFlag_PassChanged);
  SetStep(&tAccount::Update_Open);
}

}  // namespace net
