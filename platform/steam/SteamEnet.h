// ENet set-up shared by the client link and the hub's server: the library
// started once per process, "host:port" addresses, and the time-outs that
// tell a lost peer.
#pragma once

#include <cstdint>

struct _ENetAddress;
struct _ENetPeer;

class SteamEnet {
 public:
  // Starts ENet once; false when it cannot start.
  static bool Start();
  // Parses "host:port" (port 0 lets a listener take a free one); false (and
  // a log line) for anything else.
  static bool ParseAddress(const char* pHostPort, _ENetAddress* pOut);
  // Pings often and gives up after 5 to 10 seconds without an answer.
  static void SetTimeouts(_ENetPeer* pPeer);
};
