/*
 * Opens sessions and routes the game's messages and connection queries. Each Init empties the
 * handle, creates a session, holds it and only then opens it. Receiving and the connection queries
 * fall back to mailer and confab when no session is held.
 */
#include "net/hSession.h"

#include "net/confab.h"
#include "net/hPlayer.h"
#include "net/mailer.h"
#include "net/tDebug.h"
#include "net/tFinder.h"
#include "net/tSession.h"

namespace net {

void hSession::Init(bool bClanRule) {
  Done();
  tSession* pSession = tSession::Create(nullptr, bClanRule);
  if (!pSession) return;
  // The qualified name is needed: the copy assignment the compiler declares for hSession hides the
  // base operator that takes a pointer.
  hOf<tSession>::operator=(pSession);
  pSession->Open();
}

void hSession::Init(const hFinder& finder, bool bClanRule) {
  Done();
  if (!finder.Get()) return;
  tSession* pSession = tSession::Create(finder.Get(), bClanRule);
  if (!pSession) return;
  hOf<tSession>::operator=(pSession);
  pSession->Open();
}

void hSession::Init(const hMatch& match) {
  Done();
  tSession* pSession = tSession::Create(match.Get());
  if (!pSession) return;
  hOf<tSession>::operator=(pSession);
  pSession->Open();
}

void hSession::SendMessage(const hMessage& message) {
  if (!message.IsValid()) return;
  NET_ASSERT(message.GetType() >= hMessage::kType_Custom);
  if (tSession* pSession = Get()) pSession->SendMessage(message.Get());
  // Reached with or without a session. The mailer ignores the call until its own Init has run, and
  // refuses with a warning a message that is not a writable ad-hoc one.
  mailer::Send(message);
}

hMessage hSession::RecvMessage(uint8_t low, uint8_t high) {
  tSession* pSession = Get();
  if (!pSession) return mailer::Recv(low, high);
  tMessage* pMessage = pSession->RecvMessage(low, high);
  hMessage message(pMessage);
  // The handle has taken its own reference by now, so dropping the one that came with the pointer
  // does not destroy the message.
  if (pMessage) pMessage->DecRef();
  return message;
}

bool hSession::IsLocal() const { return Get() ? Get()->IsLocal() : confab::IsLocal(); }

bool hSession::IsConnectedToHost() const { return Get() ? Get()->IsConnectedToHost() : confab::IsConnectedToHost(); }

uint32_t hSession::GetRevision() const { return Get() ? Get()->GetRevision() : 0; }

void hSession::EnterPlay() {
  if (tSession* pSession = Get()) pSession->EnterPlay();
}

void hSession::Kick(const hPlayer& player) {
  if (Get() && player.Get()) Get()->Kick(player.Get());
}

}  // namespace net
