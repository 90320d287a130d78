/*
 * Runs one blocked player as a task: Create takes a closed entry through its Init and Wait steps
 * to the open step, and Revoke takes an open one through its own pair into clean-up. The Init
 * steps send nothing and only schedule the Wait steps.
 */
#include "net/tEnemy.h"

#include "net/tRealm.h"
#include "net/tString.h"

namespace net {

namespace {
tRealm l_enemyRealm("net::tEnemy");
}  // namespace

tEnemy* tEnemy::Make(tString* pName) { return new (std::nothrow) tEnemy(pName); }

tEnemy::tEnemy(tString* pName) : tCommunityTask(l_enemyRealm), m_pName(pName) {
  if (m_pName) m_pName->IncRef();
}

tEnemy::~tEnemy() {
  SetNext(nullptr);
  if (m_pName) m_pName->DecRef();
}

bool tEnemy::IsKindOf(eClassId id) const { return id == kClass_Enemy || tObject::IsKindOf(id); }

void tEnemy::SetNext(tEnemy* pNext) {
  // The new successor may be held only by the old one, as when an entry is unlinked, so it needs
  // its reference before the old one is released.
  if (pNext) pNext->IncRef();
  tEnemy* pOld = m_pNext;
  m_pNext = pNext;
  if (pOld) pOld->DecRef();
}

void tEnemy::Create() { StartOperation("Create", kNeed_Closed, &tEnemy::Update_Init_Create); }

void tEnemy::Revoke() { StartOperation("Revoke", kNeed_Open, &tEnemy::Update_Init_Revoke); }

// A closed entry opened again is blocked at once.
void tEnemy::OnOpenRequest() {
  SetStates(kState_Open);
  SetStep(&tEnemy::Update_Open);
}

void tEnemy::Update_Init_Create() { SetStep(&tEnemy::Update_Wait_Create); }

void tEnemy::Update_Wait_Create() {
  FinishOperation();
  SetStep(&tEnemy::Update_Open);
}

void tEnemy::Update_Init_Revoke() { SetStep(&tEnemy::Update_Wait_Revoke); }

void tEnemy::Update_Wait_Revoke() { BeginCleanUp(kResult_Success); }

}  // namespace net
