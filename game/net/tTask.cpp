/*
 * Moves a task between its closed, unstable and open states with one word of state bits and one
 * pending result. On a running task, Open and Kill only record a request; the derived task's step
 * has to answer it through BeginCleanUpCommon and later EndCleanUpCommon, which turns the stored
 * result into the final state.
 */
#include "net/tTask.h"

#include "net/tDebug.h"
#include "net/tScope.h"
#include "net/tasklist.h"

namespace net {

tTask::tTask() { tasklist::Insert(this); }

tTask::~tTask() { NET_ASSERT(IsInState(kState_Closed)); }

bool tTask::HandleMessage(bdLobbyMessage*) { return false; }

void tTask::SetStates(uint32_t states) {
  m_states = states;
  // The three tests add up as 0 or 1, so exactly one base state must be set: Unstable|KillRequest
  // (0x12) gives 0 + 1 + 0 and passes.
  NET_ASSERT(1 == IsInState(kState_Closed) + IsInState(kState_Unstable) + IsInState(kState_Open));
  NET_ASSERT(!IsInState(kState_Failed) || IsInState(kState_Closed));
  NET_ASSERT(!IsInState(kState_CleanUp) || IsInState(kState_Unstable));
}

void tTask::Open() {
  if (IsInState(kState_Closed)) {
    m_result = kResult_Pending;
    SetLowStates(kState_Unstable | kState_Opening);
    return;
  }
  NET_ASSERT(!IsInState(kState_CleanUp));
  if (m_result == kResult_Pending) m_result = kResult_InvalidAction;
  SetStates(kState_Unstable | kState_KillRequest);
}

void tTask::Kill() {
  if (IsInState(kState_Closed)) {
    // An ended task stays as it ended: a failure is not turned into a
    // success by a later kill.
    SetLowStates(kState_Closed | kState_Dead | (m_states & kState_Failed));
    return;
  }
  // A task already winding down goes on as it is; the kill adds nothing.
  if (IsInState(kState_CleanUp)) return;
  SetResult(kResult_Success);
  SetLowStates(kState_Unstable | kState_KillRequest);
}

void tTask::SetResult(int32_t code) {
  if (code == kResult_Success) {
    // A stored failure stays: the first failure wins over a later success.
    if (m_result >= 0 || m_result == kResult_Pending) m_result = code;
    return;
  }
  NET_ASSERT((code == kResult_Success) || !IsInState(kState_CleanUp));
  if (m_result == kResult_Pending) m_result = code;
}

int32_t tTask::GetResult() const {
  if (!IsInState(kState_Failed)) return 0;
  return m_result == 0 ? (int32_t)kResult_Failed : m_result;
}

bool tTask::BeginCleanUpCommon(const tRealm& realm, int32_t code) {
  if (IsInState(kState_CleanUp)) return false;
  tScope scope(this, realm, "BeginCleanUp");
  scope.Info("starting clean-up (%s)\n", result::GetName(code));
  // The result goes in before the CleanUp bit, because SetResult stops on a failure code once that
  // bit is set.
  SetResult(code);
  SetStates(kState_Unstable | kState_CleanUp);
  return true;
}

void tTask::EndCleanUpCommon(const tRealm& realm) {
  tScope scope(this, realm, "EndCleanUp");
  if (m_result < 0) {
    // The Failed bit must be set before the message is written: GetResult returns 0 without it.
    SetStates(kState_Closed | kState_Failed | kState_Dead);
    scope.Fail("failed with '%s'\n", result::GetName(GetResult()));
  } else {
    SetStates(kState_Closed | kState_Dead);
    scope.Info("clean-up completed\n");
  }
}

void tTask::WriteInvalidAction(const tRealm& realm, const char* pFunction) {
  tScope scope(this, realm, pFunction);
  scope.Fail("invalid action\n");
}

}  // namespace net
