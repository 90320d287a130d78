#include "steam/hub/SteamEnetHubServer.h"

#include <cstdio>
#include <enet/enet.h>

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
  bool m_bDropped = false;
  bool m_bDisconnecting = false;
  std::deque<std::vector<uint8_t>> m_outbox;
};

namespace {

// Clients one hub serves at most.
constexpr size_t kMaxClients = 64;

}  // namespace

std::unique_ptr<SteamEnetHubServer> SteamEnetHubServer::Listen(SteamHub& hub, const char* pHostPort) {
  ENetAddress address{};
  if (!SteamEnet::Start() || !SteamEnet::ParseAddress(pHostPort, &address)) return nullptr;
  ENetHost* pHost = enet_host_create(&address, kMaxClients, 1, 0, 0);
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

void SteamEnetHubServer::Run() {
  while (!m_bStop) {
    ENetEvent event;
    int got = enet_host_service(m_pHost, &event, 5);
    while (got > 0) {
      switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
          auto p = std::make_unique<Peer>(event.peer);
          p->m_conn = m_hub.Connect(p.get());
          SteamEnet::SetTimeouts(event.peer);
          m_peers[event.peer] = std::move(p);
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
    Flush();
  }
}
