/*
 * Runs a gamer's blocked-player list as a task that passes through two loading steps into its open
 * step. Create adds entries and starts their blocking, and the open step then drives them. Both
 * add to m_revision, so comparing revisions shows whether the list has changed.
 */
#include "net/tEnemyList.h"

#include "net/tEnemy.h"
#include "net/tRealm.h"
#include "net/tScope.h"
#include "net/tString.h"

namespace net {

namespace {
tRealm l_enemyListRealm("net::tEnemyList");
}  // namespace

tEnemyList* tEnemyList::Make(tString* pGamerName) { return new (std::nothrow) tEnemyList(pGamerName); }

tEnemyList::tEnemyList(tString* pGamerName) : tCommunityTask(l_enemyListRealm) {
  SetDebugName("net::enemylist[%s]", pGamerName ? pGamerName->GetText() : "");
}

tEnemyList::~tEnemyList() { ReleaseEntries(m_pHead); }

bool tEnemyList::IsKindOf(eClassId id) const { return id == kClass_EnemyList || tObject::IsKindOf(id); }

bool tEnemyList::HandleMessage(bdLobbyMessage*) { return false; }

bool tEnemyList::Holds(tString* pName) const {
  if (!pName) return false;
  for (tEnemy* p = m_pHead; p; p = p->GetNext())
    if (p->GetName() && *p->GetName() == *pName) return true;
  return false;
}

tEnemy* tEnemyList::Create(tString* pName) {
  // Tested first, so that a dead list does not reach the clean-up in the next check.
  if (IsInState(kState_Dead)) return nullptr;
  tScope scope(this, l_enemyListRealm, "Create");
  if (!IsInState(kState_Open)) {
    scope.Fail("invalid action\n");
    BeginCleanUp(kResult_InvalidAction);
    return nullptr;
  }
  // A missing name fails only this call and the list stays open, unlike a call in the wrong state
  // or a lack of memory.
  if (!pName) {
    scope.Warn("no name to block\n");
    return nullptr;
  }
  // A repeated name starts no second blocking and leaves the revision as it was.
  for (tEnemy* p = m_pHead; p; p = p->GetNext())
    if (p->GetName() && *p->GetName() == *pName) return p;
  tEnemy* pEnemy = tEnemy::Make(pName);
  if (!pEnemy) {
    BeginCleanUp(scope.Trap(kResult_OutOfMemory));
    return nullptr;
  }
  PushEntry(m_pHead, pEnemy);
  // Make returns a closed entry, the state that the entry's own Create requires.
  pEnemy->Create();
  ++m_revision;
  return pEnemy;
}

void tEnemyList::OnOpenRequest() { SetStep(&tEnemyList::Update_Init_Load); }

void tEnemyList::Update_Init_Load() { SetStep(&tEnemyList::Update_Wait_Load); }

// A kill request that came while loading stays for the open step.
void tEnemyList::Update_Wait_Load() {
  FinishOperation();
  SetStep(&tEnemyList::Update_Open_Entries);
}

void tEnemyList::Update_Open_Entries() {
  // Tested before the stepping, so the entries are not driven further once the list has been asked
  // to end.
  if (IsInState(kState_KillRequest)) return BeginCleanUp(kResult_Success);
  m_revision += StepEntries(m_pHead);
}

}  // namespace net
