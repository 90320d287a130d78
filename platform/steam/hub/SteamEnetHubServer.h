// The hub's ENet server: listens on an address, gives every connecting
// client a connection of the hub, hands the hub each packet as one message
// and sends the hub's messages back on one reliable ordered channel.
// Run services the connections on the calling thread until Stop; while it
// runs, the hub is called from that thread only (the hub's messages to a
// client wait in the client's queue, which that thread sends).
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

class SteamHub;
struct _ENetHost;
struct _ENetPeer;

class SteamEnetHubServer {
 public:
  // Null (and a log line) when the address cannot be bound.
  static std::unique_ptr<SteamEnetHubServer> Listen(SteamHub& hub, const char* pHostPort);
  ~SteamEnetHubServer();
  SteamEnetHubServer(const SteamEnetHubServer&) = delete;
  SteamEnetHubServer& operator=(const SteamEnetHubServer&) = delete;

  // The port bound (useful with port 0).
  uint16_t GetPort() const;
  void Run();
  // Makes Run return (from any thread).
  void Stop() { m_bStop = true; }

 private:
  class Peer;
  SteamEnetHubServer(SteamHub& hub, _ENetHost* pHost);
  void Flush();

  SteamHub& m_hub;
  _ENetHost* m_pHost;
  std::atomic<bool> m_bStop{false};
  std::map<_ENetPeer*, std::unique_ptr<Peer>> m_peers;
};
