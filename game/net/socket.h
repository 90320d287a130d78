// net::socket: the datagram transport under the ad-hoc modules. In this
// system it carries nothing: sends are discarded and nothing is ever
// received, so an ad-hoc game never hears a peer. Tests put a port of their
// own behind it (SetTestPort) to read what the modules send and to hand
// them datagrams.
#pragma once

#include <cstdint>

namespace net {
namespace socket {

// A test's stand-in for the transport; while one is set, Send, Recv and
// GetNonce go to it.
class tTestPort {
 public:
  virtual void Send(const void* pData, uint32_t size) = 0;
  // Stores at most capacity bytes of one datagram and returns how many.
  virtual uint32_t Recv(void* pBuffer, uint32_t capacity) = 0;
  virtual uint64_t GetNonce() = 0;

 protected:
  ~tTestPort() = default;
};

// Do nothing.
void Init(bool flag);
void Pump();
void Done();
// Never busy, always dead.
bool IsBusy();
bool IsDead();
// 0.
uint64_t GetNonce();
// Discards the datagram.
void Send(const void* pData, uint32_t size);
// Sets received to 0 (nothing arrives).
void Recv(void* pBuffer, uint32_t capacity, uint32_t* pReceived);

// Puts a test port behind the transport (null takes it away).
void SetTestPort(tTestPort* pPort);

}  // namespace socket
}  // namespace net
