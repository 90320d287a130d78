/*
 * Starts a clan walk at the current head, so clans pushed later are missed.
 */
#include "net/tClanIter.h"

#include "net/tClanList.h"
#include "net/tGamer.h"

namespace net {

void tClanIter::Init(const hGamer& gamer) {
  const tGamer* pGamer = gamer.Get();
  m_pAt = pGamer && pGamer->GetClanList() ? pGamer->GetClanList()->GetHead() : nullptr;
}

}  // namespace net
