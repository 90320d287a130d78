/*
 * Blocks a player through the gamer's blocked-player list and lifts the block through the entry
 * that the list gave.
 */
#include "net/hEnemy.h"

#include "net/tEnemyList.h"
#include "net/tGamer.h"

namespace net {

void hEnemy::Init(const hGamer& gamer, const hString& name) {
  Done();
  tGamer* pGamer = gamer.Get();
  if (!pGamer || !name.IsValid() || !pGamer->GetEnemyList()) return;
  Reset(pGamer->GetEnemyList()->Create(name.Get()));
}

void hEnemy::Revoke() {
  if (tEnemy* p = Get()) p->Revoke();
}

}  // namespace net
