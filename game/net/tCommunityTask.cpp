/*
 * Drives a task by calling one stored member function per update; a step set during a step runs at
 * the next update. Guard starts an operation, FinishOperation returns the task to open, and the
 * clean-up calls lead through Update_CleanUp1 back to the closed step.
 */
#include "net/tCommunityTask.h"

namespace net {

tCommunityTask::tCommunityTask(const tRealm& realm) : m_realm(realm), m_step(&tCommunityTask::Update_Closed) {}

void tCommunityTask::Update() { (this->*m_step)(); }

bool tCommunityTask::Guard(const char* pFunction, eNeed need, Step first, bool bKeepFlags) {
  if (IsInState(kState_Dead)) {
    SetStates(kState_Closed | kState_Failed | kState_Dead);
    return false;
  }
  bool bAllowed = false;
  switch (need) {
    case kNeed_Open:
      bAllowed = IsInState(kState_Open);
      break;
    case kNeed_Closed:
      bAllowed = IsInState(kState_Closed);
      break;
    case kNeed_NotUnstable:
      bAllowed = !IsInState(kState_Unstable);
      break;
  }
  if (!bAllowed) {
    WriteInvalidAction(m_realm, pFunction);
    // The base version ignores a closed task, so there the refusal is just written; a derived
    // override may act.
    BeginCleanUp(kResult_InvalidAction);
    return false;
  }
  // Keeping the flags removes Open alone, so a start from Closed has to take the other branch,
  // which replaces the word and Closed with it.
  if (bKeepFlags)
    SetStates((GetStates() & ~(uint32_t)kState_Open) | kState_Unstable);
  else
    SetStates(kState_Unstable);
  m_step = first;
  return true;
}

void tCommunityTask::FinishOperation(uint32_t flags, uint32_t clear) {
  SetStates((GetStates() & ~(uint32_t)(kState_Unstable | kState_Opening | clear)) | kState_Open | flags);
}

void tCommunityTask::BeginCleanUp(int32_t result) {
  if (IsInState(kState_Closed)) return;
  if (BeginCleanUpCommon(m_realm, result)) m_step = &tCommunityTask::Update_CleanUp1;
}

void tCommunityTask::StartCleanUp(int32_t result) {
  if (BeginCleanUpCommon(m_realm, result)) m_step = &tCommunityTask::Update_CleanUp1;
}

void tCommunityTask::EndCleanUp() {
  EndCleanUpCommon(m_realm);
  m_step = &tCommunityTask::Update_Closed;
}

void tCommunityTask::Update_Closed() {
  // Tested before Opening: with both set, the task ends without ever opening.
  if (IsInState(kState_KillRequest)) {
    SetStates(kState_Closed | kState_Dead);
    return;
  }
  if (IsInState(kState_Opening)) OnOpenRequest();
}

void tCommunityTask::Update_Open() {
  if (IsInState(kState_KillRequest)) BeginCleanUp(kResult_Success);
}

void tCommunityTask::Update_CleanUp1() { EndCleanUp(); }

}  // namespace net
