/*
 * Carries a profile from its open request to the open state through a chain of steps, chosen by
 * its kind, its create flag and whether its owner is local. Upload sends an open profile round
 * through the save steps again. The owner and the name stay referenced until the destructor.
 */
#include "net/tProfile.h"

#include "net/tDebug.h"
#include "net/tGamer.h"
#include "net/tRealm.h"
#include "net/tRetry.h"
#include "net/tScope.h"
#include "net/tString.h"

namespace net {

namespace {
tRealm l_profileRealm("net::tProfile");

// The gate shared by every public and private profile's load step.
tRetry& ProfileGate() {
  // Built at the first call, which it lets through. Three profiles waiting together pass at about
  // 0, 1000 and 2000 ms.
  static tRetry s_gate(1000);
  return s_gate;
}
}  // namespace

tProfile::tProfile(const tRealm& realm, tGamer* pOwner, tString* pGamer, eType type)
    : tCommunityTask(realm),
      m_pOwner(pOwner),
      m_pGamer(pGamer ? pGamer : (pOwner ? pOwner->GetName() : nullptr)),
      m_type(type) {
  NET_ASSERT(m_pOwner != nullptr);
  NET_ASSERT((m_pGamer == m_pOwner->GetName()) || (m_type == kType_Public));
  m_pOwner->IncRef();
  if (m_pGamer) m_pGamer->IncRef();
}

tProfile::~tProfile() {
  if (m_pGamer) m_pGamer->DecRef();
  m_pOwner->DecRef();
}

void tProfile::BeginCleanUp(int32_t result) {
  if (IsInState(kState_CleanUp)) return;
  StartCleanUp(result);
}

// The create flag counts only for private profiles, and only if set before this runs. A local
// owner's public profile goes through the create steps and then loads; another user's goes
// straight to loading.
void tProfile::OnOpenRequest() {
  if (m_type == kType_Public)
    SetStep(m_pOwner->IsLocal() ? &tProfile::Update_Init_Create : &tProfile::Update_Init_Load);
  else
    SetStep(m_bCreate ? &tProfile::Update_Init_Save : &tProfile::Update_Init_Load);
}

void tProfile::Upload() {
  if (IsInState(kState_Dead)) {
    SetStates(kState_Closed | kState_Failed | kState_Dead);
    return;
  }
  tScope scope(this, l_profileRealm, "Upload");
  // This compares pointers, not text: a separate string with the same name does not count as the
  // owner's.
  if (m_pGamer != m_pOwner->GetName()) {
    scope.Fail("profile is not local\n");
    return BeginCleanUp(kResult_InvalidAction);
  }
  if (!IsInState(kState_Open)) {
    scope.Fail("profile is not open\n");
    return BeginCleanUp(kResult_InvalidAction);
  }
  // The profile counts as unstable until Update_Wait_Save puts it back to open.
  SetStates(kState_Unstable);
  SetStep(&tProfile::Update_Init_Save);
}

void tProfile::Update_Init_Create() { SetStep(&tProfile::Update_Wait_Create); }

void tProfile::Update_Wait_Create() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  SetStep(&tProfile::Update_Init_Load);
}

void tProfile::Update_Init_Load() {
  // Tested before the gate, so that a profile about to end does not use up a turn.
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  if (!ProfileGate().IsRetry()) return;
  SetStep(&tProfile::Update_Wait_Load);
}

// A kill request that came during the load stays for the open step.
void tProfile::Update_Wait_Load() {
  FinishOperation();
  SetStep(&tProfile::Update_Open);
}

void tProfile::Update_Init_Save() { SetStep(&tProfile::Update_Wait_Save); }

void tProfile::Update_Wait_Save() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  tScope scope(this, l_profileRealm, "Update_Wait_Save");
  scope.Info("profile uploaded\n");
  SetStates(kState_Open);
  SetStep(&tProfile::Update_Open);
}

}  // namespace net
