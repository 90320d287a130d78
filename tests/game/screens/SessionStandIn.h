// A scripted stand-in for the match session and the lobby of a networked
// match, with any number of peers in one process: each peer has its own
// queue; a message sent by a peer goes to every peer's queue (the sender's
// included) with the sender's id, and a peer takes the oldest message of a
// type range from its own queue. The landscape transfer keeps class-wide
// state, so switching the acting peer also swaps that state in and out.
// Time comes from a clock the test moves.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "XBase/ZymClock.h"
#include "game/base/ScopedGameInterface.h"
#include "online/api/LobbyFallback.h"
#include "online/api/NetworkFallback.h"
#include "online/api/NetworkedMatchFallback.h"
#include "screens/landscape/CustomLandscape.h"
#include "screens/landscape/NewLandscapeScreen.h"

namespace standin {

inline uint32_t g_uNow = 0;
inline uint32_t Now() { return g_uNow; }

// One message on the wire, as the test saw it leave.
struct Sent {
  uint64_t m_uSender = 0;
  uint32_t m_uTime = 0;
  std::vector<uint8_t> m_Bytes;
};

class Session;

// A peer's side of the session: the hooks the screens area sees while this
// peer acts.
class Peer final : public NetworkedMatchFallback, public LobbyFallback {
 public:
  Peer(Session& session, uint64_t id) : m_Session(session), m_uId(id) {}

  bool IsSessionLocal() override;
  uint64_t GetSessionHostId() override;
  void SendSessionMessage(const std::vector<uint8_t>& bytes) override;
  bool RecvSessionMessage(uint8_t first, uint8_t last, SessionMessage& out) override {
    for (auto it = m_Queue.begin(); it != m_Queue.end(); ++it) {
      const uint8_t type = it->GetType();
      if (type < first || type > last) continue;
      out = *it;
      m_Queue.erase(it);
      return true;
    }
    return false;
  }
  bool AmWeHost() override { return IsSessionLocal(); }
  uint32_t GetMatchMode() override { return 0; }
  void EnterRound() override { m_bInRound = true; }
  bool IsInRound() override { return m_bInRound; }
  bool GetLandData(const uint8_t*& pData, uint32_t& size) override {
    pData = nullptr;
    size = 0;
    return true;
  }
  bool IsNetworkModeUp() override { return true; }
  uint32_t GetLobbyMemberCount() override;
  uint64_t GetLobbyPlayerId(uint32_t index) override;
  bool HasAllCustomLandscapeData(uint64_t playerId) override;
  void ServerLoadedCustomLandscape() override { ++m_iServerNotices; }
  void ClientReceivedCustomLandscape() override { ++m_iClientNotices; }

  // Queues a message as if the sender had sent it to this peer alone.
  void Deliver(uint64_t sender, std::vector<uint8_t> bytes) {
    SessionMessage m;
    m.m_uSender = sender;
    m.m_Bytes = std::move(bytes);
    m_Queue.push_back(std::move(m));
  }
  size_t Queued(uint8_t type) const {
    size_t n = 0;
    for (const SessionMessage& m : m_Queue) n += m.GetType() == type;
    return n;
  }

  // The transfer's class-wide state while this peer is not acting.
  struct Saved {
    CustomLandscape::UpdateFunction m_pUpdate = &CustomLandscape::Update_Idle;
    std::vector<uint8_t> m_Data;
    uint32_t m_uSize = 0, m_uTail = 0, m_uHead = 0, m_uTime = 0;
    bool m_bDone = false, m_bRefused = false, m_bCustom = false;
  };

  Session& m_Session;
  uint64_t m_uId;
  std::deque<SessionMessage> m_Queue;
  Saved m_Saved;
  bool m_bInPlay = false;
  bool m_bInRound = false;
  bool m_bHasLandscape = true;
  int m_iServerNotices = 0;
  int m_iClientNotices = 0;
};

// The network's match state as the acting peer sees it: a networked match
// is set up, and in play while the acting peer says so. The match lock goes
// on to the network that was registered before the session acted.
class MatchState final : public NetworkFallback {
 public:
  explicit MatchState(Session& session) : m_Session(session) {}
  bool IsMatchActive() override { return true; }
  bool IsMatchInPlay() override;
  void EnterMatchLock() override { m_pBelow->EnterMatchLock(); }
  void LeaveMatchLock() override { m_pBelow->LeaveMatchLock(); }
  INetwork* m_pBelow = nullptr;

 private:
  Session& m_Session;
};

class Session {
 public:
  Session() { ZymSetClockSource(&Now); }
  ~Session() {
    ZymSetClockSource(nullptr);
    CustomLandscape::Reset();
    CustomLandscape::g_update = nullptr;
    NewLandscapeScreen::c_bIsUsingCustomLandscape = false;
  }

