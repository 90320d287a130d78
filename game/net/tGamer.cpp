/*
 * Brings a user's sub-tasks up and down together and keeps the user's inbox. Opening walks a chain
 * of steps: the public profile, the lists and the storage come first, the private profile follows
 * once those are open, and the gamer itself opens last. An update looks after the sub-tasks before
 * it runs the gamer's own step, and a sub-task found closed starts the gamer's clean-up, which
 * kills the rest one after another. A second chain runs beside this one and lets removed events
 * go, past a gate that both chains use.
 */
#include "net/tGamer.h"

#include "net/hGamer.h"
#include "net/tAccount.h"
#include "net/tBuddyList.h"
#include "net/tClanList.h"
#include "net/tEnemyList.h"
#include "net/tEvent.h"
#include "net/tMatron.h"
#include "net/tPrivateProfile.h"
#include "net/tPublicProfile.h"
#include "net/tRealm.h"
#include "net/tRetry.h"
#include "net/tScope.h"
#include "net/tStorage.h"
#include "net/tString.h"

namespace net {

namespace {
tRealm l_gamerRealm("net::tGamer");

// One gate serves all gamers, so message loading and event deletion of different gamers compete
// for the same turns.
tRetry& GamerGate() {
  static tRetry s_gate(1000);
  return s_gate;
}

// Holds a new sub-task and opens it.
template <class T>
void Adopt(T*& pField, T* pTask) {
  // The field's reference is taken before Open, so the task already has a holder when it starts.
  pTask->IncRef();
  pField = pTask;
  pTask->Open();
}
}  // namespace

tGamer* tGamer::Create(tAccount* pAccount) {
  if (!pAccount) return nullptr;
  return new (std::nothrow) tGamer(pAccount);
}

// The account is read here for its name, which is why Create refuses a null account.
tGamer::tGamer(tAccount* pAccount) : tCommunityTask(l_gamerRealm), m_pAccount(pAccount), m_pName(pAccount->GetName()) {
  m_pAccount->IncRef();
  if (m_pName) m_pName->IncRef();
  SetDebugName("net::gamer[%s]", m_pName ? m_pName->GetText() : "");
}

tGamer::~tGamer() {
  // Only a closed gamer goes, and its update has let every closed
  // sub-task go; what is left here is released all the same.
  auto release = [](auto*& p) {
    if (p) p->DecRef();
    p = nullptr;
  };
  release(m_pStorage);
  release(m_pClans);
  release(m_pBuddies);
  release(m_pEnemies);
  release(m_pPrivate);
  release(m_pPublic);
  release(m_pEvents);
  release(m_pDeletions);
  if (m_pName) m_pName->DecRef();
  m_pAccount->DecRef();
}

bool tGamer::IsKindOf(eClassId id) const { return id == kClass_Gamer || tObject::IsKindOf(id); }

bool tGamer::HandleMessage(bdLobbyMessage*) {
  ++m_revision;
  return false;
}

bool tGamer::IsLocal() const { return m_pAccount->IsInState(kState_Open); }

uint64_t tGamer::GetId() const { return m_pAccount->GetId(); }

void tGamer::CleanMinvites() {
  if (m_pBuddies) m_pBuddies->CleanMinvites();
  if (m_pClans) m_pClans->CleanMinvites();
}

template <class T>
bool tGamer::DropClosed(T*& pTask) {
  if (!pTask || !pTask->IsInState(kState_Closed)) return false;
  // The result is read while the field still holds its reference, since the release below may
  // destroy the task.
  BeginCleanUp(pTask->GetResult());
  T* pOld = pTask;
  pTask = nullptr;
  pOld->DecRef();
  return true;
}

void tGamer::Update() {
  // The two profiles are only watched here, not stepped as the lists and the storage are.
  DropClosed(m_pPublic);
  DropClosed(m_pPrivate);
  if (m_pEnemies) {
    m_pEnemies->Update();
    DropClosed(m_pEnemies);
  }
  if (m_pBuddies) {
    m_pBuddies->Update();
    // Passes a list's changes on as one step: if the buddy list went from revision 4 to 6 since
    // the last update, the gamer's own revision rises by 1.
    if (m_pBuddies->GetRevision() != m_buddyRevision) {
      m_buddyRevision = m_pBuddies->GetRevision();
      ++m_revision;
    }
    DropClosed(m_pBuddies);
  }
  if (m_pClans) {
    m_pClans->Update();
    if (m_pClans->GetRevision() != m_clanRevision) {
      m_clanRevision = m_pClans->GetRevision();
      ++m_revision;
    }
    DropClosed(m_pClans);
  }
  if (m_pStorage) {
    m_pStorage->Update();
    DropClosed(m_pStorage);
  }
  tCommunityTask::Update();
  (this->*m_deleteStep)();
}

void tGamer::Deliver(tEvent* pEvent) {
  if (!pEvent) return;
  pEvent->IncRef();
  pEvent->SetNext(m_pEvents);
  // SetNext has put its own reference on the old head, so the one m_pEvents held is dropped. A
  // head with a count of 1 goes to 2 and back to 1.
  if (m_pEvents) m_pEvents->DecRef();
  m_pEvents = pEvent;
}

void tGamer::Remove(tEvent* pEvent) {
  if (!pEvent) return;
  tEvent* pBefore = nullptr;
  tEvent* pAt = m_pEvents;
  while (pAt && pAt != pEvent) {
    pBefore = pAt;
    pAt = pAt->GetNext();
  }
  if (!pAt) return;
  // Held across the unlinking: the list's link may be its last holder.
  pEvent->IncRef();
  tEvent* pAfter = pEvent->GetNext();
  if (pBefore) {
    // The predecessor's link references the successor and releases the removed event by itself;
    // the head is a plain pointer, so the other branch does both by hand.
    pBefore->SetNext(pAfter);
  } else {
    if (pAfter) pAfter->IncRef();
    m_pEvents = pAfter;
    pEvent->DecRef();
  }
  // The old link must be cut before queueing, or the deletion queue would run on into the rest of
  // the inbox.
  pEvent->SetNext(nullptr);
  // To the tail of the deletion queue, which takes over the reference.
  if (!m_pDeletions) {
    m_pDeletions = pEvent;
    return;
  }
  tEvent* pTail = m_pDeletions;
  while (pTail->GetNext()) pTail = pTail->GetNext();
  pTail->SetNext(pEvent);
  // The tail's link took its own reference, so the one held during the unlinking is dropped.
  pEvent->DecRef();
}

void tGamer::Update_Idle_Delete() {
  if (m_pDeletions) m_deleteStep = &tGamer::Update_Init_Delete;
}

void tGamer::Update_Init_Delete() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  // While the gate refuses, the queue is left as it is and this step repeats.
  if (!GamerGate().IsRetry()) return;
  if (tEvent* pFirst = m_pDeletions) {
    tEvent* pNext = pFirst->GetNext();
    if (pNext) pNext->IncRef();
    m_pDeletions = pNext;
    // The queue already holds its own reference on the next event, so cutting the link keeps the
    // rest alive when the first one goes.
    pFirst->SetNext(nullptr);
    pFirst->DecRef();
    ++m_revision;
  }
  m_deleteStep = &tGamer::Update_Wait_Delete;
}

