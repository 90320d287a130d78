// A client's side of its connection to the hub: whole messages out and in,
// in order. Implemented in-process (SteamLocalLink) and over ENet on
// loopback (SteamEnetLink).
#pragma once

#include <cstdint>
#include <vector>

class SteamLink {
 public:
  virtual ~SteamLink() = default;
  // Queues one message; false when the connection is closed.
  virtual bool Send(std::vector<uint8_t>&& message) = 0;
  // Takes the oldest message that arrived; false when none waits.
  virtual bool Receive(std::vector<uint8_t>* message) = 0;
  // Waits until a message waits or the connection closed, at most
  // timeoutMs; true when a message waits.
  virtual bool WaitForMessage(uint32_t timeoutMs) = 0;
  // False once the connection is gone (after the messages that arrived
  // before have been taken).
  virtual bool IsOpen() = 0;
  virtual void Close() = 0;
};
