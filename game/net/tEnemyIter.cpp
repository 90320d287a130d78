/*
 * Follows the links of a gamer's blocked-player entries; each Init replaces the old position, so
 * an iterator can be reused.
 */
#include "net/tEnemyIter.h"

#include "net/tEnemyList.h"
#include "net/tGamer.h"

namespace net {

void tEnemyIter::Init(const hGamer& gamer) {
  const tGamer* pGamer = gamer.Get();
  m_pAt = pGamer && pGamer->GetEnemyList() ? pGamer->GetEnemyList()->GetHead() : nullptr;
}

hEnemy tEnemyIter::Next() {
  if (m_pAt) m_pAt = m_pAt->GetNext();
  return Enemy();
}

}  // namespace net