// The deletion leaves the gamer's own state as it is: a gamer still
// opening or winding down goes on doing so.
void tGamer::Update_Wait_Delete() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  m_deleteStep = &tGamer::Update_Idle_Delete;
}

void tGamer::BeginCleanUp(int32_t result) {
  if (m_pStorage) m_pStorage->Kill();
  tCommunityTask::BeginCleanUp(result);
}

void tGamer::Update_CleanUp1() {
  tTask* const order[] = {m_pStorage, m_pClans, m_pBuddies, m_pEnemies, m_pPrivate, m_pPublic};
  for (tTask* pTask : order) {
    if (!pTask) continue;
    // Kills one sub-task and returns. Its field stays set until DropClosed sees it closed, so the
    // next in the order is reached only after this one has gone.
    pTask->Kill();
    return;
  }
  EndCleanUp();
}

void tGamer::OnOpenRequest() { SetStep(&tGamer::Update_Init_Subobjects); }

void tGamer::Update_Init_Subobjects() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  // Holds off making sub-tasks while the matron is between states.
  if (g_matron && g_matron->IsInState(kState_Unstable)) return;
  tScope scope(this, l_gamerRealm, "Update_Init_Subobjects");
  tPublicProfile* pPublic = tPublicProfile::Create(this, m_pName);
  // Running out of memory part-way needs no undoing here: sub-tasks already adopted sit in their
  // fields, and the clean-up kills them in its order.
  if (!pPublic) return BeginCleanUp(scope.Trap(kResult_OutOfMemory));
  Adopt(m_pPublic, pPublic);
  // A gamer whose account is not open gets just the public profile and the storage.
  if (IsLocal()) {
    tEnemyList* pEnemies = tEnemyList::Make(m_pName);
    if (!pEnemies) return BeginCleanUp(scope.Trap(kResult_OutOfMemory));
    Adopt(m_pEnemies, pEnemies);
    tBuddyList* pBuddies = tBuddyList::Make(m_pName);
    if (!pBuddies) return BeginCleanUp(scope.Trap(kResult_OutOfMemory));
    Adopt(m_pBuddies, pBuddies);
    tClanList* pClans = tClanList::Make(m_pName);
    if (!pClans) return BeginCleanUp(scope.Trap(kResult_OutOfMemory));
    Adopt(m_pClans, pClans);
  }
  tStorage* pStorage = tStorage::Create(hGamer(this));
  if (!pStorage) return BeginCleanUp(scope.Trap(kResult_OutOfMemory));
  Adopt(m_pStorage, pStorage);
  SetStep(&tGamer::Update_Wait_Subobjects1);
}

