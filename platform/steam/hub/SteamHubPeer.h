// The hub's side of one client connection: where the hub's messages to that
// client go, and how the hub closes it.
#pragma once

#include <cstddef>
#include <cstdint>

class SteamHubPeer {
 public:
  // One whole message, in the order the hub sends them.
  virtual void Deliver(const uint8_t* pData, size_t size) = 0;
  // The hub dropped the connection; nothing more is delivered.
  virtual void Drop() = 0;

 protected:
  ~SteamHubPeer() = default;
};
