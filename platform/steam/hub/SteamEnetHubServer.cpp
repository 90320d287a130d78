#include "steam/hub/SteamEnetHubServer.h"

#include <algorithm>
#include <cstdio>
#include <enet/enet.h>
#include <utility>
#include <vector>

#include "steam/SteamEnet.h"
#include "steam/SteamTypes.h"
#include "steam/hub/SteamHub.h"
#include "steam/hub/SteamHubPeer.h"

// One client: the hub's messages wait here until the server's loop sends
// them (the hub calls Deliver from inside Receive, on the loop's thread).
class SteamEnetHubServer::Peer final : public SteamHubPeer {
 public:
  explicit Peer(ENetPeer* pPeer) : m_pPeer(pPeer) {}
  void Deliver(const uint8_t* pData, size_t size) override {
    if (!m_bDropped) m_outbox.emplace_back(pData, pData + size);
  }
  void Drop() override { m_bDropped = true; }
  ENetPeer* m_pPeer;
  uint32_t m_conn = 0;
  // When it connected, and a serial that orders the connections by age.
  std::chrono::steady_clock::time_point m_since = std::chrono::steady_clock::now();
  uint64_t m_serial = 0;
  bool m_bDropped = false;
  bool m_bDisconnecting = false;
  std::deque<std::vector<uint8_t>> m_outbox;
};

namespace {

// ENet's places: every signed-in user, every connection still to sign in,
// and one more, so that a new connection always finds one before the oldest
// unsigned connection is let go for it.
constexpr size_t kMaxPeers = SteamHub::kMaxOnline + SteamEnetHubServer::kMaxUnsigned + 1;

}  // namespace

std::unique_ptr<SteamEnetHubServer> SteamEnetHubServer::Listen(SteamHub& hub, const char* pHostPort) {
  ENetAddress address{};
  if (!SteamEnet::Start() || !SteamEnet::ParseAddress(pHostPort, &address)) return nullptr;
  ENetHost* pHost = enet_host_create(&address, kMaxPeers, 1, 0, 0);
  if (!pHost) {
    std::fprintf(stderr, "steamhub: cannot listen on %s\n", pHostPort);
    return nullptr;
  }
  pHost->maximumPacketSize = SteamLimits::kMaxMessage;
  return std::unique_ptr<SteamEnetHubServer>(new SteamEnetHubServer(hub, pHost));
}

SteamEnetHubServer::SteamEnetHubServer(SteamHub& hub, ENetHost* pHost) : m_hub(hub), m_pHost(pHost) {}

SteamEnetHubServer::~SteamEnetHubServer() {
  for (auto& [pPeer, p] : m_peers) {
    m_hub.Disconnect(p->m_conn);
    enet_peer_disconnect_now(pPeer, 0);
  }
  enet_host_destroy(m_pHost);
}

uint16_t SteamEnetHubServer::GetPort() const { return m_pHost->address.port; }

void SteamEnetHubServer::Flush() {
  for (auto& [pPeer, p] : m_peers) {
    for (std::vector<uint8_t>& m : p->m_outbox) {
      ENetPacket* packet = enet_packet_create(m.data(), m.size(), ENET_PACKET_FLAG_RELIABLE);
      if (packet && enet_peer_send(pPeer, 0, packet) != 0) enet_packet_destroy(packet);
    }
    p->m_outbox.clear();
    if (p->m_bDropped && !p->m_bDisconnecting) {
      // What was queued (a refusal) goes out before the disconnect.
      enet_peer_disconnect_later(pPeer, 0);
      p->m_bDisconnecting = true;
    }
  }
}

void SteamEnetHubServer::Evict(ENetPeer* pPeer, const char* pWhy) {
  auto it = m_peers.find(pPeer);
  if (it == m_peers.end()) return;
  std::fprintf(stderr, "steamhub: letting connection %u go: %s\n", it->second->m_conn, pWhy);
  m_hub.Disconnect(it->second->m_conn);
  m_peers.erase(it);
  enet_peer_disconnect_now(pPeer, 0);
}

void SteamEnetHubServer::LimitUnsigned() {
  const auto now = std::chrono::steady_clock::now();
  const auto deadline = std::chrono::milliseconds(kSignInMs);
  std::vector<std::pair<uint64_t, ENetPeer*>> waiting;
  std::vector<ENetPeer*> late;
  for (auto& [pPeer, p] : m_peers) {
    if (m_hub.IsSignedIn(p->m_conn)) continue;
    if (now - p->m_since >= deadline)
      late.push_back(pPeer);
    else
      waiting.emplace_back(p->m_serial, pPeer);
  }
  for (ENetPeer* pPeer : late) Evict(pPeer, "it did not sign in in time");
  if (waiting.size() <= kMaxUnsigned) return;
  std::sort(waiting.begin(), waiting.end());
  for (size_t i = 0; i + kMaxUnsigned < waiting.size(); ++i)
    Evict(waiting[i].second, "newer connections wait to sign in");
}

void SteamEnetHubServer::Run() {
  uint64_t serial = 0;
  while (!m_bStop) {
    for (const auto& [pPeer, p] : m_peers) SteamEnet::KeepAlive(pPeer);
    ENetEvent event;
    int got = enet_host_service(m_pHost, &event, 5);
    while (got > 0) {
      switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
          auto p = std::make_unique<Peer>(event.peer);
          p->m_conn = m_hub.Connect(p.get());
          p->m_serial = ++serial;
          SteamEnet::SetTimeouts(event.peer);
          m_peers[event.peer] = std::move(p);
          LimitUnsigned();
          break;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
          auto it = m_peers.find(event.peer);
          if (it != m_peers.end() && !it->second->m_bDropped)
            m_hub.Receive(it->second->m_conn, event.packet->data, event.packet->dataLength);
          enet_packet_destroy(event.packet);
          break;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
          auto it = m_peers.find(event.peer);
          if (it != m_peers.end()) {
            m_hub.Disconnect(it->second->m_conn);
            m_peers.erase(it);
          }
          break;
        }
        default:
          break;
      }
      got = enet_host_check_events(m_pHost, &event);
    }
    LimitUnsigned();
    Flush();
  }
}
