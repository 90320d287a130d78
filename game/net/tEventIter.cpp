/*
 * Starts a walk at the inbox head, the latest event still there.
 */
#include "net/tEventIter.h"

#include "net/tGamer.h"

namespace net {

void tEventIter::Init(const hGamer& gamer) { m_pAt = gamer.Get() ? gamer.Get()->GetEventHead() : nullptr; }

}  // namespace net
