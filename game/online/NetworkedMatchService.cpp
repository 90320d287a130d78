/*
 * Answers questions about the networked match from WiFiGame and carries raw messages over
 * net::session. Each method that reads or changes the match calls BindMatch first, so its answer
 * doesn't depend on what was bound before. The session and network mode queries go to the net
 * layer directly and need no binding.
 */
#include "online/NetworkedMatchService.h"

#include "match/WiFiGameMachine.h"
#include "match/WiFiGameSessionPort.h"
#include "net/hMessage.h"
#include "net/hSession.h"
#include "net/net.h"

namespace {
// The screens ask about the game's own match, over the session.
void BindMatch() { WiFiGame::Bind(nullptr, &WiFiGameSessionPort::Instance()); }
}  // namespace

NetworkedMatchService& NetworkedMatchService::Instance() {
  static NetworkedMatchService s_service;
  return s_service;
}

bool NetworkedMatchService::IsSessionLocal() { return net::session.IsLocal(); }

uint64_t NetworkedMatchService::GetSessionHostId() {
  BindMatch();
  const WiFiGame::Match& m = WiFiGame::Current();
  if (m.m_hostId != 0) return m.m_hostId;
  // Before a host is recorded the first peer stands in; an empty peer list gives 0.
  return m.m_peers.m_count != 0 ? m.m_peers.m_peers[0].m_id : 0;
}

void NetworkedMatchService::SendSessionMessage(const std::vector<uint8_t>& bytes) {
  // The first byte becomes the message type, so an empty vector has nothing to send as.
  if (bytes.empty()) return;
  net::hMessage message;
  message.Init(bytes[0]);
  for (size_t i = 1; i < bytes.size(); ++i) message.Set8(bytes[i]);
  net::session.SendMessage(message);
}

bool NetworkedMatchService::RecvSessionMessage(uint8_t first, uint8_t last, SessionMessage& out) {
  net::hMessage message = net::session.RecvMessage(first, last);
  if (!message.IsValid()) return false;
  out.m_uSender = message.GetSender();
  // Rebuilds the layout SendSessionMessage takes: type 7 with fields 1 and 2 comes out as 7, 1, 2.
  out.m_Bytes.assign(1, message.GetType());
  // The fields follow the type byte; a message is never more than a few
  // kilobytes, and GetUnread counts only what is there.
  while (message.GetUnread() != 0) {
    uint8_t b = 0;
    message.Get8(&b);
    out.m_Bytes.push_back(b);
  }
  return true;
}

bool NetworkedMatchService::AmWeHost() {
  BindMatch();
  return WiFiGame::AmWeHost();
}

uint32_t NetworkedMatchService::GetMatchMode() {
  BindMatch();
  return (uint32_t)WiFiGame::GetMode();
}

void NetworkedMatchService::EnterRound() {
  BindMatch();
  WiFiGame::EnterRound();
}

bool NetworkedMatchService::IsInRound() {
  BindMatch();
  return WiFiGame::IsInRound();
}

bool NetworkedMatchService::GetLandData(const uint8_t*& pData, uint32_t& size) {
  BindMatch();
  // Cleared first, so the caller doesn't keep old values if WiFiGame leaves them unset.
  pData = nullptr;
  size = 0;
  return WiFiGame::GetLandData(&pData, &size);
}

bool NetworkedMatchService::IsNetworkModeUp() { return net::IsAdhoc() || net::IsInfra(); }
