#include "steam/SteamEnet.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <enet/enet.h>
#include <enet/time.h>
#include <mutex>
#include <string>

namespace {

// How often a silent peer is pinged.
constexpr uint32_t kPingMs = 250;

}  // namespace

bool SteamEnet::Start() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = enet_initialize() == 0; });
  if (!ok) std::fprintf(stderr, "steam: ENet does not start\n");
  return ok;
}

bool SteamEnet::ParseAddress(const char* pHostPort, ENetAddress* pOut) {
  const char* pColon = pHostPort ? std::strrchr(pHostPort, ':') : nullptr;
  if (!pColon || pColon == pHostPort) {
    std::fprintf(stderr, "steam: \"%s\" is not host:port\n", pHostPort ? pHostPort : "");
    return false;
  }
  const std::string host(pHostPort, pColon);
  char* pEnd = nullptr;
  const long port = std::strtol(pColon + 1, &pEnd, 10);
  if (*pEnd != '\0' || port < 0 || port > 65535 || enet_address_set_host(pOut, host.c_str()) != 0) {
    std::fprintf(stderr, "steam: \"%s\" is not host:port\n", pHostPort);
    return false;
  }
  pOut->port = (enet_uint16)port;
  return true;
}

void SteamEnet::SetTimeouts(ENetPeer* pPeer) {
  enet_peer_ping_interval(pPeer, kPingMs);
  // A peer is given up after 5 to 10 seconds without an answer: a busy
  // machine can hold a hub or a game up for a few seconds (a store's disk
  // write, a loaded processor), and a hub held up past the time-out drops
  // every member of its matches at once.
  enet_peer_timeout(pPeer, 32, 5000, 10000);
}

void SteamEnet::KeepAlive(ENetPeer* pPeer) {
  // ENet sends an unanswered message again after a time that doubles with
  // each try, and gives the peer up at the first try that finds the oldest
  // one unanswered past the time-out. After a stall of a few seconds (a
  // link cut, a process held up) the next try of a message sent early in it
  // can come only after the time-out, so a link that came back in between
  // would be given up all the same. A ping sent meanwhile is answered as
  // soon as the link is back, and any answer restarts the time-out.
  if (pPeer->state != ENET_PEER_STATE_CONNECTED) return;
  const enet_uint32 now = enet_time_get();
  if (ENET_TIME_DIFFERENCE(now, pPeer->lastReceiveTime) >= kPingMs &&
      ENET_TIME_DIFFERENCE(now, pPeer->lastSendTime) >= kPingMs)
    enet_peer_ping(pPeer);
}
