/*
 * Points the handle at the list a gamer already owns; no list is created.
 */
#include "net/hEnemyList.h"

#include "net/tGamer.h"

namespace net {

void hEnemyList::Init(const hGamer& gamer) {
  Done();
  if (const tGamer* pGamer = gamer.Get()) Reset(pGamer->GetEnemyList());
}

}  // namespace net
