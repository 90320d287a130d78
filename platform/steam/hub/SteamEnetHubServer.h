// The hub's ENet server: listens on an address, gives every connecting
// client a connection of the hub, hands the hub each packet as one message
// and sends the hub's messages back on one reliable ordered channel.
// Run services the connections on the calling thread until Stop; while it
// runs, the hub is called from that thread only (the hub's messages to a
// client wait in the client's queue, which that thread sends).
//
// Connections that have not signed in never hold every place: beside the
// hub's signed-in users there are a few places for connections still to
// say Hello, and when a new connection would pass them the oldest such
// connection is let go; one that has not signed in within its deadline is
// let go too. So idle or hostile connections cannot lock players out.
#pragma once

#include <atomic>
#include <chrono>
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

  // Connections not signed in at once at most, and how long one may take
  // to sign in.
  static constexpr size_t kMaxUnsigned = 16;
  static constexpr uint32_t kSignInMs = 5000;

  // The port bound (useful with port 0).
  uint16_t GetPort() const;
  void Run();
  // Makes Run return (from any thread).
  void Stop() { m_bStop = true; }

 private:
  class Peer;
  SteamEnetHubServer(SteamHub& hub, _ENetHost* pHost);
  void Flush();
  // Lets the connection go at once (the hub hears of it as a disconnect).
  void Evict(_ENetPeer* pPeer, const char* pWhy);
  // Lets go of the connections not signed in past their deadline, and of
  // the oldest ones while more than kMaxUnsigned wait.
  void LimitUnsigned();

  SteamHub& m_hub;
  _ENetHost* m_pHost;
  std::atomic<bool> m_bStop{false};
  std::map<_ENetPeer*, std::unique_ptr<Peer>> m_peers;
};
