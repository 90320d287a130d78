/*
 * Walks a session's linked players, holding the current one in a handle; past the end, Next stays
 * empty.
 */
#include "net/tPlayerIter.h"

#include "net/hSession.h"
#include "net/tSession.h"

namespace net {

void tPlayerIter::Init(const hSession& session) { m_player = session.Get() ? session.Get()->GetHead() : nullptr; }

tPlayer* tPlayerIter::Next() {
  m_player = m_player.Get() ? m_player.Get()->GetNext() : nullptr;
  return m_player.Get();
}

}  // namespace net