void tGamer::Update_Wait_Subobjects1() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  auto open = [](const tTask* p) { return p && p->IsInState(kState_Open); };
  if (!open(m_pPublic) || !open(m_pStorage)) return;
  const bool bLocal = IsLocal();
  // The lists are required of a local gamer alone; for others they were not made, and waiting for
  // them would never end.
  if (bLocal && (!open(m_pEnemies) || !open(m_pBuddies) || !open(m_pClans))) return;
  if (bLocal) {
    tPrivateProfile* pPrivate = tPrivateProfile::Create(this);
    if (!pPrivate) {
      tScope scope(this, l_gamerRealm, "Update_Wait_Subobjects1");
      return BeginCleanUp(scope.Trap(kResult_OutOfMemory));
    }
    // Must come before Adopt, which opens the private profile at once.
    if (m_pPublic->GetCreate()) pPrivate->SetCreate();
    Adopt(m_pPrivate, pPrivate);
  }
  SetStep(&tGamer::Update_Wait_Subobjects2);
}

// A kill request that comes while the private profile loads is answered
// by the next step.
void tGamer::Update_Wait_Subobjects2() {
  // A gamer without a private profile passes straight through.
  if (m_pPrivate && !m_pPrivate->IsInState(kState_Open) && !IsInState(kState_KillRequest)) return;
  SetStep(&tGamer::Update_Init_Messages);
}

void tGamer::Update_Init_Messages() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  // Gamers of other users do not wait for the gate.
  if (IsLocal() && !GamerGate().IsRetry()) return;
  SetStep(&tGamer::Update_Wait_Messages);
}

void tGamer::Update_Wait_Messages() {
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  if (IsLocal()) {
    tScope scope(this, l_gamerRealm, "Update_Wait_Messages");
    scope.Info("loaded messages\n");
  }
  FinishOperation();
  SetStep(&tGamer::Update_Open);
}

}  // namespace net
