/*
 * Makes session players and answers questions about them, going through the player to its gamer
 * for the name. An empty handle gives empty handles, 0 or false.
 */
#include "net/hPlayer.h"

#include "net/hSession.h"
#include "net/tGamer.h"
#include "net/tSession.h"

namespace net {

void hPlayer::Init(const hSession& session, const hGamer& gamer) {
  Done();
  if (!session.Get() || !gamer.Get()) return;
  tSession* pSession = session.Get();
  tPlayer* pPlayer = pSession->Create(gamer.Get());
  if (!pPlayer) return;
  // The handle takes its reference before the session sees the player, so the player stays alive
  // here whether or not Insert lists it.
  Reset(pPlayer);
  pSession->Insert(pPlayer);
}

hGamer hPlayer::GetGamer() const { return hGamer(Get() ? Get()->GetGamer() : nullptr); }

hString hPlayer::GetName() const {
  const tGamer* pGamer = Get() ? Get()->GetGamer() : nullptr;
  return hString(pGamer ? pGamer->GetName() : nullptr);
}

uint64_t hPlayer::GetId() const { return Get() ? Get()->GetId() : 0; }

bool hPlayer::IsLocal() const { return Get() && Get()->IsLocal(); }

}  // namespace net
