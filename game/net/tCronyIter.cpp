/*
 * Follows a clan's member links from its head and stays null once past the end.
 */
#include "net/tCronyIter.h"

namespace net {

void tCronyIter::Init(const hClan& clan) {
  if (const tClan* pClan = clan.Get()) m_pAt = pClan->GetHead();
}

hCrony tCronyIter::Next() {
  if (m_pAt) m_pAt = m_pAt->GetNext();
  return Crony();
}

}  // namespace net
