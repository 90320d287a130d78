// INetworkedMatch: what the landscape set-up, its transfer and the results
// screen ask of the networked match above them (the game's own match over
// the network layer's session): who owns the session and hosts the match,
// the set-up's messages with their senders, the match's mode and round,
// the host's landscape data of the match start, and whether a network mode
// is up at all.
//
// Reached through g_NetworkedMatch; each method says what a caller gets
// while nothing is registered: offline, no session, this machine the only
// player and so the host.
#pragma once

#include <cstdint>
#include <vector>

#include "base/GameInterfaceSlot.h"

// A message taken from the match session: who sent it and its bytes (the
// type byte first, then the fields, little-endian).
struct SessionMessage {
  uint64_t m_uSender = 0;
  std::vector<uint8_t> m_Bytes;
  uint8_t GetType() const { return m_Bytes.empty() ? 0 : m_Bytes[0]; }
};

class INetworkedMatch {
 public:
  // This peer owns the session (hSession::IsLocal). Unregistered: false.
  virtual bool IsSessionLocal() = 0;
  // The gamer id of the match's host, the only sender whose landscape
  // messages are acted on. Unregistered: 0.
  virtual uint64_t GetSessionHostId() = 0;
  // hSession::SendMessage: to every member, the sender included.
  // Unregistered: the message goes nowhere.
  virtual void SendSessionMessage(const std::vector<uint8_t>& bytes) = 0;
  // hSession::RecvMessage: the oldest queued message whose type lies in
  // [first, last], with its sender; false when there is none.
  // Unregistered: false.
  virtual bool RecvSessionMessage(uint8_t first, uint8_t last, SessionMessage& out) = 0;

  // WiFiGame::AmWeHost (true also with no peers). Unregistered: true.
  virtual bool AmWeHost() = 0;
  // WiFiGame::GetMode. Unregistered: 5, offline.
  virtual uint32_t GetMatchMode() = 0;
  // WiFiGame::EnterRound and IsInRound. Unregistered: nothing; false.
  virtual void EnterRound() = 0;
  virtual bool IsInRound() = 0;
  // WiFiGame::GetLandData: true once the host's landscape data of the match
  // start is complete, with the data (null and 0 for none).
  // Unregistered: true, no data.
  virtual bool GetLandData(const uint8_t*& pData, uint32_t& size) = 0;
  // net::IsAdhoc or net::IsInfra: a network mode is up. Unregistered: no.
  virtual bool IsNetworkModeUp() = 0;

 protected:
  ~INetworkedMatch() = default;
};

extern GameInterfaceSlot<INetworkedMatch> g_NetworkedMatch;
