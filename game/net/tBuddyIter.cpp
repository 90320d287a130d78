/*
 * Positions a walk at the list's head and advances it; a finished walk stays at null however often
 * Next is called.
 */
#include "net/tBuddyIter.h"

#include "net/tBuddyList.h"
#include "net/tGamer.h"

namespace net {

void tBuddyIter::Init(const hGamer& gamer) {
  const tGamer* pGamer = gamer.Get();
  m_pAt = pGamer && pGamer->GetBuddyList() ? pGamer->GetBuddyList()->GetHead() : nullptr;
}

hBuddy tBuddyIter::Next() {
  if (m_pAt) m_pAt = m_pAt->GetNext();
  return Buddy();
}

}  // namespace net
