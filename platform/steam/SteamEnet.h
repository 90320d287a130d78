// ENet set-up shared by the client link and the hub's server: the library
// started once per process, "host:port" addresses, and the time-outs and
// keep-alive pings that tell a lost peer from a link that only stalled.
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
  // Called before each service of the host: pings a peer that has been
  // silent while nothing went out to it for a ping's interval, even with
  // messages of ours still unanswered (ENet's own pings wait until every
  // message is answered).
  static void KeepAlive(_ENetPeer* pPeer);
};