  Peer& Add(uint64_t id) {
    m_Peers.push_back(std::make_unique<Peer>(*this, id));
    return *m_Peers.back();
  }
  // The peer acts: its hooks are registered and its transfer state is in
  // the class-wide data.
  void ActAs(Peer& peer) {
    if (m_pActing == &peer) return;
    if (m_pActing) Save(*m_pActing);
    Load(peer);
    m_pActing = &peer;
    m_Use.reset();
    m_Use = std::make_unique<ScopedGameInterface<INetworkedMatch>>(g_NetworkedMatch, &peer);
    m_UseLobby.reset();
    m_UseLobby = std::make_unique<ScopedGameInterface<ILobby>>(g_Lobby, &peer);
    if (!m_UseNetwork) {
      m_Network.m_pBelow = &g_Network.Get();
      m_UseNetwork = std::make_unique<ScopedGameInterface<INetwork>>(g_Network, &m_Network);
    }
  }
  // Every peer runs its transfer state once, in order; then the clock moves.
  void Step(uint32_t ms = 16) {
    for (auto& p : m_Peers) {
      ActAs(*p);
      if (CustomLandscape::g_update) CustomLandscape::g_update();
    }
    g_uNow += ms;
  }
  void Broadcast(uint64_t sender, const std::vector<uint8_t>& bytes) {
    m_Log.push_back({sender, g_uNow, bytes});
    for (auto& p : m_Peers) p->Deliver(sender, bytes);
  }
  // The messages a sender sent of the type (all types for 0).
  std::vector<Sent> SentBy(uint64_t sender, uint8_t type = 0) const {
    std::vector<Sent> out;
    for (const Sent& s : m_Log)
      if (s.m_uSender == sender && (type == 0 || s.m_Bytes[0] == type)) out.push_back(s);
    return out;
  }

  uint64_t m_uHost = 0;
  std::vector<std::unique_ptr<Peer>> m_Peers;
  std::vector<Sent> m_Log;
  Peer* m_pActing = nullptr;

 private:
  static void Save(Peer& p) {
    Peer::Saved& s = p.m_Saved;
    s.m_pUpdate = CustomLandscape::g_update;
    s.m_Data = CustomLandscape::g_land_data;
    s.m_uSize = CustomLandscape::g_land_size;
    s.m_uTail = CustomLandscape::g_tail;
    s.m_uHead = CustomLandscape::g_head;
    s.m_uTime = CustomLandscape::g_time;
    s.m_bDone = CustomLandscape::g_land_done;
    s.m_bRefused = CustomLandscape::g_bRefused;
    s.m_bCustom = NewLandscapeScreen::c_bIsUsingCustomLandscape;
  }
  static void Load(Peer& p) {
    const Peer::Saved& s = p.m_Saved;
    CustomLandscape::g_update = s.m_pUpdate;
    CustomLandscape::g_land_data = s.m_Data;
    CustomLandscape::g_land_size = s.m_uSize;
    CustomLandscape::g_tail = s.m_uTail;
    CustomLandscape::g_head = s.m_uHead;
    CustomLandscape::g_time = s.m_uTime;
    CustomLandscape::g_land_done = s.m_bDone;
    CustomLandscape::g_bRefused = s.m_bRefused;
    NewLandscapeScreen::c_bIsUsingCustomLandscape = s.m_bCustom;
  }
  std::unique_ptr<ScopedGameInterface<INetworkedMatch>> m_Use;
  std::unique_ptr<ScopedGameInterface<ILobby>> m_UseLobby;
  MatchState m_Network{*this};
  std::unique_ptr<ScopedGameInterface<INetwork>> m_UseNetwork;
};

inline bool MatchState::IsMatchInPlay() { return m_Session.m_pActing && m_Session.m_pActing->m_bInPlay; }

inline bool Peer::IsSessionLocal() { return m_Session.m_uHost == m_uId; }
inline uint64_t Peer::GetSessionHostId() { return m_Session.m_uHost; }
inline void Peer::SendSessionMessage(const std::vector<uint8_t>& bytes) { m_Session.Broadcast(m_uId, bytes); }
inline uint32_t Peer::GetLobbyMemberCount() { return uint32_t(m_Session.m_Peers.size()); }
inline uint64_t Peer::GetLobbyPlayerId(uint32_t index) {
  return index < m_Session.m_Peers.size() ? m_Session.m_Peers[index]->m_uId : 0;
}
inline bool Peer::HasAllCustomLandscapeData(uint64_t playerId) {
  for (auto& p : m_Session.m_Peers)
    if (p->m_uId == playerId) return p->m_iClientNotices > 0 && p->m_bHasLandscape;
  return false;
}

}  // namespace standin
